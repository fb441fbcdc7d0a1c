#include "update/FileIo.h"

#include "base/Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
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

#ifdef _WIN32
using IoCount = unsigned int;
int SysClose(int fd) {
    return ::_close(fd);
}
std::ptrdiff_t SysRead(int fd, void* buffer, IoCount size) {
    return ::_read(fd, buffer, size);
}
std::ptrdiff_t SysWrite(int fd, const void* buffer, IoCount size) {
    return ::_write(fd, buffer, size);
}
#else
using IoCount = std::size_t;
int SysClose(int fd) {
    return ::close(fd);
}
std::ptrdiff_t SysRead(int fd, void* buffer, IoCount size) {
    return ::read(fd, buffer, size);
}
std::ptrdiff_t SysWrite(int fd, const void* buffer, IoCount size) {
    return ::write(fd, buffer, size);
}
#endif

// One call never asks for more than this, which every platform's count type holds.
constexpr std::size_t kMaxChunk = std::size_t(1) << 30;

} // namespace

RawFile::~RawFile() {
    close();
}

RawFile::RawFile(RawFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_error(other.m_error) {}

RawFile& RawFile::operator=(RawFile&& other) noexcept {
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_error = other.m_error;
    }
    return *this;
}

int RawFile::openRead(const std::filesystem::path& file) {
    close();
#ifdef _WIN32
    m_fd = ::_wopen(file.c_str(), _O_RDONLY | _O_BINARY);
#else
    do {
        m_fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    } while (m_fd < 0 && errno == EINTR);
#endif
    m_error = m_fd < 0 ? errno : 0;
    return m_error;
}

int RawFile::openReadNoFollow(const std::filesystem::path& file) {
    close();
#ifdef _WIN32
    // A reparse point (a link) is refused before the file is opened.
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        m_error = ELOOP;
        return m_error;
    }
    m_fd = ::_wopen(file.c_str(), _O_RDONLY | _O_BINARY);
#else
    do {
        m_fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    } while (m_fd < 0 && errno == EINTR);
#endif
    m_error = m_fd < 0 ? errno : 0;
    return m_error;
}

int RawFile::create(const std::filesystem::path& file) {
    close();
#ifdef _WIN32
    ::DeleteFileW(file.c_str());
    // _O_CREAT | _O_EXCL is CreateFileW's CREATE_NEW.
    m_fd = ::_wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    // Something that cannot be removed (a folder, say) makes the exclusive create fail.
    (void)::unlink(file.c_str());
    do {
        m_fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (m_fd < 0 && errno == EINTR);
#endif
    m_error = m_fd < 0 ? errno : 0;
    return m_error;
}

std::ptrdiff_t RawFile::read(void* buffer, std::size_t size) {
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

std::ptrdiff_t RawFile::readFull(void* buffer, std::size_t size) {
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

bool RawFile::writeAll(const void* buffer, std::size_t size) {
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

std::int64_t RawFile::size() {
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

bool RawFile::isRegularFile() {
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

int RawFile::close() {
    if (m_fd < 0) {
        return 0;
    }
    // A failed close still releases the descriptor; it is never retried.
    const int rc = SysClose(std::exchange(m_fd, -1));
    return rc == 0 ? 0 : errno;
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
