/*
 * Lays a chain plan out as its record bytes in a zero-filled buffer of chainSize (c) bytes: name
 * and effect slots, a marker byte, a 348-byte settings block, the effects with their word values,
 * then the parameter names. Random bytes come from the caller's rng, so each chain's draws follow
 * the previous chain's. The final position check ties this layout to chainSize.
 */
#include "ChainWriting.h"

#include <algorithm>
#include <stdexcept>

namespace bankgen
{
Bytes writeChain (const ChainPlan& c, Rng& rng)
{
    Bytes b ((std::size_t) chainSize (c), 0);
    const auto count = (int) c.effects.size();
    putText (b, 0, c.name, 20);
    putU16 (b, 20, 0x000A);

    for (int i = 0; i < count; ++i)
    {
        const auto at = (std::size_t) (22 + 4 * i);
        b[at] = (std::uint8_t) primaryCategory (c.effects[(std::size_t) i].id);
        b[at + 1] = 0x01;
        b[at + 2] = (std::uint8_t) (i + 1);
    }

    // Four zero bytes lie between the last effect slot and the marker.
    const auto marker = (std::size_t) (26 + 4 * count);
    b[marker] = 0x14;

    // Chain settings: levels and routing in a sparse, regular block.
    for (std::size_t i = 0; i < 348; ++i)
    {
        auto& s = b[marker + 1 + i];

        if (i % 12 == 0)
            s = 0x01;
        else if (i % 12 == 5)
            s = (std::uint8_t) ((c.style * 9 + (int) i / 12) % 128);
        else if (i % 24 == 9)
            s = 0x40;
    }

    // Overwrites settings bytes 1 to 4 of the block with 0, 32, 64 or 96.
    for (std::size_t i = 0; i < 4; ++i)
        b[marker + 2 + i] = (std::uint8_t) (rng.range (0, 3) * 0x20);

    b[marker + 349] = (std::uint8_t) count;
    auto m = marker + 350;

    for (int i = 0; i < count; ++i)
    {
        const auto& e = c.effects[(std::size_t) i];
        putU16 (b, m, e.id);
        putU16 (b, m + 2, 0x0003);
        putU16 (b, m + 4, i + 1);
        putU16 (b, m + 6, e.words);

        for (int k = 0; k < e.words; ++k)
        {
            // For example id 10, word 2: (70 + 26) % 128 = 96; about one word in 16 is redrawn at
            // random.
            auto value = k < 2 ? 0x7F : (e.id * 7 + k * 13) % 128;

            if (rng.range (0, 15) == 0)
                value = rng.range (0, 127);

            putU16 (b, m + 8 + 2 * (std::size_t) k, value);
        }

        m += 8 + 2 * (std::size_t) e.words;
    }

    putU16 (b, m, 0x0102);
    putU16 (b, m + 2, (int) c.params.size());
    m += 4;

    for (const auto& p : c.params)
    {
        // Pad bytes after the text stay zero, as do the first two bytes of each name header.
        const auto t = (int) p.text.size() + p.pad;
        putU16 (b, m + 2, p.paramId);
        putU16 (b, m + 4, p.controller);
        putU16 (b, m + 6, t);
        std::copy (p.text.begin(), p.text.end(), b.begin() + (std::ptrdiff_t) (m + 8));
        m += 8 + (std::size_t) t;
    }

    if (m != b.size())
        throw std::runtime_error ("effect chains: a chain's layout does not add up");

    return b;
}
} // namespace bankgen
