// Z9K System Check - whole files in and out, with the guarantee that a failed write never
// destroys what was there before.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace z9k {

// The whole content of a file. Throws std::system_error with the reason; a file of more
// than `maxBytes` bytes gives std::errc::file_too_large.
std::string ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes);

// Writes `bytes` to a temporary file beside `path` and, once it is completely written and
// flushed to the disk, renames it over `path`. On any failure the temporary file is
// removed and an existing file keeps its content; std::system_error carries the reason.
// A replaced file keeps its permissions; through a symbolic link the file it points to
// is replaced, not the link.
void WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes);

// Creates `path` for writing in binary mode, readable and writable, and only if nothing is
// there yet (not even a dangling symbolic link): then it gives -1 with errno EEXIST.
// Returns the file descriptor (for close or _close), or -1 with errno set.
int CreateNewFile(const std::filesystem::path& path);

} // namespace z9k
