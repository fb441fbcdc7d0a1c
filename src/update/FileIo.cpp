#include "update/FileIo.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace z9k {

int RawFile::openReadNoFollow(const std::filesystem::path& file) {
#ifdef _WIN32
    // A reparse point (a link) is refused before the file is opened.
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        close();
        m_error = ELOOP;
        return m_error;
    }
    return openWith(file, _O_RDONLY);
#else
    return openWith(file, O_RDONLY | O_NOFOLLOW);
#endif
}

int RawFile::create(const std::filesystem::path& file) {
    close();
#ifdef _WIN32
    ::DeleteFileW(file.c_str());
#else
    // Something that cannot be removed (a folder, say) makes the exclusive create fail.
    (void)::unlink(file.c_str());
#endif
    return createNew(file);
}

} // namespace z9k
