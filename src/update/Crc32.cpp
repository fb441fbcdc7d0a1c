#include "update/Crc32.h"

#include <zlib.h>

#if defined(__GNUC__) && defined(__x86_64__)
#define Z9K_CRC32_PCLMUL 1
#include <immintrin.h>
#endif

namespace z9k {
namespace {

std::uint32_t ZlibCrc32(std::uint32_t crc, const unsigned char* data, std::size_t size) {
    uLong value = crc;
    while (size > 0) {
        const uInt chunk = size > 0x40000000u ? 0x40000000u : uInt(size);
        value = ::crc32(value, data, chunk);
        data += chunk;
        size -= chunk;
    }
    return std::uint32_t(value);
}

#ifdef Z9K_CRC32_PCLMUL

#define Z9K_PCLMUL __attribute__((target("pclmul,sse4.1")))

Z9K_PCLMUL inline __m128i Load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// x carried 128 bits further (by the constant pair k), plus the next 16 bytes.
Z9K_PCLMUL inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
    const __m128i low = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i high = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

// Folding constants of the bit-reflected polynomial 0x104C11DB7: x^(4*128+32) and
// x^(4*128-32) mod P for folding four 128-bit lanes, x^(128+32) and x^(128-32) for one,
// x^64 for the last 64 bits, and P and floor(x^64 / P) for the Barrett reduction.
Z9K_PCLMUL std::uint32_t FoldCrc32(std::uint32_t reg, const unsigned char* p, std::size_t size) {
    // `size` is a multiple of 16 and at least 64; `reg` is the CRC register (inverted).
    const __m128i kFold4 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    const __m128i kFold1 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    const __m128i kFold64 = _mm_set_epi64x(0, 0x163cd6124);
    const __m128i kPolyMu = _mm_set_epi64x(0x1F7011641, 0x1DB710641);
    const __m128i kMask32 = _mm_set_epi32(0, 0, 0, -1);

    __m128i x1 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(int(reg)));
    __m128i x2 = Load(p + 16);
    __m128i x3 = Load(p + 32);
    __m128i x4 = Load(p + 48);
    p += 64;
    size -= 64;
    while (size >= 64) {
        x1 = Fold(x1, kFold4, Load(p));
        x2 = Fold(x2, kFold4, Load(p + 16));
        x3 = Fold(x3, kFold4, Load(p + 32));
        x4 = Fold(x4, kFold4, Load(p + 48));
        p += 64;
        size -= 64;
    }
    x1 = Fold(x1, kFold1, x2);
    x1 = Fold(x1, kFold1, x3);
    x1 = Fold(x1, kFold1, x4);
    while (size >= 16) {
        x1 = Fold(x1, kFold1, Load(p));
        p += 16;
        size -= 16;
    }

    // 128 bits to 64, then to 32 (with 32 zero bits appended), then Barrett.
    __m128i t = _mm_clmulepi64_si128(kFold1, x1, 0x01);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), t);
    t = _mm_srli_si128(x1, 4);
    x1 = _mm_clmulepi64_si128(_mm_and_si128(x1, kMask32), kFold64, 0x00);
    x1 = _mm_xor_si128(x1, t);
    t = x1;
    x1 = _mm_clmulepi64_si128(_mm_and_si128(x1, kMask32), kPolyMu, 0x10);
    x1 = _mm_clmulepi64_si128(_mm_and_si128(x1, kMask32), kPolyMu, 0x00);
    x1 = _mm_xor_si128(x1, t);
    return std::uint32_t(_mm_extract_epi32(x1, 1));
}

bool HasPclmul() {
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}

#endif

} // namespace

std::uint32_t Crc32Update(std::uint32_t crc, const unsigned char* data, std::size_t size) {
#ifdef Z9K_CRC32_PCLMUL
    if (size >= 64 && HasPclmul()) {
        const std::size_t folded = size & ~std::size_t(15);
        const std::uint32_t reg = FoldCrc32(~crc, data, folded);
        return ZlibCrc32(~reg, data + folded, size - folded);
    }
#endif
    return ZlibCrc32(crc, data, size);
}

} // namespace z9k
