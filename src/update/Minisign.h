// Z9K System Check - verification of detached minisign signatures (minisign 0.11).
//
// Public key (the base64 line of a minisign .pub file): 42 bytes = "Ed", the 8-byte key
// id, the 32-byte Ed25519 public key.
// Signature file (.minisig), four lines:
//   untrusted comment: <text>
//   <base64 of 74 bytes: "ED", the 8-byte key id, Ed25519 signature of BLAKE2b-512(file)>
//   trusted comment: <text>
//   <base64 of 64 bytes: Ed25519 signature of (the 64 signature bytes || the text)>
// Lines end in LF or CR LF. Only prehashed ("ED") signatures are accepted; the legacy
// "Ed" algorithm, which signs the file itself, is refused.
#pragma once

#include "update/VerifiedFile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace z9k {

// A key or a signature file that does not have the form above, or a signature that does
// not verify. The message says what is wrong.
class MinisignError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using MinisignKeyId = std::array<std::uint8_t, 8>;

struct MinisignPublicKey {
    MinisignKeyId keyId{};
    std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
    std::array<std::uint8_t, 2> algorithm{}; // "ED"
    MinisignKeyId keyId{};
    std::array<std::uint8_t, 64> signature{};
    std::string trustedComment; // without the "trusted comment: " prefix
    std::array<std::uint8_t, 64> globalSignature{};
};

// The key id as minisign prints it in a .pub file's comment: the little-endian 64-bit
// number in upper-case hex, without leading zeros.
std::string KeyIdText(const MinisignKeyId& keyId);

// Parses a public key: the base64 line alone, or a whole .pub file (an "untrusted
// comment:" line, then the key line). Blanks and line breaks around it are ignored.
// Throws MinisignError.
MinisignPublicKey ParseMinisignPublicKey(std::string_view text);

// Parses the content of a .minisig file. Throws MinisignError; legacy "Ed" signatures
// are refused here.
MinisignSignature ParseMinisignSignature(std::string_view text);

// The largest .minisig file that is read (and downloaded).
inline constexpr std::size_t kMaxSignatureFileSize = 16 * 1024;

// Reads and parses a .minisig file (at most kMaxSignatureFileSize). Throws MinisignError,
// also for a file that is missing or cannot be read.
MinisignSignature ReadMinisignSignatureFile(const std::filesystem::path& file);

// Checks the signature of `file`: the key ids match, the file's BLAKE2b-512 hash carries
// a valid signature and the trusted comment carries a valid global signature. Throws
// MinisignError saying which test failed, FileError when the file cannot be read.
void VerifyMinisignSignature(const MinisignPublicKey& publicKey, const MinisignSignature& signature,
                             const std::filesystem::path& file);
// The same for a file that has been read already: `prehash` is its BLAKE2b-512 hash, and
// `file` only names it in the messages.
void VerifyMinisignPrehash(const MinisignPublicKey& publicKey, const MinisignSignature& signature,
                           const FilePrehash& prehash, const std::filesystem::path& file);

// The verdict on a downloaded file and its signature file.
struct SignatureVerdict {
    bool valid = false;
    std::string reason;         // why it is not valid; empty when valid
    std::string trustedComment; // valid: the signed trusted comment, for the caller to read
};

// Everything in one call, for the update: the public key text (empty: no key, every
// file refused), the signature file (may be missing) and the file. What the trusted
// comment must say is the caller's to check. Never throws (except bad_alloc).
SignatureVerdict CheckDetachedSignature(std::string_view publicKeyText,
                                        const std::filesystem::path& signatureFile,
                                        const std::filesystem::path& file);
// The same for a file read once into a VerifiedFile: its signature is checked against the
// bytes that were read, never against what the name leads to now.
SignatureVerdict CheckDetachedSignature(std::string_view publicKeyText,
                                        const std::filesystem::path& signatureFile,
                                        const VerifiedFile& file);

// The digest of a regular file, opened without following a symbolic link. Throws
// FileError when it cannot be opened (a link included), is not a regular file or cannot
// be read.
FileDigest DigestOfFile(const std::filesystem::path& file);

} // namespace z9k
