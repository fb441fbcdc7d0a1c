// Z9K System Check - the worst-case conditions a network is planned for: the lowest voltage
// the CCU delivers (on its batteries, say) and the temperature of the conductors. The
// exact operating point, its headroom and the cable schedule can be worked out under
// them; the eight passes of the check always run at 40.0 V and 20 °C.
#pragma once

#include "model/CheckRules.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace z9k {

// The temperature coefficient of the resistance of annealed copper, per K, referred to
// 20 °C: R(T) = R(20 °C) * (1 + 0.00393 * (T - 20)).
inline constexpr double kCopperAlpha20 = 0.00393;
inline constexpr double kReferenceTemperature = 20.0; // °C, at which cable data are given

// Bounds of the conditions. The lowest supply: 24 V is the nominal voltage of the
// smallest standby battery of an alarm supply (two 12 V blocks); below it every
// loudspeaker lies far under 32.0 V and a value is a slip. The highest: 60 V, the limit
// of safety extra-low voltage for DC, which a loudspeaker line of this system is. The
// temperature: from -40 °C, the coldest a cable is laid out of doors, to 120 °C, above
// the 90 °C a cross-linked insulation carries for good; the linear coefficient holds
// well over the whole range.
inline constexpr double kMinimumSupplyVoltage = 24.0; // V
inline constexpr double kMaximumSupplyVoltage = 60.0; // V
inline constexpr double kMinimumTemperature = -40.0;  // °C
inline constexpr double kMaximumTemperature = 120.0;  // °C

struct Conditions {
    double supplyVoltage = kCcuVoltage;         // V, the lowest the CCU output delivers
    double temperature = kReferenceTemperature; // °C, of the conductors

    friend bool operator==(const Conditions&, const Conditions&) = default;
};

// Both conditions at their defaults, 40.0 V and 20 °C: every figure worked out under
// them is the figure without conditions, bit for bit.
bool IsDefault(const Conditions& conditions);

// Conditions that cannot be used.
class ConditionsError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Why conditions cannot be used, or nothing when they can: a value that is not a number
// or lies outside the bounds above. The text names the condition, its value and the
// bounds: "the lowest CCU output voltage 70 V lies outside 24.0 to 60.0 V".
std::optional<std::string> ConditionsProblem(const Conditions& conditions);

// Throws ConditionsError with ConditionsProblem's text when there is a problem.
void RequireUsable(const Conditions& conditions);

// How much the conductors' resistance grows from 20 °C to the conditions' temperature:
// 1 + 0.00393 * (T - 20), exactly 1 at 20 °C.
double ResistanceFactor(const Conditions& conditions);

// The loop resistance of cell `index` under the conditions, ohm: CellResistance (with its
// errors) times ResistanceFactor. At 20 °C exactly CellResistance.
double CellResistanceUnder(const TLeitung& cell, int index, const Conditions& conditions);

// Resolutions the conditions are kept at (a project file stores them so): 0.01 V of
// supply, 0.1 K of temperature. The texts below show them in full.
inline constexpr int kSupplyDecimals = 2;
inline constexpr int kTemperatureDecimals = 1;

// "36.0 V", "36.25 V": the supply with one decimal, or two where it has them.
std::string SupplyText(double volts, std::string_view decimalSeparator = ".");
// "20 °C", "70.5 °C", "-5 °C": the temperature without decimals, or one where it has it.
std::string TemperatureText(double celsius, std::string_view decimalSeparator = ".");

// The conditions in words: "lowest CCU output voltage 36.0 V, conductors at 70 °C".
std::string ConditionsText(const Conditions& conditions, std::string_view decimalSeparator = ".");

} // namespace z9k
