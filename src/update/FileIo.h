// Z9K System Check - unbuffered file access for the update routines: every read and
// write goes straight between the caller's buffer and the operating system, so a routine
// that works through one 4096-byte buffer really has only that one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace z9k {

inline constexpr std::size_t kFileBlockSize = 4096;

// An open file descriptor that closes itself. Failures come back as an errno value
// (0 = success) so that each caller decides between a result code and a FileError.
class RawFile {
public:
    RawFile() = default;
    ~RawFile();
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;
    RawFile(RawFile&& other) noexcept;
    RawFile& operator=(RawFile&& other) noexcept;

    int openRead(const std::filesystem::path& file);
    // Opens for reading, but fails (ELOOP) when the name is a symbolic link.
    int openReadNoFollow(const std::filesystem::path& file);
    // Creates the file, replacing any file of that name: the entry itself is removed
    // first (a symbolic link, never what it points to), then the file is created
    // exclusively without following links (O_CREAT | O_EXCL | O_NOFOLLOW; CREATE_NEW on
    // Windows). Whatever is planted in its place in between makes it fail (EEXIST) rather
    // than be written through.
    int create(const std::filesystem::path& file);

    bool isOpen() const { return m_fd >= 0; }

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
    // Closes the file; returns 0 or the errno of the failed close. Closing a closed
    // file does nothing and returns 0.
    int close();

    // errno of the last failed read, write or size.
    int error() const { return m_error; }

private:
    int m_fd = -1;
    int m_error = 0;
};

// "Cannot <action> \"<file>\": <reason of errno>"
std::string FileErrorText(std::string_view action, const std::filesystem::path& file,
                          int errorCode);

// Throws a FileError with FileErrorText.
// Deletes a file if it is there; a file that cannot be deleted is left behind.
void RemoveQuietly(const std::filesystem::path& file);

[[noreturn]] void ThrowFileError(std::string_view action, const std::filesystem::path& file,
                                 int errorCode);

} // namespace z9k
