/*
 * Encodes and decodes the library's 10-byte number field, seven bits in each of the first four
 * bytes.
 */
#include "library/LibraryCount.h"

#include <cstring>

void LibraryCount::write (uint8_t* dest, int32_t n) noexcept
{
    const auto value = (uint32_t) n;
    std::memset (dest, 0, size);
    // 629 = 4 × 128 + 117 gives the bytes 117, 4, 0, 0, 0.
    dest[0] = (uint8_t) (value & 0x7f);
    dest[1] = (uint8_t) ((value >> 7) & 0x7f);
    dest[2] = (uint8_t) ((value >> 14) & 0x7f);
    dest[3] = (uint8_t) ((value >> 21) & 0x7f);
    dest[4] = (uint8_t) ((value >> 28) & 0x07);
}

int32_t LibraryCount::read (const uint8_t* src) noexcept
{
    int64_t sum = 0;
    int64_t weight = 1;

    for (size_t i = 0; i < 5; ++i, weight *= 128)
        sum += (int64_t) (int8_t) src[i] * weight;

    return (int32_t) (uint32_t) (uint64_t) sum;
}
