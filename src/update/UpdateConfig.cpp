/*
 * Builds the update configuration from build-time constants and turns its encoded addresses into
 * plain ones. Each address function decodes through DecodeUpdateUrl with the config's urlKey, and
 * the signature addresses append ".minisig" to the decoded address. Every one of them therefore
 * throws ConversionError when decoding fails.
 */
#include "update/UpdateConfig.h"

#include "base/Errors.h"
#include "update/U_Crypto.h"

#include "UpdateSettings.h" // generated from the build settings

namespace z9k {
namespace {

// Copies all N bytes, including any zero bytes, because the length comes from the array type and
// not from a terminator.
template <std::size_t N> std::string Bytes(const unsigned char (&bytes)[N]) {
    return std::string(reinterpret_cast<const char*>(bytes), N);
}

} // namespace

UpdateConfig BuiltInUpdateConfig() {
    UpdateConfig config;
    config.urlKey = Bytes(built_in::kUpdateUrlKey);
    config.fileKey = Bytes(built_in::kUpdateFileKey);
    config.headerMark = built_in::kHeaderMark;
    config.trailerMark = built_in::kTrailerMark;
    config.versionUrlText = built_in::kVersionUrlText;
    config.setupUrlText = built_in::kSetupUrlText;
    config.publicKey = built_in::kPublicKey;
    config.programMajor = built_in::kProgramMajor;
    config.programMinor = built_in::kProgramMinor;
    return config;
}

std::string DecodeUpdateUrl(const UpdateConfig& config, std::string_view encoded) {
    std::string url;
    // An address that decodes to nothing is refused just like one that does not decode.
    if (!DecodeKeyedHex(config.urlKey, encoded, url) || url.empty()) {
        throw ConversionError("The stored update address does not decode with the address key");
    }
    return url;
}

std::string VersionUrl(const UpdateConfig& config) {
    return DecodeUpdateUrl(config, config.versionUrlText);
}

std::string VersionSignatureUrl(const UpdateConfig& config) {
    return VersionUrl(config) + ".minisig";
}

std::string SetupUrl(const UpdateConfig& config) {
    return DecodeUpdateUrl(config, config.setupUrlText);
}

std::string SignatureUrl(const UpdateConfig& config) {
    return SetupUrl(config) + ".minisig";
}

} // namespace z9k
