/*
 * Turns a cell's line data and a slot's speaker data into the figures the check uses. Each
 * arithmetic failure becomes an ArithmeticError whose translated message names the cell or slot.
 * Zero divisors are caught before the division, so a zero cross section or efficiency gives a
 * division-by-zero message rather than an infinity. A result that is still not finite gives an
 * overflow message. LineResistanceOverflow is shared so that Conditions.cpp words the same failure
 * alike.
 */
#include "model/CheckRules.h"

#include "model/CableData.h"

#include <cmath>
#include <string>
#include <string_view>

namespace z9k {
namespace {

// "Division by zero in the system check: cell (row 2, column 3) has a cable cross section
// of 0 mm²."
[[noreturn]] void ThrowDivisionByZero(const std::string& place, std::string_view zero) {
    throw ArithmeticError(
        Substitute(Translate("z9k::Check", "Division by zero in the system check: %1 has %2."),
                   {place, zero}));
}

} // namespace

std::string LineResistanceOverflow(int index) {
    return Substitute(Translate("z9k::Check", "Floating point overflow in the system check: the "
                                              "line resistance of %1 is out of range."),
                      {CellName(index)});
}

double CellResistance(const TLeitung& cell, int index) {
    // Tested before LoopResistance is called, so the error names the real cause instead of
    // surfacing later as an overflow.
    if (cell.querschnitt == 0.0) {
        ThrowDivisionByZero(CellName(index),
                            Translate("z9k::Check", "a cable cross section of 0 mm²"));
    }
    const auto widerstand =
        LoopResistance(cell.laenge, cell.spezifisch, cell.querschnitt, Precision::Double);
    // An empty result from LoopResistance is reported as an overflow of this cell's line
    // resistance.
    if (!widerstand) {
        throw ArithmeticError(LineResistanceOverflow(index));
    }
    return *widerstand;
}

double SlotPower(const TKR_XX& slot, double profilPegel, int index) {
    if (slot.wirkungsgrad == 0.0) {
        ThrowDivisionByZero(SlotName(index), Translate("z9k::Check", "an efficiency of 0"));
    }
    // Example: leistung_PA 10 W, gain 3 dB (factor 1.995), profilPegel 0 dB (factor 1),
    // leitsung_DSP 2 W, wirkungsgrad 0.83 gives (19.95 + 2) / 0.83 ≈ 26.4 W.
    const double power =
        (slot.leistung_PA * std::pow(10.0, slot.gain / 10.0) * std::pow(10.0, profilPegel / 10.0) +
         slot.leitsung_DSP) /
        slot.wirkungsgrad;
    // A large gain or level can push pow to infinity even when the efficiency is nonzero, and that
    // case is reported against the slot.
    RequireFiniteAtSlot(power, index);
    return power;
}

void RequireFiniteAtSlot(double value, int index) {
    // Both NaN and infinities fail isfinite, so either one is reported as an overflow.
    if (!std::isfinite(value)) {
        throw ArithmeticError(Substitute(
            Translate("z9k::Check", "Floating point overflow in the system check at %1."),
            {SlotName(index)}));
    }
}

} // namespace z9k
