// Z9K System Check - how numbers are written in labels and fields, and read back.
#pragma once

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

// Texts of the result and slot labels.
std::string ImaxText(double amps, std::string_view decimalSeparator);        // "I(max) = 0.534 A"
std::string UinText(double volts, std::string_view decimalSeparator);        // "U(in,min) = 37.5 V"
std::string GainText(double gainDb, std::string_view decimalSeparator);      // "a(audio) = -4.5 dB"
std::string GainValueText(double gainDb, std::string_view decimalSeparator); // "-4.5 dB"
std::string LengthLabelText(double laenge);                                  // "12 m"

} // namespace z9k
