#pragma once

// Plain code without JUCE: the object model uses it, and so does the
// build-time generator of the factory banks.

#include <cstddef>
#include <cstdint>
#include <cstring>

/** A 64-bit digest of bytes that may come in pieces of any size: the same
    bytes give the same digest however they are split. It is the published
    XXH64 function (seed 0), which reads several gigabytes a second: it tells
    a file that holds a known bank apart from any other without the bank's
    own bytes being read. Not meant to stand against a forger, only against
    chance: two different byte runs share a digest once in 2^64. */
class ByteDigest
{
public:
    void add (const void* data, std::size_t size) noexcept
    {
        const auto* p = static_cast<const std::uint8_t*> (data);
        total += size;

        if (buffered + size < stripe)
        {
            copy (buffer + buffered, p, size);
            buffered += size;
            return;
        }

        if (buffered > 0)
        {
            const auto fill = stripe - buffered;
            copy (buffer + buffered, p, fill);
            consume (buffer);
            p += fill;
            size -= fill;
            buffered = 0;
        }

        for (; size >= stripe; p += stripe, size -= stripe)
            consume (p);

        copy (buffer, p, size);
        buffered = size;
    }

    /** The digest of every byte added so far; more may be added after. */
    std::uint64_t get() const noexcept
    {
        std::uint64_t h;

        if (total >= stripe)
        {
            h = rotl (lanes[0], 1) + rotl (lanes[1], 7) + rotl (lanes[2], 12) + rotl (lanes[3], 18);

            for (const auto lane : lanes)
                h = (h ^ round (0, lane)) * prime1 + prime4;
        }
        else
        {
            h = prime5;
        }

        h += total;
        const auto* p = buffer;
        auto left = buffered;

        for (; left >= 8; p += 8, left -= 8)
            h = rotl (h ^ round (0, read64 (p)), 27) * prime1 + prime4;

        if (left >= 4)
        {
            h = rotl (h ^ (read32 (p) * prime1), 23) * prime2 + prime3;
            p += 4;
            left -= 4;
        }

        for (; left > 0; ++p, --left)
            h = rotl (h ^ (*p * prime5), 11) * prime1;

        h ^= h >> 33;
        h *= prime2;
        h ^= h >> 29;
        h *= prime3;
        h ^= h >> 32;
        return h;
    }

    static std::uint64_t of (const void* data, std::size_t size) noexcept
    {
        ByteDigest digest;
        digest.add (data, size);
        return digest.get();
    }

private:
    static constexpr std::uint64_t prime1 = 0x9E3779B185EBCA87ull;
    static constexpr std::uint64_t prime2 = 0xC2B2AE3D27D4EB4Full;
    static constexpr std::uint64_t prime3 = 0x165667B19E3779F9ull;
    static constexpr std::uint64_t prime4 = 0x85EBCA77C2B2AE63ull;
    static constexpr std::uint64_t prime5 = 0x27D4EB2F165667C5ull;
    static constexpr std::size_t stripe = 32;

    static std::uint64_t rotl (std::uint64_t x, int r) noexcept { return (x << r) | (x >> (64 - r)); }

    static std::uint64_t round (std::uint64_t lane, std::uint64_t input) noexcept
    {
        return rotl (lane + input * prime2, 31) * prime1;
    }

    // Read little-endian whatever the machine, so that the generator's
    // digest and the plug-in's agree.
    static std::uint64_t read64 (const std::uint8_t* p) noexcept
    {
        std::uint64_t v;
        std::memcpy (&v, p, sizeof (v));
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        v = __builtin_bswap64 (v);
#endif
        return v;
    }

    static std::uint64_t read32 (const std::uint8_t* p) noexcept
    {
        return (std::uint64_t) p[0] | ((std::uint64_t) p[1] << 8) | ((std::uint64_t) p[2] << 16) | ((std::uint64_t) p[3] << 24);
    }

    static void copy (std::uint8_t* to, const std::uint8_t* from, std::size_t n) noexcept
    {
        if (n > 0)
            std::memcpy (to, from, n);
    }

    void consume (const std::uint8_t* p) noexcept
    {
        for (int i = 0; i < 4; ++i)
            lanes[i] = round (lanes[i], read64 (p + 8 * i));
    }

    std::uint64_t lanes[4] = { prime1 + prime2, prime2, 0, 0 - prime1 };
    std::uint8_t buffer[stripe] {};
    std::size_t buffered = 0;
    std::uint64_t total = 0;
};
