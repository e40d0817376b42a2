#include "model/ByteDigest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
/** 1000 bytes that are not all alike: byte i is (131 i + 7) mod 256. */
std::vector<std::uint8_t> digestPattern()
{
    std::vector<std::uint8_t> bytes (1000);

    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (std::uint8_t) (i * 131 + 7);

    return bytes;
}
} // namespace

// The published function's digests (XXH64, seed 0) of the pattern's first
// bytes, around each size where the reading changes (4-, 8- and 32-byte
// steps), whether the bytes come whole or in pieces: the bank generator and
// the plug-in must agree on every bank, however each reads it.
TEST (ByteDigest, GivesThePublishedDigestsHoweverTheBytesArePieced)
{
    struct Case
    {
        size_t size;
        std::uint64_t digest;
    };

    const Case cases[] = {
        { 0, 0xef46db3751d8e999ull },
        { 1, 0xa96c7f0ce858bbb7ull },
        { 4, 0xfa212ae44b3bb23dull },
        { 9, 0x572b84c18b983af8ull },
        { 31, 0x6711d55e306b5d8full },
        { 32, 0x07f7b8e3bc5d6e25ull },
        { 33, 0x09f85eeb4e1cbe9full },
        { 65, 0xd277176bff863efcull },
        { 1000, 0x0bf0bdbcc82eb373ull },
    };

    const auto bytes = digestPattern();

    for (const auto& c : cases)
    {
        EXPECT_EQ (ByteDigest::of (bytes.data(), c.size), c.digest) << c.size;

        for (const size_t piece : { (size_t) 1, (size_t) 7, (size_t) 32, (size_t) 33 })
        {
            ByteDigest digest;

            for (size_t done = 0; done < c.size; done += piece)
                digest.add (bytes.data() + done, std::min (piece, c.size - done));

            EXPECT_EQ (digest.get(), c.digest) << c.size << " in pieces of " << piece;
        }
    }

    EXPECT_EQ (ByteDigest::of ("abc", 3), 0x44bc2cf5ad770999ull);
}
