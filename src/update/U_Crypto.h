// Z9K System Check - checksum and obfuscation routines of the online update.
//
// Keys and the texts of DecodeKeyedHex are 8-bit strings: one byte per character, any
// byte value allowed, zero included. The routines keep no state between calls.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace z9k {

// The standard CRC-32 (ISO-HDLC, as zlib and PKZIP compute it; see Crc32Update) of the
// whole file, read
// in blocks of 4096 bytes up to the size the file had when it was opened. 0 for an empty
// file. A file that cannot be opened or read throws FileError naming the file and the
// reason.
std::uint32_t FileCrc32(const std::filesystem::path& fileName);

// Turns a hex text back into 8-bit text with a repeating key and checks its sum pair.
//
// Layout of hexText: for each plain byte i (from 0), the two hex digits of
// plain[i] xor key[i mod key length]; then the two digits of the sum of all those
// encoded values modulo 256. Digits A to F in either case.
//
// `output` is always set: empty when the key or the hex text is empty or the hex text
// has an odd length (the result is then false); otherwise the decoded bytes, and the
// result tells whether the sum pair matches. A pair that is not two hex digits throws
// ConversionError quoting the pair; `output` then holds the bytes decoded before it.
bool DecodeKeyedHex(std::string_view key, std::string_view hexText, std::string& output);

// The inverse of DecodeKeyedHex: the hex text (upper-case digits) that decodes to
// `plain` with `key` and a matching sum pair. An empty key gives an empty text.
std::string EncodeKeyedHex(std::string_view key, std::string_view plain);

// Result codes of XorFileWithKey.
enum class XorResult : int {
    Done = 0,
    KeyEmpty = 1,
    SourceMissing = 2,
    DestinationNameEmpty = 3,
    SourceCannotOpen = 4,
    Failed = 5, // creating the destination, reading or writing failed
};

// Copies `source` to `destination` (replaced if it exists), combining byte i of the file
// with key[i mod key length]: the key position runs on across the 4096-byte blocks.
// Applying it twice with the same key gives back the source. The tests for an empty
// key, a missing source and an empty destination name run in that order before anything
// is opened. On Failed a destination that was already created stays with what had been
// written; every file this call opened is closed again. Never throws (except
// std::bad_alloc). On Failed, `error` (when given) receives the platform's error code of
// the failed step (0 when there is none), so that a full disk can be told.
XorResult XorFileWithKey(std::string_view key, const std::filesystem::path& source,
                         const std::filesystem::path& destination, int* error = nullptr);

// Results of FileByteSum besides the sums; they share their values with sums, so
// only a result of 0 means a file whose bytes add up to 0.
inline constexpr int kByteSumMissing = 1;
inline constexpr int kByteSumIoError = 2;

// The sum of all bytes of the file modulo 256 (0 to 255); 1 when the file does not
// exist; 2 on any error while opening, reading or closing it. Never throws (except
// std::bad_alloc).
int FileByteSum(const std::filesystem::path& fileName);

} // namespace z9k
