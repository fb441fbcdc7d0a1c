#include "model/Conditions.h"

#include "model/NumberFormat.h"

#include <charconv>
#include <cmath>

namespace z9k {
namespace {

// Fixed notation with `most` decimals, trailing zeros dropped down to `least`.
std::string Trimmed(double value, int least, int most, std::string_view sep) {
    std::string text = FormatFixed(value, most, sep);
    const std::size_t point = text.find(sep);
    if (point == std::string::npos) {
        return text;
    }
    const std::size_t keep = point + (least > 0 ? sep.size() + std::size_t(least) : 0);
    std::size_t end = text.size();
    while (end > keep && text[end - 1] == '0') {
        --end;
    }
    if (end == point + sep.size()) {
        end = point; // no decimals left: no separator either
    }
    text.erase(end);
    return text;
}

std::optional<std::string> OutOfBounds(const char* what, double value, double low, double high,
                                       const char* unit) {
    if (std::isfinite(value) && value >= low && value <= high) {
        return std::nullopt;
    }
    return std::string(what) + " " + ShortestText(value) + " " + unit + " lies outside " +
           FormatFixed(low, 1) + " to " + FormatFixed(high, 1) + " " + unit;
}

} // namespace

bool IsDefault(const Conditions& conditions) {
    return conditions == Conditions{};
}

std::optional<std::string> ConditionsProblem(const Conditions& conditions) {
    if (auto problem = OutOfBounds("the lowest CCU output voltage", conditions.supplyVoltage,
                                   kMinimumSupplyVoltage, kMaximumSupplyVoltage, "V")) {
        return problem;
    }
    return OutOfBounds("the conductor temperature", conditions.temperature, kMinimumTemperature,
                       kMaximumTemperature, "\u00b0C");
}

void RequireUsable(const Conditions& conditions) {
    if (auto problem = ConditionsProblem(conditions)) {
        throw ConditionsError("The worst-case conditions cannot be used: " + *problem + ".");
    }
}

double ResistanceFactor(const Conditions& conditions) {
    return 1.0 + kCopperAlpha20 * (conditions.temperature - kReferenceTemperature);
}

double CellResistanceUnder(const TLeitung& cell, int index, const Conditions& conditions) {
    const double widerstand = CellResistance(cell, index) * ResistanceFactor(conditions);
    if (!std::isfinite(widerstand)) {
        throw ArithmeticError("Floating point overflow in the system check: the line "
                              "resistance of " +
                              CellName(index) + " is out of range.");
    }
    return widerstand;
}

std::string SupplyText(double volts, std::string_view sep) {
    return Trimmed(volts, 1, kSupplyDecimals, sep) + " V";
}

std::string TemperatureText(double celsius, std::string_view sep) {
    return Trimmed(celsius, 0, kTemperatureDecimals, sep) + " \u00b0C";
}

std::string ConditionsText(const Conditions& conditions, std::string_view sep) {
    return "lowest CCU output voltage " + SupplyText(conditions.supplyVoltage, sep) +
           ", conductors at " + TemperatureText(conditions.temperature, sep);
}

} // namespace z9k
