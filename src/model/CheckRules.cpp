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
    throw ArithmeticError("Division by zero in the system check: " + place + " has " +
                          std::string(zero) + ".");
}

} // namespace

double CellResistance(const TLeitung& cell, int index) {
    if (cell.querschnitt == 0.0) {
        ThrowDivisionByZero(CellName(index), "a cable cross section of 0 mm\u00b2");
    }
    const auto widerstand =
        LoopResistance(cell.laenge, cell.spezifisch, cell.querschnitt, Precision::Double);
    if (!widerstand) {
        throw ArithmeticError("Floating point overflow in the system check: the line "
                              "resistance of " +
                              CellName(index) + " is out of range.");
    }
    return *widerstand;
}

double SlotPower(const TKR_XX& slot, double profilPegel, int index) {
    if (slot.wirkungsgrad == 0.0) {
        ThrowDivisionByZero(SlotName(index), "an efficiency of 0");
    }
    const double power =
        (slot.leistung_PA * std::pow(10.0, slot.gain / 10.0) * std::pow(10.0, profilPegel / 10.0) +
         slot.leitsung_DSP) /
        slot.wirkungsgrad;
    RequireFiniteAtSlot(power, index);
    return power;
}

void RequireFiniteAtSlot(double value, int index) {
    if (!std::isfinite(value)) {
        throw ArithmeticError("Floating point overflow in the system check at " + SlotName(index) +
                              ".");
    }
}

} // namespace z9k
