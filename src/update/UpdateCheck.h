// Z9K System Check - the version check of the online update, on the version file that
// the update dialog has downloaded.
//
// The dialog's part: in the update folder of this run (CreateUpdateFolder()), fetch
// VersionUrl(config) into folder / kVersionHtmName (at most kMaxVersionFileSize bytes).
// When that fails it deletes the file and shows "Error: Server not found!!". Otherwise it
// fetches VersionSignatureUrl(config) into folder / kVersionSigName (a failure there is
// not reported by itself: the missing signature discards the file), calls
// ProcessVersionFile and shows what comes back:
//
//   try {
//       const VersionCheckResult r = ProcessVersionFile(config, folder);
//       switch (r.outcome) ...           // Newer: text + button; NotNewer: text, close;
//                                        // NoVersionFile / Discarded /
//                                        // SignatureInvalid: nothing changes
//   } catch (const VersionTextError& e) {
//       show e.text() in the text box;   // the text is loaded before the version line
//       throw;                           // is read; then the general error report
//   }
#pragma once

#include "base/Errors.h"
#include "update/ReleaseStatement.h"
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
// Where the dialog puts the version file's detached signature.
inline constexpr std::string_view kVersionSigName = "Z9K_RovezaRudud_Version.minisig";

// The largest version file that is downloaded and read.
inline constexpr std::size_t kMaxVersionFileSize = 64 * 1024;

// Reads the version from the first line of a version file. Everything up to and
// including the first blank is ignored (nothing when there is none); the rest is split at
// the first "V" (upper case) into the major and the minor part; without a "V" both parts
// are the whole rest. Each part must be decimal digits only (no sign, no blank, nothing
// after the minor number) with a value below 2^31; the low 8 bits are kept, so 257V256
// gives (1, 0). Throws ConversionError quoting the part and the line.
ServerVersion ParseVersionLine(std::string_view firstLine);

// Why a version line cannot be a release's: empty when it has the form
// "[<text> ]<major>V<minor>", both numbers digits from 0 to 255. ParseVersionLine reads
// more (257V2 as 1V2); z9k-publish writes no other line and the program accepts no
// other, so that a line never wraps onto the version its signature names.
std::string VersionLineProblem(std::string_view firstLine);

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
    NoVersionFile,    // no ".htm" file: nothing was downloaded
    SignatureInvalid, // no valid signature of the maker, or its statement does not fit
                      // the file; treated like a bad byte sum
    Discarded,        // the decoded file is missing or its bytes do not add up to 0 (mod 256)
    NotNewer,         // "A new program version is not available."
    Newer,            // "A new program version is available."
};

struct VersionCheckResult {
    VersionCheckOutcome outcome = VersionCheckOutcome::NoVersionFile;
    // NotNewer and Newer: the text to show, every line of the file but the last, in the
    // file's 8-bit encoding, lines joined with "\n". Shown as plain text, never as HTML.
    std::string text;
    ServerVersion server; // NotNewer and Newer: the version read (and signed)
    std::string reason;   // SignatureInvalid, Discarded: why
    std::vector<CheckStep> steps;
};

// Checks and reads folder/kVersionHtmName, in this order: at most kMaxVersionFileSize
// bytes; its detached signature folder/kVersionSigName verifies with config.publicKey
// and carries the statement "product:<kProgramName> version:<NvM>" (before anything of
// the file is decoded or shown); decoded into folder/kVersionTxtName with
// config.fileKey, its bytes add up to 0; its version line reads, and gives the signed
// version; then the version is compared with config.programMajor/programMinor.
// Afterwards it deletes the ".txt" file, the ".htm" file and the signature, except when
// the version line cannot be read: then it throws VersionTextError and the files stay.
// A decoded file that cannot be read throws FileError (files stay as well).
VersionCheckResult ProcessVersionFile(const UpdateConfig& config,
                                      const std::filesystem::path& folder);

} // namespace z9k
