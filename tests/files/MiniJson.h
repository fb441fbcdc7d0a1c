// A strict JSON reader for the tests of the command-line checker: it rejects whatever
// RFC 8259 does not allow (raw control characters, invalid UTF-8, lone surrogates, bad
// escapes, trailing text), so that a line it accepts is valid JSON.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace z9k::testing {

// One parsed JSON value of any kind; only the fields that belong to kind are filled. An object
// keeps names and items as parallel vectors, where names[i] labels items[i].
struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0.0;
    std::string string;
    std::vector<Json> items;        // of an array; of an object, the member values
    std::vector<std::string> names; // of an object, the member names in document order

    bool isNull() const { return kind == Kind::Null; }
    // Looks a member up by a linear scan of names and returns the first match, so with a duplicate
    // key the earlier value wins; on an array or a scalar, names is empty and every lookup misses.
    const Json& operator[](std::string_view key) const {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == key) {
                return items[i];
            }
        }
        // A miss returns one shared static value whose kind is Null, so isNull() is true for it
        // and a chained lookup such as j["a"]["b"] keeps returning it.
        static const Json missing{Kind::Null, false, -12345.0, "<missing>", {}, {}};
        return missing;
    }
    const std::vector<std::string>& keys() const { return names; }
};

// Recursive-descent reader whose only state is m_pos, moving forward through m_text. Each helper
// returns false at the first byte it rejects and leaves m_pos where it stopped, which does not
// matter because any false ends the whole parse.
class JsonReader {
public:
    // Parses exactly one value with optional blanks around it; every string in the result is
    // copied out of the text, so the Json outlives the input.
    static std::optional<Json> Parse(std::string_view text) {
        JsonReader r(text);
        Json value;
        if (!r.Value(value, 0)) {
            return std::nullopt;
        }
        r.Blanks();
        // Anything but blanks after the first value is refused, so "1 2" or "{}x" give nullopt
        // even though a full value was read.
        if (r.m_pos != text.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    explicit JsonReader(std::string_view text) : m_text(text) {}

    bool Value(Json& out, int depth) {
        // Each object or array level adds one, so nesting deeper than 64 levels is refused instead
        // of recursing further.
        if (depth > 64) {
            return false;
        }
        Blanks();
        if (m_pos >= m_text.size()) {
            return false;
        }
        const char c = m_text[m_pos];
        if (c == '{') {
            return Object(out, depth);
        }
        if (c == '[') {
            return Array(out, depth);
        }
        if (c == '"') {
            out.kind = Json::Kind::String;
            return String(out.string);
        }
        // Literals match as exact byte runs; a tail such as the x of "nullx" is left for the
        // separator or trailing-text check to refuse.
        if (Literal("null")) {
            out.kind = Json::Kind::Null;
            return true;
        }
        if (Literal("true") || Literal("false")) {
            out.kind = Json::Kind::Bool;
            // Only "true" ends in "ue": after Literal the last two bytes are 'u','e' for true and
            // 's','e' for false.
            out.boolean = m_text[m_pos - 1] == 'e' && m_text[m_pos - 2] == 'u';
            return true;
        }
        // Anything else, including a stray '}' or a bare word, falls to Number, which refuses it
        // for lacking a digit.
        return Number(out);
    }

    bool Object(Json& out, int depth) {
        out.kind = Json::Kind::Object;
        ++m_pos;
        Blanks();
        if (Peek('}')) {
            ++m_pos;
            return true;
        }
        for (;;) {
            Blanks();
            std::string key;
            // Peek comes first because String skips the opening byte without looking at it; a '}'
            // right after a comma fails here.
            if (!Peek('"') || !String(key)) {
                return false;
            }
            Blanks();
            if (!Peek(':')) {
                return false;
            }
            ++m_pos;
            Json value;
            if (!Value(value, depth + 1)) {
                return false;
            }
            out.names.push_back(std::move(key));
            out.items.push_back(std::move(value));
            Blanks();
            if (Peek(',')) {
                ++m_pos;
            } else if (Peek('}')) {
                ++m_pos;
                return true;
            } else {
                return false;
            }
        }
    }

    bool Array(Json& out, int depth) {
        out.kind = Json::Kind::Array;
        ++m_pos;
        Blanks();
        // An empty array is accepted only here; inside the loop "[1,]" fails because Value finds
        // ']' and Number refuses it.
        if (Peek(']')) {
            ++m_pos;
            return true;
        }
        for (;;) {
            Json value;
            if (!Value(value, depth + 1)) {
                return false;
            }
            out.items.push_back(std::move(value));
            Blanks();
            if (Peek(',')) {
                ++m_pos;
            } else if (Peek(']')) {
                ++m_pos;
                return true;
            } else {
                return false;
            }
        }
    }

    bool String(std::string& out) {
        ++m_pos; // the opening quote
        while (m_pos < m_text.size()) {
            const auto c = static_cast<unsigned char>(m_text[m_pos]);
            if (c == '"') {
                ++m_pos;
                return true;
            }
            // Raw bytes below 0x20 must be escaped; DEL (0x7F) passes raw.
            if (c < 0x20) {
                return false;
            }
            if (c == '\\') {
                if (!Escape(out)) {
                    return false;
                }
                continue;
            }
            // Other text is copied unchanged, but only as whole well-formed UTF-8 sequences, so
            // one invalid byte fails the string.
            const int n = Utf8Length(m_text.substr(m_pos));
            if (n <= 0) {
                return false;
            }
            out.append(m_text.substr(m_pos, std::size_t(n)));
            m_pos += std::size_t(n);
        }
        return false;
    }

    bool Escape(std::string& out) {
        // Steps past the backslash; a backslash as the last byte has nothing to escape.
        if (++m_pos >= m_text.size()) {
            return false;
        }
        const char e = m_text[m_pos++];
        switch (e) {
        case '"':
        case '\\':
        case '/':
            out += e;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        unsigned code = 0;
        if (!Hex4(code)) {
            return false;
        }
        if (code >= 0xDC00 && code <= 0xDFFF) {
            return false; // a low surrogate alone
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low = 0;
            if (m_text.substr(m_pos, 2) != "\\u") {
                return false;
            }
            m_pos += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) {
                return false;
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, code);
        return true;
    }

    // Shifts four hex digits into code, which each caller sets to zero first; fewer than four
    // bytes left, or any non-hex byte, fails.
    bool Hex4(unsigned& code) {
        if (m_pos + 4 > m_text.size()) {
            return false;
        }
        for (int i = 0; i < 4; ++i) {
            const char h = m_text[m_pos++];
            code <<= 4;
            if (h >= '0' && h <= '9') {
                code |= unsigned(h - '0');
            } else if (h >= 'a' && h <= 'f') {
                code |= unsigned(h - 'a' + 10);
            } else if (h >= 'A' && h <= 'F') {
                code |= unsigned(h - 'A' + 10);
            } else {
                return false;
            }
        }
        return true;
    }

    // Encodes a code point up to 0x10FFFF as one to four bytes; U+00F6 gives 0xC0|3 = 0xC3 and
    // 0x80|0x36 = 0xB6.
    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    // Length of the well-formed UTF-8 sequence at the start, 0 if there is none.
    static int Utf8Length(std::string_view s) {
        // s is never empty here, because String calls this only while m_pos is inside the text.
        const auto b0 = static_cast<unsigned char>(s[0]);
        if (b0 < 0x80) {
            return 1;
        }
        int n = 0;
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        // 0xC0 and 0xC1 could only start overlong forms, so two-byte leads begin at 0xC2; 0xF5 and
        // above fall to the else.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            n = 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            n = 3;
            // The narrowed second-byte range refuses overlong forms after 0xE0 and 0xF0,
            // surrogates after 0xED and code points above U+10FFFF after 0xF4; E0 80 AF fails
            // because 0x80 < 0xA0.
            lo = b0 == 0xE0 ? 0xA0 : 0x80;
            hi = b0 == 0xED ? 0x9F : 0xBF;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            n = 4;
            lo = b0 == 0xF0 ? 0x90 : 0x80;
            hi = b0 == 0xF4 ? 0x8F : 0xBF;
        } else {
            return 0;
        }
        if (s.size() < std::size_t(n)) {
            return 0;
        }
        for (int i = 1; i < n; ++i) {
            const auto b = static_cast<unsigned char>(s[std::size_t(i)]);
            // Later bytes must be plain continuations 0x80..0xBF, so "\xe2\x82(" fails at its
            // third byte 0x28.
            if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF)) {
                return 0;
            }
        }
        return n;
    }

    bool Number(Json& out) {
        const std::size_t start = m_pos;
        // Follows the JSON grammar: no leading '+', and either a lone '0' or a digit run; "01"
        // reads as 0 and leaves the 1 to be refused as trailing text or a missing separator.
        if (Peek('-')) {
            ++m_pos;
        }
        if (Peek('0')) {
            ++m_pos;
        } else if (!Digits()) {
            return false;
        }
        if (Peek('.')) {
            ++m_pos;
            if (!Digits()) {
                return false;
            }
        }
        if (Peek('e') || Peek('E')) {
            ++m_pos;
            if (Peek('+') || Peek('-')) {
                ++m_pos;
            }
            if (!Digits()) {
                return false;
            }
        }
        out.kind = Json::Kind::Number;
        // Only the matched characters are handed to strtod, so it cannot read past the number.
        out.number = std::strtod(std::string(m_text.substr(start, m_pos - start)).c_str(), nullptr);
        return true;
    }

    bool Digits() {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
            ++m_pos;
        }
        return m_pos > start;
    }

    bool Literal(std::string_view word) {
        // substr clamps at the end, so a word longer than the rest of the text simply compares
        // unequal.
        if (m_text.substr(m_pos, word.size()) == word) {
            m_pos += word.size();
            return true;
        }
        return false;
    }

    bool Peek(char c) const { return m_pos < m_text.size() && m_text[m_pos] == c; }

    void Blanks() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' ||
                                         m_text[m_pos] == '\n' || m_text[m_pos] == '\r')) {
            ++m_pos;
        }
    }

    // A view: the text must stay alive while the reader runs, which Parse ensures by keeping the
    // reader local.
    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace z9k::testing
