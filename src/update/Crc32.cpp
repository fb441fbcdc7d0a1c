/*
 * Passes a running CRC-32 update to libdeflate's CRC-32 routine.
 */
#include "update/Crc32.h"

#include <libdeflate.h>

namespace z9k {

std::uint32_t Crc32Update(std::uint32_t crc, const unsigned char* data, std::size_t size) {
    return libdeflate_crc32(crc, data, size);
}

} // namespace z9k
