/*
 * Computes each relation in long double, except LoopResistance under Precision::Double, and rounds
 * once to double through Finite, which gives no value for an infinite or NaN result.
 */
#include "model/CableData.h"

#include <cmath>
#include <numbers>

namespace z9k {
namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

std::optional<double> Finite(long double value) {
    const auto result = static_cast<double>(value);
    if (!std::isfinite(result)) {
        return std::nullopt;
    }
    return result;
}

} // namespace

std::optional<double> LoopResistance(double laenge, double spezifisch, double querschnitt,
                                     Precision precision) {
    if (querschnitt == 0.0) {
        return std::nullopt;
    }
    // The 2.0L makes the whole product and quotient long double, so only Finite's cast rounds; the
    // other branch rounds after each double step.
    if (precision == Precision::Extended) {
        return Finite(2.0L * laenge * spezifisch / querschnitt);
    }
    return Finite(2.0 * laenge * spezifisch / querschnitt);
}

std::optional<double> LengthFromResistance(double widerstand, double spezifisch,
                                           double querschnitt) {
    if (spezifisch == 0.0) {
        return std::nullopt;
    }
    return Finite(widerstand / (static_cast<long double>(spezifisch) * 2.0L) * querschnitt);
}

std::optional<double> DiameterFromCrossSection(double querschnitt) {
    // A negative cross section has no real root; 0 gives a diameter of 0.
    if (querschnitt < 0.0) {
        return std::nullopt;
    }
    return Finite(2.0L * std::sqrt(querschnitt / kPi));
}

std::optional<double> CrossSectionFromDiameter(double diameter) {
    const long double half = diameter / 2.0L;
    return Finite(half * half * kPi);
}

} // namespace z9k
