// Z9K System Check - the update package: its header, and the verification of a
// downloaded package down to the installer that is handed to the main window.
//
// The package as delivered: the 63-byte UpdateHeader, then the installer, each encoded on
// its own with XorFileWithKey and the file key (the key starts again at byte 63).
//
// The dialog's part ("Install Update"): in the update folder of this run, fetch
// SetupUrl(config) into folder / kPackageName (at most kMaxPackageSize bytes); on failure
// remove the partial file, show "The update cannot be loaded because there is no
// connection to the Internet." and stop. Then fetch SignatureUrl(config) into folder /
// kSignatureName (at most kMaxSignatureFileSize); a failure there is not reported by
// itself: the missing signature fails the verification. A download of either file that
// cannot be written into the folder (a full disk) is reported as such instead, naming the
// folder (UpdateWriteFailureText), and the package goes. Then, with the version that the
// verified version file announced:
//
//   const PackageResult r = ProcessUpdatePackage(config, folder, folder / kSignatureName,
//                                                announced);
//   if (r.outcome == PackageOutcome::Verified)  -> Start_Update(r.installer, r.verified)
//   else                                        -> "File signature is invalid! The update
//                                                   process will be aborted!"
//
// A FileError from ProcessUpdatePackage goes to the general error report; nothing is
// handed over and the dialog stays open.
#pragma once

#include "update/Minisign.h"
#include "update/ReleaseStatement.h"
#include "update/UpdateConfig.h"
#include "update/VerifiedFile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace z9k {

// Names of the temporary files, inside the update folder.
inline constexpr std::string_view kPackageName = "Z9K_RovezaRudud_Setup.htm";
inline constexpr std::string_view kHeaderXxxName = "_Header.xxx";
inline constexpr std::string_view kHeaderDatName = "_Header.dat";
inline constexpr std::string_view kUpdateXxxName = "_Update.xxx";
// Where the dialog puts the package's detached signature.
inline constexpr std::string_view kSignatureName = "Z9K_RovezaRudud_Setup.minisig";

// The largest package that is downloaded.
inline constexpr std::int64_t kMaxPackageSize = std::int64_t(1) << 30;

// Why a package of `size` bytes is refused ("it holds 1073741825 bytes, more than the
// 1073741824 that are downloaded"); empty when its size is within kMaxPackageSize. The
// program's check and z9k-publish's verify both ask here.
std::string PackageSizeProblem(std::uintmax_t size);

inline constexpr std::size_t kUpdateHeaderSize = 63;
inline constexpr std::size_t kProgramNameField = 20; // characters after the length byte

// The decoded header. Byte offsets: 0 HeaderMark; 1-2 not read; 3 ProgramName (length
// byte and 20 characters); 24 SetupName (length byte and 30 characters); 55 SetupCrc32;
// 59 TrailerMark. Numbers little-endian.
struct UpdateHeader {
    std::uint8_t HeaderMark = 0;
    std::uint8_t ProgramNameLength = 0; // the length byte of ProgramName
    std::string ProgramName;            // its characters, cut at the field's 20
    std::uint8_t SetupNameLength = 0;   // the length byte of SetupName
    std::string SetupName;              // the installer's name without ".exe", cut at 30
    std::uint32_t SetupCrc32 = 0;
    std::uint32_t TrailerMark = 0;
};

UpdateHeader ParseUpdateHeader(std::span<const std::uint8_t, kUpdateHeaderSize> bytes);

// The header bytes for a package (bytes 1-2 and the bytes behind the names are 0).
// The names are not checked here; they are cut at their fields' sizes.
std::array<std::uint8_t, kUpdateHeaderSize> SerializeUpdateHeader(const UpdateHeader& header);

// The first header test that fails, in the order the tests run.
enum class HeaderCheck {
    Valid,
    HeaderMark,  // not the configured HeaderMark
    TrailerMark, // not the configured TrailerMark
    ProgramName, // not length 15 and "Z9K_RovezaRudud", byte for byte
    SetupName,   // not a set-up name by SetupNameProblem
};

HeaderCheck CheckUpdateHeader(const UpdateHeader& header, const UpdateConfig& config);

// Why a header failed, for diagnostics ("the header mark is 0x12 instead of 0xA7").
std::string HeaderCheckText(HeaderCheck check, const UpdateHeader& header,
                            const UpdateConfig& config);

enum class PackageOutcome {
    Verified,         // the installer passed every test; hand it over
    TooLarge,         // larger than kMaxPackageSize; nothing was decoded
    HeaderInvalid,    // a header test failed; no installer was written
    CrcMismatch,      // the decoded installer's CRC-32 is not SetupCrc32; it was deleted
    SignatureInvalid, // signature missing or not valid (or no public key); it was deleted
    StatementInvalid, // the signed release statement is missing or does not fit; deleted
};

struct PackageResult {
    PackageOutcome outcome = PackageOutcome::HeaderInvalid;
    UpdateHeader header;
    std::filesystem::path installer; // Verified: folder / (SetupName + ".exe")
    FileDigest digest{};             // Verified: the installer's digest, checked again at start
    // Verified: the installer, still open as it was read for its CRC-32, signature and
    // digest, to be held until it has been started.
    std::shared_ptr<VerifiedFile> verified;
    std::string reason; // what failed, for diagnostics; empty when Verified
    std::vector<CheckStep> steps;
};

// Verifies folder / kPackageName, in this order: refuses it when it is larger than
// kMaxPackageSize (PackageSizeProblem), splits it into kHeaderXxxName (first 63
// bytes) and kUpdateXxxName (the rest), decodes the header into kHeaderDatName and tests
// it; decodes the installer into folder / (SetupName + ".exe"), opens and reads it once
// (VerifiedFile) and, from those bytes, compares its CRC-32 with SetupCrc32, checks its
// detached minisign signature (`signatureFile`, which may be missing) against
// config.publicKey (a prehashed signature of the maker's key) and the
// release statement signed with it: product kProgramName, the version `announced` by the
// verified version file, newer than config's own, and the file SetupName + ".exe". A
// failed CRC, signature or statement deletes the installer. Then it deletes the package,
// kHeaderDatName, kHeaderXxxName, kUpdateXxxName and the signature file, in this order.
//
// Throws FileError when the package is shorter than 63 bytes or a file operation fails
// (a temporary file that cannot be created, opened or read, an installer that cannot be
// read for its CRC): the files are then left as they are and every file it opened is
// closed again.
PackageResult ProcessUpdatePackage(const UpdateConfig& config, const std::filesystem::path& folder,
                                   const std::filesystem::path& signatureFile,
                                   ServerVersion announced);

} // namespace z9k
