#include "update/UpdateFolder.h"

#include "base/Errors.h"
#include "update/FileIo.h"

#include <cerrno>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace z9k {

#ifdef _WIN32

namespace {

[[noreturn]] void ThrowWindowsError(const char* what, DWORD code) {
    throw FileError({}, std::string("Cannot find the temporary folder (") + what +
                            "): " + std::system_category().message(int(code)));
}

} // namespace

std::filesystem::path UpdateTempFolder() {
    std::wstring shortForm(MAX_PATH + 1, L'\0');
    DWORD n = ::GetTempPathW(DWORD(shortForm.size()), shortForm.data());
    if (n > shortForm.size()) {
        shortForm.resize(n);
        n = ::GetTempPathW(DWORD(shortForm.size()), shortForm.data());
    }
    if (n == 0 || n > shortForm.size()) {
        ThrowWindowsError("GetTempPathW", ::GetLastError());
    }
    shortForm.resize(n);
    DWORD m = ::GetLongPathNameW(shortForm.c_str(), nullptr, 0);
    if (m == 0) {
        ThrowWindowsError("GetLongPathNameW", ::GetLastError());
    }
    std::wstring longForm(m, L'\0');
    m = ::GetLongPathNameW(shortForm.c_str(), longForm.data(), m);
    if (m == 0 || m >= longForm.size()) {
        ThrowWindowsError("GetLongPathNameW", ::GetLastError());
    }
    longForm.resize(m);
    return std::filesystem::path(longForm);
}

#else

namespace {

[[noreturn]] void Refuse(const std::filesystem::path& folder, const std::string& reason) {
    throw FileError(folder,
                    "The update folder \"" + DisplayPath(folder) + "\" is not used: " + reason);
}

// Closes the descriptor whatever happens.
struct FdGuard {
    int fd;
    ~FdGuard() { ::close(fd); }
};

} // namespace

std::filesystem::path PrivateUpdateFolder(const std::filesystem::path& base) {
    const uid_t user = ::geteuid();
    const std::filesystem::path folder = base / ("z9k-update-" + std::to_string(user));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        ThrowFileError("create the update folder", folder, errno);
    }
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) {
        ThrowFileError("examine the update folder", folder, errno);
    }
    if (S_ISLNK(st.st_mode)) {
        Refuse(folder, "it is a symbolic link");
    }
    if (!S_ISDIR(st.st_mode)) {
        Refuse(folder, "it is not a folder");
    }
    // From here on the open folder itself is examined and changed, so that nothing can
    // be swapped in between the test and the change.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        ThrowFileError("open the update folder", folder, errno);
    }
    FdGuard guard{fd};
    if (::fstat(fd, &st) != 0) {
        ThrowFileError("examine the update folder", folder, errno);
    }
    if (!S_ISDIR(st.st_mode)) {
        Refuse(folder, "it is not a folder");
    }
    if (st.st_uid != user) {
        Refuse(folder, "it belongs to user " + std::to_string(st.st_uid) + ", not to user " +
                           std::to_string(user));
    }
    const mode_t mode = st.st_mode & 07777;
    if (mode != 0700 && ::fchmod(fd, 0700) != 0) {
        const int err = errno;
        if ((mode & 022) != 0) {
            Refuse(folder, "other users may write to it and its rights cannot be changed (" +
                               std::generic_category().message(err) + ")");
        }
        if ((mode & 0700) != 0700) {
            Refuse(folder, "its owner may not read, write and enter it, and its rights cannot "
                           "be changed (" +
                               std::generic_category().message(err) + ")");
        }
    }
    return folder;
}

std::filesystem::path UpdateTempFolder() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        throw FileError({}, "Cannot find the temporary folder: " + ec.message());
    }
    return PrivateUpdateFolder(base);
}

#endif

} // namespace z9k
