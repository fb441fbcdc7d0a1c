#include "update/U_Crypto.h"

#include "base/Errors.h"
#include "update/Crc32.h"
#include "update/FileIo.h"

#include <array>
#include <cstring>
#include <system_error>
#include <vector>

namespace z9k {
namespace {

// -1 marks any character that is not a hex digit; PairValue turns it into a ConversionError.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// A byte as it may appear in a message: printable ASCII as it is, anything else as \xNN.
void AppendShown(std::string& text, char c) {
    const auto u = static_cast<unsigned char>(c);
    // Backslash and the double quote are escaped too, because the message puts the pair in quotes.
    // A line feed, for example, appears as \x0A.
    if (u >= 0x20 && u < 0x7F && c != '\\' && c != '"') {
        text += c;
        return;
    }
    static constexpr char kDigits[] = "0123456789ABCDEF";
    text += "\\x";
    text += kDigits[u >> 4];
    text += kDigits[u & 0x0F];
}

// The value of one pair of hex digits; `offset` is its place in the whole hex text.
unsigned PairValue(std::string_view pair, std::size_t offset) {
    // Both indexes are in range because DecodeKeyedHex passes only complete two-character pairs
    // from a text of even length.
    const int high = HexDigitValue(pair[0]);
    const int low = HexDigitValue(pair[1]);
    if (high < 0 || low < 0) {
        std::string message = "\"";
        AppendShown(message, pair[0]);
        AppendShown(message, pair[1]);
        // Positions are reported from 1: a bad pair at offset 4 is named as characters 5 and 6.
        message += "\" is not a valid pair of hexadecimal digits (characters " +
                   std::to_string(offset + 1) + " and " + std::to_string(offset + 2) +
                   " of the encoded text)";
        throw ConversionError(message);
    }
    return unsigned(high * 16 + low);
}

// Whether the path names something on disk. An error other than "not found" counts as
// existing: opening it then reports the real reason.
bool Exists(const std::filesystem::path& file) {
    std::error_code ec;
    const bool found = std::filesystem::exists(file, ec);
    // Any error sets ec instead of throwing and counts as found, so the later open fails and
    // reports the real cause.
    return found || ec;
}

// The key repeated over one block and one key length more, so that the key bytes for a
// block that starts at any key position are one contiguous run.
std::vector<unsigned char> KeyPattern(std::string_view key) {
    // A 3-byte key and a 4096-byte block give 4099 bytes. A block starting at key position 2 reads
    // pattern[2] to pattern[4097], which is still inside.
    std::vector<unsigned char> pattern(kFileBlockSize + key.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        pattern[i] = static_cast<unsigned char>(key[i % key.size()]);
    }
    return pattern;
}

void XorBlock(unsigned char* data, const unsigned char* pattern, std::size_t size) {
    std::size_t i = 0;
    // memcpy keeps the unaligned eight-byte loads and stores well defined. Because XOR works byte
    // by byte, the word's byte order does not matter; fewer than eight leftover bytes are done one
    // at a time.
    for (; i + 8 <= size; i += 8) {
        std::uint64_t a;
        std::uint64_t b;
        std::memcpy(&a, data + i, 8);
        std::memcpy(&b, pattern + i, 8);
        a ^= b;
        std::memcpy(data + i, &a, 8);
    }
    for (; i < size; ++i) {
        data[i] ^= pattern[i];
    }
}

} // namespace

std::uint32_t FileCrc32(const std::filesystem::path& fileName) {
    RawFile file;
    if (const int err = file.openRead(fileName); err != 0) {
        ThrowFileError("open", fileName, err);
    }
    // The size at open bounds the reading. Bytes appended meanwhile are not included, and a file
    // that shrinks is caught by the got == 0 test below.
    std::int64_t remaining = file.size();
    if (remaining < 0) {
        ThrowFileError("read", fileName, file.error());
    }
    std::array<unsigned char, kFileBlockSize> buffer;
    std::uint32_t crc = 0;
    while (remaining > 0) {
        // The last request asks only for what remains: a 5000-byte file is read as 4096 bytes and
        // then 904.
        const std::size_t want =
            remaining < std::int64_t(buffer.size()) ? std::size_t(remaining) : buffer.size();
        const std::ptrdiff_t got = file.read(buffer.data(), want);
        if (got < 0) {
            ThrowFileError("read", fileName, file.error());
        }
        if (got == 0) {
            // A read that returns nothing while bytes are still expected means the end of the file
            // came early.
            throw FileError(fileName, "Cannot read \"" + DisplayPath(fileName) +
                                          "\": the file became shorter while it was read");
        }
        crc = Crc32Update(crc, buffer.data(), std::size_t(got));
        remaining -= got;
    }
    // A failed close still throws, even after every byte was read.
    if (const int err = file.close(); err != 0) {
        ThrowFileError("close", fileName, err);
    }
    return crc;
}

bool DecodeKeyedHex(std::string_view key, std::string_view hexText, std::string& output) {
    output.clear();
    // Each pair is one byte and the last pair is the sum, so at least one pair and an even length
    // are needed. Exactly one pair decodes to nothing and passes only when that pair is 00.
    if (key.empty() || hexText.empty() || hexText.size() % 2 != 0) {
        return false;
    }
    // The size is at least 2 here, so the -1 cannot wrap; it leaves out the sum pair.
    output.reserve(hexText.size() / 2 - 1);
    std::size_t p = 0;
    unsigned sum = 0;
    std::size_t offset = 0;
    // The loop stops with exactly two digits left. Six digits give data pairs at offsets 0 and 2
    // and the sum pair at 4.
    for (; hexText.size() - offset > 2; offset += 2) {
        const unsigned v = PairValue(hexText.substr(offset, 2), offset);
        // The sum runs over the encoded pair values, before the key is applied: 0xF0 plus 0x20
        // gives 0x10.
        sum = (sum + v) & 0xFF;
        output += static_cast<char>(v ^ static_cast<unsigned char>(key[p]));
        p = p + 1 < key.size() ? p + 1 : 0;
    }
    // A bad sum pair throws like any other pair, by which point output already holds every data
    // byte.
    const unsigned check = PairValue(hexText.substr(offset, 2), offset);
    return (check & 0xFF) == sum;
}

std::string EncodeKeyedHex(std::string_view key, std::string_view plain) {
    if (key.empty()) {
        return {};
    }
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(plain.size() * 2 + 2);
    unsigned sum = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // i mod key length matches the decoder's cycling p, so byte i meets the same key byte on
        // both sides.
        const unsigned c =
            static_cast<unsigned char>(plain[i]) ^ static_cast<unsigned char>(key[i % key.size()]);
        sum = (sum + c) & 0xFF;
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0x0F];
    }
    hex += kDigits[sum >> 4];
    hex += kDigits[sum & 0x0F];
    return hex;
}

XorResult XorFileWithKey(std::string_view key, const std::filesystem::path& source,
                         const std::filesystem::path& destination, int* error) {
    int ignored = 0;
    int& failure = error ? *error : ignored;
    failure = 0;
    if (key.empty()) {
        return XorResult::KeyEmpty;
    }
    if (!Exists(source)) {
        return XorResult::SourceMissing;
    }
    if (destination.empty()) {
        return XorResult::DestinationNameEmpty;
    }
    RawFile in;
    if (in.openRead(source) != 0 || !in.isRegularFile()) {
        return XorResult::SourceCannotOpen;
    }
    // Creating the destination would truncate the source when both are one file.
    std::error_code ec;
    // equivalent gives false when the destination does not exist yet or on an error, so a new
    // destination passes. Only an existing file that is the source itself stops the copy.
    if (std::filesystem::equivalent(source, destination, ec)) {
        return XorResult::Failed;
    }
    RawFile out;
    if (const int err = out.create(destination); err != 0) {
        failure = err;
        return XorResult::Failed;
    }
    const std::vector<unsigned char> pattern = KeyPattern(key);
    std::array<unsigned char, kFileBlockSize> buffer;
    // p stays below the key size, so pattern + p plus one full block stays inside the pattern.
    std::size_t p = 0; // key position of the next byte
    for (;;) {
        const std::ptrdiff_t got = in.readFull(buffer.data(), buffer.size());
        if (got < 0) {
            failure = in.error();
            return XorResult::Failed;
        }
        if (got == 0) {
            break;
        }
        XorBlock(buffer.data(), pattern.data() + p, std::size_t(got));
        if (!out.writeAll(buffer.data(), std::size_t(got))) {
            failure = out.error();
            return XorResult::Failed;
        }
        // With a 3-byte key, a first block of 4096 bytes moves p from 0 to 1, so byte 4096 meets
        // key[1], which is 4096 mod 3.
        p = (p + std::size_t(got)) % key.size();
    }
    if (const int err = out.close(); err != 0) {
        failure = err;
        return XorResult::Failed;
    }
    in.close();
    return XorResult::Done;
}

int FileByteSum(const std::filesystem::path& fileName) {
    // A missing file is told apart from an I/O error before opening. Both codes share their values
    // with real sums.
    if (!Exists(fileName)) {
        return kByteSumMissing;
    }
    RawFile file;
    if (file.openRead(fileName) != 0 || !file.isRegularFile()) {
        return kByteSumIoError;
    }
    std::array<unsigned char, kFileBlockSize> buffer;
    unsigned sum = 0;
    for (;;) {
        const std::ptrdiff_t got = file.read(buffer.data(), buffer.size());
        if (got < 0) {
            return kByteSumIoError;
        }
        if (got == 0) {
            break;
        }
        for (std::ptrdiff_t i = 0; i < got; ++i) {
            // sum can wrap past 2^32 on a huge file. Since 2^32 is a multiple of 256, the final &
            // 0xFF still gives the true sum modulo 256.
            sum += buffer[std::size_t(i)];
        }
    }
    if (file.close() != 0) {
        return kByteSumIoError;
    }
    return int(sum & 0xFF);
}

} // namespace z9k
