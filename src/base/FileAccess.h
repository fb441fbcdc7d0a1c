// Z9K System Check - the one way the core reaches files: paths from UTF-8 text, an open
// file that closes itself, the exclusive create of a new file, reads block by block,
// whole-file reads with a size cap and a replace-on-save that never destroys what was
// there before. On Windows the same calls take wide path names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace z9k {

// A path from UTF-8 text (what the window and the command line hand over).
std::filesystem::path PathFromUtf8(std::string_view utf8);

// The size of one block of a block-by-block read or copy.
inline constexpr std::size_t kFileBlockSize = 4096;

// An open file descriptor that closes itself; every read and write goes straight between
// the caller's buffer and the operating system. Failures come back as an errno value
// (0 = success), so that each caller decides between a result code and an exception.
class FileHandle {
public:
    FileHandle() = default;
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;

    int openRead(const std::filesystem::path& file);
    // Creates `file` for writing, readable and writable, only if nothing is there yet
    // (not even a dangling symbolic link, which is never followed): otherwise EEXIST.
    int createNew(const std::filesystem::path& file);

    bool isOpen() const { return m_fd >= 0; }
    // The descriptor itself (for close or _close, fstat), -1 when none is open.
    int descriptor() const { return m_fd; }

    // Reads up to `size` bytes; 0 at the end of the file. -1 on failure (see error()).
    std::ptrdiff_t read(void* buffer, std::size_t size);
    // Reads exactly `size` bytes unless the file ends first; returns the count read,
    // -1 on failure.
    std::ptrdiff_t readFull(void* buffer, std::size_t size);
    // Writes all `size` bytes; false on failure (see error()).
    bool writeAll(const void* buffer, std::size_t size);
    // Size of the open file; -1 on failure.
    std::int64_t size();
    // Whether the open file is a regular file (not a folder or a device).
    bool isRegularFile();
    // Flushes what was written to the disk; returns 0 or the errno of the failure.
    int sync();
    // Closes the file; returns 0 or the errno of the failed close. Closing a closed
    // file does nothing and returns 0.
    int close();

    // errno of the last failed open, read, write or size.
    int error() const { return m_error; }

protected:
    // Closes what is open, then opens `file` with the system's open flags (O_RDONLY, ...;
    // _O_RDONLY, ... on Windows) and, for a created file, its permissions. Returns 0 or
    // the errno of the failure.
    int openWith(const std::filesystem::path& file, int flags, int mode = 0);

    int m_fd = -1;
    int m_error = 0;
};

// Reads what is left of `in` block by block and hands each block to
// `use(const unsigned char* data, std::size_t size)` until the end of the file. Returns 0,
// or the errno of the read that failed.
template <class Use> int ReadBlocks(FileHandle& in, Use&& use) {
    std::array<unsigned char, kFileBlockSize> buffer;
    for (;;) {
        const std::ptrdiff_t got = in.read(buffer.data(), buffer.size());
        if (got < 0) {
            return in.error();
        }
        if (got == 0) {
            return 0;
        }
        use(static_cast<const unsigned char*>(buffer.data()), std::size_t(got));
    }
}

// The whole content of a file. Throws std::system_error with the reason; a file of more
// than `maxBytes` bytes gives std::errc::file_too_large, and a regular file is refused by
// its size before a byte of it is read (even one that could not be opened).
std::string ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes);

// Writes `bytes` to a temporary file beside `path` and, once it is completely written and
// flushed to the disk, renames it over `path`. On any failure the temporary file is
// removed and an existing file keeps its content; std::system_error carries the reason.
// A replaced file keeps its permissions; through a symbolic link the file it points to
// is replaced, not the link.
void WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes);

// "Cannot <action> \"<file>\": <reason of errno>"
std::string FileErrorText(std::string_view action, const std::filesystem::path& file,
                          int errorCode);

// Throws a FileError with FileErrorText.
[[noreturn]] void ThrowFileError(std::string_view action, const std::filesystem::path& file,
                                 int errorCode);

// Deletes a file if it is there; a file that cannot be deleted is left behind.
void RemoveQuietly(const std::filesystem::path& file);

} // namespace z9k
