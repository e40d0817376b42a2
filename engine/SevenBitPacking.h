#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

/** The 7-in-8 packing of object data on the wire.

    The object's bytes form one bit stream, least significant bit of the first
    byte first, cut into seven-bit groups (septets), the first group first:
    every 7 bytes become 8 septets, and a tail of r bytes (1 to 6) becomes
    r + 1 septets. There is no checksum.

    Every function here stays inside the blocks it is given: a destination
    that is too small receives as many whole bytes as fit. */

/** The number of bytes that n septets decode to: 7 per full group of eight,
    plus one less than the septets of a final partial group (none for a
    single leftover septet). */
size_t unpackedSevenBitSize (size_t numSeptets) noexcept;

/** The number of septets that n bytes pack into. */
size_t packedSevenBitSize (size_t numBytes) noexcept;

/** Decodes septets into dest. A last byte of F7 (the end of the SysEx
    message the septets were cut from) is left out. Writes at most
    destCapacity bytes and returns how many it wrote. Septets are used as they
    come: a byte with its top bit set is not repaired. */
size_t unpackSevenBit (const uint8_t* septets, size_t numSeptets, uint8_t* dest, size_t destCapacity) noexcept;

/** Decodes septets into a new block (see above). */
juce::MemoryBlock unpackSevenBit (const void* septets, size_t numSeptets);

/** Packs bytes into septets in dest; writes at most destCapacity septets
    and returns how many it wrote. */
size_t packSevenBit (const uint8_t* bytes, size_t numBytes, uint8_t* dest, size_t destCapacity) noexcept;

/** Packs bytes into a new block of septets. */
juce::MemoryBlock packSevenBit (const void* bytes, size_t numBytes);
