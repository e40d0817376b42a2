/*
 * Builds the random traffic that floods the plug-in's input in the soak tests. burst draws one
 * batch of channel messages plus one larger message from the caller's generator. packedDataMessage
 * frames a payload with the header bytes and index-5 command byte that InstrumentEmulator's
 * receive checks. The same seed therefore gives the same bursts.
 */
#pragma once

#include "engine/SevenBitPacking.h"
#include "support/InstrumentEmulator.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

/** What an instrument floods the plug-in's input with in the soak tests. */
namespace InstrumentFlood
{
using Bytes = std::vector<uint8_t>;

/** An instrument data message: header, slot, sub-type, part, 1, septets, F7. */
inline Bytes packedDataMessage (uint8_t command, uint8_t slot, uint8_t subType, uint8_t part, const Bytes& content)
{
    // The message is the 12 header bytes, then the packed block, then the closing F7.
    const auto block = packSevenBit (content.data(), content.size());
    const auto* septets = static_cast<const uint8_t*> (block.getData());
    const uint8_t header[] = { 0xF0, 0x07, 0x46, 0x03, 0x00, command, 0x00, 0x00, slot, subType, part, 0x01 };
    Bytes m (std::size (header) + block.getSize() + 1);
    std::copy (std::begin (header), std::end (header), m.begin());
    std::copy (septets, septets + block.getSize(), m.begin() + (std::ptrdiff_t) std::size (header));
    m.back() = 0xF7;
    return m;
}

/** One burst: controllers on every channel, a note, a program change, and
    one of program, master or multi data or an identity reply, in turn. */
inline std::vector<Bytes> burst (std::mt19937& random)
{
    // Draws stay below 0x80 so no data byte looks like a status byte; channel covers all 16.
    std::uniform_int_distribution<int> byte7 (0, 127), channel (0, 15);
    std::vector<Bytes> messages;

    for (int i = 0; i < 6; ++i)
        messages.push_back ({ (uint8_t) (0xB0 | channel (random)), (uint8_t) byte7 (random), (uint8_t) byte7 (random) });

    // Velocity may come out 0, which the emulator records as a note-off.
    messages.push_back ({ (uint8_t) (0x90 | channel (random)), (uint8_t) byte7 (random), (uint8_t) byte7 (random) });
    messages.push_back ({ (uint8_t) (0xC0 | channel (random)), (uint8_t) byte7 (random) });

    // Uses the engine's raw output, so each of the five cases is picked by the low residue of a
    // 32-bit draw.
    switch (random() % 5)
    {
        case 0:
            // Bytes (n, v) repeats one drawn value n times, and n may be 0, giving an empty
            // payload.
            messages.push_back (packedDataMessage (0x02, (uint8_t) (random() % 16), (uint8_t) (random() % 8), 0, Bytes ((size_t) (random() % 120), (uint8_t) byte7 (random))));
            break;
        case 1:
        {
            // 16 records of 8 bytes with only byte 3 of each drawn; the record for c = 2 has its
            // value at index 19.
            Bytes programs (16 * 8, 0);
            for (size_t c = 0; c < 16; ++c)
                programs[c * 8 + 3] = (uint8_t) byte7 (random);
            messages.push_back (packedDataMessage (0x04, 0x00, 3, 0x00, programs));
            break;
        }
        case 2:
            messages.push_back (packedDataMessage (0x04, 0x00, (uint8_t) (random() % 5), 0x00, Bytes ((size_t) (random() % 64), (uint8_t) byte7 (random))));
            break;
        case 3:
            messages.push_back (packedDataMessage (0x0B, 0, (uint8_t) (random() % 3), (uint8_t) (random() % 4), Bytes ((size_t) (random() % 200), (uint8_t) byte7 (random))));
            break;
        default:
            messages.push_back (InstrumentEmulator::tamroIdentityReply());
            break;
    }

    return messages;
}
} // namespace InstrumentFlood
