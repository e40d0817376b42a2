#pragma once

#include <cstddef>
#include <cstdint>

/** The 10-byte number field of a library file: seven bits in each of bytes
    0..3, the top three in byte 4, bytes 5..9 zero. */
struct LibraryCount
{
    static constexpr size_t size = 10;

    /** Writes n (0 .. 2^31 - 1) into the 10 bytes at dest. */
    static void write (uint8_t* dest, int32_t n) noexcept;

    /** The value of the field at src. Files written elsewhere may set any
        bit: every byte counts as a signed 8-bit number and the sum is taken
        modulo 2^32 as a signed 32-bit number, so such a field reads as a
        negative or an arbitrary count that the caller then rejects, never as
        undefined arithmetic. Bytes 5..9 are not read. */
    static int32_t read (const uint8_t* src) noexcept;
};
