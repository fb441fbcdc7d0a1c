/*
 * Writes doubles as fixed-point text with a chosen decimal separator, reads such text back, and
 * builds the unit, limit and label texts of the check on top of that. FormatFixed takes the
 * shortest decimal digits of the magnitude from ShortestDecimal and rounds them in place with
 * RoundTo. It then either prints each power of ten from that digit string or hands values with
 * more than kSignificantDigits integer digits to Scientific. ParseDecimal rewrites user text into
 * the notation std::from_chars accepts. The text helpers below only combine FormatFixed, a unit
 * and translated patterns.
 */
#include "model/NumberFormat.h"

#include "base/Wording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace z9k {
namespace {

// Digits FormatFixed keeps before padding with zeros, and the count of integer digits above which
// it switches to scientific notation.
constexpr int kSignificantDigits = 10;

// The shortest decimal digits of |value| and the power of ten of the first digit.
struct Decimal {
    std::string digits; // no leading zeros; empty for zero
    int exponent = 0;   // power of ten of digits[0]
};

// Works on the shortest round-trip form of the double, so RoundTo sees 1.005 as the digits 1005
// rather than as its binary value just below it. Example: 0.05 prints as 5e-02, giving digits 5
// and exponent -2.
Decimal ShortestDecimal(double magnitude) {
    Decimal d;
    if (magnitude == 0.0) {
        return d;
    }
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    (void)ec; // 64 bytes always suffice for a double
    std::string_view text(buf, std::size_t(end - buf));
    auto ePos = text.find('e');
    // Scientific output always contains 'e', so the mantissa is everything before it with the
    // point dropped: 1.005e+00 gives 1005.
    for (char c : text.substr(0, ePos)) {
        if (c != '.') {
            d.digits.push_back(c);
        }
    }
    // atoi reads the signed exponent after 'e', accepting its sign and leading zeros.
    d.exponent = std::atoi(std::string(text.substr(ePos + 1)).c_str());
    return d;
}

// Keeps `keep` digits, rounding half away from zero; may carry into a new leading digit.
void RoundTo(Decimal& d, int keep) {
    // Nothing to drop when the digits already fit.
    if (keep >= int(d.digits.size())) {
        return;
    }
    // keep is zero or negative when the first digit lies below the last shown decimal. A negative
    // keep never rounds up, while keep 0 rounds on the first digit: 0.005 with 2 decimals gives
    // keep 0 and up true, and the carry below turns the emptied digits into 1 with exponent -2,
    // that is 0.01.
    bool up = keep >= 0 && d.digits[std::size_t(keep)] >= '5';
    d.digits.resize(std::size_t(std::max(keep, 0)));
    if (!up) {
        return;
    }
    // Carry runs leftwards from the last kept digit, turning 9s into 0s: 9.995 to 2 decimals keeps
    // 999, which becomes 000 and then a new leading 1 with exponent 1, read as 10.00.
    int i = int(d.digits.size()) - 1;
    while (i >= 0 && d.digits[std::size_t(i)] == '9') {
        d.digits[std::size_t(i)] = '0';
        --i;
    }
    if (i >= 0) {
        ++d.digits[std::size_t(i)];
    } else {
        d.digits.insert(d.digits.begin(), '1');
        ++d.exponent;
    }
}

// Also true for an empty string, which is how a value rounded away entirely counts as zero.
bool AllZero(const std::string& digits) {
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
}

// Trailing zeros are dropped, and a single digit gets no separator: digits 1234567890 with
// exponent 10 give 1.23456789E+10.
std::string Scientific(Decimal d, bool negative, std::string_view sep) {
    while (d.digits.size() > 1 && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    std::string out = negative ? "-" : "";
    out += d.digits[0];
    if (d.digits.size() > 1) {
        out += sep;
        out += d.digits.substr(1);
    }
    out += d.exponent < 0 ? "E-" : "E+";
    int e = std::abs(d.exponent);
    if (e < 10) {
        out += '0';
    }
    out += std::to_string(e);
    return out;
}

} // namespace

std::string FormatFixed(double value, int decimals, std::string_view sep) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    // Negative decimal counts are treated as zero.
    decimals = std::max(decimals, 0);
    Decimal d = ShortestDecimal(std::fabs(value));
    if (!d.digits.empty()) {
        // Keeps the digits down to the last shown decimal, but never more than kSignificantDigits:
        // exponent 0 with 2 decimals keeps 3 digits.
        RoundTo(d, std::min(kSignificantDigits, d.exponent + 1 + decimals));
    }
    // Decided after rounding, so that a value rounding to zero, such as -0.001 with 2 decimals,
    // gets no minus sign.
    bool negative = value < 0 && !AllZero(d.digits);
    // More than kSignificantDigits integer digits would need padding zeros before the separator,
    // so such values go to scientific notation; a value rounded to zero never does.
    if (!d.digits.empty() && !AllZero(d.digits) && d.exponent + 1 > kSignificantDigits) {
        return Scientific(d, negative, sep);
    }
    // Digit at a power of ten. Positions outside the kept digits read as 0, which supplies both
    // the leading zeros after the separator and the dropped significant digits.
    auto digitAt = [&](int power) {
        int i = d.exponent - power;
        return i >= 0 && i < int(d.digits.size()) ? d.digits[std::size_t(i)] : '0';
    };
    std::string out = negative ? "-" : "";
    // Integer part from the highest power down to the units, always at least one digit; with empty
    // digits the loop prints a single 0.
    for (int p = std::max(d.digits.empty() ? 0 : d.exponent, 0); p >= 0; --p) {
        out += digitAt(p);
    }
    if (decimals > 0) {
        out += sep;
        for (int p = -1; p >= -decimals; --p) {
            out += digitAt(p);
        }
    }
    return out;
}

// Only the given separator is accepted, and an empty one allows just integers and exponents, so a
// period typed under a comma separator is rejected.
std::optional<double> ParseDecimal(std::string_view text, std::string_view sep) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    // Rewrite into the C locale's notation and let from_chars do the conversion.
    std::string plain;
    std::size_t i = 0;
    // A leading plus is dropped because std::from_chars does not accept one.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') {
            plain += '-';
        }
        ++i;
    }
    int mantissaDigits = 0;
    bool seenSeparator = false;
    while (i < text.size()) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            plain += c;
            ++mantissaDigits;
            ++i;
        } else if (!seenSeparator && !sep.empty() && text.substr(i, sep.size()) == sep) {
            plain += '.';
            seenSeparator = true;
            i += sep.size();
        } else {
            break;
        }
    }
    // Empty text, or a sign or separator without digits, is not a number.
    if (mantissaDigits == 0) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            plain += text[i++];
        }
        int expDigits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            plain += text[i++];
            ++expDigits;
        }
        // An e without exponent digits, as in 1e, is rejected rather than read as 1.
        if (expDigits == 0) {
            return std::nullopt;
        }
    }
    // Any trailing character makes the whole text invalid.
    if (i != text.size()) {
        return std::nullopt;
    }
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // Out-of-range results and partial conversions both give no value. Example: '  -1,5e3 ' with
    // separator ',' becomes -1.5e3 and yields -1500.
    if (ec != std::errc() || ptr != plain.data() + plain.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string AmpsText(double amps, int decimals, std::string_view sep) {
    return FormatFixed(amps, decimals, sep) + " A";
}

std::string VoltsText(double volts, int decimals, std::string_view sep) {
    return FormatFixed(volts, decimals, sep) + " V";
}

std::string MaxCurrentText(std::string_view sep) {
    return AmpsText(kMaxCurrent, kLimitDecimals, sep);
}

std::string MinVoltageText(std::string_view sep) {
    return VoltsText(kMinVoltage, kLimitDecimals, sep);
}

// An out-of-limit current gets the same words whichever CurrentWording is asked for.
std::string CurrentLimitWords(bool within, std::string_view sep, CurrentWording wording) {
    const std::string limit = MaxCurrentText(sep);
    if (!within) {
        return Substitute(Translate("z9k::Limits", "above %1"), {limit});
    }
    return Substitute(wording == CurrentWording::Within ? Translate("z9k::Limits", "within %1")
                                                        : Translate("z9k::Limits", "at most %1"),
                      {limit});
}

std::string VoltageLimitWords(bool within, std::string_view sep) {
    return Substitute(within ? Translate("z9k::Limits", "at least %1")
                             : Translate("z9k::Limits", "below %1"),
                      {MinVoltageText(sep)});
}

// The sign of the margin picks the word and only its magnitude is printed, so a margin of exactly
// zero reads as above.
std::string MarginText(double volts, std::string_view sep) {
    const double margin = VoltageMargin(volts);
    const std::string amount = VoltsText(std::fabs(margin), kExactDecimals, sep);
    return Substitute(margin >= 0.0 ? Translate("z9k::Limits", "%1 above %2")
                                    : Translate("z9k::Limits", "%1 below %2"),
                      {amount, MinVoltageText(sep)});
}

std::string VerdictText(Verdict verdict) {
    switch (verdict) {
    case Verdict::WithinLimit:
        return Translate("z9k::Limits", "within limit");
    case Verdict::OutOfLimit:
        return Translate("z9k::Limits", "out of limit");
    case Verdict::NoPath:
        return Translate("z9k::Limits", "no path");
    }
    // Reached only for a Verdict value outside the listed cases.
    return {};
}

std::string NoOperatingPointText() {
    return Translate("z9k::Limits", kNoOperatingPointText.data());
}

std::string ImaxText(double amps, std::string_view sep) {
    return "I(max) = " + AmpsText(amps, kImaxDecimals, sep);
}

std::string UinText(double volts, std::string_view sep) {
    return "U(in,min) = " + VoltsText(volts, kVoltageLabelDecimals, sep);
}

std::string GainValueText(double gainDb, std::string_view sep) {
    return FormatFixed(gainDb, 1, sep) + " dB";
}

std::string GainText(double gainDb, std::string_view sep) {
    return "a(audio) = " + GainValueText(gainDb, sep);
}

// Whole metres, so no separator appears.
std::string LengthLabelText(double laenge) {
    return FormatFixed(laenge, 0) + " m";
}

std::string FormatFixed(const std::optional<double>& value, int decimals,
                        std::string_view decimalSeparator) {
    return value ? FormatFixed(*value, decimals, decimalSeparator) : std::string();
}

// to_chars without a format gives the shortest text that reads back as the same double.
std::string ShortestText(double value) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec; // 64 bytes hold any double
    return std::string(buf, end);
}

} // namespace z9k
