// Z9K System Check - the user's catalogue file of own cable types (JSON).
#pragma once

#include "model/CableCatalog.h"
#include "model/Definitionen.h"

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace z9k {

// A catalogue file that cannot be read or written, or whose content is not a list of
// usable cable types. The message names the file and, where one is at fault, the entry
// by its number and name; path() gives the file.
class CableTypesFileError : public std::runtime_error {
public:
    CableTypesFileError(std::filesystem::path file, const std::string& message)
        : std::runtime_error(message), m_path(std::move(file)) {}
    const std::filesystem::path& path() const noexcept { return m_path; }

private:
    std::filesystem::path m_path;
};

// A few hundred cable types take some KiB; a larger file is not one of ours.
inline constexpr std::size_t kMaxCableTypesFileSize = std::size_t(1) << 20; // 1 MiB

// The file's layout, version 1:
//   {
//     "version": 1,
//     "cable_types": [
//       {"name": "J-Y(St)Y 2x2x0.8", "cross_section_mm2": 0.503, "ohm_per_km_20c": 36.6}
//     ]
//   }
// Every entry holds exactly these three fields; the list may be empty. Names are unique
// and differ from every built-in type's name.

// The user's types from a file. Throws CableTypesFileError when the file cannot be read
// (a missing file too), is larger than kMaxCableTypesFileSize, is not JSON of the layout
// above, or holds an entry that CableTypeProblem refuses or a name used before.
std::vector<CableType> ReadCableTypesFile(const std::filesystem::path& path);

// The same from bytes in memory; `file` names them in messages.
std::vector<CableType> ParseCableTypes(std::string_view bytes, const std::filesystem::path& file);

// The file's text for these types; throws CableTypesFileError naming `file` and the entry
// when a type would not read back (the reader's rules above).
std::string CableTypesText(const std::vector<CableType>& types, const std::filesystem::path& file);

// Writes the types to `path` through a temporary file that replaces it only once it is
// completely written; on any failure an existing file keeps its content. Throws
// CableTypesFileError naming the file and the entry or the reason; nothing is written
// then.
void WriteCableTypesFile(const std::filesystem::path& path, const std::vector<CableType>& types);

// The catalogue for the program: the built-in families and the user's types from `path`.
// A missing file is no error (the user has no own types yet). A file that cannot be
// read gives the built-in families alone and the reason in `error`, for the window to
// show; it is never thrown.
struct LoadedCableCatalog {
    CableCatalog catalog;
    std::string error; // empty when the file was read or is missing
};
LoadedCableCatalog LoadCableCatalog(const std::filesystem::path& path);

} // namespace z9k
