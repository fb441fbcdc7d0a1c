// Z9K System Check - error types of the core that the program's general error report
// shows: a file that cannot be opened, read or written, and a text that does not convert.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace z9k {

// A file operation failed. The message names the file (native separators) and the
// reason; path() gives the file itself.
class FileError : public std::runtime_error {
public:
    FileError(std::filesystem::path file, const std::string& message)
        : std::runtime_error(message), m_path(std::move(file)) {}
    const std::filesystem::path& path() const noexcept { return m_path; }

private:
    std::filesystem::path m_path;
};

// A text is not the number (or the digits) it should be. The message quotes the text.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The path as UTF-8 text for messages, in the platform's own separators.
inline std::string DisplayPath(const std::filesystem::path& file) {
    const std::u8string text = std::filesystem::path(file).make_preferred().u8string();
    return std::string(text.begin(), text.end());
}

// A text in double quotes for a message; control characters are written as \xNN so
// that they neither vanish nor act on a terminal.
inline std::string QuotedText(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            out += "\\x";
            out += kDigits[u >> 4];
            out += kDigits[u & 0x0F];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace z9k
