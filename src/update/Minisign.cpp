/*
 * Reads and checks minisign signatures with libsodium. The public key and the four-line signature
 * file are base64-decoded into fixed byte layouts, and a file is hashed with BLAKE2b, so only
 * prehashed Ed25519 signatures are verified. VerifyMinisignPrehash checks the algorithm, the key
 * id, the signature over the hash and then the global signature, throwing MinisignError at the
 * first failure. CheckDetachedSignature turns every such failure, and any FileError, into a reason
 * in a SignatureVerdict instead of an exception.
 */
#include "update/Minisign.h"

#include "base/Errors.h"
#include "update/FileIo.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <system_error>
#include <vector>

namespace z9k {
namespace {

// Both prefixes end in a space, which the signature lines must carry; the public key parser looks
// for its comment without the space.
constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
// The decoded layouts: two algorithm bytes, an eight-byte key id, then either the 32-byte Ed25519
// key or the 64-byte signature.
constexpr std::size_t kPublicKeyBytes = 2 + 8 + 32;
constexpr std::size_t kSignatureBytes = 2 + 8 + 64;

void InitSodium() {
    // The static runs sodium_init once per process; each later call only rechecks the stored
    // result, so a failed start throws on every call.
    static const int rc = sodium_init();
    if (rc < 0) {
        throw MinisignError("The signature library cannot be initialised");
    }
}

// Strips spaces, tabs, CR and LF at both ends only; blanks inside the text are kept.
std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Decodes standard base64 with padding; the whole text must be base64. `what` names the
// line for the message.
std::vector<std::uint8_t> DecodeBase64(std::string_view text, std::size_t expectedSize,
                                       std::string_view what) {
    if (text.empty()) {
        throw MinisignError(std::string(what) + " is empty");
    }
    // Three bytes for every four characters, plus slack: a 56-character key line gets 42 + 3 = 45
    // bytes, more than any valid decoding needs.
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
    std::size_t size = 0;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &size,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
        throw MinisignError(std::string(what) + " is not valid base64");
    }
    // Valid base64 of the wrong length still fails here, so a signature line given as a key is
    // reported as holding 74 bytes instead of 42.
    if (size != expectedSize) {
        throw MinisignError(std::string(what) + " holds " + std::to_string(size) +
                            " bytes instead of " + std::to_string(expectedSize));
    }
    bytes.resize(size);
    return bytes;
}

// Splits the text into lines at LF, dropping a CR before it.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    // A trailing LF ends the loop with the text empty, so "a\nb\n" gives two lines, while "a\n\nb"
    // keeps its empty middle line.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

} // namespace

std::string KeyIdText(const MinisignKeyId& keyId) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // The key id is read as a little-endian number: the last byte is written first, as two
    // uppercase hex digits.
    for (auto it = keyId.rbegin(); it != keyId.rend(); ++it) {
        text += kDigits[*it >> 4];
        text += kDigits[*it & 0x0F];
    }
    // minisign writes the number without leading zeros.
    const std::size_t first = text.find_first_not_of('0');
    // For example, an id whose first byte is 0x2A and whose other bytes are zero is written as
    // 000000000000002A and shown as 2A.
    return first == std::string::npos ? "0" : text.substr(first);
}

MinisignPublicKey ParseMinisignPublicKey(std::string_view text) {
    std::string_view keyLine = Trim(text);
    // A key file's comment line is skipped; a bare key line without that comment is accepted too.
    if (StartsWith(keyLine, "untrusted comment:")) {
        const std::size_t end = keyLine.find('\n');
        if (end == std::string_view::npos) {
            throw MinisignError("The public key file has no key line after its comment");
        }
        keyLine = Trim(keyLine.substr(end + 1));
    }
    // After trimming, any line break that is left means more than the single key line, such as
    // text after the key.
    if (keyLine.find_first_of("\r\n") != std::string_view::npos) {
        throw MinisignError("The public key is more than one line");
    }
    const auto bytes = DecodeBase64(keyLine, kPublicKeyBytes, "The public key");
    // Bytes 0 and 1 are the algorithm; the key id and the key follow at offsets 2 and 10.
    if (bytes[0] != 'E' || bytes[1] != 'd') {
        throw MinisignError("The public key is not an Ed25519 minisign key");
    }
    MinisignPublicKey key;
    std::copy_n(bytes.begin() + 2, 8, key.keyId.begin());
    std::copy_n(bytes.begin() + 10, 32, key.key.begin());
    return key;
}

MinisignSignature ParseMinisignSignature(std::string_view text) {
    const std::vector<std::string_view> lines = Lines(text);
    // Fewer than four lines fail; more pass only when the extra lines are blank, which the loop
    // below checks.
    if (lines.size() < 4) {
        throw MinisignError("The signature file has " + std::to_string(lines.size()) +
                            " lines instead of 4");
    }
    if (!StartsWith(lines[0], kUntrustedPrefix)) {
        throw MinisignError("The signature file's first line does not start with \"untrusted "
                            "comment: \"");
    }
    const auto sig = DecodeBase64(lines[1], kSignatureBytes, "The signature line");
    // The algorithm bytes decide the format: "Ed" is refused with its own message, and only "ED"
    // goes on.
    if (sig[0] == 'E' && sig[1] == 'd') {
        throw MinisignError("The signature is in the legacy format that signs the file itself; "
                            "only prehashed signatures (minisign 0.11 without -l) are accepted");
    }
    if (sig[0] != 'E' || sig[1] != 'D') {
        throw MinisignError("The signature's algorithm is neither \"ED\" nor \"Ed\"");
    }
    if (!StartsWith(lines[2], kTrustedPrefix)) {
        throw MinisignError("The signature file's third line does not start with \"trusted "
                            "comment: \"");
    }
    // The last line is only the 64-byte global signature, with no algorithm or key id in front of
    // it.
    const auto global = DecodeBase64(lines[3], 64, "The trusted comment's signature line");
    for (std::size_t i = 4; i < lines.size(); ++i) {
        if (!Trim(lines[i]).empty()) {
            throw MinisignError("The signature file has more than 4 lines");
        }
    }
    MinisignSignature s;
    std::copy_n(sig.begin(), 2, s.algorithm.begin());
    std::copy_n(sig.begin() + 2, 8, s.keyId.begin());
    std::copy_n(sig.begin() + 10, 64, s.signature.begin());
    // The trusted comment keeps its blanks, and only a CR dropped by Lines is gone, because the
    // global signature covers its exact bytes.
    s.trustedComment = std::string(lines[2].substr(kTrustedPrefix.size()));
    std::copy_n(global.begin(), 64, s.globalSignature.begin());
    return s;
}

MinisignSignature ReadMinisignSignatureFile(const std::filesystem::path& file) {
    RawFile in;
    if (const int err = in.openRead(file); err != 0) {
        throw MinisignError(FileErrorText("open the signature file", file, err));
    }
    // One byte more than the limit is requested, so a read that fills that extra byte shows the
    // file is too large.
    std::string text(kMaxSignatureFileSize + 1, '\0');
    const std::ptrdiff_t got = in.readFull(text.data(), text.size());
    if (got < 0) {
        throw MinisignError(FileErrorText("read the signature file", file, in.error()));
    }
    if (std::size_t(got) > kMaxSignatureFileSize) {
        throw MinisignError("The signature file \"" + DisplayPath(file) + "\" is larger than " +
                            std::to_string(kMaxSignatureFileSize) + " bytes");
    }
    text.resize(std::size_t(got));
    return ParseMinisignSignature(text);
}

namespace {

// BLAKE2b of what is left to read of `in` (the open `file`), as long as `out` is.
void HashWholeFile(RawFile& in, const std::filesystem::path& file, std::span<unsigned char> out) {
    // An unkeyed BLAKE2b whose output length is out.size(), so the caller's buffer decides the
    // length of the hash.
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, out.size());
    // Each block goes into the hash as it is read; a read error throws before the hash is
    // finalised.
    const int err = ReadBlocks(in, [&state](const unsigned char* data, std::size_t size) {
        crypto_generichash_update(&state, data, size);
    });
    if (err != 0) {
        ThrowFileError("read", file, err);
    }
    crypto_generichash_final(&state, out.data(), out.size());
}

} // namespace

void VerifyMinisignSignature(const MinisignPublicKey& publicKey, const MinisignSignature& signature,
                             const std::filesystem::path& file) {
    RawFile in;
    // This is the plain open, unlike DigestOfFile's open, which refuses a link.
    if (const int err = in.openRead(file); err != 0) {
        ThrowFileError("open", file, err);
    }
    FilePrehash hash;
    HashWholeFile(in, file, hash);
    // The file is closed before the signature checks, which work on the hash alone.
    in.close();
    VerifyMinisignPrehash(publicKey, signature, hash, file);
}

void VerifyMinisignPrehash(const MinisignPublicKey& publicKey, const MinisignSignature& signature,
                           const FilePrehash& prehash, const std::filesystem::path& file) {
    InitSodium();
    // The algorithm is checked again here, so a signature value that did not come from the parser
    // is still limited to prehashed signatures.
    if (signature.algorithm[0] != 'E' || signature.algorithm[1] != 'D') {
        throw MinisignError("Only prehashed (\"ED\") signatures are accepted");
    }
    // A key id that does not match is reported before any cryptography, with both ids in KeyIdText
    // form.
    if (signature.keyId != publicKey.keyId) {
        throw MinisignError("The signature was made with key " + KeyIdText(signature.keyId) +
                            ", not with the maker's key " + KeyIdText(publicKey.keyId));
    }
    // The Ed25519 signature covers the BLAKE2b hash, not the bytes of the file.
    if (crypto_sign_verify_detached(signature.signature.data(), prehash.data(), prehash.size(),
                                    publicKey.key.data()) != 0) {
        throw MinisignError("The signature does not match the file \"" + DisplayPath(file) + "\"");
    }

    // The global signature covers the 64 signature bytes followed by the trusted comment, so a
    // change to either one fails this check.
    std::vector<unsigned char> global(signature.signature.begin(), signature.signature.end());
    global.insert(global.end(), signature.trustedComment.begin(), signature.trustedComment.end());
    if (crypto_sign_verify_detached(signature.globalSignature.data(), global.data(), global.size(),
                                    publicKey.key.data()) != 0) {
        throw MinisignError("The trusted comment does not carry a valid signature");
    }
}

namespace {

// The verdict, with `verify` checking the parsed signature against the file.
template <class Verify>
SignatureVerdict CheckSignature(std::string_view publicKeyText,
                                const std::filesystem::path& signatureFile, Verify verify) {
    SignatureVerdict verdict;
    // A missing or blank key makes the verdict invalid before any file is read.
    if (Trim(publicKeyText).empty()) {
        verdict.reason = "No public key of the maker is built in, so every update is refused";
        return verdict;
    }
    MinisignPublicKey key;
    try {
        key = ParseMinisignPublicKey(publicKeyText);
    } catch (const MinisignError& e) {
        verdict.reason = std::string("The built-in public key is invalid: ") + e.what();
        return verdict;
    }
    std::error_code ec;
    // Only a confirmed absence is reported as missing; when exists itself fails, the read below
    // reports its own error.
    if (!std::filesystem::exists(signatureFile, ec) && !ec) {
        verdict.reason = "The signature file \"" + DisplayPath(signatureFile) + "\" is missing";
        return verdict;
    }
    try {
        const MinisignSignature signature = ReadMinisignSignatureFile(signatureFile);
        verify(key, signature);
        // The comment is kept only after verify has returned without throwing.
        verdict.trustedComment = signature.trustedComment;
    } catch (const MinisignError& e) {
        verdict.reason = e.what();
        return verdict;
    } catch (const FileError& e) {
        verdict.reason = e.what();
        return verdict;
    }
    // valid is set only here, after every check has passed.
    verdict.valid = true;
    return verdict;
}

} // namespace

SignatureVerdict CheckDetachedSignature(std::string_view publicKeyText,
                                        const std::filesystem::path& signatureFile,
                                        const std::filesystem::path& file) {
    // This form hashes the file itself while it verifies.
    return CheckSignature(publicKeyText, signatureFile,
                          [&](const MinisignPublicKey& key, const MinisignSignature& signature) {
                              VerifyMinisignSignature(key, signature, file);
                          });
}

SignatureVerdict CheckDetachedSignature(std::string_view publicKeyText,
                                        const std::filesystem::path& signatureFile,
                                        const VerifiedFile& file) {
    return CheckSignature(publicKeyText, signatureFile,
                          [&](const MinisignPublicKey& key, const MinisignSignature& signature) {
                              // This form uses the prehash already taken of the VerifiedFile; its
                              // path only names the file in messages.
                              VerifyMinisignPrehash(key, signature, file.prehash(), file.path());
                          });
}

FileDigest DigestOfFile(const std::filesystem::path& file) {
    InitSodium();
    RawFile in;
    if (const int err = in.openReadNoFollow(file); err != 0) {
        ThrowFileError("open", file, err);
    }
    // A folder or a device is refused before any hashing.
    if (!in.isRegularFile()) {
        throw FileError(file, "\"" + DisplayPath(file) + "\" is not a regular file");
    }
    // The digest's length follows FileDigest's size through HashWholeFile.
    FileDigest digest{};
    HashWholeFile(in, file, digest);
    return digest;
}

} // namespace z9k
