// Z9K System Check - an installer as it was verified: opened once, read once, and held
// open until it has been started, so that the file that is started is the file whose
// CRC-32, signature and digest were checked.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace z9k {

// A digest of a file's content (BLAKE2b-256), to tell later whether it has changed.
using FileDigest = std::array<std::uint8_t, 32>;
// BLAKE2b-512 of a file's content: what a prehashed minisign signature signs.
using FilePrehash = std::array<std::uint8_t, 64>;

// Which file a name leads to: device and inode on POSIX, the volume serial number and the
// file index on Windows.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

class VerifiedFile {
public:
    VerifiedFile() = default;
    ~VerifiedFile();
    VerifiedFile(const VerifiedFile&) = delete;
    VerifiedFile& operator=(const VerifiedFile&) = delete;
    VerifiedFile(VerifiedFile&& other) noexcept;
    VerifiedFile& operator=(VerifiedFile&& other) noexcept;

    // Opens `file` without following a symbolic link (or, on Windows, any reparse point),
    // and reads the regular file whole, once, computing its CRC-32, its prehash and its
    // digest from the same bytes. The file stays open; on Windows others may read it but
    // neither write, rename nor delete it while it is. Throws FileError when it cannot be
    // opened (a link included), is not a regular file or cannot be read.
    static VerifiedFile Read(const std::filesystem::path& file);

    const std::filesystem::path& path() const { return m_path; }
    std::uint32_t crc32() const { return m_crc32; }
    const FilePrehash& prehash() const { return m_prehash; }
    const FileDigest& digest() const { return m_digest; }
    const FileIdentity& identity() const { return m_identity; }
    bool isOpen() const;

    // Why path() no longer names the file that was read, with the content that was read;
    // empty when it does. The name is opened again without following a link; that file
    // must be the one held open (same identity) and its content must have the same
    // digest.
    std::string changedSince() const;

    // POSIX: gives the file its owner's execute right, through the open file (never
    // through the name). Nothing on Windows. Returns false when it cannot.
    bool makeExecutable() const;

#ifndef _WIN32
    // Starts the held file as a program of its own and returns once its process runs (or
    // could not be made to run); the program neither waits for it nor watches it. The
    // held descriptor itself is executed (fexecve), never the name, and it stays open
    // across the exec without close-on-exec, so that the interpreter of a script with a
    // "#!" line reads the same file through /dev/fd. The process is no child of ours and
    // leads a session of its own. Returns why it could not be started (not executable,
    // not a program: "Exec format error"); empty when it runs. Give it its execute right
    // first (makeExecutable).
    std::string startProgram() const;
#endif

    // Closes the file: from now on others may write, rename or delete it again.
    void release();

private:
    std::filesystem::path m_path;
#ifdef _WIN32
    void* m_handle = nullptr; // a HANDLE; nullptr when closed
#else
    int m_fd = -1;
#endif
    std::uint32_t m_crc32 = 0;
    FilePrehash m_prehash{};
    FileDigest m_digest{};
    FileIdentity m_identity;
};

} // namespace z9k
