/*
 * Reads, writes and tests the 63-byte update header, and verifies a downloaded package down to its
 * installer. ProcessUpdatePackage drives the work. It checks the package's size, then splits the
 * package into an encoded header file and an encoded installer file. It decodes the header through
 * temporary files and tests it with CheckUpdateHeader. Then it decodes the installer and checks
 * its CRC-32, detached signature and signed release statement, all from one VerifiedFile read.
 * Each test is recorded as a step in the PackageResult. A refusal deletes the installer, and the
 * temporaries go at the end unless a FileError is thrown first. ParseUpdateHeader and
 * SerializeUpdateHeader use the same offsets.
 */
#include "update/UpdatePackage.h"

#include "base/Errors.h"
#include "base/Wording.h"
#include "update/FileIo.h"
#include "update/Minisign.h"
#include "update/U_Crypto.h"
#include "update/UpdateCheck.h"
#include "update/UpdateFolder.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace z9k {
namespace {

// The offsets follow from the field sizes: 3 + 1 length byte + 20 characters = 24, 24 + 1 + 30 =
// 55, 55 + 4 = 59, and 59 + 4 = 63, the header's size. Bytes 1 and 2 are neither read nor written.
constexpr std::size_t kHeaderMarkOffset = 0;
constexpr std::size_t kProgramNameOffset = 3;
constexpr std::size_t kSetupNameOffset = 24;
constexpr std::size_t kSetupCrcOffset = 55;
constexpr std::size_t kTrailerMarkOffset = 59;

// Little-endian: the bytes 78 56 34 12 at `at` give 0x12345678. The span's fixed size keeps the
// caller at an offset whose four bytes lie inside the header.
std::uint32_t ReadLe32(std::span<const std::uint8_t, kUpdateHeaderSize> bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
           std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

// The reverse of ReadLe32, lowest byte first: 0x12345678 is stored as 78 56 34 12.
void WriteLe32(std::array<std::uint8_t, kUpdateHeaderSize>& bytes, std::size_t at,
               std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = std::uint8_t(value >> (8 * i));
    }
}

// A length byte and the characters it counts, cut at the field's size.
std::string ShortString(std::span<const std::uint8_t, kUpdateHeaderSize> bytes, std::size_t at,
                        std::size_t field) {
    // The length byte is trusted only up to the field: a ProgramName length byte of 200 still
    // yields just 20 characters, so the read never leaves the field or the 63 bytes.
    const std::size_t n = std::min<std::size_t>(bytes[at], field);
    return std::string(reinterpret_cast<const char*>(bytes.data() + at + 1), n);
}

// The length byte is written as given, not taken from `text`, so a header may carry a length that
// differs from its characters. Characters beyond the field are dropped, and the rest of the field
// keeps the zeros of the caller's array.
void WriteShortString(std::array<std::uint8_t, kUpdateHeaderSize>& bytes, std::size_t at,
                      std::size_t field, std::uint8_t length, std::string_view text) {
    bytes[at] = length;
    std::copy_n(text.begin(), std::min(text.size(), field), bytes.begin() + std::ptrdiff_t(at + 1));
}

// Hex(0x12, 2) gives "0x12" and Hex(5, 8) gives "0x00000005". The 16-byte buffer holds "0x", eight
// digits and the terminator.
std::string Hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, unsigned(value));
    return text;
}

// A length byte over 30 fails even when the 30 characters that were kept form a usable name.
bool ValidSetupName(const UpdateHeader& header) {
    return header.SetupNameLength <= kSetupNameField && SetupNameProblem(header.SetupName).empty();
}

// The signed release statement of an installer: this program, the announced version,
// newer than the program's own, and the installer's own name.
bool CheckPackageStatement(std::string_view comment, const std::string& installerName,
                           ServerVersion announced, const UpdateConfig& config,
                           ReleaseStatement& statement, std::string& why) {
    // The checks run in this order and only the first failure is reported in `why`. `statement` is
    // filled by the parse even when a later check fails.
    if (!ParseReleaseStatement(comment, statement, why)) {
        return false;
    }
    if (statement.product != kProgramName) {
        why = "The installer is signed for the product " + QuotedText(statement.product) +
              ", not for " + std::string(kProgramName);
    } else if (StatementPlatform(statement) != config.platform) {
        why = "The installer is signed for the platform " +
              QuotedText(StatementPlatform(statement)) + ", not for " + QuotedText(config.platform);
    } else if (statement.file.empty()) {
        why = "The installer's signature names no file: it is a version file's signature";
    } else if (statement.file != installerName) {
        why = "The installer's signature is for the file " + QuotedText(statement.file) +
              ", not for " + QuotedText(installerName);
    } else if (statement.version != announced) {
        why = "The installer is signed as version " + VersionText(statement.version) +
              ", but the version file announced " + VersionText(announced);
    } else if (!IsNewerVersion(statement.version, config.programMajor, config.programMinor)) {
        why = "The installer is signed as version " + VersionText(statement.version) +
              ", which is not newer than the program's " +
              VersionText({config.programMajor, config.programMinor});
    } else {
        return true;
    }
    return false;
}

// Turns RawFile's error number into a FileError naming the operation and the path, so callers need
// no return checks.
void OpenForReading(RawFile& file, const std::filesystem::path& name) {
    if (const int err = file.openRead(name); err != 0) {
        ThrowFileError("open", name, err);
    }
}

void CreateForWriting(RawFile& file, const std::filesystem::path& name) {
    if (const int err = file.create(name); err != 0) {
        ThrowFileError("create", name, err);
    }
}

// A write that failed: a full disk is named as such, with the folder.
[[noreturn]] void ThrowWriteError(const std::filesystem::path& name, int error) {
    if (IsDiskFull(error)) {
        throw FileError(name, UpdateWriteFailureText(name.parent_path(), error));
    }
    ThrowFileError("write", name, error);
}

void Write(RawFile& file, const std::filesystem::path& name, const void* data, std::size_t size) {
    if (!file.writeAll(data, size)) {
        ThrowWriteError(name, file.error());
    }
}

// A failing close is reported like a write, so a full disk that shows only at close is still named
// as one.
void Close(RawFile& file, const std::filesystem::path& name) {
    if (const int err = file.close(); err != 0) {
        ThrowWriteError(name, err);
    }
}

// Decodes `source` into `destination`; a decoding that is not written whole (a full
// disk) throws FileError naming the folder, rather than leaving a shorter file behind.
void Decode(const UpdateConfig& config, const std::filesystem::path& source,
            const std::filesystem::path& destination) {
    int error = 0;
    // XorFileWithKey sets `error` when the destination cannot be written whole, and any result
    // other than Done is turned into the write error for `destination`.
    if (XorFileWithKey(config.fileKey, source, destination, &error) != XorResult::Done) {
        ThrowWriteError(destination, error);
    }
}

// Copies the rest of `in` into a new file.
void CopyRest(RawFile& in, const std::filesystem::path& inName,
              const std::filesystem::path& outName) {
    RawFile out;
    CreateForWriting(out, outName);
    // `in` keeps reading from where it stands. In ProcessUpdatePackage that is just past the 63
    // header bytes, so the new file gets only the installer part. A write failure throws out of
    // the callback and ends the copy.
    const int err = ReadBlocks(
        in, [&](const unsigned char* data, std::size_t size) { Write(out, outName, data, size); });
    if (err != 0) {
        ThrowFileError("read", inName, err);
    }
    Close(out, outName);
}

} // namespace

std::string PackageSizeProblem(std::uintmax_t size) {
    // Exactly kMaxPackageSize (1073741824 bytes) is still accepted; one byte more is refused.
    if (size <= std::uintmax_t(kMaxPackageSize)) {
        return {};
    }
    return "it holds " + std::to_string(size) + " bytes, more than the " +
           std::to_string(kMaxPackageSize) + " that are downloaded";
}

UpdateHeader ParseUpdateHeader(std::span<const std::uint8_t, kUpdateHeaderSize> bytes) {
    UpdateHeader h;
    h.HeaderMark = bytes[kHeaderMarkOffset];
    h.ProgramNameLength = bytes[kProgramNameOffset];
    h.ProgramName = ShortString(bytes, kProgramNameOffset, kProgramNameField);
    h.SetupNameLength = bytes[kSetupNameOffset];
    h.SetupName = ShortString(bytes, kSetupNameOffset, kSetupNameField);
    h.SetupCrc32 = ReadLe32(bytes, kSetupCrcOffset);
    h.TrailerMark = ReadLe32(bytes, kTrailerMarkOffset);
    return h;
}

std::array<std::uint8_t, kUpdateHeaderSize> SerializeUpdateHeader(const UpdateHeader& header) {
    std::array<std::uint8_t, kUpdateHeaderSize> bytes{};
    bytes[kHeaderMarkOffset] = header.HeaderMark;
    WriteShortString(bytes, kProgramNameOffset, kProgramNameField, header.ProgramNameLength,
                     header.ProgramName);
    WriteShortString(bytes, kSetupNameOffset, kSetupNameField, header.SetupNameLength,
                     header.SetupName);
    WriteLe32(bytes, kSetupCrcOffset, header.SetupCrc32);
    WriteLe32(bytes, kTrailerMarkOffset, header.TrailerMark);
    return bytes;
}

HeaderCheck CheckUpdateHeader(const UpdateHeader& header, const UpdateConfig& config) {
    if (header.HeaderMark != config.headerMark) {
        return HeaderCheck::HeaderMark;
    }
    if (header.TrailerMark != config.trailerMark) {
        return HeaderCheck::TrailerMark;
    }
    // Both must match: the length byte exactly, and the characters it counts (cut at 20).
    if (header.ProgramNameLength != kProgramName.size() || header.ProgramName != kProgramName) {
        return HeaderCheck::ProgramName;
    }
    if (!ValidSetupName(header)) {
        return HeaderCheck::SetupName;
    }
    // Valid only when every test passed; the enumerators are checked in their declared order and
    // the first failure is returned.
    return HeaderCheck::Valid;
}

std::string HeaderCheckText(HeaderCheck check, const UpdateHeader& header,
                            const UpdateConfig& config) {
    switch (check) {
    case HeaderCheck::Valid:
        return {};
    case HeaderCheck::HeaderMark:
        return "The header mark is " + Hex(header.HeaderMark, 2) + " instead of " +
               Hex(config.headerMark, 2);
    case HeaderCheck::TrailerMark:
        return "The trailer mark is " + Hex(header.TrailerMark, 8) + " instead of " +
               Hex(config.trailerMark, 8);
    case HeaderCheck::ProgramName:
        return "The package is not for " + std::string(kProgramName) + " (length byte " +
               std::to_string(header.ProgramNameLength) + ")";
    case HeaderCheck::SetupName:
        // For SetupName the reason depends on which part of ValidSetupName failed: a length byte
        // over 30, or the text of SetupNameProblem.
        return "The installer name (length byte " + std::to_string(header.SetupNameLength) +
               ") is not a set-up name: " +
               (header.SetupNameLength > kSetupNameField
                    ? std::string("it is longer than 30 characters")
                    : SetupNameProblem(header.SetupName));
    }
    // Reached only for a value outside the enumeration.
    return {};
}

PackageResult ProcessUpdatePackage(const UpdateConfig& config, const std::filesystem::path& folder,
                                   const std::filesystem::path& signatureFile,
                                   ServerVersion announced) {
    const std::filesystem::path package = folder / kPackageName;
    const std::filesystem::path headerXxx = folder / kHeaderXxxName;
    const std::filesystem::path headerDat = folder / kHeaderDatName;
    const std::filesystem::path updateXxx = folder / kUpdateXxxName;
    PackageResult result;
    // Records each test with its detail and hands back `passed`, so a test and its record sit in
    // one condition.
    const auto step = [&](std::string check, bool passed, std::string detail) {
        result.steps.push_back({std::move(check), passed, std::move(detail)});
        return passed;
    };

    {
        RawFile in;
        OpenForReading(in, package);
        const std::int64_t size = in.size();
        // A negative size is RawFile's error signal; it is not a size to check.
        if (size < 0) {
            ThrowFileError("read", package, in.error());
        }
        if (const std::string problem = PackageSizeProblem(std::uintmax_t(size));
            !step("package size", problem.empty(), problem)) {
            // The package is closed before it is removed, so this open handle does not hold it.
            in.close();
            result.outcome = PackageOutcome::TooLarge;
            result.reason = "The package is too large: " + problem;
            RemoveQuietly(package);
            RemoveQuietly(signatureFile);
            return result;
        }
        std::array<std::uint8_t, kUpdateHeaderSize> encoded;
        // readFull reads up to 63 bytes and returns fewer only at the end of the file; a negative
        // count is a read error.
        const std::ptrdiff_t got = in.readFull(encoded.data(), encoded.size());
        if (got < 0) {
            ThrowFileError("read", package, in.error());
        }
        if (std::size_t(got) < kUpdateHeaderSize) {
            throw FileError(package,
                            Substitute(Translate("UpdatePackage",
                                                 "Cannot read the update package \"%1\": it "
                                                 "holds %2 bytes, fewer than the 63 of its header"),
                                       {DisplayPath(package), std::to_string(got)}));
        }
        {
            // The encoded header goes through files because XorFileWithKey works from file to
            // file. Since the header is decoded on its own, the key starts again at its first
            // byte.
            RawFile out;
            CreateForWriting(out, headerXxx);
            Write(out, headerXxx, encoded.data(), encoded.size());
            Close(out, headerXxx);
        }
        Decode(config, headerXxx, headerDat);
        {
            RawFile dat;
            OpenForReading(dat, headerDat);
            std::array<std::uint8_t, kUpdateHeaderSize> decoded;
            const std::ptrdiff_t n = dat.readFull(decoded.data(), decoded.size());
            if (n < 0) {
                ThrowFileError("read", headerDat, dat.error());
            }
            if (std::size_t(n) < kUpdateHeaderSize) {
                throw FileError(
                    headerDat,
                    Substitute(Translate("UpdatePackage",
                                         "Cannot read \"%1\": it holds fewer than 63 bytes"),
                               {DisplayPath(headerDat)}));
            }
            // Decoding keeps the length, so 63 encoded bytes give 63 decoded ones; the check above
            // only guards a shorter file.
            result.header = ParseUpdateHeader(decoded);
        }
        // This runs before the header is tested, so _Update.xxx exists on every path and is
        // removed at the end.
        CopyRest(in, package, updateXxx);
    }

    const HeaderCheck check = CheckUpdateHeader(result.header, config);
    if (!step("package header", check == HeaderCheck::Valid,
              check == HeaderCheck::Valid
                  ? "installer " + QuotedText(result.header.SetupName + ".exe")
                  : HeaderCheckText(check, result.header, config))) {
        result.outcome = PackageOutcome::HeaderInvalid;
        // On a failed header the installer is never decoded.
        result.reason = HeaderCheckText(check, result.header, config);
    } else {
        const std::string installerName = result.header.SetupName + ".exe";
        // The installer takes the name from the header, e.g. SetupName "Setup_2" gives folder /
        // "Setup_2.exe". ValidSetupName has already checked that name.
        const std::filesystem::path installer = folder / std::filesystem::path(installerName);
        Decode(config, updateXxx, installer);
        // One open, one read: the CRC-32, the signature and the digest are all of the same
        // bytes, and the file stays open as it was read.
        auto verified = std::make_shared<VerifiedFile>(VerifiedFile::Read(installer));
        const auto refuse = [&](PackageOutcome outcome, std::string reason) {
            // Releasing comes first, or RemoveQuietly could not delete the installer that
            // VerifiedFile still holds open.
            verified->release(); // Windows: it cannot be deleted while it is held
            RemoveQuietly(installer);
            result.outcome = outcome;
            result.reason = std::move(reason);
        };
        const std::uint32_t crc = verified->crc32();
        if (!step("installer CRC-32", crc == result.header.SetupCrc32,
                  Hex(crc, 8) + ", the header says " + Hex(result.header.SetupCrc32, 8))) {
            refuse(PackageOutcome::CrcMismatch, "The installer's CRC-32 is " + Hex(crc, 8) +
                                                    " instead of " +
                                                    Hex(result.header.SetupCrc32, 8));
        } else {
            const SignatureVerdict verdict =
                CheckDetachedSignature(config.publicKey, signatureFile, *verified);
            ReleaseStatement statement;
            std::string why;
            if (!step("installer signature", verdict.valid,
                      verdict.valid ? "made with the maker's key" : verdict.reason)) {
                refuse(PackageOutcome::SignatureInvalid, verdict.reason);
            } else if (const bool fits =
                           CheckPackageStatement(verdict.trustedComment, installerName, announced,
                                                 config, statement, why);
                       !step("release statement", fits,
                             fits ? QuotedText(verdict.trustedComment) : why)) {
                refuse(PackageOutcome::StatementInvalid, why);
            } else {
                // Moving `verified` into the result keeps the installer open past this function,
                // and the digest is kept for the check made again at start.
                result.digest = verified->digest();
                result.verified = std::move(verified);
                result.outcome = PackageOutcome::Verified;
                result.installer = installer;
            }
        }
    }

    // These removals run on every outcome that returns. A FileError thrown earlier skips them and
    // leaves the files where they are.
    RemoveQuietly(package);
    RemoveQuietly(headerDat);
    RemoveQuietly(headerXxx);
    RemoveQuietly(updateXxx);
    RemoveQuietly(signatureFile);
    return result;
}

} // namespace z9k
