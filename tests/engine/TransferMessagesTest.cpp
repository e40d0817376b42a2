/*
 * Checks how the transfer SysEx messages are built and read. Object and chunk requests are stored
 * with placeholder bytes where the ports put the header and device byte, and replies are parsed
 * only when they are complete. Numbers travel in 7-bit groups with the low group first, which
 * read14 and read21 confirm on a built request.
 */
#include "engine/TransferMessages.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The stored request as the ports frame it: F0 07 46 03, device 0, then the
// bytes after the four placeholders.
template <size_t N>
std::vector<uint8_t> onWire (const std::array<uint8_t, N>& stored)
{
    // Puts the header and device 0 in place of the placeholders, so a request can be compared with
    // a whole message.
    std::vector<uint8_t> wire { 0xf0, 0x07, 0x46, 0x03, 0x00 };
    // Element by element: GCC 12 warns falsely (-Warray-bounds) on a range insert here.
    for (auto i = (size_t) TransferMessages::placeholderBytes; i < N; ++i)
        wire.push_back (stored[i]);
    return wire;
}
} // namespace

TEST (TransferMessages, RequestsMatchTheInstrumentsLayout)
{
    // 138 goes as 0x0A 0x01 (10 + 1 * 128) and 4096 as 0x00 0x20 (32 * 128).
    EXPECT_EQ (onWire (TransferMessages::makeObjectRequest (138, 4096)),
               std::vector<uint8_t> ({ 0xf0, 0x07, 0x46, 0x03, 0x00, 0x5a, 0x20, 0x00, 0x0a, 0x01, 0x00, 0x20, 0xf7 }));

    // Offset and length, 2048 each, take three bytes: 0x00 0x10 0x00, which is 16 * 128.
    EXPECT_EQ (onWire (TransferMessages::makeChunkRequest (138, 4096, 2048, 2048)),
               std::vector<uint8_t> ({ 0xf0, 0x07, 0x46, 0x03, 0x00, 0x5a, 0x00, 0x00, 0x0a, 0x01, 0x00, 0x20,
                                       0x00, 0x10, 0x00, 0x00, 0x10, 0x00, 0xf7 }));

    // 21-bit numbers use their third group; 14-bit ones their top bits.
    const auto request = onWire (TransferMessages::makeChunkRequest (156, 8192, 0x1fffff, 904));
    // 19 bytes: five header bytes, the command, two more bytes, two 14-bit numbers, two 21-bit
    // numbers and F7, so the numbers start at indexes 8, 10, 12 and 15.
    EXPECT_EQ (request.size(), 19u);
    EXPECT_EQ (TransferMessages::read14 (request.data() + 8), 156);
    EXPECT_EQ (TransferMessages::read14 (request.data() + 10), 8192);
    EXPECT_EQ (TransferMessages::read21 (request.data() + 12), 0x1fffff);
    EXPECT_EQ (TransferMessages::read21 (request.data() + 15), 904);

    // Every byte between F0 and F7 must stay below 0x80, as SysEx data requires.
    for (auto b : std::vector<uint8_t> (request.begin() + 1, request.end() - 1))
        EXPECT_LT (b, 0x80);
}

TEST (TransferMessages, RepliesAreReadOnlyWhenWhole)
{
    // The size bytes 0x10 0x27 give 16 + 39 * 128 = 5008; the 20-byte name starts at index 16.
    std::vector<uint8_t> info { 0xf0, 0x07, 0x46, 0x03, 0x00, 0x5a, 0x05, 0x00, 0x0a, 0x01, 0x00, 0x20, 0x10, 0x27, 0x00, 0x00 };
    const char* name = "Grand Piano A       ";
    info.insert (info.end(), name, name + 20);
    info.push_back (0xf7);

    TransferMessages::ObjectInformation parsed;
    ASSERT_TRUE (TransferMessages::readObjectInformation (info.data(), info.size(), parsed));
    EXPECT_EQ (parsed.objectType, 138);
    EXPECT_EQ (parsed.objectId, 4096);
    EXPECT_EQ (parsed.objectSize, 0x10 + 0x27 * 128);
    EXPECT_EQ (std::string (parsed.nameBytes.begin(), parsed.nameBytes.end()), std::string (name));

    // '[' at the command byte is a transfer reply too.
    auto alternate = info;
    alternate[5] = 0x5b;
    EXPECT_TRUE (TransferMessages::readObjectInformation (alternate.data(), alternate.size(), parsed));

    // A reply ending before its name keeps the bytes it has; the rest is 0.
    std::vector<uint8_t> shortName (info.begin(), info.begin() + 19);
    shortName.push_back (0xf7);
    ASSERT_TRUE (TransferMessages::readObjectInformation (shortName.data(), shortName.size(), parsed));
    EXPECT_EQ (parsed.nameBytes[2], 'a');
    EXPECT_EQ (parsed.nameBytes[3], 0xf7);
    EXPECT_EQ (parsed.nameBytes[4], 0);

    struct Bad
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };

    // Each of these breaks a single rule: the length, the closing F7, the command, the maker byte,
    // the SysEx start, or simply having any bytes at all.
    const Bad bad[] = {
        { "no size", { 0xf0, 0x07, 0x46, 0x03, 0x00, 0x5a, 0x05, 0x00, 0x0a, 0x01, 0x00, 0x20, 0x10, 0xf7 } },
        { "no closing F7", std::vector<uint8_t> (info.begin(), info.end() - 1) },
        { "another command", [&]
          { auto m = info; m[5] = 0x04; return m; }() },
        { "another maker", [&]
          { auto m = info; m[2] = 0x41; return m; }() },
        { "not a SysEx", [&]
          { auto m = info; m[0] = 0x90; return m; }() },
        { "empty", {} },
    };

    for (const auto& b : bad)
        EXPECT_FALSE (TransferMessages::readObjectInformation (b.bytes.data(), b.bytes.size(), parsed)) << b.what;

    EXPECT_FALSE (TransferMessages::readObjectInformation (nullptr, 40, parsed));
}

TEST (TransferMessages, DataChunkLimitsItsPackedData)
{
    // Offset 0x00 0x10 0x00 is 2048 and length 0x03 0x00 0x00 is 3. Packed data starts at index
    // 18, and packedSize is 25 - 18 - 3 = 4.
    std::vector<uint8_t> chunk { 0xf0, 0x07, 0x46, 0x03, 0x00, 0x5a, 0x01, 0x00, 0x0a, 0x01, 0x00, 0x20,
                                 0x00, 0x10, 0x00, 0x03, 0x00, 0x00, 0x11, 0x22, 0x33, 0x44, 0x01, 0x02, 0xf7 };

    TransferMessages::DataChunk parsed;
    ASSERT_TRUE (TransferMessages::readDataChunk (chunk.data(), chunk.size(), parsed));
    EXPECT_EQ (parsed.objectType, 138);
    EXPECT_EQ (parsed.objectId, 4096);
    EXPECT_EQ (parsed.offset, 2048);
    EXPECT_EQ (parsed.length, 3);
    EXPECT_EQ (parsed.packedData, chunk.data() + 18);
    EXPECT_EQ (parsed.packedSize, 4u); // the two bytes before F7 are not data

    // Header and closing bytes only: no data. One byte less: not a chunk.
    std::vector<uint8_t> empty (chunk.begin(), chunk.begin() + 18);
    empty.insert (empty.end(), { 0x00, 0x00, 0xf7 });
    ASSERT_TRUE (TransferMessages::readDataChunk (empty.data(), empty.size(), parsed));
    EXPECT_EQ (parsed.packedSize, 0u);

    std::vector<uint8_t> tooShort (chunk.begin(), chunk.begin() + 19);
    tooShort.push_back (0xf7);
    EXPECT_FALSE (TransferMessages::readDataChunk (tooShort.data(), tooShort.size(), parsed));

    EXPECT_EQ (TransferMessages::replyCodeOf (chunk.data(), chunk.size()), 1);
    // With only six bytes, the reply code at index 6 is missing, so replyCodeOf gives -1.
    EXPECT_EQ (TransferMessages::replyCodeOf (chunk.data(), 6), -1);
}
