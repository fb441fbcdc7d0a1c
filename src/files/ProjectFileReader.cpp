#include "base/FileAccess.h"
#include "files/ProjectFile.h"
#include "files/ProjectFileFields.h"
#include "model/CheckRules.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <system_error>

namespace z9k {
namespace {

using namespace projectfile;

// "Cannot read the project file "plan.z9k": it is not well-formed XML: ..."
std::string CannotRead(const std::string& name, const std::string& reason) {
    return Substitute(Translate("z9k::ProjectFile", "Cannot read the project file %1: %2."),
                      {QuotedText(name), reason});
}

// pugixml's default options, and: comments and processing instructions are kept, so
// that they count as child nodes of an entry; blank text is dropped, except where it is
// the only content of an element, so that a speaker name of blanks reads back as
// written; the declaration is kept and the document parsed as a fragment, so that a
// misplaced declaration and text outside the root element reach the checks below
// instead of being dropped.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration |
                                   pugi::parse_comments | pugi::parse_pi |
                                   pugi::parse_ws_pcdata_single | pugi::parse_fragment;

constexpr bool IsBlankChar(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsBlank(const char* text) {
    while (IsBlankChar(*text)) {
        ++text;
    }
    return *text == '\0';
}

// Blank text between elements is not content: it counts neither as a child nor as text.
bool IsBlankText(const pugi::xml_node& node) {
    return node.type() == pugi::node_pcdata && IsBlank(node.value());
}

// A number text: an optional sign and decimal digits. Leading zeros and blanks around
// the number (space, tab, line breaks, as a hand-edited file may have) are accepted;
// anything else, the empty text included, is not a number. The value must fit into a
// 32-bit signed integer.
std::optional<std::int32_t> ParseInt32(const char* p) {
    while (IsBlankChar(*p)) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (*p < '0' || *p > '9') {
        return std::nullopt;
    }
    std::int64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > kInt32Max + 1) {
            return std::nullopt;
        }
    }
    while (IsBlankChar(*p)) {
        ++p;
    }
    if (*p != '\0') {
        return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > kInt32Max) {
        return std::nullopt;
    }
    return std::int32_t(value);
}

// The child nodes of an entry: elements, texts, comments and processing instructions
// all count, blank text does not.
int ChildNodeCount(const pugi::xml_node& entry) {
    int count = 0;
    for (pugi::xml_node child = entry.first_child(); child; child = child.next_sibling()) {
        if (!IsBlankText(child)) {
            ++count;
        }
    }
    return count;
}

// Where an element stands, for messages: "LEITUNG", cable entry 3 (counted from 1).
struct Place {
    const char* container = nullptr; // "PARAMETER", "LEITUNG", "LAUTSPRECHER"
    int entry = 0;                   // position among the container's children, from 1
};

class DocumentReader {
public:
    DocumentReader(Z9KModel& model, std::string_view bytes, std::string_view name,
                   ProjectFileView& view, ReadRules rules)
        : m_model(model), m_bytes(bytes), m_name(name), m_view(view), m_rules(rules) {}

    bool Read() {
        Parse();

        const pugi::xml_node root = FindElement(m_doc, "XML");
        if (!root) {
            return Stop(Translate("z9k::ProjectFile", "the document has no root element \"XML\""));
        }

        // Without "PARAMETER" the content type stays as the reset left it, as when
        // "soundprofile" is missing.
        if (const pugi::xml_node parameter = FindElement(root, "PARAMETER")) {
            if (const pugi::xml_node sound = FindElement(parameter, "soundprofile")) {
                ReadSoundProfile(sound);
            }
            if (m_rules == ReadRules::All) {
                ReadConditions(parameter);
            }
        }

        const pugi::xml_node leitung = FindElement(root, "LEITUNG");
        if (!leitung) {
            return Stop(Substitute(Translate("z9k::ProjectFile", "\"XML\" has no element \"%1\""),
                                   {"LEITUNG"}));
        }
        int position = 0;
        for (pugi::xml_node entry = leitung.first_child(); entry; entry = entry.next_sibling()) {
            if (!IsBlankText(entry) && !ReadCable(entry, Place{"LEITUNG", ++position})) {
                return false;
            }
        }

        const pugi::xml_node lautsprecher = FindElement(root, "LAUTSPRECHER");
        if (!lautsprecher) {
            return Stop(Substitute(Translate("z9k::ProjectFile", "\"XML\" has no element \"%1\""),
                                   {"LAUTSPRECHER"}));
        }
        position = 0;
        for (pugi::xml_node entry = lautsprecher.first_child(); entry;
             entry = entry.next_sibling()) {
            if (!IsBlankText(entry) && !ReadSpeaker(entry, Place{"LAUTSPRECHER", ++position})) {
                return false;
            }
        }
        return true;
    }

private:
    void Parse() {
        const pugi::xml_parse_result result =
            m_doc.load_buffer(m_bytes.data(), m_bytes.size(), kParseOptions, pugi::encoding_auto);
        if (!result) {
            std::string where;
            if (result.encoding == pugi::encoding_utf8 && result.offset >= 0) {
                where = Substitute(Translate("z9k::ProjectFile", " at %1"),
                                   {LineAndColumn(std::size_t(result.offset))});
            } else if (result.offset >= 0) {
                where = Substitute(Translate("z9k::ProjectFile", " at character %1"),
                                   {std::to_string(result.offset + 1)});
            }
            throw Error(NotWellFormed(result.description() + where));
        }
        m_encoding = result.encoding;
        // The parser lets a few things pass that a well-formed document never holds.
        int roots = 0;
        bool first = true;
        for (pugi::xml_node node = m_doc.first_child(); node; node = node.next_sibling()) {
            const pugi::xml_node_type type = node.type();
            if (type == pugi::node_element && ++roots > 1) {
                throw Error(NotWellFormed(Substitute(
                    Translate("z9k::ProjectFile", "more than one root element (\"%1\"%2)"),
                    {node.name(), LineOf(node)})));
            }
            if ((type == pugi::node_pcdata && !IsBlank(node.value())) || type == pugi::node_cdata) {
                throw Error(NotWellFormed(
                    Translate("z9k::ProjectFile", "text outside the root element") + LineOf(node)));
            }
            if (type == pugi::node_declaration && !first) {
                throw Error(
                    NotWellFormed(Translate("z9k::ProjectFile",
                                            "the XML declaration does not stand at the start") +
                                  LineOf(node)));
            }
            first = false;
        }
        if (roots == 0) {
            throw Error(NotWellFormed(Translate("z9k::ProjectFile", "there is no root element")));
        }
    }

    void ReadSoundProfile(const pugi::xml_node& sound) {
        const std::int32_t v = Integer(sound, Place{"PARAMETER", 0});
        m_model.SoundProfil = v;
        const std::int32_t button = v == Speech ? Speech : v == Music ? Music : Sinus;
        if (m_model.SelectContentTypeButton(button)) {
            m_view.HideResults();
            m_view.ShowContentTypeButton(button);
        }
    }

    // The worst-case conditions; a missing one is its default. Stored only when both are
    // usable, so that a refused file leaves the conditions of the reset.
    void ReadConditions(const pugi::xml_node& parameter) {
        Conditions conditions;
        for (const RecordField<Conditions>& f : kConditionFields) {
            if (const pugi::xml_node element = FindElement(parameter, f.field.element)) {
                const Place place{"PARAMETER", 0};
                conditions.*f.member = Integer(element, place) / f.field.factor;
                Conditions alone; // this one condition, to name it in the message
                alone.*f.member = conditions.*f.member;
                if (const auto problem = ConditionsProblem(alone)) {
                    throw Error(
                        Substitute(Translate("z9k::ProjectFile", "%1 holds %2: %3%4"),
                                   {ElementName(element, place), Shown(element.child_value()),
                                    *problem, LineOf(element)}));
                }
            }
        }
        m_model.WorstCase = conditions;
    }

    bool ReadCable(const pugi::xml_node& entry, const Place& place) {
        if (!HasChildNodes(entry, 5, place)) {
            return false;
        }
        const std::optional<std::int32_t> i = Number(entry, "index", place);
        if (!i) {
            return false;
        }
        if (!IsCellIndex(*i)) {
            return Stop(
                Substitute(Translate("z9k::ProjectFile", "%1 has the index %2, outside 0 to %3"),
                           {Describe(place), std::to_string(*i), std::to_string(kCellCount - 1)}));
        }
        TLeitung& cell = m_model.cell(*i);
        cell.strom = 0.0;
        cell.widerstand = 0.0;
        cell.spannung = 0.0;
        if (!ReadFields(entry, place, cell, kCableFields)) {
            return false;
        }
        m_view.ShowCell(*i);
        return true;
    }

    bool ReadSpeaker(const pugi::xml_node& entry, const Place& place) {
        if (!HasChildNodes(entry, 7, place)) {
            return false;
        }
        const std::optional<std::int32_t> k = Number(entry, "index", place);
        if (!k) {
            return false;
        }
        if (!IsSlotIndex(*k)) {
            return Stop(
                Substitute(Translate("z9k::ProjectFile", "%1 has the index %2, outside 0 to %3"),
                           {Describe(place), std::to_string(*k), std::to_string(kSlotCount - 1)}));
        }
        TKR_XX& slot = m_model.slot(*k);
        slot.Spannung = kCcuVoltage;
        slot.Strom = 0.0;
        slot.Leistung = 0.0;
        if (!ReadFields(entry, place, slot, kSpeakerFields)) {
            return false;
        }
        const pugi::xml_node name = Take(entry, "ls_name", place);
        if (!name) {
            return false;
        }
        slot.ls_name = Text(name, place);
        m_view.ShowSpeaker(*k);
        m_view.HideResults();
        return true;
    }

    // "typ" and the scaled fields of an entry into its record, each as soon as it is
    // read: a missing field stops the load and keeps the fields before it.
    template <class Record, std::size_t N>
    bool ReadFields(const pugi::xml_node& entry, const Place& place, Record& record,
                    const std::array<RecordField<Record>, N>& fields) {
        const std::optional<std::int32_t> typ = Number(entry, "typ", place);
        if (!typ) {
            return false;
        }
        record.typ = *typ;
        for (const RecordField<Record>& f : fields) {
            const pugi::xml_node element = Take(entry, f.field.element, place);
            if (!element) {
                return false;
            }
            record.*f.member = ScaledValue(element, f.field, Integer(element, place));
        }
        return true;
    }

    // The value of a scaled field: the integer divided by the factor, or the value in
    // full from the attribute beside it. The attribute counts only where it is a finite
    // number that rounds to the element's integer: a file whose integer was changed by a
    // program that does not know the attribute reads as that program wrote it.
    double ScaledValue(const pugi::xml_node& element, const ScaledField& field,
                       std::int32_t integer) const {
        const double plain = integer / field.factor;
        if (m_rules != ReadRules::All) {
            return plain;
        }
        const pugi::xml_attribute exact = element.attribute(kExactAttribute);
        if (!exact) {
            return plain;
        }
        const std::string_view text = exact.value();
        double value = 0.0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
            ScaledInteger(field, value) != double(integer)) {
            return plain;
        }
        return value;
    }

    // The first child element with exactly this name, case included. Only elements
    // count: neither the declaration (named "xml") nor a processing instruction is
    // ever taken for an element.
    static pugi::xml_node FindElement(const pugi::xml_node& parent, const char* name) {
        for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element && std::strcmp(child.name(), name) == 0) {
                return child;
            }
        }
        return {};
    }

    // The entry's element `name`; an empty node, after stopping, when there is none.
    pugi::xml_node Take(const pugi::xml_node& entry, const char* name, const Place& place) {
        const pugi::xml_node element = FindElement(entry, name);
        if (!element) {
            Stop(Substitute(Translate("z9k::ProjectFile", "%1 has no element \"%2\""),
                            {Describe(place), name}));
        }
        return element;
    }

    // The number of the entry's element `name`; nothing, after stopping, when there is no
    // such element. A text that is not a number is an error.
    std::optional<std::int32_t> Number(const pugi::xml_node& entry, const char* name,
                                       const Place& place) {
        const pugi::xml_node element = Take(entry, name, place);
        if (!element) {
            return std::nullopt;
        }
        return Integer(element, place);
    }

    bool HasChildNodes(const pugi::xml_node& entry, int expected, const Place& place) {
        if (entry.type() == pugi::node_pcdata || entry.type() == pugi::node_cdata) {
            return Stop(Substitute(Translate("z9k::ProjectFile", "%1 is a text, not an element"),
                                   {Describe(place)}));
        }
        const int count = ChildNodeCount(entry);
        if (count != expected) {
            return Stop(
                Substitute(Translate("z9k::ProjectFile", "%1 has %2 child nodes instead of %3"),
                           {Describe(place), std::to_string(count), std::to_string(expected)}));
        }
        return true;
    }

    // The element's text: the value of its single text child (a CDATA section is a text
    // too), empty without children.
    const char* Text(const pugi::xml_node& element, const Place& place) {
        const pugi::xml_node first = element.first_child();
        if (!first) {
            return "";
        }
        if (first.next_sibling() ||
            (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata)) {
            throw Error(
                Substitute(Translate("z9k::ProjectFile", "%1 holds more than a single text%2"),
                           {ElementName(element, place), LineOf(element)}));
        }
        return first.value();
    }

    std::int32_t Integer(const pugi::xml_node& element, const Place& place) {
        const char* text = Text(element, place);
        if (const auto value = ParseInt32(text)) {
            return *value;
        }
        throw Error(Substitute(
            Translate("z9k::ProjectFile",
                      "%1 holds %2, which is not a whole number from -2147483648 to 2147483647%3"),
            {ElementName(element, place), Shown(text), LineOf(element)}));
    }

    bool Stop(const std::string& reason) {
        m_view.LoadStopped(reason);
        return false;
    }

    static std::string Describe(const Place& place) {
        const bool cable = std::strcmp(place.container, "LEITUNG") == 0;
        return Substitute(cable ? Translate("z9k::ProjectFile", "cable entry %1 of \"%2\"")
                                : Translate("z9k::ProjectFile", "speaker entry %1 of \"%2\""),
                          {std::to_string(place.entry), place.container});
    }

    static std::string ElementName(const pugi::xml_node& element, const Place& place) {
        if (place.entry > 0) {
            return Substitute(Translate("z9k::ProjectFile", "the element \"%1\" in %2"),
                              {element.name(), Describe(place)});
        }
        return Substitute(Translate("z9k::ProjectFile", "the element \"%1\" in \"%2\""),
                          {element.name(), place.container});
    }

    // The offending text in quotes, cut short when it is long.
    static std::string Shown(std::string_view text) {
        if (text.empty()) {
            return Translate("z9k::ProjectFile", "no text");
        }
        constexpr std::size_t kMax = 40;
        if (text.size() <= kMax) {
            return QuotedText(text);
        }
        std::size_t cut = kMax;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut; // not inside a UTF-8 sequence
        }
        return QuotedText(std::string(text.substr(0, cut)) + "...");
    }

    // " (line 12)" for an element of a UTF-8 document; nothing where the parser worked
    // on a converted copy whose offsets do not match the file.
    std::string LineOf(const pugi::xml_node& node) const {
        const std::ptrdiff_t offset = node.offset_debug();
        if (offset < 0 || m_encoding != pugi::encoding_utf8) {
            return {};
        }
        return Substitute(Translate("z9k::ProjectFile", " (line %1)"),
                          {std::to_string(Line(std::size_t(offset)).first)});
    }

    // Line and column (both from 1) of a byte offset; CR LF, CR and LF end a line.
    std::pair<std::size_t, std::size_t> Line(std::size_t offset) const {
        offset = std::min(offset, m_bytes.size());
        std::size_t line = 1;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < offset; ++i) {
            const char c = m_bytes[i];
            if (c == '\n' || (c == '\r' && (i + 1 >= m_bytes.size() || m_bytes[i + 1] != '\n'))) {
                ++line;
                lineStart = i + 1;
            }
        }
        return {line, offset - lineStart + 1};
    }

    std::string LineAndColumn(std::size_t offset) const {
        const auto [line, column] = Line(offset);
        return Substitute(Translate("z9k::ProjectFile", "line %1, column %2"),
                          {std::to_string(line), std::to_string(column)});
    }

    ProjectFileError Error(const std::string& reason) const {
        return ProjectFileError(CannotRead(m_name, reason));
    }

    static std::string NotWellFormed(const std::string& what) {
        return Substitute(Translate("z9k::ProjectFile", "it is not well-formed XML: %1"), {what});
    }

    Z9KModel& m_model;
    std::string_view m_bytes;
    std::string m_name;
    ProjectFileView& m_view;
    ReadRules m_rules;
    pugi::xml_document m_doc;
    pugi::xml_encoding m_encoding = pugi::encoding_auto;
};

} // namespace

bool LoadProjectFile(Z9KModel& model, const std::filesystem::path& path, ProjectFileView* view) {
    const std::string name = DisplayPath(path);
    std::string bytes;
    try {
        bytes = ReadFileBytes(path, kMaxProjectFileSize);
    } catch (const std::system_error& e) {
        const std::string reason =
            e.code() == std::errc::file_too_large
                ? Translate("z9k::ProjectFile",
                            "it is larger than 64 MiB, far more than a project file holds")
                : e.code().message();
        throw ProjectFileError(CannotRead(name, reason));
    }
    return LoadProjectFileFromBuffer(model, bytes, name, view);
}

bool LoadProjectFileFromBuffer(Z9KModel& model, std::string_view bytes,
                               std::string_view displayName, ProjectFileView* view,
                               ReadRules rules) {
    ProjectFileView silent;
    DocumentReader reader(model, bytes, displayName, view != nullptr ? *view : silent, rules);
    return reader.Read();
}

} // namespace z9k
