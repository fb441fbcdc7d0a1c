// Z9K System Check - the standard CRC-32 (ISO-HDLC, as zlib computes it) over a buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace z9k {

// Continues a CRC-32 over `size` more bytes, with zlib's convention: start with 0, and
// Crc32Update(Crc32Update(0, a), b) is the CRC of a followed by b. libdeflate does the
// work, with the fastest method the processor offers.
std::uint32_t Crc32Update(std::uint32_t crc, const unsigned char* data, std::size_t size);

} // namespace z9k
