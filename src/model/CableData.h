// Z9K System Check - the relations between the line data of a cable run: resistance and
// length, cross section and conductor diameter. Used by the cable data dialog; the loop
// resistance by the system check as well.
#pragma once

#include <cmath>
#include <optional>

namespace z9k {

// Smallest cross section (mm^2) the cable data dialog lets through its cross-section
// field, and smallest conductor diameter (mm) through its diameter field. Each applies
// on its own: a diameter of 0.1 mm is a cross section of only pi/400 mm^2.
inline constexpr double kMinimumCrossSection = 0.1;
inline constexpr double kMinimumDiameter = 0.1;

// Each relation of the dialog is evaluated in extended precision and rounded to double
// once. A result that is not a finite number (a cross section or specific resistance of 0,
// which only a project file can hold, or an overflow) gives no value.

// How LoopResistance evaluates: the system check in double, the cable data dialog in
// extended precision, rounded to double once.
enum class Precision { Double, Extended };

// Loop resistance of both conductors, ohm: ((2 * laenge) * spezifisch) / querschnitt,
// multiplied in this order and divided last. No value for a cross section of 0 or a
// result that is not a finite number. The check's own form, with its error messages, is
// CellResistance.
std::optional<double> LoopResistance(double laenge, double spezifisch, double querschnitt,
                                     Precision precision);

// Length in m that has the given loop resistance: widerstand / (spezifisch * 2) * querschnitt.
std::optional<double> LengthFromResistance(double widerstand, double spezifisch,
                                           double querschnitt);

// Conductor diameter in mm of a cross section in mm^2: 2 * sqrt(querschnitt / pi).
std::optional<double> DiameterFromCrossSection(double querschnitt);

// Cross section in mm^2 of a conductor diameter in mm: (d / 2)^2 * pi.
std::optional<double> CrossSectionFromDiameter(double diameter);

// A run's cross section and specific resistance as a project file keeps them: whole
// multiples of 0.001 mm² and of 0.0001 Ω·mm²/m. Runs whose values round to the same
// multiples read back alike, which is how a run keeps its catalogue type through a file.
inline constexpr double kCrossSectionResolution = 1000.0;        // steps per mm²
inline constexpr double kSpecificResistanceResolution = 10000.0; // steps per Ω·mm²/m

// Rounds to the nearest integer, a half to the even neighbour, whatever rounding mode
// the floating point unit is set to. For finite x the subtraction below is exact.
inline double RoundHalfEven(double x) {
    const double lower = std::floor(x);
    const double fraction = x - lower;
    if (fraction > 0.5) {
        return lower + 1.0;
    }
    if (fraction < 0.5) {
        return lower;
    }
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

} // namespace z9k
