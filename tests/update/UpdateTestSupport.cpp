/*
 * Builds the inputs the update tests give the program: repeatable pseudo-random bytes, a
 * repeating-key XOR, a bit-by-bit CRC-32, a test configuration and a 63-byte package header laid
 * out by hand. For signatures it either drives the minisign program through RunProgram or, on
 * Windows, copies checked-in key pairs and signs with SignLikeMinisign, which rebuilds minisign's
 * signature file from libsodium. MakeMinisignKey must run before SignWithMinisign, which reads the
 * secret key file it leaves in the folder.
 */
#include "UpdateTestSupport.h"

#include "update/U_Crypto.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <system_error>

namespace z9k::test {

bool Exists(const std::filesystem::path& file) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling symbolic link counts as existing; a
    // failed lookup gives false.
    return std::filesystem::exists(std::filesystem::symlink_status(file, ec));
}

std::string PatternBytes(std::size_t size, std::uint32_t seed) {
    std::string bytes(size, '\0');
    // Seed 0 gives the starting state 12345; each later byte depends only on the state, so one
    // seed always yields the same bytes.
    std::uint32_t x = seed * 2654435761u + 12345u;
    for (char& c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x & 0xFF);
    }
    return bytes;
}

std::string XorBytes(std::string_view data, std::string_view key) {
    std::string out(data);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The key repeats: with the 38-byte test key, byte 40 is combined with key[2].
        out[i] = char(out[i] ^ key[i % key.size()]);
    }
    return out;
}

std::uint32_t ReferenceCrc32(std::string_view data) {
    // Reflected CRC-32: start with all ones, shift one bit per step from the low end, invert at
    // the end; "123456789" gives 0xCBF43926.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ ((crc & 1u) ? 0xEDB88320u : 0u);
        }
    }
    return crc ^ 0xFFFFFFFFu;
}

UpdateConfig TestConfig(std::string publicKey) {
    UpdateConfig c;
    c.urlKey = "Test-Url-Key-0123456!";
    c.fileKey = std::string("\x00\x11\x22\x33\xFF\xEE\xDD\xCC\x80\x7F", 10) +
                "abcdefghijklmnopqrstuvwxyz01"; // 38 bytes
    c.headerMark = 0x5C;
    c.trailerMark = 0xC0FFEE42;
    // The addresses are stored encoded with urlKey, so urlKey has to be set before these lines.
    c.versionUrlText = EncodeKeyedHex(c.urlKey, "https://test.invalid/version.htm");
    c.setupUrlText = EncodeKeyedHex(c.urlKey, "https://test.invalid/setup.htm");
    c.publicKey = std::move(publicKey);
    c.programMajor = 1;
    c.programMinor = 1;
    return c;
}

std::string HeaderBytes(const HeaderFields& f) {
    // Layout: mark and two bytes at 0 to 2, program name length at 3 and characters from 4, setup
    // name length at 24 and characters from 25, CRC at 55, trailer mark at 59.
    std::string h(63, '\0');
    h[0] = char(f.headerMark);
    h[1] = char(f.byte1);
    h[2] = char(f.byte2);
    h[3] = char(f.programNameLength);
    h.replace(4, f.programNameChars.size(), f.programNameChars);
    h[24] = char(f.setupNameLength);
    h.replace(25, f.setupNameChars.size(), f.setupNameChars);
    for (int i = 0; i < 4; ++i) {
        // Little-endian: byte i holds bits 8i to 8i+7, so 0x11223344 is written as 44 33 22 11.
        h[std::size_t(55 + i)] = char((f.setupCrc32 >> (8 * i)) & 0xFF);
        h[std::size_t(59 + i)] = char((f.trailerMark >> (8 * i)) & 0xFF);
    }
    if (h.size() != 63) {
        throw std::logic_error("a header field is longer than its place");
    }
    return h;
}

HeaderFields ValidHeader(const UpdateConfig& config, std::string_view setupName,
                         std::string_view installer) {
    HeaderFields f;
    f.headerMark = config.headerMark;
    // The length byte is the size cut to 8 bits; a 300-character name would give 44.
    f.setupNameLength = std::uint8_t(setupName.size());
    f.setupNameChars = std::string(setupName);
    f.setupCrc32 = ReferenceCrc32(installer);
    f.trailerMark = config.trailerMark;
    return f;
}

std::string PackageBytes(const UpdateConfig& config, const std::string& header,
                         std::string_view installer) {
    // Both parts start at key byte 0: the installer's XOR restarts the key instead of continuing
    // after the 63 header bytes, so with the 38-byte test key installer byte 0 uses key[0], not
    // key[25].
    return XorBytes(header, config.fileKey) + XorBytes(installer, config.fileKey);
}

std::filesystem::path MinisignProgram() {
    return FindProgram("minisign");
}

bool CanSign() {
#ifdef _WIN32
    // On Windows signing needs no program, since the checked-in keys and SignLikeMinisign are
    // used.
    return true;
#else
    return !MinisignProgram().empty();
#endif
}

namespace {

std::string Base64(std::string_view bytes) {
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(),
                      reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.pop_back(); // the terminating zero
    return text;
}

std::string SecondLine(const std::string& text) {
    // Takes the text after the first newline up to the next CR or LF, so a file with CRLF line
    // ends also gives the bare base64 line.
    const std::size_t start = text.find('\n');
    if (start == std::string::npos) {
        throw std::runtime_error("a minisign key file has two lines");
    }
    const std::size_t end = text.find_first_of("\r\n", start + 1);
    return text.substr(start + 1, end == std::string::npos ? end : end - start - 1);
}

#ifdef _WIN32
// The checked-in key pair `name`, copied into `folder`.
MinisignKeyPair CopyFixtureKey(const std::filesystem::path& folder, std::string_view name) {
    MinisignKeyPair key;
    key.publicKeyFile = folder / (std::string(name) + ".pub");
    key.secretKeyFile = folder / (std::string(name) + ".key");
    const std::filesystem::path fixtures = Z9K_TEST_DATA_DIR;
    // copy_file with default options throws when the target already exists, so each name can be
    // copied into a folder only once.
    std::filesystem::copy_file(fixtures / key.publicKeyFile.filename(), key.publicKeyFile);
    std::filesystem::copy_file(fixtures / key.secretKeyFile.filename(), key.secretKeyFile);
    return key;
}
#endif

} // namespace

std::string SignLikeMinisign(const std::string& secretKeyText, std::string_view content,
                             std::string_view trustedComment, bool legacy) {
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium cannot start");
    }
    // "Ed", the KDF (none: two zero bytes), "B2", 32 bytes salt, 16 bytes KDF limits, then
    // the key id, the Ed25519 secret key and a checksum.
    std::string raw(158, '\0');
    std::size_t size = 0;
    const std::string line = SecondLine(secretKeyText);
    // Decoding must fill exactly 158 bytes and begin with "Ed" and two zero bytes; a key that
    // names a KDF is rejected here.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(raw.data()), raw.size(), line.data(),
                          line.size(), nullptr, &size, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        size != raw.size() || raw.compare(0, 4, std::string("Ed\0\0", 4)) != 0) {
        throw std::runtime_error("not a password-less minisign secret key");
    }
    // Offsets follow the layout above: 2 + 2 + 2 + 32 + 16 = 54 for the 8-byte key id, 54 + 8 = 62
    // for the 64-byte secret key, which with the 32-byte checksum ends at 158.
    const std::string keyId = raw.substr(54, 8);
    const auto* secretKey = reinterpret_cast<const unsigned char*>(raw.data() + 62);

    std::string message(content);
    if (!legacy) {
        std::string hash(crypto_generichash_BYTES_MAX, '\0');
        crypto_generichash(reinterpret_cast<unsigned char*>(hash.data()), hash.size(),
                           reinterpret_cast<const unsigned char*>(content.data()), content.size(),
                           nullptr, 0);
        message = hash;
    }
    std::string signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         secretKey);
    // The second signature covers the first one followed by the bare trusted comment, without its
    // "trusted comment: " prefix.
    const std::string signedComment = signature + std::string(trustedComment);
    std::string globalSignature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(globalSignature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(signedComment.data()),
                         signedComment.size(), secretKey);

    // Four lines: the untrusted comment, base64 of the 2-byte algorithm tag with the 8-byte key id
    // and 64-byte signature, the trusted comment, and base64 of the second signature.
    return "untrusted comment: signature from minisign secret key\n" +
           Base64((legacy ? "Ed" : "ED") + keyId + signature) +
           "\ntrusted comment: " + std::string(trustedComment) + "\n" + Base64(globalSignature) +
           "\n";
}

MinisignKeyPair MakeMinisignKey(const std::filesystem::path& folder, std::string_view name) {
#ifdef _WIN32
    MinisignKeyPair key = CopyFixtureKey(folder, name);
#else
    MinisignKeyPair key;
    key.publicKeyFile = folder / (std::string(name) + ".pub");
    key.secretKeyFile = folder / (std::string(name) + ".key");
    // -G makes the pair, -f overwrites existing files, -W leaves the secret key without a
    // password, -p and -s name the two files.
    const int rc = RunProgram({MinisignProgram().string(), "-G", "-f", "-W", "-p",
                               key.publicKeyFile.string(), "-s", key.secretKeyFile.string()});
    if (rc != 0) {
        throw std::runtime_error("minisign -G failed");
    }
#endif
    const std::string pub = ReadBytes(key.publicKeyFile);
    const std::string comment = pub.substr(0, pub.find('\n'));
    // The key id is the last space-separated word of the .pub file's first line.
    key.keyIdText = comment.substr(comment.rfind(' ') + 1);
    key.publicKeyLine = SecondLine(pub);
    return key;
}

bool SignWithMinisign(const MinisignKeyPair& key, const std::filesystem::path& file,
                      const std::filesystem::path& signature, std::string_view trustedComment,
                      bool legacy) {
#ifdef _WIN32
    // minisign's own trusted comment when none is given
    std::string comment(trustedComment);
    // SignLikeMinisign writes only the comment it is given, so minisign's default is rebuilt here,
    // with "hashed" added for the prehashed form.
    if (comment.empty()) {
        const std::u8string name = file.filename().u8string();
        comment = "timestamp:" + std::to_string(std::time(nullptr)) +
                  "\tfile:" + std::string(name.begin(), name.end());
        if (!legacy) {
            comment += "\thashed";
        }
    }
    try {
        WriteBytes(signature, SignLikeMinisign(ReadBytes(key.secretKeyFile), ReadBytes(file),
                                               comment, legacy));
    } catch (const std::exception&) {
        // Any failure to read, parse, sign or write reports false, like a nonzero exit of
        // minisign.
        return false;
    }
    return true;
#else
    std::vector<std::string> args = {MinisignProgram().string(), "-S"};
    if (legacy) {
        args.emplace_back("-l");
    }
    if (!trustedComment.empty()) {
        args.emplace_back("-t");
        args.emplace_back(trustedComment);
    }
    for (const std::string& a : {std::string("-s"), key.secretKeyFile.string(), std::string("-m"),
                                 file.string(), std::string("-x"), signature.string()}) {
        args.push_back(a);
    }
    // A nonzero exit, or -1 when minisign could not start, gives false.
    return RunProgram(args) == 0;
#endif
}

} // namespace z9k::test
