#include "base/FileAccess.h"

#include "base/Errors.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX // std::min below, not the macro
#endif
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace z9k {
namespace {

// The system's calls on a descriptor and the type of their byte counts.
#ifdef _WIN32
using IoCount = unsigned int;
constexpr auto SysClose = &::_close;
constexpr auto SysRead = &::_read;
constexpr auto SysWrite = &::_write;
#else
using IoCount = std::size_t;
constexpr auto SysClose = &::close;
constexpr auto SysRead = &::read;
constexpr auto SysWrite = &::write;
#endif

// One call never asks for more than this, which every platform's count type holds.
constexpr std::size_t kMaxChunk = std::size_t(1) << 30;

[[noreturn]] void ThrowErrno(int error) {
    throw std::system_error(error, std::generic_category());
}

[[noreturn]] void ThrowTooLarge() {
    throw std::system_error(std::make_error_code(std::errc::file_too_large));
}

} // namespace

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

FileHandle::~FileHandle() {
    close();
}

FileHandle::FileHandle(FileHandle&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_error(other.m_error) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_error = other.m_error;
    }
    return *this;
}

int FileHandle::openWith(const std::filesystem::path& file, int flags, int mode) {
    close();
    int fd = -1;
#ifdef _WIN32
    // Always binary; _wopen takes the wide name.
    fd = ::_wopen(file.c_str(), flags | _O_BINARY, mode);
#else
    // Never handed on to a started program.
    do {
        fd = ::open(file.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
#endif
    m_fd = fd;
    m_error = fd < 0 ? errno : 0;
    return m_error;
}

int FileHandle::openRead(const std::filesystem::path& file) {
#ifdef _WIN32
    return openWith(file, _O_RDONLY);
#else
    return openWith(file, O_RDONLY);
#endif
}

int FileHandle::createNew(const std::filesystem::path& file) {
#ifdef _WIN32
    // _O_CREAT | _O_EXCL is CreateFileW's CREATE_NEW (the "x" of _wfopen is unknown to the
    // msvcrt.dll that MinGW programs use). Without the permission argument the new file
    // would be read-only.
    return openWith(file, _O_WRONLY | _O_CREAT | _O_EXCL, _S_IREAD | _S_IWRITE);
#else
    return openWith(file, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
#endif
}

std::ptrdiff_t FileHandle::read(void* buffer, std::size_t size) {
    if (m_fd < 0) {
        m_error = EBADF;
        return -1;
    }
    size = std::min(size, kMaxChunk);
    for (;;) {
        const std::ptrdiff_t n = SysRead(m_fd, buffer, IoCount(size));
        if (n >= 0) {
            return n;
        }
        if (errno != EINTR) {
            m_error = errno;
            return -1;
        }
    }
}

std::ptrdiff_t FileHandle::readFull(void* buffer, std::size_t size) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const std::ptrdiff_t n = read(bytes + done, size - done);
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        done += std::size_t(n);
    }
    return std::ptrdiff_t(done);
}

bool FileHandle::writeAll(const void* buffer, std::size_t size) {
    if (m_fd < 0) {
        m_error = EBADF;
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (size > 0) {
        const std::ptrdiff_t n = SysWrite(m_fd, bytes, IoCount(std::min(size, kMaxChunk)));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            m_error = errno;
            return false;
        }
        if (n == 0) {
            m_error = EIO;
            return false;
        }
        bytes += n;
        size -= std::size_t(n);
    }
    return true;
}

std::int64_t FileHandle::size() {
#ifdef _WIN32
    struct _stat64 st {};
    if (m_fd < 0 || ::_fstat64(m_fd, &st) != 0) {
#else
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) {
#endif
        m_error = m_fd < 0 ? EBADF : errno;
        return -1;
    }
    return std::int64_t(st.st_size);
}

bool FileHandle::isRegularFile() {
#ifdef _WIN32
    struct _stat64 st {};
    if (m_fd < 0 || ::_fstat64(m_fd, &st) != 0) {
        return false;
    }
    return (st.st_mode & _S_IFMT) == _S_IFREG;
#else
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) {
        return false;
    }
    return S_ISREG(st.st_mode);
#endif
}

int FileHandle::sync() {
    if (m_fd < 0) {
        return EBADF;
    }
#ifdef _WIN32
    return ::_commit(m_fd) == 0 ? 0 : errno;
#else
    return ::fsync(m_fd) == 0 ? 0 : errno;
#endif
}

int FileHandle::close() {
    if (m_fd < 0) {
        return 0;
    }
    // A failed close still releases the descriptor; it is never retried.
    const int rc = SysClose(std::exchange(m_fd, -1));
    return rc == 0 ? 0 : errno;
}

std::string ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes) {
    // By the name first: a file far too large is refused before it is opened or read.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        if (!ec && size > maxBytes) {
            ThrowTooLarge();
        }
    }
    FileHandle in;
    if (const int err = in.openRead(path); err != 0) {
#ifdef _WIN32
        // Windows refuses to open a folder with "permission denied"; say what it is.
        if (err == EACCES && std::filesystem::is_directory(path, ec)) {
            ThrowErrno(EISDIR);
        }
#endif
        ThrowErrno(err);
    }
    // Then by the open file, which may not be the one that was looked at.
    std::string bytes;
    if (in.isRegularFile()) {
        const std::int64_t size = in.size();
        if (size > 0 && std::uint64_t(size) > maxBytes) {
            ThrowTooLarge();
        }
        bytes.reserve(size > 0 ? std::size_t(size) : 0);
    }
    // A file that grows while it is read (or has no size, as a pipe) stops at the cap.
    const int err = ReadBlocks(in, [&](const unsigned char* data, std::size_t size) {
        bytes.append(reinterpret_cast<const char*>(data), size);
        if (bytes.size() > maxBytes) {
            ThrowTooLarge();
        }
    });
    if (err != 0) {
        ThrowErrno(err);
    }
    return bytes;
}

namespace {

// A name for the temporary file beside the target; the counter keeps two saves of the
// same run apart, the exclusive create keeps out anything else.
std::filesystem::path TemporaryPath(const std::filesystem::path& target, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
#ifdef _WIN32
    const unsigned long process = GetCurrentProcessId();
#else
    const unsigned long process = static_cast<unsigned long>(getpid());
#endif
    std::filesystem::path tmp = target;
    tmp += ".tmp" + std::to_string(process) + "-" + std::to_string(counter.fetch_add(1) + attempt);
    return tmp;
}

// Moves the written temporary file over the target.
int ReplaceWith(const std::filesystem::path& tmp, const std::filesystem::path& target) {
#ifdef _WIN32
    if (!MoveFileExW(tmp.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD moveError = GetLastError();
        RemoveQuietly(tmp);
        throw std::system_error(int(moveError), std::system_category());
    }
    return 0;
#else
    return ::rename(tmp.c_str(), target.c_str()) == 0 ? 0 : errno;
#endif
}

void WriteThroughTemporary(const std::filesystem::path& target, std::string_view bytes) {
#ifdef _WIN32
    // Without this the temporary file would be made and then fail to replace the folder,
    // with a less telling "access denied".
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec)) {
        ThrowErrno(EISDIR);
    }
#endif
    std::filesystem::path tmp;
    FileHandle out;
    int error = EEXIST;
    for (unsigned attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        tmp = TemporaryPath(target, attempt);
        error = out.createNew(tmp);
    }
    if (error != 0) {
        ThrowErrno(error);
    }
#ifndef _WIN32
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        (void)::fchmod(out.descriptor(), old.st_mode & 07777);
    }
#endif
    if (!out.writeAll(bytes.data(), bytes.size())) {
        error = out.error();
    }
    if (error == 0) {
        error = out.sync();
    }
    if (const int closeError = out.close(); error == 0) {
        error = closeError;
    }
    if (error == 0) {
        error = ReplaceWith(tmp, target);
    }
    if (error != 0) {
        RemoveQuietly(tmp);
        ThrowErrno(error);
    }
}

} // namespace

void WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path target = path;
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
        if (!ec) {
            target = resolved;
        }
    }
    WriteThroughTemporary(target, bytes);
}

std::string FileErrorText(std::string_view action, const std::filesystem::path& file,
                          int errorCode) {
    std::string text = "Cannot ";
    text += action;
    text += " \"";
    text += DisplayPath(file);
    text += "\": ";
    text += errorCode != 0 ? std::generic_category().message(errorCode) : "unknown error";
    return text;
}

void ThrowFileError(std::string_view action, const std::filesystem::path& file, int errorCode) {
    throw FileError(file, FileErrorText(action, file, errorCode));
}

void RemoveQuietly(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

} // namespace z9k
