// Files read and written whole, byte for byte, by the tests.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace z9k::test {

// Throws std::runtime_error naming the file when it cannot be written or read.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& file);

} // namespace z9k::test
