/*
 * Reads and writes the user's own cable types as JSON. Reading checks the document from the top
 * down (parseable, an object, version, list) and then each entry with ReadEntry and NumberField
 * for the layout and CheckEntry for the rules. The first problem stops everything with a
 * CableTypesFileError whose message starts with the file's displayed path. Writing runs the same
 * CheckEntry over the list before any text exists, so a written file reads back. LoadCableCatalog
 * turns any reading error into a message beside the built-in catalogue instead of throwing.
 */
#include "files/CableTypesFile.h"
#include "base/Errors.h"
#include "base/FileAccess.h"
#include "files/ProjectFileFields.h"

#include <nlohmann/json.hpp>

#include <set>
#include <system_error>
#include <utility>

namespace z9k {
namespace {

using Json = nlohmann::ordered_json;

// The only version ParseCableTypes accepts; any other whole number is refused with both numbers in
// the message.
constexpr int kFormatVersion = 1;
constexpr const char* kVersionKey = "version";
constexpr const char* kTypesKey = "cable_types";
constexpr const char* kNameKey = "name";
constexpr const char* kCrossSectionKey = "cross_section_mm2";
constexpr const char* kOhmPerKmKey = "ohm_per_km_20c";

std::string Prefix(const std::filesystem::path& file) {
    return DisplayPath(file) + ": ";
}

// "cable type 3 ("NYM 1.5")", or "cable type 3" while its name is not known.
std::string EntryName(std::size_t index, const std::string* name) {
    // The index counts from 0, while the message counts from 1: index 2 is shown as "cable type
    // 3".
    const std::string number = std::to_string(index + 1);
    if (name != nullptr) {
        return Substitute(Translate("z9k::CableTypes", "cable type %1 (%2)"),
                          {number, QuotedText(*name)});
    }
    return Substitute(Translate("z9k::CableTypes", "cable type %1"), {number});
}

// nlohmann's messages begin with "[json.exception.parse_error.101] "; the reader of ours
// needs only what follows.
std::string JsonReason(const nlohmann::json::exception& e) {
    std::string_view text = e.what();
    // A text that does not start with '[' or has no "] " is kept whole.
    if (const auto end = text.find("] ");
        !text.empty() && text.front() == '[' && end != std::string_view::npos) {
        text.remove_prefix(end + 2);
    }
    return std::string(text);
}

// A linear scan over every built-in type. It runs once for each entry, so the work grows with
// entries times built-in types.
bool IsBuiltInName(const std::string& name) {
    for (const CableFamily& family : BuiltInCableFamilies()) {
        for (const CableType& type : family.types) {
            if (type.name == name) {
                return true;
            }
        }
    }
    return false;
}

// Refuses a type CableTypeProblem refuses, a built-in type's name and a name used before.
void CheckEntry(const CableType& type, std::size_t index, std::set<std::string>& names,
                const std::filesystem::path& file) {
    // The rules are checked in this order, and only the first failure is reported.
    if (const auto problem = CableTypeProblem(type)) {
        throw CableTypesFileError(file,
                                  Prefix(file) + EntryName(index, &type.name) + ": " + *problem);
    }
    if (IsBuiltInName(type.name)) {
        throw CableTypesFileError(
            file, Prefix(file) + EntryName(index, &type.name) + ": " +
                      Translate("z9k::CableTypes", "the name is that of a built-in cable type"));
    }
    // insert reports false for a name already in the set. With two entries named "A", the second
    // (index 1) is refused as cable type 2.
    if (!names.insert(type.name).second) {
        throw CableTypesFileError(
            file, Prefix(file) + EntryName(index, &type.name) + ": " +
                      Translate("z9k::CableTypes", "the name is used by an earlier cable type"));
    }
}

double NumberField(const Json& entry, const char* key, std::size_t index, const std::string& name,
                   const std::filesystem::path& file) {
    const auto it = entry.find(key);
    const std::string where = Prefix(file) + EntryName(index, &name) + ": ";
    if (it == entry.end()) {
        throw CableTypesFileError(
            file, where + Substitute(Translate("z9k::CableTypes", "\"%1\" is missing"), {key}));
    }
    // is_number takes integers and floating-point numbers alike, so 1 reads as 1.0. Range rules
    // are left to CableTypeProblem in CheckEntry.
    if (!it->is_number()) {
        throw CableTypesFileError(
            file,
            where + Substitute(Translate("z9k::CableTypes", "\"%1\" is not a number"), {key}));
    }
    return it->get<double>();
}

CableType ReadEntry(const Json& entry, std::size_t index, const std::filesystem::path& file) {
    if (!entry.is_object()) {
        throw CableTypesFileError(
            file,
            Prefix(file) +
                Substitute(Translate("z9k::CableTypes",
                                     "%1 is not an object with \"%2\", \"%3\" and \"%4\""),
                           {EntryName(index, nullptr), kNameKey, kCrossSectionKey, kOhmPerKmKey}));
    }
    // The name is read before anything else, so that every later message can name the entry.
    const auto name = entry.find(kNameKey);
    if (name == entry.end() || !name->is_string()) {
        throw CableTypesFileError(
            file, Prefix(file) + EntryName(index, nullptr) + ": " +
                      Substitute(name == entry.end()
                                     ? Translate("z9k::CableTypes", "\"%1\" is missing")
                                     : Translate("z9k::CableTypes", "\"%1\" is not a text"),
                                 {kNameKey}));
    }
    CableType type;
    type.name = name->get<std::string>();
    // Unknown keys are refused before the numbers are looked at, so a misspelt "ohm_per_km" is
    // reported as an unknown field, not as "ohm_per_km_20c" missing.
    for (const auto& [key, value] : entry.items()) {
        (void)value;
        if (key != kNameKey && key != kCrossSectionKey && key != kOhmPerKmKey) {
            throw CableTypesFileError(
                file, Prefix(file) + EntryName(index, &type.name) + ": " +
                          Substitute(Translate("z9k::CableTypes", "unknown field %1"),
                                     {QuotedText(key)}));
        }
    }
    type.crossSection = NumberField(entry, kCrossSectionKey, index, type.name, file);
    type.ohmPerKm = NumberField(entry, kOhmPerKmKey, index, type.name, file);
    return type;
}

} // namespace

std::vector<CableType> ParseCableTypes(std::string_view bytes, const std::filesystem::path& file) {
    Json document;
    try {
        document = Json::parse(bytes.begin(), bytes.end());
    } catch (const nlohmann::json::exception& e) {
        throw CableTypesFileError(
            file,
            Prefix(file) + Substitute(Translate("z9k::CableTypes", "not a cable types file (%1)"),
                                      {JsonReason(e)}));
    }
    if (!document.is_object()) {
        throw CableTypesFileError(
            file,
            Prefix(file) + Translate("z9k::CableTypes", "not a cable types file (no JSON object)"));
    }
    const auto version = document.find(kVersionKey);
    // is_number_integer refuses 1.0 and "1" as well as a missing key.
    if (version == document.end() || !version->is_number_integer()) {
        throw CableTypesFileError(
            file, Prefix(file) + Substitute(Translate("z9k::CableTypes",
                                                      "\"%1\" is missing or not a whole number"),
                                            {kVersionKey}));
    }
    if (version->get<std::int64_t>() != kFormatVersion) {
        throw CableTypesFileError(
            file,
            Prefix(file) +
                Substitute(Translate("z9k::CableTypes",
                                     "version %1 is not known; this program reads version %2"),
                           {version->dump(), std::to_string(kFormatVersion)}));
    }
    const auto list = document.find(kTypesKey);
    if (list == document.end() || !list->is_array()) {
        throw CableTypesFileError(
            file, Prefix(file) +
                      Substitute(Translate("z9k::CableTypes", "\"%1\" is missing or not a list"),
                                 {kTypesKey}));
    }
    std::vector<CableType> types;
    std::set<std::string> names;
    // Entries are read and checked in file order. A throw leaves `types` behind, so no partial
    // list is ever returned.
    for (std::size_t index = 0; index < list->size(); ++index) {
        CableType type = ReadEntry((*list)[index], index, file);
        CheckEntry(type, index, names, file);
        types.push_back(std::move(type));
    }
    return types;
}

std::vector<CableType> ReadCableTypesFile(const std::filesystem::path& path) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(path, kMaxCableTypesFileSize);
    } catch (const std::system_error& e) {
        // A file over the limit is reported by its size: 1 MiB >> 10 shows as 1024 KiB. Any other
        // error, such as a missing file, gives the system's message.
        const std::string reason =
            e.code() == std::errc::file_too_large
                ? Substitute(Translate("z9k::CableTypes",
                                       "larger than %1 KiB, too large for a cable types file"),
                             {std::to_string(kMaxCableTypesFileSize >> 10)})
                : e.code().message();
        throw CableTypesFileError(path, Prefix(path) + reason);
    }
    return ParseCableTypes(bytes, path);
}

std::string CableTypesText(const std::vector<CableType>& types, const std::filesystem::path& file) {
    std::set<std::string> names;
    Json list = Json::array();
    for (std::size_t index = 0; index < types.size(); ++index) {
        const CableType& type = types[index];
        // The same check the reader makes, so a list with a refused or repeated name throws before
        // any JSON is built.
        CheckEntry(type, index, names, file);
        list.push_back(Json{{kNameKey, type.name},
                            {kCrossSectionKey, type.crossSection},
                            {kOhmPerKmKey, type.ohmPerKm}});
    }
    const Json document{{kVersionKey, kFormatVersion}, {kTypesKey, std::move(list)}};
    try {
        // Indented by two spaces and ended with a newline. ordered_json keeps "version" ahead of
        // "cable_types" and each entry's keys in the order given.
        return document.dump(2) + "\n";
    } catch (const nlohmann::json::exception& e) {
        // A name that is not UTF-8 text.
        throw CableTypesFileError(file, Prefix(file) + JsonReason(e) + ". " +
                                            Translate("z9k::CableTypes", "Nothing was written."));
    }
}

void WriteCableTypesFile(const std::filesystem::path& path, const std::vector<CableType>& types) {
    // The whole text is made first, so a refused entry throws before the file is touched.
    const std::string text = CableTypesText(types, path);
    try {
        WriteFileReplacing(path, text);
    } catch (const std::system_error& e) {
        throw CableTypesFileError(path,
                                  Prefix(path) + e.code().message() + ". " +
                                      Translate("z9k::CableTypes", "The file was not written."));
    }
}

LoadedCableCatalog LoadCableCatalog(const std::filesystem::path& path) {
    std::error_code ec;
    // symlink_status with an error code does not throw. A dangling link still counts as existing,
    // so reading it reports the error. A status that cannot be found out at all is treated like a
    // missing file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        // Empty braces give a default CableCatalog and an empty error.
        return {};
    }
    try {
        return {CableCatalog(ReadCableTypesFile(path)), {}};
    } catch (const CableTypesFileError& e) {
        return {CableCatalog(),
                e.what() + std::string(". ") +
                    Translate("z9k::CableTypes", "Only the built-in cable types are available.")};
    }
}

} // namespace z9k
