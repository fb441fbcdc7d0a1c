// Z9K System Check - the version check of the online update, on the version file that
// the update dialog has downloaded.
//
// The dialog's part: build the path folder / kVersionHtmName (folder from
// UpdateTempFolder()), create that file empty, decode VersionUrl(config) and fetch it into
// the file. When that fails it deletes the file and shows "Error: Server not found!!".
// Otherwise it calls ProcessVersionFile and shows what comes back:
//
//   try {
//       const VersionCheckResult r = ProcessVersionFile(config, folder);
//       switch (r.outcome) ...           // Newer: text + button; NotNewer: text, close;
//                                        // NoVersionFile / Discarded: nothing changes
//   } catch (const VersionTextError& e) {
//       show e.text() in the text box;   // the text is loaded before the version line
//       throw;                           // is read; then the general error report
//   }
#pragma once

#include "base/Errors.h"
#include "update/UpdateConfig.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace z9k {

// Names of the temporary files, inside the update folder.
inline constexpr std::string_view kVersionHtmName = "Z9K_RovezaRudud_Version.htm";
inline constexpr std::string_view kVersionTxtName = "Z9K_RovezaRudud_Version.txt";

// A version read from a version file's first line: the low 8 bits of each number.
struct ServerVersion {
    std::uint8_t major = 0; // ServerMajor
    std::uint8_t minor = 0; // ServerMinor
    friend bool operator==(const ServerVersion&, const ServerVersion&) = default;
};

// Reads the version from the first line of a version file. Everything up to and
// including the first blank is ignored (nothing when there is none); the rest is split at
// the first "V" (upper case) into the major and the minor part; without a "V" both parts
// are the whole rest. Each part must be decimal digits only (no sign, no blank, nothing
// after the minor number) with a value below 2^31; the low 8 bits are kept, so 257V256
// gives (1, 0). Throws ConversionError quoting the part and the line.
ServerVersion ParseVersionLine(std::string_view firstLine);

// Whether the server's version is newer than the program's own: greater major, or the
// same major and a greater minor.
bool IsNewerVersion(ServerVersion server, std::uint8_t ownMajor, std::uint8_t ownMinor);

// The lines of a text as a text box shows them: split at CR LF, LF or CR; a line break
// at the very end does not start another line.
std::vector<std::string> SplitLines(std::string_view text);

// The version file's text as the dialog shows it: every line but the last, joined with
// "\n" (no line break after the last shown line).
std::string ShownVersionText(const std::vector<std::string>& lines);

// The version line of a decoded version file cannot be read. text() is the text to show
// (every line but the last); the temporary files stay in the folder.
class VersionTextError : public ConversionError {
public:
    VersionTextError(const std::string& message, std::string text)
        : ConversionError(message), m_text(std::move(text)) {}
    const std::string& text() const noexcept { return m_text; }

private:
    std::string m_text;
};

enum class VersionCheckOutcome {
    NoVersionFile, // no ".htm" file: nothing was downloaded
    Discarded,     // the decoded file is missing or its bytes do not add up to 0 (mod 256)
    NotNewer,      // "A new program version is not available."
    Newer,         // "A new program version is available."
};

struct VersionCheckResult {
    VersionCheckOutcome outcome = VersionCheckOutcome::NoVersionFile;
    // NotNewer and Newer: the text to show, every line of the file but the last, in the
    // file's 8-bit encoding, lines joined with "\n".
    std::string text;
    ServerVersion server; // NotNewer and Newer: the version read
};

// Decodes folder/kVersionHtmName into folder/kVersionTxtName with config.fileKey, tests
// the byte sum, reads the text and its version line and compares the version with
// config.programMajor/programMinor. Afterwards it deletes the ".txt" file and then the
// ".htm" file, except when the version line cannot be read: then it throws
// VersionTextError and both files stay. A decoded file that cannot be read throws
// FileError (files stay as well).
VersionCheckResult ProcessVersionFile(const UpdateConfig& config,
                                      const std::filesystem::path& folder);

} // namespace z9k
