// Z9K System Check - the rules of the system check, each in one place: its fixed values, a
// cell's loop resistance and a slot's power as the check works them out, and the verdicts
// and margins of a current and a voltage. The eight passes, the exact operating point, the
// details and the report all go by these.
#pragma once

#include "model/Definitionen.h"

#include <stdexcept>

namespace z9k {

// Fixed values of the check.
inline constexpr double kCcuVoltage = 40.0;  // V at the CCU output
inline constexpr int kPasses = 8;            // always all of them
inline constexpr double kSettledLimit = 0.2; // V, largest change in the last pass
inline constexpr double kMaxCurrent = 4.0;   // A, above it I(max) is red
inline constexpr double kMinVoltage = 32.0;  // V, below it U(in,min) is red

// A division by zero or a value that overflows during the check. The message names
// the cell or the slot.
class ArithmeticError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The loop resistance of cell `index` as the check works it out, ohm: LoopResistance in
// double precision. Throws ArithmeticError naming the cell for a cross section of 0
// ("Division by zero ...") or a resistance that is not a finite number ("Floating point
// overflow ...").
double CellResistance(const TLeitung& cell, int index);

// "Floating point overflow in the system check: the line resistance of cell (row 1,
// column 2) is out of range."
std::string LineResistanceOverflow(int index);

// The electrical input power slot `index` draws, W, from its model's powers and
// efficiency, its gain and the programme's level:
//   (leistung_PA * 10^(gain / 10) * 10^(profilPegel / 10) + leitsung_DSP) / wirkungsgrad.
// Throws ArithmeticError naming the slot for an efficiency of 0 ("Division by zero ...")
// or a power that is not a finite number ("Floating point overflow ...").
double SlotPower(const TKR_XX& slot, double profilPegel, int index);

// Throws ArithmeticError naming slot `index` ("Floating point overflow ...") when a value
// worked out for it is not a finite number.
void RequireFiniteAtSlot(double value, int index);

// The check settles when the largest change of a slot voltage in the last pass is at most
// 0.2 V.
constexpr bool Settled(double measure) {
    return !(measure > kSettledLimit);
}

// A current is within its limit up to 4.0 A, exactly 4.0 A included.
constexpr bool CurrentWithinLimit(double amps) {
    return !(amps > kMaxCurrent);
}

// A voltage is within its limit from 32.0 V up, exactly 32.0 V included.
constexpr bool VoltageWithinLimit(double volts) {
    return volts >= kMinVoltage;
}

// How far a current stays below 4.0 A (negative above it), A.
constexpr double CurrentMargin(double amps) {
    return kMaxCurrent - amps;
}

// How far a voltage lies above 32.0 V (negative below it), V.
constexpr double VoltageMargin(double volts) {
    return volts - kMinVoltage;
}

// A verdict as the tables and the report write it (VerdictText): a figure within its
// limit, beyond it, or a loudspeaker whose path does not reach the CCU.
enum class Verdict { WithinLimit, OutOfLimit, NoPath };

} // namespace z9k
