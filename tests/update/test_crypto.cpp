/*
 * Checks the update code's checksum and keyed-coding routines against independent references:
 * Crc32Update against zlib's crc32 and a bitwise CRC, FileCrc32 and FileByteSum on real files in a
 * temporary folder, DecodeKeyedHex against case tables and its EncodeKeyedHex inverse, and
 * XorFileWithKey's result codes and byte stream. Sizes around 4096 and its multiples make the file
 * readers pass from one block into the next. The error tables also fix which failure is reported
 * when several inputs are bad at once.
 */
#include "base/Errors.h"
#include "update/Crc32.h"
#include "update/U_Crypto.h"

#include "UpdateTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace z9k {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// ---- Crc32Update: the CRC must agree with zlib's bit for bit ----

TEST(Crc32Update, AgreesWithZlibForEverySizeAndAlignment) {
    // 5000 bytes leave room for the largest read below, 4984 bytes from offset 3, and for every
    // offset up to 15 with 300 bytes.
    const std::string data = test::PatternBytes(5000, 11);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    // Sixteen start offsets put the data at each alignment that a routine reading several bytes at
    // a time could meet; size 0 must hand back the seed 0 unchanged, as zlib does.
    for (std::size_t offset = 0; offset < 16; ++offset) {
        for (std::size_t size = 0; size <= 300; ++size) {
            // uInt is zlib's length type; every size here fits in it.
            EXPECT_EQ(Crc32Update(0, bytes + offset, size), ::crc32(0, bytes + offset, uInt(size)))
                << "offset " << offset << ", size " << size;
        }
    }
    for (std::size_t size : {4095u, 4096u, 4097u, 4984u}) {
        EXPECT_EQ(Crc32Update(0, bytes + 3, size), ::crc32(0, bytes + 3, uInt(size))) << size;
    }
}

TEST(Crc32Update, ContinuesAcrossCalls) {
    const std::string data = test::PatternBytes(9000, 12);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    // The one-shot CRC of all 9000 bytes; each split below must reach the same value by passing
    // the first part's CRC as the seed of the second call.
    const std::uint32_t whole = Crc32Update(0, bytes, data.size());
    EXPECT_EQ(whole, test::ReferenceCrc32(data));
    // 63, 64 and 65 fall on both sides of a 64-byte boundary, and 8999 leaves a tail of one byte.
    for (std::size_t split : {1u, 63u, 64u, 65u, 4096u, 8999u}) {
        EXPECT_EQ(Crc32Update(Crc32Update(0, bytes, split), bytes + split, data.size() - split),
                  whole)
            << split;
    }
}

// ---- FileCrc32 ----

TEST(FileCrc32, KnownValues) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string content;
        std::uint32_t crc;
    };
    // The empty file keeps the initial value 0, and "123456789" gives CRC-32's standard check
    // value.
    const Case cases[] = {
        {"empty", "", 0x00000000u},
        {"check string", "123456789", 0xCBF43926u},
        {"one zero byte", std::string(1, '\0'), 0xD202EF8Du},
    };
    for (const Case& c : cases) {
        WriteBytes(dir / c.name, c.content);
        EXPECT_EQ(FileCrc32(dir / c.name), c.crc) << c.name;
    }
}

TEST(FileCrc32, FilesOverSeveralBlocksMatchTheBitwiseCrc) {
    TempDir dir;
    // The last size is 3 * 4096 + 17 = 12305 bytes: three multiples of 4096 and a 17-byte tail.
    for (std::size_t size : {4095u, 4096u, 4097u, 3u * 4096u + 17u}) {
        const std::string bytes = test::PatternBytes(size, std::uint32_t(size));
        WriteBytes(dir / "f", bytes);
        EXPECT_EQ(FileCrc32(dir / "f"), test::ReferenceCrc32(bytes)) << size;
    }
}

TEST(FileCrc32, MissingFileThrowsFileErrorNamingFileAndReason) {
    TempDir dir;
    const auto missing = dir / "no such file.exe";
    try {
        FileCrc32(missing);
        FAIL() << "no error";
    } catch (const FileError& e) {
        const std::string message = e.what();
        // The message must name the path and carry the system's text for a missing file, and
        // path() must hand back that same path.
        EXPECT_NE(message.find(missing.string()), std::string::npos) << message;
        EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
        EXPECT_EQ(e.path(), missing);
    }
}

TEST(FileCrc32, FolderThrowsFileError) {
    TempDir dir;
    // A folder is not read as an empty file: FileCrc32 throws instead of returning the empty
    // file's 0.
    EXPECT_THROW(FileCrc32(dir.path()), FileError);
}

// ---- DecodeKeyedHex ----

TEST(DecodeKeyedHex, Table) {
    // Hex pairs are combined with the key by XOR: in "010203" the pairs 01 and 02 become 01^10 =
    // 11 and 02^20 = 22, and the last pair, 03, must equal the sum of the earlier pairs mod 256
    // (01 + 02).
    const std::string key3 = "\x10\x20\x30";
    struct Case {
        const char* what;
        std::string key;
        std::string hex;
        bool result;
        std::string output;
    };
    // The table fixes the order of refusals: an empty key is refused before length or digits are
    // looked at, an empty text is refused although a lone sum pair "00" is accepted, and a wrong
    // sum still leaves the decoded bytes in the output. In "FF0201", FF^10 = EF and FF + 02 = 101
    // wraps to 01.
    const Case cases[] = {
        {"only the sum pair 00", key3, "00", true, ""},
        {"only a sum pair other than 00", key3, "01", false, ""},
        {"two bytes, right sum", key3, "010203", true, "\x11\x22"},
        {"two bytes, wrong sum keeps the bytes", key3, "010204", false, "\x11\x22"},
        {"sum wraps: FF + 02 = 01", key3, "FF0201", true, "\xEF\x22"},
        {"lower-case digits", key3, "ff0201", true, "\xEF\x22"},
        {"mixed case", key3, "fF0201", true, "\xEF\x22"},
        {"key used cyclically: byte 4 uses key byte 1", key3, "0000000000", true,
         std::string("\x10\x20\x30\x10", 4)},
        {"zero bytes in key and output", std::string("\0\x01", 2), "000000", true,
         std::string("\0\x01", 2)},
        {"empty key", "", "010203", false, ""},
        {"empty key wins over odd length", "", "123", false, ""},
        {"empty key wins over non-hex", "", "zz", false, ""},
        {"empty hex text", key3, "", false, ""},
        {"odd length", key3, "01020", false, ""},
    };
    for (const Case& c : cases) {
        // Preset to text no case expects, so each case also proves the output is replaced, and
        // emptied on refusals that decode nothing.
        std::string output = "left over";
        EXPECT_EQ(DecodeKeyedHex(c.key, c.hex, output), c.result) << c.what;
        EXPECT_EQ(output, c.output) << c.what;
    }
}

TEST(DecodeKeyedHex, BadPairThrowsConversionErrorQuotingThePair) {
    struct Case {
        const char* hex;
        const char* quoted;
    };
    // Pairs are taken at even offsets, so a bad character is quoted with its partner: "01 203"
    // quotes " 2". The last literal is split in two because a \x escape takes in every hex digit
    // that follows it.
    const Case cases[] = {
        {"0G0203", "\"0G\""}, // not a hex digit
        {"01 203", "\" 2\""}, // a blank is not a digit
        {"01-203", "\"-2\""}, // nor a sign
        {"0102x3", "\"x3\""}, // the sum pair is converted too
        {"01\x01"
         "103",
         "\"\\x011\""}, // control characters are shown as \xNN
    };
    for (const Case& c : cases) {
        std::string output;
        try {
            // A non-empty key, so the empty-key refusal cannot come before the conversion error.
            DecodeKeyedHex("k", c.hex, output);
            ADD_FAILURE() << c.hex << ": no error";
        } catch (const ConversionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.quoted), std::string::npos) << e.what();
        }
    }
}

TEST(DecodeKeyedHex, RoundTripWithEncodeKeyedHex) {
    const std::string key = "qT7#Lw2!Zr9-Kd4+Vm8%x";
    for (const std::string& plain :
         {std::string(), std::string("https://updates.example.com/z9k/version.htm"),
          test::PatternBytes(300)}) {
        const std::string hex = EncodeKeyedHex(key, plain);
        // Two hex digits per byte plus the two of the sum pair: 300 bytes give 602 characters, the
        // empty text gives 2.
        EXPECT_EQ(hex.size(), plain.size() * 2 + 2);
        std::string output;
        EXPECT_TRUE(DecodeKeyedHex(key, hex, output));
        EXPECT_EQ(output, plain);
    }
}

// ---- XorFileWithKey ----

TEST(XorFileWithKey, ResultCodes) {
    TempDir dir;
    WriteBytes(dir / "source", "abc");
    const auto missing = dir / "missing";
    const auto intoMissingFolder = dir / "no folder" / "out";
    struct Case {
        const char* what;
        std::string key;
        std::filesystem::path source;
        std::filesystem::path destination;
        XorResult result;
    };
    // Where a case breaks more than one rule, the expected code shows the order of the checks: an
    // empty key before a missing source, a missing source before an empty destination name.
    const Case cases[] = {
        {"done", "k", dir / "source", dir / "out", XorResult::Done},
        {"empty key before everything else", "", missing, {}, XorResult::KeyEmpty},
        {"missing source before empty destination", "k", missing, {}, XorResult::SourceMissing},
        {"empty destination name", "k", dir / "source", {}, XorResult::DestinationNameEmpty},
        {"source that is a folder cannot be opened", "k", dir.path(), dir / "out2",
         XorResult::SourceCannotOpen},
        {"destination cannot be created", "k", dir / "source", intoMissingFolder,
         XorResult::Failed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XorFileWithKey(c.key, c.source, c.destination), c.result) << c.what;
    }
    // The folder source is refused before its destination is created.
    EXPECT_FALSE(test::Exists(dir / "out2"));
}

TEST(XorFileWithKey, SourceIsNeverItsOwnDestination) {
    TempDir dir;
    WriteBytes(dir / "f", "precious");
    // Writing the source into itself would destroy it, so the call fails and the file keeps its
    // bytes.
    EXPECT_EQ(XorFileWithKey("k", dir / "f", dir / "f"), XorResult::Failed);
    EXPECT_EQ(ReadBytes(dir / "f"), "precious");
}

TEST(XorFileWithKey, EmptySourceGivesEmptyDestination) {
    TempDir dir;
    WriteBytes(dir / "empty", "");
    WriteBytes(dir / "out", "old content");
    // An existing destination longer than the result is cut down to the empty output.
    EXPECT_EQ(XorFileWithKey("key", dir / "empty", dir / "out"), XorResult::Done);
    EXPECT_EQ(ReadBytes(dir / "out"), "");
}

TEST(XorFileWithKey, KeyPositionRunsOnAcrossBlocks) {
    TempDir dir;
    // 4096 is 1 mod 5 and 8192 is 2 mod 5: a position that is reset, or taken from the
    // length of the last block alone, puts the wrong key byte at the start of the second
    // or the third block.
    const std::string key = "\x01\x02\x04\x08\x10";
    // 12289 bytes: three full 4096-byte blocks and a fourth of a single byte.
    const std::size_t size = 3 * 4096 + 1;
    WriteBytes(dir / "zeros", std::string(size, '\0'));
    ASSERT_EQ(XorFileWithKey(key, dir / "zeros", dir / "out"), XorResult::Done);
    const std::string out = ReadBytes(dir / "out");
    ASSERT_EQ(out.size(), size);
    // The first and last byte of each block; XOR with a zero byte leaves the key byte itself, so
    // byte 12288 (12288 % 5 = 3) expects key[3], 0x08.
    for (std::size_t i : {std::size_t(0), std::size_t(4095), std::size_t(4096), std::size_t(8191),
                          std::size_t(8192), std::size_t(12288)}) {
        EXPECT_EQ(out[i], key[i % key.size()]) << "byte " << i;
    }
    // Counts every differing byte, so a wrong key position is reported once instead of once per
    // byte.
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < size; ++i) {
        wrong += out[i] != key[i % key.size()];
    }
    EXPECT_EQ(wrong, 0u);
}

TEST(XorFileWithKey, MatchesByteWiseXorAndIsItsOwnInverse) {
    TempDir dir;
    const std::string key = test::TestConfig().fileKey; // 38 bytes, zero bytes among them
    // 37, 38 and 39 end just before, at and just after the key's length; the others cross
    // 4096-byte boundaries.
    for (std::size_t size : {1u, 37u, 38u, 39u, 4096u, 4097u, 3u * 4096u + 5u}) {
        const std::string plain = test::PatternBytes(size, std::uint32_t(size));
        WriteBytes(dir / "plain", plain);
        // At 20000 bytes the old file is longer than any plain text here, so bytes left over from
        // it would show after the result.
        WriteBytes(dir / "coded", std::string(20000, 'x')); // replaced, not overwritten
        ASSERT_EQ(XorFileWithKey(key, dir / "plain", dir / "coded"), XorResult::Done);
        EXPECT_EQ(ReadBytes(dir / "coded"), test::XorBytes(plain, key)) << size;
        // XOR with the same key twice gives the plain bytes back, so the same call decodes the
        // coded file.
        ASSERT_EQ(XorFileWithKey(key, dir / "coded", dir / "back"), XorResult::Done);
        EXPECT_EQ(ReadBytes(dir / "back"), plain) << size;
    }
}

// ---- FileByteSum ----

TEST(FileByteSum, Table) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string content;
        int sum;
    };
    // Sums are taken mod 256: FF + 02 = 257 gives 1, 80 + 80 gives 0, and 8193 one-bytes give 8193
    // % 256 = 1.
    const Case cases[] = {
        {"empty", "", 0},
        {"one byte", "\x05", 5},
        {"wraps", "\xFF\x02", 1},
        {"adds up to 256", "\x80\x80", 0},
        {"several blocks", std::string(4096 * 2 + 1, '\x01'), (4096 * 2 + 1) % 256},
    };
    for (const Case& c : cases) {
        WriteBytes(dir / c.name, c.content);
        EXPECT_EQ(FileByteSum(dir / c.name), c.sum) << c.name;
    }
    // A missing file and an unreadable one return two different sentinel values instead of a sum;
    // neither throws.
    EXPECT_EQ(FileByteSum(dir / "missing"), kByteSumMissing);
    EXPECT_EQ(FileByteSum(dir.path()), kByteSumIoError); // a folder cannot be read
}

} // namespace
} // namespace z9k
