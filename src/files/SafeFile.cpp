/*
 * Reads and writes whole files. WriteFileReplacing resolves a symbolic link, then
 * WriteThroughTemporary creates a sibling file with CreateNewFile, writes it, forces it to disk,
 * closes it and renames it over the target, and the Windows and POSIX versions keep that order.
 * Failures throw std::system_error, and a failed write removes its temporary file first.
 */
#include "files/SafeFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace z9k {
namespace {

[[noreturn]] void ThrowErrno(int error) {
    throw std::system_error(error, std::generic_category());
}

// A name for the temporary file beside the target; the counter keeps two saves of the
// same run apart, the exclusive create below keeps out anything else.
std::filesystem::path TemporaryPath(const std::filesystem::path& target, unsigned attempt) {
    // One counter for the whole process, so concurrent saves draw different values; with the
    // counter at 5 and attempt 2 the name ends in "-7".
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

} // namespace

int CreateNewFile(const std::filesystem::path& path) {
#ifdef _WIN32
    // The "x" of _wfopen is unknown to the msvcrt.dll that MinGW programs use; _wopen has
    // always had O_EXCL. Without the permission argument the new file would be read-only.
    return _wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    // O_EXCL with O_CREAT fails with EEXIST when anything, even a dangling symbolic link, has the
    // name; the mode 0666 is reduced by the process umask.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
}

namespace {

#ifdef _WIN32

void WriteThroughTemporary(const std::filesystem::path& target, std::string_view bytes) {
    // Without this the temporary file would be made and then fail to replace the folder,
    // with a less telling "access denied".
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec)) {
        ThrowErrno(EISDIR);
    }
    std::filesystem::path tmp;
    int fd = -1;
    // Up to 100 names are tried; only a name clash (EEXIST) moves to the next, and any other error
    // ends the loop and is thrown with its errno.
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = TemporaryPath(target, attempt);
        fd = CreateNewFile(tmp);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        ThrowErrno(errno);
    }
    FILE* f = _fdopen(fd, "wb");
    if (f == nullptr) {
        const int error = errno;
        _close(fd);
        _wremove(tmp.c_str());
        ThrowErrno(error);
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int error = ok ? 0 : errno;
    // _commit forces the data to the disk before the rename puts the new file in the target's
    // place.
    if (ok && (std::fflush(f) != 0 || _commit(_fileno(f)) != 0)) {
        ok = false;
        error = errno;
    }
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        _wremove(tmp.c_str());
        ThrowErrno(error);
    }
    if (!MoveFileExW(tmp.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // Read before _wremove can change it; it is a Windows error code, hence system_category.
        const DWORD moveError = GetLastError();
        _wremove(tmp.c_str());
        throw std::system_error(int(moveError), std::system_category());
    }
}

#else

void WriteThroughTemporary(const std::filesystem::path& target, std::string_view bytes) {
    std::filesystem::path tmp;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = TemporaryPath(target, attempt);
        fd = CreateNewFile(tmp);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        ThrowErrno(errno);
    }
    // stat follows links; only an existing regular target lends its permission bits, and a failed
    // fchmod leaves the umask-based mode.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        (void)::fchmod(fd, old.st_mode & 07777);
    }
    int error = 0;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // write may take fewer bytes than asked, so the loop advances by what it took; EINTR retries
    // the same chunk.
    while (left > 0 && error == 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno != EINTR) {
                error = errno;
            }
        } else {
            p += n;
            left -= std::size_t(n);
        }
    }
    // fsync comes before rename so the name never points at content not yet on disk.
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(tmp.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    // Reached by write, fsync, close and rename failures alike; rename is the last step, so a
    // failure here leaves the target as it was.
    if (error != 0) {
        ::unlink(tmp.c_str());
        ThrowErrno(error);
    }
}

#endif

} // namespace

std::string ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes) {
#ifdef _WIN32
    FILE* f = _wfopen(path.c_str(), L"rb");
    // Windows refuses to open a folder with "permission denied"; say what it is.
    std::error_code ec;
    if (f == nullptr && errno == EACCES && std::filesystem::is_directory(path, ec)) {
        ThrowErrno(EISDIR);
    }
#else
    FILE* f = std::fopen(path.c_str(), "rb");
#endif
    if (f == nullptr) {
        ThrowErrno(errno);
    }
    std::string bytes;
    char buf[64 * 1024];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        bytes.append(buf, n);
        // Checked after each append, so a file of exactly maxBytes is returned; with maxBytes 100,
        // a 150-byte file throws after its first read.
        if (bytes.size() > maxBytes) {
            std::fclose(f);
            throw std::system_error(std::make_error_code(std::errc::file_too_large));
        }
    }
    const int error = std::ferror(f) ? errno : 0;
    std::fclose(f);
    if (error != 0) {
        ThrowErrno(error);
    }
    return bytes;
}

void WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path target = path;
    std::error_code ec;
    // is_symlink does not follow the link; weakly_canonical resolves it so the file it points to
    // is replaced. If resolving fails, the link's own path is used.
    if (std::filesystem::is_symlink(path, ec)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
        if (!ec) {
            target = resolved;
        }
    }
    WriteThroughTemporary(target, bytes);
}

} // namespace z9k
