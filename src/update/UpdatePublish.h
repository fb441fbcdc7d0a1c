// Z9K System Check - the maker's side of the online update: writing the version file and
// the update package that the program reads. Used by the z9k-publish tool.
#pragma once

#include "update/UpdateCheck.h"
#include "update/UpdateConfig.h"
#include "update/UpdatePackage.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace z9k {

// An input that cannot be published (a set-up name or a version text of the wrong form).
class PublishError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws PublishError unless `name` can be an installer's name without ".exe", by the
// program's own rule (SetupNameProblem).
void CheckSetupName(std::string_view name);

// The set-up name for an installer file: its file name without a final ".exe" (in any
// letter case).
std::string SetupNameOf(const std::filesystem::path& installer);

// Checks a version text and returns its version. Throws PublishError unless the text is
// not empty, holds no zero byte and its first line has the form "[<anything> ]<major>V
// <minor>" with both numbers from 0 to 255, read as the program reads them.
ServerVersion CheckVersionText(std::string_view text);

// The version text as it goes into the version file: the text, a line break if it has
// none at its end (CR LF when the text uses CR LF, else LF), and a last line
// "# byte sum: XXX" whose three characters bring the sum of all bytes to 0 modulo 256.
// The program shows every line but that one.
std::string CompleteVersionText(std::string_view text);

// Writes the version file: CompleteVersionText(text) encoded with config.fileKey. Throws
// PublishError for a bad text, FileError when a file cannot be written.
void WriteVersionFile(const UpdateConfig& config, std::string_view text,
                      const std::filesystem::path& destination);

// Writes the update package: the 63-byte header (config's marks, the program name,
// `setupName`, the installer's CRC-32) encoded with config.fileKey, then the installer
// encoded with the key starting again at its first byte. Throws PublishError for a bad
// set-up name, FileError when a file cannot be read or written.
void WriteUpdatePackage(const UpdateConfig& config, const std::filesystem::path& installer,
                        std::string_view setupName, const std::filesystem::path& destination);

// The trusted comments the maker signs (ReleaseStatement): the version file's
// "product:Z9K_RovezaRudud version:1V2 platform:linux" and the installer's, which adds
// " file:<setupName>.exe". The platform is the one the installer runs on.
std::string VersionStatement(ServerVersion version, std::string_view platform = kOwnPlatform);
std::string InstallerStatement(ServerVersion version, std::string_view setupName,
                               std::string_view platform = kOwnPlatform);

// A published update: the version file, the package and their detached signatures.
struct PublishedSet {
    std::filesystem::path versionFile;
    std::filesystem::path versionSignature;
    std::filesystem::path package;
    std::filesystem::path packageSignature;
};

struct SetVerdict {
    bool wouldInstall = false;
    std::vector<CheckStep> steps; // every check that ran, in order
    std::string reason;           // why the program would refuse; empty when it would install
    ServerVersion version;        // wouldInstall: the version offered
    std::string installerName;    // wouldInstall: the installer's file name
};

// Checks a published set exactly as the program does: copies the files that exist into
// a private folder of its own under the names the program's downloads give them, runs
// ProcessVersionFile and, when that offers a newer version, ProcessUpdatePackage with the
// announced version. A missing file is a failed step, and the program's own check then
// says what it makes of the gap. Throws FileError only when a file cannot be copied.
SetVerdict VerifyPublishedSet(const UpdateConfig& config, const PublishedSet& set);

} // namespace z9k
