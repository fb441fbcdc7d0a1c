// Z9K System Check - the values the online update is built with.
//
// The program takes them from the build settings (CMake cache variables
// Z9K_UPDATE_URL_KEY, Z9K_UPDATE_FILE_KEY, Z9K_HEADER_MARK, Z9K_TRAILER_MARK,
// Z9K_VERSION_URL, Z9K_SETUP_URL, Z9K_UPDATE_PUBLIC_KEY) through BuiltInUpdateConfig().
// The two addresses are held only in encoded form. Everything that checks an update
// takes an UpdateConfig by value or reference, so tests can pass their own.
#pragma once

#include "update/ReleaseStatement.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace z9k {

// The program that every version file and package must name.
inline constexpr std::string_view kProgramName = "Z9K_RovezaRudud";

struct UpdateConfig {
    std::string urlKey;            // UpdateUrlKey: decodes the two addresses
    std::string fileKey;           // UpdateFileKey: the key of every file the server delivers
    std::uint8_t headerMark = 0;   // HeaderMark of every package
    std::uint32_t trailerMark = 0; // TrailerMark of every package
    std::string versionUrlText;    // VersionUrlText: the version file's address, encoded
    std::string setupUrlText;      // SetupUrlText: the package's address, encoded
    // The maker's minisign public key (the base64 line of the .pub file). Empty: no key,
    // every update is refused.
    std::string publicKey;
    // The program's own version; a server version is newer only when it is greater.
    std::uint8_t programMajor = 0;
    std::uint8_t programMinor = 0;
    // The platform the program runs on: only releases stated for it are installed.
    std::string platform = std::string(kOwnPlatform);
};

// The values this program was built with.
UpdateConfig BuiltInUpdateConfig();

// Decodes an address held in the form of DecodeKeyedHex under config.urlKey. Throws
// ConversionError when a pair is not hex, the text is empty or the sum pair does not
// match: an address that does not decode cleanly is never requested.
std::string DecodeUpdateUrl(const UpdateConfig& config, std::string_view encoded);

// The plain addresses: the version file and its detached signature (the address followed
// by ".minisig"), the package and its detached signature. They throw as DecodeUpdateUrl.
std::string VersionUrl(const UpdateConfig& config);
std::string VersionSignatureUrl(const UpdateConfig& config);
std::string SetupUrl(const UpdateConfig& config);
std::string SignatureUrl(const UpdateConfig& config);

} // namespace z9k
