/*
 * Validates, applies and words the worst-case conditions. ConditionsProblem checks the supply
 * first and the temperature second, so only the first bad value is reported. RequireUsable wraps
 * that text in a ConditionsError. CellResistanceUnder scales the check's own cell resistance by
 * the copper temperature factor and checks the product again for overflow. The text helpers format
 * at the stored resolutions and trim trailing zeros down to a minimum count, using the caller's
 * decimal separator.
 */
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
    // With no separator in the text there are no decimals to trim.
    if (point == std::string::npos) {
        return text;
    }
    // keep is the first position that may be cut. With least 1, "36.250" keeps from index 4, which
    // gives "36.25", and "36.00" stops at "36.0". With least 0, keep is the separator itself.
    const std::size_t keep = point + (least > 0 ? sep.size() + std::size_t(least) : 0);
    std::size_t end = text.size();
    while (end > keep && text[end - 1] == '0') {
        --end;
    }
    // Only reachable when least is 0: "20.0" trims to "20." and the bare separator is dropped too,
    // which gives "20".
    if (end == point + sep.size()) {
        end = point; // no decimals left: no separator either
    }
    text.erase(end);
    return text;
}

std::optional<std::string> OutOfBounds(const char* what, double value, double low, double high,
                                       const char* unit) {
    // Written so that NaN fails and reaches the problem branch. Both bounds are inclusive, so
    // exactly 24.0 V or 120 °C passes.
    if (std::isfinite(value) && value >= low && value <= high) {
        return std::nullopt;
    }
    // %3, the unit, appears twice: after the value and after the upper bound. The value uses
    // ShortestText and the bounds use one decimal.
    return Substitute(Translate("z9k::Conditions", "%1 %2 %3 lies outside %4 to %5 %3"),
                      {Translate("z9k::Conditions", what), ShortestText(value), unit,
                       FormatFixed(low, 1), FormatFixed(high, 1)});
}

} // namespace

bool IsDefault(const Conditions& conditions) {
    // Compares with the defaulted operator==, which is exact equality of both doubles, so 40.001 V
    // is not the default.
    return conditions == Conditions{};
}

std::optional<std::string> ConditionsProblem(const Conditions& conditions) {
    // QT_TRANSLATE_NOOP only marks the text for extraction; OutOfBounds translates it with the
    // same context.
    if (auto problem = OutOfBounds(
            QT_TRANSLATE_NOOP("z9k::Conditions", "the lowest CCU output voltage"),
            conditions.supplyVoltage, kMinimumSupplyVoltage, kMaximumSupplyVoltage, "V")) {
        return problem;
    }
    return OutOfBounds(QT_TRANSLATE_NOOP("z9k::Conditions", "the conductor temperature"),
                       conditions.temperature, kMinimumTemperature, kMaximumTemperature, "\u00b0C");
}

void RequireUsable(const Conditions& conditions) {
    if (auto problem = ConditionsProblem(conditions)) {
        throw ConditionsError(Substitute(
            Translate("z9k::Conditions", "The worst-case conditions cannot be used: %1."),
            {*problem}));
    }
}

double ResistanceFactor(const Conditions& conditions) {
    // At 20 °C the difference is exactly 0, so the factor is exactly 1 and the product stays bit
    // for bit the same. Example: at 70 °C the factor is 1 + 0.00393 * 50 = 1.1965.
    return 1.0 + kCopperAlpha20 * (conditions.temperature - kReferenceTemperature);
}

double CellResistanceUnder(const TLeitung& cell, int index, const Conditions& conditions) {
    const double widerstand = CellResistance(cell, index) * ResistanceFactor(conditions);
    // A huge but finite resistance times a factor above 1 can still overflow, so the product is
    // checked with the same message CellResistance uses.
    if (!std::isfinite(widerstand)) {
        throw ArithmeticError(LineResistanceOverflow(index));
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
    return Substitute(
        Translate("z9k::Conditions", "lowest CCU output voltage %1, conductors at %2"),
        {SupplyText(conditions.supplyVoltage, sep), TemperatureText(conditions.temperature, sep)});
}

} // namespace z9k
