#include "files/ProjectFile.h"
#include "files/ProjectFileFields.h"
#include "files/SafeFile.h"
#include "model/SystemCheck.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <system_error>

namespace z9k {
namespace {

using namespace projectfile;

// Comments and processing instructions are kept, so that they count as child nodes of
// an entry. Blank text is dropped, except where it is the only content of an element:
// a speaker name of blanks reads back as written. A text that is an element's first
// child is kept as the element's value instead of a node of its own, which saves the
// parser and the reader much work; the reader counts such a value as the child node it
// stands for. The document is parsed as a fragment so that text outside the root element
// reaches the checks of the reader instead of being dropped.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi |
    pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata | pugi::parse_fragment;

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

// The fields an entry may hold. A cable entry uses the first five, a speaker entry
// "index", "typ" and the last five.
enum Field {
    Index,
    Typ,
    Laenge,
    Querschnitt,
    Spezifisch,
    Gain,
    LeistungPA,
    LeitsungDSP,
    Wirkungsgrad,
    LsName,
    FieldCount
};

constexpr std::array<const char*, FieldCount> kFieldNames = {"index",
                                                             "typ",
                                                             kLaenge.element,
                                                             kQuerschnitt.element,
                                                             kSpezifisch.element,
                                                             kGain.element,
                                                             kLeistungPA.element,
                                                             kLeitsungDSP.element,
                                                             kWirkungsgrad.element,
                                                             "ls_name"};

// Which field an element name stands for, FieldCount for none: a guess from the first
// letters, then one exact comparison, case included.
int FieldOf(const char* name) {
    int guess = FieldCount;
    switch (name[0]) {
    case 'i':
        guess = Index;
        break;
    case 't':
        guess = Typ;
        break;
    case 'q':
        guess = Querschnitt;
        break;
    case 's':
        guess = Spezifisch;
        break;
    case 'g':
        guess = Gain;
        break;
    case 'w':
        guess = Wirkungsgrad;
        break;
    case 'l':
        if (name[1] == 's') {
            guess = LsName;
        } else if (name[1] == 'a') {
            guess = Laenge;
        } else if (name[1] == 'e' && name[2] == 'i') {
            guess = name[3] == 's' ? LeistungPA : LeitsungDSP;
        }
        break;
    default:
        break;
    }
    if (guess == FieldCount) {
        return FieldCount;
    }
    const char* expected = kFieldNames[std::size_t(guess)];
    while (*name != '\0' && *name == *expected) {
        ++name;
        ++expected;
    }
    return *name == *expected ? guess : FieldCount;
}

// One entry, looked at in a single pass: its child nodes (blank text aside: elements,
// texts, comments and processing instructions all count) and the first element of each
// field name.
struct EntryNodes {
    int count = 0;
    std::array<std::optional<pugi::xml_node>, FieldCount> fields{};
};

EntryNodes ScanEntry(const pugi::xml_node& entry) {
    EntryNodes nodes;
    if (!IsBlank(entry.value())) {
        ++nodes.count; // a text that stood first
    }
    for (pugi::xml_node child = entry.first_child(); child; child = child.next_sibling()) {
        const pugi::xml_node_type type = child.type();
        if (type == pugi::node_element) {
            ++nodes.count;
            const int field = FieldOf(child.name());
            if (field != FieldCount && !nodes.fields[std::size_t(field)].has_value()) {
                nodes.fields[std::size_t(field)] = child;
            }
        } else if (type != pugi::node_pcdata || !IsBlank(child.value())) {
            ++nodes.count;
        }
    }
    return nodes;
}

// Where an element stands, for messages: "LEITUNG", cable entry 3 (counted from 1).
struct Place {
    const char* container = nullptr; // "PARAMETER", "LEITUNG", "LAUTSPRECHER"
    int entry = 0;                   // position among the container's children, from 1
};

class DocumentReader {
public:
    DocumentReader(Z9KModel& model, std::string_view bytes, std::string_view name,
                   ProjectFileView& view)
        : m_model(model), m_bytes(bytes), m_name(name), m_view(view) {}

    bool Read() {
        Parse();

        const pugi::xml_node root = FindElement(m_doc, "XML");
        if (!root) {
            return Stop("the document has no root element \"XML\"");
        }

        // Without "PARAMETER" the content type stays as the reset left it, as when
        // "soundprofile" is missing.
        if (const pugi::xml_node parameter = FindElement(root, "PARAMETER")) {
            if (const pugi::xml_node sound = FindElement(parameter, "soundprofile")) {
                ReadSoundProfile(sound);
            }
        }

        const pugi::xml_node leitung = FindElement(root, "LEITUNG");
        if (!leitung) {
            return Stop("\"XML\" has no element \"LEITUNG\"");
        }
        if (!IsBlank(leitung.value())) {
            return Stop(Describe(Place{"LEITUNG", 1}) + " is a text, not an element");
        }
        int position = 0;
        for (pugi::xml_node entry = leitung.first_child(); entry; entry = entry.next_sibling()) {
            if (IsBlankText(entry)) {
                continue;
            }
            if (!ReadCable(entry, Place{"LEITUNG", ++position})) {
                return false;
            }
        }

        const pugi::xml_node lautsprecher = FindElement(root, "LAUTSPRECHER");
        if (!lautsprecher) {
            return Stop("\"XML\" has no element \"LAUTSPRECHER\"");
        }
        if (!IsBlank(lautsprecher.value())) {
            return Stop(Describe(Place{"LAUTSPRECHER", 1}) + " is a text, not an element");
        }
        position = 0;
        for (pugi::xml_node entry = lautsprecher.first_child(); entry;
             entry = entry.next_sibling()) {
            if (IsBlankText(entry)) {
                continue;
            }
            if (!ReadSpeaker(entry, Place{"LAUTSPRECHER", ++position})) {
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
                where = " at " + LineAndColumn(std::size_t(result.offset));
            } else if (result.offset >= 0) {
                where = " at character " + std::to_string(result.offset + 1);
            }
            throw Error("it is not well-formed XML: " + std::string(result.description()) + where);
        }
        m_encoding = result.encoding;
        // The parser lets a few things pass that a well-formed document never holds.
        int roots = 0;
        bool first = true;
        for (pugi::xml_node node = m_doc.first_child(); node; node = node.next_sibling()) {
            const pugi::xml_node_type type = node.type();
            if (type == pugi::node_element && ++roots > 1) {
                throw Error("it is not well-formed XML: more than one root element (\"" +
                            std::string(node.name()) + "\"" + LineOf(node) + ")");
            }
            if ((type == pugi::node_pcdata && !IsBlank(node.value())) || type == pugi::node_cdata) {
                throw Error("it is not well-formed XML: text outside the root element" +
                            LineOf(node));
            }
            if (type == pugi::node_declaration && !first) {
                throw Error("it is not well-formed XML: the XML declaration does not stand "
                            "at the start" +
                            LineOf(node));
            }
            first = false;
        }
        if (roots == 0) {
            throw Error("it is not well-formed XML: there is no root element");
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

    bool ReadCable(const pugi::xml_node& node, const Place& place) {
        const EntryNodes entry = ScanEntry(node);
        if (!HasChildNodes(entry, 5, place)) {
            return false;
        }
        const pugi::xml_node* e = Take(entry, Index, place);
        if (e == nullptr) {
            return false;
        }
        const std::int32_t i = Integer(*e, place);
        if (!IsCellIndex(i)) {
            return Stop(Describe(place) + " has the index " + std::to_string(i) +
                        ", outside 0 to " + std::to_string(kCellCount - 1));
        }
        TLeitung& cell = m_model.cell(i);
        cell.strom = 0.0;
        cell.widerstand = 0.0;
        cell.spannung = 0.0;
        if ((e = Take(entry, Typ, place)) == nullptr) {
            return false;
        }
        cell.typ = Integer(*e, place);
        if ((e = Take(entry, Laenge, place)) == nullptr) {
            return false;
        }
        cell.laenge = Integer(*e, place) / kLaenge.factor;
        if ((e = Take(entry, Querschnitt, place)) == nullptr) {
            return false;
        }
        cell.querschnitt = Integer(*e, place) / kQuerschnitt.factor;
        if ((e = Take(entry, Spezifisch, place)) == nullptr) {
            return false;
        }
        cell.spezifisch = Integer(*e, place) / kSpezifisch.factor;
        m_view.ShowCell(i);
        return true;
    }

    bool ReadSpeaker(const pugi::xml_node& node, const Place& place) {
        const EntryNodes entry = ScanEntry(node);
        if (!HasChildNodes(entry, 7, place)) {
            return false;
        }
        const pugi::xml_node* e = Take(entry, Index, place);
        if (e == nullptr) {
            return false;
        }
        const std::int32_t k = Integer(*e, place);
        if (!IsSlotIndex(k)) {
            return Stop(Describe(place) + " has the index " + std::to_string(k) +
                        ", outside 0 to " + std::to_string(kSlotCount - 1));
        }
        TKR_XX& slot = m_model.slot(k);
        slot.Spannung = kCcuVoltage;
        slot.Strom = 0.0;
        slot.Leistung = 0.0;
        if ((e = Take(entry, Typ, place)) == nullptr) {
            return false;
        }
        slot.typ = Integer(*e, place);
        if ((e = Take(entry, Gain, place)) == nullptr) {
            return false;
        }
        slot.gain = Integer(*e, place) / kGain.factor;
        if ((e = Take(entry, LeistungPA, place)) == nullptr) {
            return false;
        }
        slot.leistung_PA = Integer(*e, place) / kLeistungPA.factor;
        if ((e = Take(entry, LeitsungDSP, place)) == nullptr) {
            return false;
        }
        slot.leitsung_DSP = Integer(*e, place) / kLeitsungDSP.factor;
        if ((e = Take(entry, Wirkungsgrad, place)) == nullptr) {
            return false;
        }
        slot.wirkungsgrad = Integer(*e, place) / kWirkungsgrad.factor;
        if ((e = Take(entry, LsName, place)) == nullptr) {
            return false;
        }
        slot.ls_name = Text(*e, place);
        m_view.ShowSpeaker(k);
        m_view.HideResults();
        return true;
    }

    // The first child element with exactly this name, case included. Only elements
    // count: neither the declaration (named "xml") nor a processing instruction is
    // ever taken for an element.
    static pugi::xml_node FindElement(const pugi::xml_node& parent, const char* name) {
        for (const pugi::xml_node child : parent.children()) {
            if (child.type() == pugi::node_element && std::strcmp(child.name(), name) == 0) {
                return child;
            }
        }
        return {};
    }

    // The entry's element for a field; nullptr, after stopping, when there is none.
    const pugi::xml_node* Take(const EntryNodes& entry, Field field, const Place& place) {
        const std::optional<pugi::xml_node>& found = entry.fields[std::size_t(field)];
        if (!found.has_value()) {
            Stop(Describe(place) + " has no element \"" + kFieldNames[std::size_t(field)] + "\"");
            return nullptr;
        }
        return &*found;
    }

    bool HasChildNodes(const EntryNodes& entry, int expected, const Place& place) {
        if (entry.count != expected) {
            return Stop(Describe(place) + " has " + std::to_string(entry.count) +
                        " child nodes instead of " + std::to_string(expected));
        }
        return true;
    }

    // The element's text: the value of its single text child, empty without children.
    // The text of a first child is the element's value (see kParseOptions); a CDATA
    // section stays a child node.
    const char* Text(const pugi::xml_node& element, const Place& place) {
        const char* value = element.value();
        const pugi::xml_node first = element.first_child();
        if (!first) {
            return value;
        }
        if (*value != '\0' || first.next_sibling() ||
            (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata)) {
            throw Error(ElementName(element, place) + " holds more than a single text" +
                        LineOf(element));
        }
        return first.value();
    }

    std::int32_t Integer(const pugi::xml_node& element, const Place& place) {
        const char* text = Text(element, place);
        if (const auto value = ParseInt32(text)) {
            return *value;
        }
        throw Error(ElementName(element, place) + " holds " + Shown(text) +
                    ", which is not a whole number from -2147483648 to 2147483647" +
                    LineOf(element));
    }

    bool Stop(const std::string& reason) {
        m_view.LoadStopped(reason);
        return false;
    }

    static std::string Describe(const Place& place) {
        const bool cable = std::strcmp(place.container, "LEITUNG") == 0;
        return std::string(cable ? "cable entry " : "speaker entry ") +
               std::to_string(place.entry) + " of \"" + place.container + "\"";
    }

    static std::string ElementName(const pugi::xml_node& element, const Place& place) {
        std::string out = "the element \"" + std::string(element.name()) + "\"";
        if (place.entry > 0) {
            out += " in " + Describe(place);
        } else {
            out += std::string(" in \"") + place.container + "\"";
        }
        return out;
    }

    // The offending text in quotes, cut short when it is long.
    static std::string Shown(std::string_view text) {
        if (text.empty()) {
            return "no text";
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
        return " (line " + std::to_string(Line(std::size_t(offset)).first) + ")";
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
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    ProjectFileError Error(const std::string& reason) const {
        return ProjectFileError("Cannot read the project file " + QuotedText(m_name) + ": " +
                                reason + ".");
    }

    Z9KModel& m_model;
    std::string_view m_bytes;
    std::string m_name;
    ProjectFileView& m_view;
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
        const std::string reason = e.code() == std::errc::file_too_large
                                       ? "it is larger than 64 MiB, far more than a project "
                                         "file holds"
                                       : e.code().message();
        throw ProjectFileError("Cannot read the project file " + QuotedText(name) + ": " + reason +
                               ".");
    }
    return LoadProjectFileFromBuffer(model, bytes, name, view);
}

bool LoadProjectFileFromBuffer(Z9KModel& model, std::string_view bytes,
                               std::string_view displayName, ProjectFileView* view) {
    ProjectFileView silent;
    DocumentReader reader(model, bytes, displayName, view != nullptr ? *view : silent);
    return reader.Read();
}

} // namespace z9k
