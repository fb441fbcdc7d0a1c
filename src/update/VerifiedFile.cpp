/*
 * Implements VerifiedFile for POSIX and Windows. Read opens a name without following links and
 * records the open file's identity. It then streams the bytes once through CRC-32 and two BLAKE2b
 * states and keeps the handle open. changedSince later reopens the name and compares its identity
 * and digest with what Read recorded. makeExecutable and startProgram act on the held descriptor
 * rather than the name. Failures become FileError or returned texts built from translated
 * patterns, and release, the destructor and the move operations keep a single owner of the handle.
 */
#include "update/VerifiedFile.h"

#include "base/Errors.h"
#include "base/Wording.h"
#include "update/Crc32.h"

#include <sodium.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>

// Passed to fexecve so that the started program gets this process's environment.
extern char** environ;
#endif

namespace z9k {
namespace {

// Each read asks for at most this many bytes into one reused buffer, so memory use does not grow
// with the file.
constexpr std::size_t kBlockSize = 64 * 1024;

#ifdef _WIN32
using Handle = HANDLE;
const Handle kNoHandle = INVALID_HANDLE_VALUE;

int LastError() {
    return int(::GetLastError());
}
std::string Reason(int code) {
    return std::system_category().message(code);
}
#else
using Handle = int;
constexpr Handle kNoHandle = -1;

std::string Reason(int code) {
    return std::generic_category().message(code);
}
#endif

// What cannot be done to a file, as a pattern of the file (%1) and the reason (%2).
enum class Action { Open, Read };

// QT_TRANSLATE_NOOP only marks both patterns for extraction; Translate looks up the chosen one at
// run time before %1 and %2 are filled.
std::string Text(Action action, const std::filesystem::path& file, int code) {
    const char* pattern = action == Action::Open
                              ? QT_TRANSLATE_NOOP("VerifiedFile", "Cannot open \"%1\": %2")
                              : QT_TRANSLATE_NOOP("VerifiedFile", "Cannot read \"%1\": %2");
    return Substitute(Translate("VerifiedFile", pattern), {DisplayPath(file), Reason(code)});
}

[[noreturn]] void Throw(Action action, const std::filesystem::path& file, int code) {
    throw FileError(file, Text(action, file, code));
}

// Opens the name for reading without following a link; kNoHandle and the error code on
// failure (a link is one).
Handle OpenNoFollow(const std::filesystem::path& file, int& error) {
#ifdef _WIN32
    // Read sharing only: while it is open, nobody writes, renames or deletes the file.
    HANDLE h = ::CreateFileW(
        file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = LastError();
        return kNoHandle;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info)) {
        error = LastError();
        ::CloseHandle(h);
        return kNoHandle;
    }
    // FILE_FLAG_OPEN_REPARSE_POINT opened the link itself rather than its target, so a reparse
    // point is refused here, as is a directory, and the handle is closed before returning.
    if (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) {
        error = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? ERROR_CANT_ACCESS_FILE
                                                                       : ERROR_DIRECTORY;
        ::CloseHandle(h);
        return kNoHandle;
    }
    return h;
#else
    int fd = -1;
    do {
        // O_NOFOLLOW makes the open fail when the last part of the name is a symbolic link; the
        // loop retries only an open interrupted by a signal.
        fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = errno;
    }
    return fd;
#endif
}

void CloseHandleOf(Handle h) {
    if (h == kNoHandle) {
        return;
    }
#ifdef _WIN32
    ::CloseHandle(h);
#else
    ::close(h);
#endif
}

// The identity of the open file; false when it is not a regular file or cannot be asked.
bool IdentityOf(Handle h, FileIdentity& identity, int& error) {
#ifdef _WIN32
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info)) {
        error = LastError();
        return false;
    }
    identity.device = info.dwVolumeSerialNumber;
    // The two 32-bit halves form one 64-bit index: high 1 and low 2 give 0x100000002.
    identity.index = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
#else
    struct stat st {};
    if (::fstat(h, &st) != 0) {
        error = errno;
        return false;
    }
    // Only regular files pass; a directory reports EISDIR, and any other kind, such as a pipe or
    // device, reports EINVAL.
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    identity.device = std::uint64_t(st.st_dev);
    identity.index = std::uint64_t(st.st_ino);
    return true;
#endif
}

// Reads up to `size` bytes; 0 at the end, -1 on failure (`error` set).
std::ptrdiff_t ReadSome(Handle h, unsigned char* buffer, std::size_t size, int& error) {
#ifdef _WIN32
    DWORD got = 0;
    if (!::ReadFile(h, buffer, DWORD(size), &got, nullptr)) {
        error = LastError();
        return -1;
    }
    return std::ptrdiff_t(got);
#else
    // Retried on EINTR so that a signal does not end the read as a failure; a short count is not
    // an error, because the caller simply reads again.
    for (;;) {
        const ssize_t got = ::read(h, buffer, size);
        if (got >= 0) {
            return got;
        }
        if (errno != EINTR) {
            error = errno;
            return -1;
        }
    }
#endif
}

struct Sums {
    std::uint32_t crc32 = 0;
    FilePrehash prehash{};
    FileDigest digest{};
};

// Reads the open file from where it stands to its end, once, into all three sums.
bool ReadSums(Handle h, Sums& sums, int& error) {
    // The lengths passed below, 64 and 32 bytes, select BLAKE2b-512 and BLAKE2b-256 from the same
    // unkeyed function.
    crypto_generichash_state prehash;
    crypto_generichash_state digest;
    crypto_generichash_init(&prehash, nullptr, 0, sums.prehash.size());
    crypto_generichash_init(&digest, nullptr, 0, sums.digest.size());
    std::vector<unsigned char> buffer(kBlockSize);
    std::uint32_t crc = 0;
    for (;;) {
        const std::ptrdiff_t got = ReadSome(h, buffer.data(), buffer.size(), error);
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        // Every block feeds all three sums, so they describe the same bytes and the file is never
        // read a second time for one of them.
        crc = Crc32Update(crc, buffer.data(), std::size_t(got));
        crypto_generichash_update(&prehash, buffer.data(), std::size_t(got));
        crypto_generichash_update(&digest, buffer.data(), std::size_t(got));
    }
    sums.crc32 = crc;
    crypto_generichash_final(&prehash, sums.prehash.data(), sums.prehash.size());
    crypto_generichash_final(&digest, sums.digest.data(), sums.digest.size());
    return true;
}

void InitSodium() {
    // The static runs sodium_init once, at the first call; a failure then makes every later call
    // throw as well. A result of 1 (already initialised) is not below 0 and passes.
    static const int rc = sodium_init();
    if (rc < 0) {
        throw std::runtime_error(
            Translate("VerifiedFile", "The signature library cannot be initialised"));
    }
}

} // namespace

VerifiedFile::~VerifiedFile() {
    release();
}

// The moved-from object is left closed so that only one destructor closes the handle; the sums and
// the identity are plain copies.
VerifiedFile::VerifiedFile(VerifiedFile&& other) noexcept
    : m_path(std::move(other.m_path)),
#ifdef _WIN32
      m_handle(std::exchange(other.m_handle, nullptr)),
#else
      m_fd(std::exchange(other.m_fd, -1)),
#endif
      m_crc32(other.m_crc32), m_prehash(other.m_prehash), m_digest(other.m_digest),
      m_identity(other.m_identity) {
}

VerifiedFile& VerifiedFile::operator=(VerifiedFile&& other) noexcept {
    if (this != &other) {
        // The handle this object held is closed first; overwriting it would otherwise leave it
        // open with no owner.
        release();
        m_path = std::move(other.m_path);
#ifdef _WIN32
        m_handle = std::exchange(other.m_handle, nullptr);
#else
        m_fd = std::exchange(other.m_fd, -1);
#endif
        m_crc32 = other.m_crc32;
        m_prehash = other.m_prehash;
        m_digest = other.m_digest;
        m_identity = other.m_identity;
    }
    return *this;
}

bool VerifiedFile::isOpen() const {
#ifdef _WIN32
    return m_handle != nullptr;
#else
    return m_fd >= 0;
#endif
}

VerifiedFile VerifiedFile::Read(const std::filesystem::path& file) {
    // Sodium must be initialised before ReadSums uses the generichash functions.
    InitSodium();
    int error = 0;
    const Handle h = OpenNoFollow(file, error);
    if (h == kNoHandle) {
        Throw(Action::Open, file, error);
    }
    VerifiedFile verified;
    verified.m_path = file;
#ifdef _WIN32
    verified.m_handle = h;
#else
    // The handle is stored before the checks below, so a throw from them closes it through
    // verified's destructor.
    verified.m_fd = h;
#endif
    if (!IdentityOf(h, verified.m_identity, error)) {
        throw FileError(file, Substitute(Translate("VerifiedFile", "\"%1\" is not a regular file"),
                                         {DisplayPath(file)}));
    }
    Sums sums;
    // A fresh descriptor starts at offset 0, so ReadSums covers the whole file.
    if (!ReadSums(h, sums, error)) {
        Throw(Action::Read, file, error);
    }
    verified.m_crc32 = sums.crc32;
    verified.m_prehash = sums.prehash;
    verified.m_digest = sums.digest;
    return verified;
}

std::string VerifiedFile::changedSince() const {
    if (!isOpen()) {
        return Translate("VerifiedFile", "it is no longer held open");
    }
    int error = 0;
    // A second, separate open is used because the held descriptor's offset stands at the end after
    // Read, and the name may now lead elsewhere.
    const Handle h = OpenNoFollow(m_path, error);
    if (h == kNoHandle) {
        return Text(Action::Open, m_path, error);
    }
    // Closes the second handle on every return below; the held one stays open.
    struct Closer {
        Handle handle;
        ~Closer() { CloseHandleOf(handle); }
    } closer{h};
    FileIdentity now;
    if (!IdentityOf(h, now, error)) {
        return Translate("VerifiedFile", "it is not a regular file now");
    }
    // A different device or index means the name now leads to another file, even if its content is
    // the same.
    if (now != m_identity) {
        return Translate("VerifiedFile", "another file has been put in its place");
    }
    Sums sums;
    if (!ReadSums(h, sums, error)) {
        return Text(Action::Read, m_path, error);
    }
    // Only the 256-bit digest is compared; the CRC-32 and the prehash are not checked again here.
    if (sums.digest != m_digest) {
        return Translate("VerifiedFile", "its content has changed");
    }
    return {};
}

bool VerifiedFile::makeExecutable() const {
#ifdef _WIN32
    return true;
#else
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) {
        return false;
    }
    // Only the mode bits in 07777 are kept, with the owner's execute bit added, so 0644 becomes
    // 0744.
    return ::fchmod(m_fd, (st.st_mode & 07777) | S_IXUSR) == 0;
#endif
}

#ifndef _WIN32
std::string VerifiedFile::startProgram() const {
    if (m_fd < 0) {
        return Translate("VerifiedFile", "it is no longer held open");
    }
    // Everything the children use is made before the fork: between fork and exec only
    // calls that are safe in a copy of a threaded process.
    std::string name = m_path.string();
    // name must outlive argv, and both are built before the fork so that the children need not
    // allocate.
    char* const argv[] = {name.data(), nullptr};
    int report[2];
    // Both ends are close-on-exec, so the grandchild's write end closes by itself when its exec
    // succeeds.
    if (::pipe2(report, O_CLOEXEC) != 0) {
        return Reason(errno);
    }
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return Reason(error);
    }
    if (child == 0) {
        // The child only starts the grandchild, which runs the program, and ends: the
        // program is then nobody's child of ours to wait for.
        int error = 0;
        const pid_t grandchild = ::fork();
        // In the intermediate child, a nonzero result means this process is done: it exits at
        // once, and after a failed fork it first reports errno.
        if (grandchild != 0) {
            error = errno;
            if (grandchild < 0) {
                [[maybe_unused]] const ssize_t w = ::write(report[1], &error, sizeof error);
            }
            ::_exit(grandchild < 0 ? 1 : 0);
        }
        ::setsid();
        // A copy without close-on-exec, so that a script's interpreter can open it.
        const int held = ::dup(m_fd);
        if (held >= 0) {
            ::fexecve(held, argv, environ);
        }
        // Only reached when the exec failed; the report pipe closes at a successful exec.
        error = errno;
        // Sends the errno from the failed dup or exec up the pipe, then exits with 127.
        [[maybe_unused]] const ssize_t w = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    // Reaping the intermediate child, which exits at once, keeps it from staying a zombie.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    do {
        // Returns once every write end is closed: the intermediate child's at its exit, and the
        // grandchild's at a successful exec or at its exit.
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    // A whole int means a child reported an errno; zero bytes means the exec succeeded.
    if (got == ssize_t(sizeof error)) {
        return Reason(error);
    }
    return {};
}
#endif

void VerifiedFile::release() {
#ifdef _WIN32
    if (m_handle != nullptr) {
        ::CloseHandle(static_cast<HANDLE>(std::exchange(m_handle, nullptr)));
    }
#else
    // exchange leaves -1 behind, so a second release, or the destructor after one, closes nothing.
    if (m_fd >= 0) {
        ::close(std::exchange(m_fd, -1));
    }
#endif
}

} // namespace z9k
