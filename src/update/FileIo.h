// Z9K System Check - unbuffered file access for the update routines: every read and
// write goes straight between the caller's buffer and the operating system, so a routine
// that works through one 4096-byte buffer really has only that one.
#pragma once

#include "base/FileAccess.h"

#include <filesystem>

namespace z9k {

// An open file with the update's own ways of opening: a read that refuses a symbolic
// link and a create that replaces without ever writing through one. Reads, writes and
// failures are those of FileHandle (errno values, 0 = success).
class RawFile : public FileHandle {
public:
    // Opens for reading, but fails (ELOOP) when the name is a symbolic link.
    int openReadNoFollow(const std::filesystem::path& file);
    // Creates the file, replacing any file of that name: the entry itself is removed
    // first (a symbolic link, never what it points to), then the file is created
    // exclusively without following links (O_CREAT | O_EXCL | O_NOFOLLOW; CREATE_NEW on
    // Windows). Whatever is planted in its place in between makes it fail (EEXIST) rather
    // than be written through.
    int create(const std::filesystem::path& file);
};

} // namespace z9k
