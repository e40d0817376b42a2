#include "engine/SevenBitPacking.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<uint8_t> unpack (const std::vector<uint8_t>& septets)
{
    const auto block = unpackSevenBit (septets.data(), septets.size());
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return { data, data + block.getSize() };
}

std::vector<uint8_t> pack (const std::vector<uint8_t>& bytes)
{
    const auto block = packSevenBit (bytes.data(), bytes.size());
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return { data, data + block.getSize() };
}
} // namespace

TEST (SevenBitPacking, FixedVectors)
{
    struct Case
    {
        std::vector<uint8_t> septets;
        std::vector<uint8_t> bytes;
    };

    const Case cases[] = {
        { { 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f }, { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff } },
        { { 0x01, 0x00 }, { 0x01 } },
        { { 0x55 }, {} },
        { {}, {} },
        // Least significant bit first: bit 7 of byte 0 is bit 0 of septet 1.
        { { 0x00, 0x01 }, { 0x80 } },
        { { 0x7f, 0x01 }, { 0xff } },
        { { 0x00, 0x7e, 0x03 }, { 0x00, 0xff } },
        // A closing F7 is left out.
        { { 0x01, 0x00, 0xf7 }, { 0x01 } },
        { { 0xf7 }, {} },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (unpack (c.septets), c.bytes);

        // Packing gives the same septets back, except for the inputs that
        // decoding shortens (a closing F7, a lone septet).
        const bool shortened = c.septets.size() == 1 || (! c.septets.empty() && c.septets.back() == 0xf7);

        if (! shortened)
        {
            EXPECT_EQ (pack (c.bytes), c.septets);
        }
    }
}

TEST (SevenBitPacking, SizesFollowTheGroupRule)
{
    for (size_t n = 0; n < 40; ++n)
    {
        EXPECT_EQ (unpackedSevenBitSize (n), 7 * (n / 8) + (n % 8 > 1 ? n % 8 - 1 : 0)) << n;
        EXPECT_EQ (packedSevenBitSize (n), 8 * (n / 7) + (n % 7 > 0 ? n % 7 + 1 : 0)) << n;
    }
}

TEST (SevenBitPacking, RoundTripsEveryLengthUpTo3000)
{
    juce::Random random (20240611);
    std::vector<uint8_t> bytes;

    for (size_t length = 0; length <= 3000; ++length)
    {
        bytes.resize (length);
        for (auto& b : bytes)
            b = static_cast<uint8_t> (random.nextInt (256));

        const auto septets = pack (bytes);
        ASSERT_EQ (septets.size(), packedSevenBitSize (length)) << length;

        for (auto s : septets)
            ASSERT_LT (s, 0x80) << length;

        ASSERT_EQ (unpack (septets), bytes) << length;

        // As the septets arrive inside a SysEx message, with its F7.
        auto framed = septets;
        framed.push_back (0xf7);
        ASSERT_EQ (unpack (framed), bytes) << length;
    }
}

TEST (SevenBitPacking, StaysInsideItsBlocks)
{
    // Destinations smaller than the result take whole bytes up to their end
    // and not one more; guard bytes around them show any overrun.
    const std::vector<uint8_t> bytes { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
    const auto septets = pack (bytes);

    for (size_t capacity = 0; capacity <= bytes.size() + 2; ++capacity)
    {
        std::vector<uint8_t> out (capacity + 2, 0xaa);
        const auto written = unpackSevenBit (septets.data(), septets.size(), out.data() + 1, capacity);
        EXPECT_EQ (written, std::min (capacity, bytes.size()));
        EXPECT_EQ (out.front(), 0xaa);
        EXPECT_EQ (out.back(), 0xaa);

        for (size_t i = written + 1; i < out.size(); ++i)
            EXPECT_EQ (out[i], 0xaa) << capacity;

        EXPECT_TRUE (std::equal (bytes.begin(), bytes.begin() + (long) written, out.begin() + 1));
    }

    for (size_t capacity = 0; capacity <= septets.size() + 2; ++capacity)
    {
        std::vector<uint8_t> out (capacity + 2, 0xaa);
        const auto written = packSevenBit (bytes.data(), bytes.size(), out.data() + 1, capacity);
        EXPECT_EQ (written, std::min (capacity, septets.size()));
        EXPECT_EQ (out.front(), 0xaa);

        for (size_t i = written + 1; i < out.size(); ++i)
            EXPECT_EQ (out[i], 0xaa) << capacity;

        EXPECT_TRUE (std::equal (septets.begin(), septets.begin() + (long) written, out.begin() + 1));
    }

    EXPECT_EQ (unpackSevenBit (nullptr, 5, nullptr, 5), 0u);
    EXPECT_EQ (unpackSevenBit (nullptr, 0).getSize(), 0u);
}

TEST (SevenBitPacking, SeptetsWithTheTopBitSetAreDecodedByTheSameRule)
{
    // Bad input is decoded as it comes, cut to eight bits, without reading
    // past the septets given.
    const std::vector<uint8_t> septets { 0x80, 0x81 };
    EXPECT_EQ (unpack (septets), std::vector<uint8_t> ({ static_cast<uint8_t> (0x80 | (0x81 << 7)) }));
}
