#include "base/FileAccess.h"
#include "files/ProjectFile.h"
#include "files/ProjectFileFields.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace z9k {
namespace {

// The length of the well-formed UTF-8 sequence of a character XML allows at the start
// of `text` (a lead byte of 0x80 or more), or 0.
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t n) { return static_cast<unsigned char>(text[n]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t n = 1; n < length; ++n) {
        if ((byte(n) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(n) & 0x3Fu);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid = code >= smallest[length] && code <= 0x10FFFF &&
                       !(code >= 0xD800 && code <= 0xDFFF) && code != 0xFFFE && code != 0xFFFF;
    return valid ? length : 0;
}

using namespace projectfile;

// The shortest text that reads back as the same double: "3000000", "0.1", "nan", "inf";
// very large and very small magnitudes in scientific notation ("1e+300").
std::string ShortestText(double value) {
    const double magnitude = std::fabs(value);
    const auto format = magnitude >= 1e-4 && magnitude < 1e15 ? std::chars_format::fixed
                                                              : std::chars_format::general;
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, format);
    (void)ec; // 64 bytes suffice for both forms in these ranges
    return std::string(buf, end);
}

// The limit of a field as a decimal text: the 32-bit limit divided by the factor.
std::string LimitText(std::int64_t limit, double factor) {
    const int decimals = int(std::lround(std::log10(factor)));
    std::string digits = std::to_string(limit < 0 ? -limit : limit);
    if (int(digits.size()) <= decimals) {
        digits.insert(0, std::size_t(decimals + 1) - digits.size(), '0');
    }
    digits.insert(digits.size() - std::size_t(decimals), ".");
    return (limit < 0 ? "-" : "") + digits;
}

class DocumentWriter {
public:
    explicit DocumentWriter(std::string_view errorPrefix) : m_errorPrefix(errorPrefix) {
        m_out.reserve(16 * 1024);
        m_out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
    }

    void Open(int depth, std::string_view name) {
        Indent(depth);
        m_out += '<';
        m_out += name;
        m_out += ">\r\n";
    }

    void Close(int depth, std::string_view name) {
        Indent(depth);
        m_out += "</";
        m_out += name;
        m_out += ">\r\n";
    }

    void Integer(int depth, std::string_view name, std::int64_t value) {
        char buf[24];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
        (void)ec; // 24 bytes hold any 64-bit integer
        Element(depth, name, std::string_view(buf, std::size_t(end - buf)), false);
    }

    // The integer alone: for values kept at the file's resolution (the conditions).
    void ScaledAtResolution(int depth, const ScaledField& field, double value,
                            const std::string& owner) {
        Integer(depth, field.element, ScaleChecked(field, value, owner));
    }

    // The integer of the original layout; where it does not give the value back, the
    // value in full beside it, in an attribute older readers pass over.
    void Scaled(int depth, const ScaledField& field, double value, const std::string& owner) {
        const std::int64_t integer = ScaleChecked(field, value, owner);
        if (IntegerKeepsValue(field, value)) {
            Integer(depth, field.element, integer);
            return;
        }
        Indent(depth);
        m_out += '<';
        m_out += field.element;
        m_out += ' ';
        m_out += kExactAttribute;
        m_out += "=\"";
        m_out += ShortestText(value);
        m_out += "\">";
        m_out += std::to_string(integer);
        m_out += "</";
        m_out += field.element;
        m_out += ">\r\n";
    }

    void Text(int depth, std::string_view name, std::string_view text) {
        Element(depth, name, text, true);
    }

    std::string Take() { return std::move(m_out); }

private:
    void Indent(int depth) { m_out.append(std::size_t(2 * depth), ' '); }

    void Element(int depth, std::string_view name, std::string_view text, bool escape) {
        Indent(depth);
        m_out += '<';
        m_out += name;
        m_out += '>';
        if (escape) {
            AppendEscaped(text);
        } else {
            m_out += text;
        }
        m_out += "</";
        m_out += name;
        m_out += ">\r\n";
    }

    // Markup characters become entities; line breaks become character references, so
    // that a name keeps them and its element stays on one line.
    void AppendEscaped(std::string_view text) {
        for (char ch : StorableName(text)) {
            switch (ch) {
            case '&':
                m_out += "&amp;";
                break;
            case '<':
                m_out += "&lt;";
                break;
            case '>':
                m_out += "&gt;";
                break;
            case '\r':
                m_out += "&#13;";
                break;
            case '\n':
                m_out += "&#10;";
                break;
            default:
                m_out += ch;
            }
        }
    }

    // The value times the factor, rounded half to even. A value that is not finite or
    // whose integer would not read back as a 32-bit integer is refused: writing it would
    // give a file that no load accepts.
    std::int64_t ScaleChecked(const ScaledField& field, double value, const std::string& owner) {
        const double product = value * field.factor;
        if (std::isfinite(product)) {
            const double rounded = RoundHalfEven(product);
            if (rounded >= double(kInt32Min) && rounded <= double(kInt32Max)) {
                return std::int64_t(rounded);
            }
        }
        std::string unit = field.unit;
        if (!unit.empty()) {
            unit.insert(0, " ");
        }
        throw ProjectFileError(
            m_errorPrefix +
            Substitute(Translate("z9k::ProjectFile",
                                 "the %1 (%2) of %3 is %4%5, outside what a project file holds "
                                 "(%6 to %7%5). Nothing was written."),
                       {Translate("z9k::ProjectFile", field.what), field.element, owner,
                        ShortestText(value), unit, LimitText(kInt32Min, field.factor),
                        LimitText(kInt32Max, field.factor)}));
    }

    std::string m_errorPrefix;
    std::string m_out;
};

// The worst-case conditions: each only when its integer is not the default's, so that a
// network with the default conditions gives the file it always gave. Conditions out of
// their bounds are refused: the reader would refuse them.
void WriteConditions(DocumentWriter& w, const Conditions& conditions,
                     std::string_view errorPrefix) {
    if (const auto problem = ConditionsProblem(conditions)) {
        throw ProjectFileError(
            std::string(errorPrefix) +
            Substitute(Translate("z9k::ProjectFile", "%1. Nothing was written."), {*problem}));
    }
    const Conditions defaults;
    for (const RecordField<Conditions>& f : kConditionFields) {
        if (ScaledInteger(f.field, conditions.*f.member) !=
            ScaledInteger(f.field, defaults.*f.member)) {
            w.ScaledAtResolution(2, f.field, conditions.*f.member,
                                 Translate("z9k::ProjectFile", "the worst-case conditions"));
        }
    }
}

std::string BuildDocument(const Z9KModel& model, std::string_view errorPrefix) {
    DocumentWriter w(errorPrefix);
    w.Open(0, "XML");
    w.Open(1, "PARAMETER");
    w.Integer(2, "n_leitung", kCellCount);
    w.Integer(2, "n_lautsprecher", kSlotCount);
    w.Integer(2, "soundprofile", model.SoundProfil);
    WriteConditions(w, model.WorstCase, errorPrefix);
    w.Close(1, "PARAMETER");

    w.Open(1, "LEITUNG");
    for (int i = 0; i < kCellCount; ++i) {
        const TLeitung& c = model.LeitungsNetz[std::size_t(i)];
        const std::string owner = CellName(i);
        w.Open(2, "DATEN");
        w.Integer(3, "index", i);
        w.Integer(3, "typ", c.typ);
        for (const RecordField<TLeitung>& f : kCableFields) {
            w.Scaled(3, f.field, c.*f.member, owner);
        }
        w.Close(2, "DATEN");
    }
    w.Close(1, "LEITUNG");

    w.Open(1, "LAUTSPRECHER");
    for (int k = 0; k < kSlotCount; ++k) {
        const TKR_XX& s = model.LautsprecherListe[std::size_t(k)];
        const std::string owner = SlotName(k);
        w.Open(2, "DATEN");
        w.Integer(3, "index", k);
        w.Integer(3, "typ", s.typ);
        for (const RecordField<TKR_XX>& f : kSpeakerFields) {
            w.Scaled(3, f.field, s.*f.member, owner);
        }
        w.Text(3, "ls_name", s.ls_name);
        w.Close(2, "DATEN");
    }
    w.Close(1, "LAUTSPRECHER");
    w.Close(0, "XML");
    return w.Take();
}

} // namespace

std::string ProjectFileText(const Z9KModel& model) {
    return BuildDocument(model, Translate("z9k::ProjectFile", "Cannot write the project file: "));
}

void SaveProjectFile(const Z9KModel& model, const std::filesystem::path& path) {
    const std::string name = DisplayPath(path);
    const std::string prefix = Substitute(
        Translate("z9k::ProjectFile", "Cannot save the project file %1: "), {QuotedText(name)});
    const std::string text = BuildDocument(model, prefix);
    try {
        WriteFileReplacing(path, text);
    } catch (const std::system_error& e) {
        throw ProjectFileError(prefix + e.code().message() + ".");
    }
}

std::string StorableName(std::string_view text) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text.substr(i));
            if (length == 0) {
                out += kReplacement;
                ++i;
            } else {
                out += text.substr(i, length);
                i += length;
            }
            continue;
        }
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') {
            out += kReplacement;
        } else {
            out += char(c);
        }
        ++i;
    }
    return out;
}

} // namespace z9k
