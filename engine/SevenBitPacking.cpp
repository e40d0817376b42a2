/*
 * Converts between 8-bit bytes and 7-bit septets, 7 bytes to 8 septets per group. joinSeptets()
 * rebuilds one byte from two neighbouring septets, and septetAt() cuts one septet out of two
 * neighbouring bytes. Each direction first clamps the output length to the computed size and the
 * destination's capacity, then copies whole groups, then finishes any partial group. The forms
 * that return a block size a new block and shrink it to what was written.
 */
#include "engine/SevenBitPacking.h"

#include <algorithm>

namespace
{
constexpr size_t bytesPerGroup = 7;
constexpr size_t septetsPerGroup = 8;
constexpr uint8_t endOfExclusive = 0xf7;

inline uint8_t joinSeptets (const uint8_t* s, size_t k) noexcept
{
    // At k = 0, all 7 bits of s[0] form bits 0..6 and bit 0 of s[1] becomes bit 7. At k = 6, one
    // bit of s[6] joins seven bits of s[7]. The cast drops anything shifted above bit 7.
    return static_cast<uint8_t> ((s[k] >> k) | (s[k + 1] << (7 - k)));
}

inline uint8_t septetAt (const uint8_t* b, size_t numBytes, size_t k) noexcept
{
    // Septet k of a group takes the high bits of byte k - 1 and the low bits
    // of byte k; bytes past the end of a tail count as zero.
    const unsigned low = k > 0 ? static_cast<unsigned> (b[k - 1]) >> (8 - k) : 0u;
    const unsigned high = k < numBytes ? static_cast<unsigned> (b[k]) << k : 0u;
    return static_cast<uint8_t> ((low | high) & 0x7fu);
}
} // namespace

size_t unpackedSevenBitSize (size_t numSeptets) noexcept
{
    const auto tail = numSeptets % septetsPerGroup;
    // For 10 septets, one group of 8 gives 7 bytes and the 2 left over give 1 more, so the result
    // is 8 bytes.
    return bytesPerGroup * (numSeptets / septetsPerGroup) + (tail > 1 ? tail - 1 : 0);
}

size_t packedSevenBitSize (size_t numBytes) noexcept
{
    const auto tail = numBytes % bytesPerGroup;
    // For 10 bytes, one group gives 8 septets and a tail of 3 bytes gives 4 more, so the result is
    // 12 septets.
    return septetsPerGroup * (numBytes / bytesPerGroup) + (tail > 0 ? tail + 1 : 0);
}

size_t unpackSevenBit (const uint8_t* septets, size_t numSeptets, uint8_t* dest, size_t destCapacity) noexcept
{
    if (septets == nullptr || numSeptets == 0 || dest == nullptr)
        return 0;

    // A trailing F7 is dropped before sizing, so it never decodes into data.
    if (septets[numSeptets - 1] == endOfExclusive)
        --numSeptets;

    const auto total = std::min (unpackedSevenBitSize (numSeptets), destCapacity);
    size_t written = 0;

    // Whole groups while a whole group fits, so the inner loop has no checks.
    while (written + bytesPerGroup <= total)
    {
        for (size_t k = 0; k < bytesPerGroup; ++k)
            dest[written + k] = joinSeptets (septets, k);

        septets += septetsPerGroup;
        written += bytesPerGroup;
    }

    // A final partial group, or a group cut short by the destination.
    for (size_t k = 0; written < total; ++k)
        dest[written++] = joinSeptets (septets, k);

    return written;
}

juce::MemoryBlock unpackSevenBit (const void* septets, size_t numSeptets)
{
    if (septets == nullptr || numSeptets == 0)
        return {};

    const auto* s = static_cast<const uint8_t*> (septets);
    // The size follows the same F7 rule as the pointer form, so the block matches what that form
    // writes.
    const auto size = unpackedSevenBitSize (s[numSeptets - 1] == endOfExclusive ? numSeptets - 1 : numSeptets);

    juce::MemoryBlock result (size, false);
    const auto written = unpackSevenBit (s, numSeptets, static_cast<uint8_t*> (result.getData()), result.getSize());
    result.setSize (written);
    return result;
}

size_t packSevenBit (const uint8_t* bytes, size_t numBytes, uint8_t* dest, size_t destCapacity) noexcept
{
    if (bytes == nullptr || dest == nullptr)
        return 0;

    const auto total = std::min (packedSevenBitSize (numBytes), destCapacity);
    size_t written = 0;

    while (written + septetsPerGroup <= total)
    {
        for (size_t k = 0; k < septetsPerGroup; ++k)
            dest[written + k] = septetAt (bytes, bytesPerGroup, k);

        bytes += bytesPerGroup;
        // numBytes tracks the bytes still unread, so the tail loop knows where the real bytes end.
        numBytes -= bytesPerGroup;
        written += septetsPerGroup;
    }

    for (size_t k = 0; written < total; ++k)
        dest[written++] = septetAt (bytes, std::min (numBytes, bytesPerGroup), k);

    return written;
}

juce::MemoryBlock packSevenBit (const void* bytes, size_t numBytes)
{
    juce::MemoryBlock result (packedSevenBitSize (numBytes), false);
    const auto written = packSevenBit (static_cast<const uint8_t*> (bytes), numBytes,
                                       static_cast<uint8_t*> (result.getData()), result.getSize());
    result.setSize (written);
    return result;
}
