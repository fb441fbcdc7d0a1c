// Z9K System Check - what the maker's signatures state about a release, shared by the
// version check, the package's verification and z9k-publish: the version, the release
// statement of a signature's trusted comment, the installer's name and the steps of a
// verification.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace z9k {

inline constexpr std::size_t kSetupNameField = 30;

// A version read from a version file's first line: the low 8 bits of each number.
struct ServerVersion {
    std::uint8_t major = 0; // ServerMajor
    std::uint8_t minor = 0; // ServerMinor
    friend bool operator==(const ServerVersion&, const ServerVersion&) = default;
};

// The version as the maker writes it: "<major>V<minor>", "1V2".
std::string VersionText(ServerVersion version);

// The platform a release is built for, as its statement names it: the one this program
// runs on, and the one of a statement that names none (those were all for Windows).
#ifdef _WIN32
inline constexpr std::string_view kOwnPlatform = "windows";
#elif defined(__APPLE__)
inline constexpr std::string_view kOwnPlatform = "macos";
#else
inline constexpr std::string_view kOwnPlatform = "linux";
#endif
inline constexpr std::string_view kUnstatedPlatform = "windows";

// Why `platform` cannot be named in a statement; empty when it can: 1 to 16 lower-case
// ASCII letters and digits.
std::string PlatformProblem(std::string_view platform);

// What the maker's key signs, in a signature's trusted comment (the maker's key signs
// nothing else): for the version file "product:<ProgramName> version:<NvM>
// platform:<platform>", for the installer the same followed by " file:<SetupName>.exe".
// Statements signed before the platform was stated lack it.
struct ReleaseStatement {
    std::string product;
    ServerVersion version;
    std::string file;          // empty in the version file's statement
    std::string platform = {}; // empty when the statement names none (StatementPlatform)
    friend bool operator==(const ReleaseStatement&, const ReleaseStatement&) = default;
};

// The platform the statement is for: its own, or kUnstatedPlatform when it names none.
std::string_view StatementPlatform(const ReleaseStatement& statement);

std::string ReleaseStatementText(const ReleaseStatement& statement);

// Reads a trusted comment as a release statement: exactly the fields product, version,
// (optionally) platform and (optionally) file, in this order, separated by single blanks,
// the version as digits "V" digits with numbers from 0 to 255, the platform by
// PlatformProblem. The file runs to the end of the comment,
// blanks included, as a set-up name may hold them ("file:My Setup.exe"), and must be a
// set-up name (SetupNameProblem) followed by ".exe". Anything else (minisign's own
// "timestamp:...\tfile:..." comment, say) gives false and says why in `why`.
bool ParseReleaseStatement(std::string_view comment, ReleaseStatement& statement, std::string& why);

// Whether the server's version is newer than the program's own: greater major, or the
// same major and a greater minor.
bool IsNewerVersion(ServerVersion server, std::uint8_t ownMajor, std::uint8_t ownMinor);

// Why `name` cannot be an installer's name without ".exe"; empty when it can: 1 to 30
// printable ASCII characters, none of \ / : * ? " < > |, not starting with a blank and not
// ending in a blank or a dot. The same rule for the program's header test and for
// z9k-publish, so that a name the program reads is one that every platform can create.
std::string SetupNameProblem(std::string_view name);

// One check of a verification and its verdict, in the order the checks ran; what
// z9k-publish's "verify" prints.
struct CheckStep {
    std::string check; // "version file signature"
    bool passed = false;
    std::string detail; // what was found, or why it failed
};

} // namespace z9k
