#include "JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace z9k {
namespace {

// Length of the valid UTF-8 sequence at the start of `s`, or the length of its longest
// valid beginning with a negative sign (at least one byte is then replaced).
int Utf8Sequence(std::string_view s) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) {
        return 1;
    }
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) {
            low = 0xA0; // no overlong forms
        } else if (b0 == 0xED) {
            high = 0x9F; // no surrogates
        }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) {
            low = 0x90;
        } else if (b0 == 0xF4) {
            high = 0x8F; // nothing above U+10FFFF
        }
    } else {
        return -1;
    }
    for (int i = 1; i < length; ++i) {
        if (std::size_t(i) >= s.size()) {
            return -i;
        }
        const auto b = static_cast<unsigned char>(s[std::size_t(i)]);
        const unsigned char lo = i == 1 ? low : 0x80;
        const unsigned char hi = i == 1 ? high : 0xBF;
        if (b < lo || b > hi) {
            return -i;
        }
    }
    return length;
}

} // namespace

std::string JsonString(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 2);
    out += '"';
    while (!bytes.empty()) {
        const auto c = static_cast<unsigned char>(bytes[0]);
        if (c < 0x80) {
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(c));
                    out += buf;
                } else {
                    out += char(c);
                }
            }
            bytes.remove_prefix(1);
            continue;
        }
        const int n = Utf8Sequence(bytes);
        if (n > 0) {
            out.append(bytes.substr(0, std::size_t(n)));
            bytes.remove_prefix(std::size_t(n));
        } else {
            out += "\\ufffd";
            bytes.remove_prefix(std::size_t(-n));
        }
    }
    out += '"';
    return out;
}

std::string JsonNumber(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    // The same digits as "%.17g", whatever the C locale's decimal separator.
    char buf[40];
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 17);
    (void)ec; // 40 bytes hold any double with 17 digits
    return std::string(buf, end);
}

} // namespace z9k
