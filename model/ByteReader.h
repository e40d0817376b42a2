#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <limits>

/** Bounded big-endian reads of the instrument's byte layouts.

    A byte at a position outside the block (before its start or at or past its
    end) reads as 0; a 16- or 32-bit value reads as 0 unless all of its bytes
    lie inside the block. Positions are 64-bit so that a walk driven by
    hostile counts can run far past the end without wrapping. */
struct ByteReader
{
    const std::uint8_t* bytes = nullptr;
    juce::int64 size = 0;

    ByteReader() = default;

    ByteReader (const void* data, juce::int64 numBytes) noexcept
        : bytes (static_cast<const std::uint8_t*> (data))
        , size (data != nullptr && numBytes > 0 ? numBytes : 0)
    {
    }

    explicit ByteReader (const juce::MemoryBlock& block) noexcept
        : ByteReader (block.getData(), (juce::int64) block.getSize())
    {
    }

    bool contains (juce::int64 position, juce::int64 count = 1) const noexcept
    {
        return position >= 0 && count >= 0 && position <= size - count;
    }

    /** 0 to 255. */
    int u8 (juce::int64 position) const noexcept
    {
        return contains (position) ? (int) bytes[position] : 0;
    }

    /** -128 to 127. */
    int s8 (juce::int64 position) const noexcept
    {
        return (int) (std::int8_t) (std::uint8_t) u8 (position);
    }

    /** 0 to 65535. */
    int u16 (juce::int64 position) const noexcept
    {
        if (! contains (position, 2))
            return 0;

        return ((int) bytes[position] << 8) | (int) bytes[position + 1];
    }

    /** -32768 to 32767. */
    int s16 (juce::int64 position) const noexcept
    {
        return (int) (std::int16_t) (std::uint16_t) u16 (position);
    }

    /** Signed 32-bit. */
    int s32 (juce::int64 position) const noexcept
    {
        if (! contains (position, 4))
            return 0;

        const auto value = ((std::uint32_t) bytes[position] << 24) | ((std::uint32_t) bytes[position + 1] << 16)
                           | ((std::uint32_t) bytes[position + 2] << 8) | (std::uint32_t) bytes[position + 3];
        return (int) (std::int32_t) value;
    }
};

/** A 64-bit position as an int field: positions past INT_MAX lie past the end
    of any block anyway, where every read gives 0. */
inline int clampPositionToInt (juce::int64 position) noexcept
{
    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                               (juce::int64) std::numeric_limits<int>::max(),
                               position);
}
