// A fresh folder under the system's temporary folder for one test, removed with
// everything in it.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace z9k::test {

class TempDir {
public:
    TempDir() {
#ifdef _WIN32
        // Windows has no mkdtemp; a folder that is already there is never taken over.
        std::random_device random;
        for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
            const auto candidate =
                std::filesystem::temp_directory_path() / ("z9k-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate)) {
                m_path = candidate;
            }
        }
        if (m_path.empty()) {
            throw std::runtime_error("cannot make a temporary folder");
        }
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "z9k-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed: " + std::string(std::strerror(errno)));
        }
        m_path = pattern;
#endif
    }
    ~TempDir() {
        std::error_code ec;
        // Folders a test made unwritable would keep their content, and Windows does not
        // delete a read-only file; open them up first.
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_symlink(ec)) {
                continue;
            }
            if (it->is_directory(ec)) {
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
            }
#ifdef _WIN32
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, ec);
#endif
        }
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const {
        return m_path;
    }
    std::filesystem::path operator/(std::string_view name) const {
        return m_path / name;
    }

private:
    std::filesystem::path m_path;
};

// Makes `link` a symbolic link to the file `target`; false where the system makes none
// (Windows without the right to, Wine). Any other failure throws.
inline bool TryCreateSymlink(const std::filesystem::path& target,
                             const std::filesystem::path& link) {
    std::error_code ec;
    std::filesystem::create_symlink(target, link, ec);
    if (!ec) {
        return true;
    }
#ifdef _WIN32
    return false;
#else
    throw std::filesystem::filesystem_error("cannot create symlink", target, link, ec);
#endif
}

inline constexpr const char* kNoSymlinks = "this system makes no symbolic links here";

} // namespace z9k::test
