/*
 * Reads and writes whole files in binary mode, so no line endings are changed; every failure
 * throws std::runtime_error with the path.
 */
#include "FileBytes.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace z9k::test {

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes first, so a failed flush also fails the check below.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace z9k::test
