// Z9K System Check - how numbers are written in labels and fields, and read back; and the
// one formatter of the check's figures: amperes, volts, the limits and their words, as the
// main window, the details, the report and z9k-check write them.
#pragma once

#include "base/Wording.h"
#include "model/CheckRules.h"

#include <optional>
#include <string>
#include <string_view>

namespace z9k {

// Fixed notation with exactly `decimals` decimals, the given decimal separator and no
// digit grouping. At most 10 significant digits are kept; the digits beyond are shown
// as zeros. Halves round away from zero on the value's shortest decimal form (1.005
// with 2 decimals gives "1.01"). A value with more than 10 digits before the separator
// is written in scientific notation instead ("1.23456789E+10"). Zero never gets a sign.
// Not-a-number and infinities give "NAN", "INF" and "-INF".
std::string FormatFixed(double value, int decimals, std::string_view decimalSeparator = ".");

// Reads a number typed in the user's notation: an optional sign, digits with at most one
// decimal separator (either the given one or none), an optional exponent, surrounding
// blanks allowed. Empty text and anything else give no value.
std::optional<double> ParseDecimal(std::string_view text, std::string_view decimalSeparator = ".");

// The shortest text that reads back as the same double, for messages that quote a value
// as given: "1.5", "70", "1e+300", "nan", "inf".
std::string ShortestText(double value);

// FormatFixed of a figure that may be absent: an absent one is empty text.
std::string FormatFixed(const std::optional<double>& value, int decimals,
                        std::string_view decimalSeparator = ".");

// Decimals of the check's figures.
inline constexpr int kImaxDecimals = 3;         // the I(max) label
inline constexpr int kVoltageLabelDecimals = 1; // a U(in,min) label
inline constexpr int kExactDecimals = 3;        // every exact figure and margin, the hints
inline constexpr int kLimitDecimals = 1;        // "4.0 A", "32.0 V"
// Decimals of the planning's figures: lengths as the cable data dialog shows them, copper
// in kg to the gram, loop resistances to the milliohm. A cross section to the 0.001 mm² a
// project file keeps it to (kCrossSectionResolution): every value of the catalogue (0.75
// and 1.5 mm², AWG 18's 0.823 mm²) and of a file reads exactly, in every table alike.
inline constexpr int kLengthDecimals = 2;
inline constexpr int kMassDecimals = 3;
inline constexpr int kResistanceDecimals = 3;
inline constexpr int kCrossSectionDecimals = 3;

// A figure with its unit: "0.534 A", "37.5 V".
std::string AmpsText(double amps, int decimals, std::string_view decimalSeparator = ".");
std::string VoltsText(double volts, int decimals, std::string_view decimalSeparator = ".");

// The limits as texts name them: "4.0 A", "32.0 V".
std::string MaxCurrentText(std::string_view decimalSeparator = ".");
std::string MinVoltageText(std::string_view decimalSeparator = ".");

// A figure set against its limit, by its verdict (CurrentWithinLimit, VoltageWithinLimit).
// A current within it is "at most 4.0 A" in hints, tables and z9k-check, "within 4.0 A" in
// the report's verdict column; beyond it "above 4.0 A". A voltage is "at least 32.0 V" or
// "below 32.0 V".
enum class CurrentWording { AtMost, Within };
std::string CurrentLimitWords(bool within, std::string_view decimalSeparator = ".",
                              CurrentWording wording = CurrentWording::AtMost);
std::string VoltageLimitWords(bool within, std::string_view decimalSeparator = ".");

// A voltage's margin to its limit (VoltageMargin) in words, exact decimals:
// "1.250 V above 32.0 V", "0.083 V below 32.0 V"; a voltage of exactly 32.0 V is
// "0.000 V above 32.0 V".
std::string MarginText(double volts, std::string_view decimalSeparator = ".");

// The words of this file are in the user's language (Translate) where a translator is set.

// A verdict in words: "within limit", "out of limit", "no path".
std::string VerdictText(Verdict verdict);

// What the tables and the report write where the exact check finds no operating point: the
// English text, and the text in the user's language.
inline constexpr std::string_view kNoOperatingPointText =
    QT_TRANSLATE_NOOP("z9k::Limits", "no operating point");
std::string NoOperatingPointText();

// Texts of the result and slot labels.
std::string ImaxText(double amps, std::string_view decimalSeparator);        // "I(max) = 0.534 A"
std::string UinText(double volts, std::string_view decimalSeparator);        // "U(in,min) = 37.5 V"
std::string GainText(double gainDb, std::string_view decimalSeparator);      // "a(audio) = -4.5 dB"
std::string GainValueText(double gainDb, std::string_view decimalSeparator); // "-4.5 dB"
std::string LengthLabelText(double laenge);                                  // "12 m"

} // namespace z9k
