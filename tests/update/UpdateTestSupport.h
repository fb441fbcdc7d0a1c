// Helpers of the update tests: temporary folders, files as byte strings, an XOR and a
// package header written here independently of the program's code, and the minisign
// program for real keys and signatures.
#pragma once

#include "FileBytes.h"
#include "Process.h"
#include "TempDir.h"
#include "update/UpdateConfig.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace z9k::test {

bool Exists(const std::filesystem::path& file);

// `size` bytes of a fixed pseudo-random sequence.
std::string PatternBytes(std::size_t size, std::uint32_t seed = 1);

// Byte i combined with key[i mod key length].
std::string XorBytes(std::string_view data, std::string_view key);

// A bit-by-bit CRC-32 (polynomial 0xEDB88320), to check the program's against.
std::uint32_t ReferenceCrc32(std::string_view data);

// A configuration for the tests: a 38-byte file key with zero bytes in it, a 21-character
// address key, its own marks, version 1.1 and the given public key.
UpdateConfig TestConfig(std::string publicKey = {});

// The 63 header bytes, laid out field by field at their offsets.
struct HeaderFields {
    std::uint8_t headerMark = 0;
    std::uint8_t byte1 = 0;
    std::uint8_t byte2 = 0;
    std::uint8_t programNameLength = 15;
    std::string programNameChars = "Z9K_RovezaRudud"; // up to 20
    std::uint8_t setupNameLength = 0;
    std::string setupNameChars; // up to 30
    std::uint32_t setupCrc32 = 0;
    std::uint32_t trailerMark = 0;
};
std::string HeaderBytes(const HeaderFields& fields);

// A valid header for `config` naming `setupName` with the CRC of `installer`.
HeaderFields ValidHeader(const UpdateConfig& config, std::string_view setupName,
                         std::string_view installer);

// The package as the server delivers it: header and installer each XORed with the key
// from its first byte.
std::string PackageBytes(const UpdateConfig& config, const std::string& header,
                         std::string_view installer);

// A throwaway minisign key pair without a password. Where the minisign program runs it
// makes the keys and signatures; on Windows the tests take the checked-in key pairs
// "maker" and "other" (tests/update/data) and sign with SignLikeMinisign.
struct MinisignKeyPair {
    std::filesystem::path publicKeyFile;
    std::filesystem::path secretKeyFile;
    std::string publicKeyLine; // the base64 line of the .pub file
    std::string keyIdText;     // as minisign writes it in the .pub file's comment
};

// Empty when the minisign program is missing (the test then fails with a hint).
std::filesystem::path MinisignProgram();
// Whether the tests can make keys and signatures here.
bool CanSign();
MinisignKeyPair MakeMinisignKey(const std::filesystem::path& folder, std::string_view name);
// Signs `file` into `signature` with the trusted comment `trustedComment` (minisign's
// own "timestamp:...\tfile:..." when empty; "-l": legacy format); true on success.
bool SignWithMinisign(const MinisignKeyPair& key, const std::filesystem::path& file,
                      const std::filesystem::path& signature, std::string_view trustedComment = {},
                      bool legacy = false);

// The signature file minisign writes for `content` with the password-less secret key file
// `secretKeyText` and this trusted comment: the prehashed form ("ED", BLAKE2b-512 of the
// content) or the legacy one ("Ed", the content itself). Built from libsodium alone.
std::string SignLikeMinisign(const std::string& secretKeyText, std::string_view content,
                             std::string_view trustedComment, bool legacy = false);

inline constexpr const char* kMinisignMissing =
    "the minisign program is not installed; scripts/deps.sh installs it";

} // namespace z9k::test
