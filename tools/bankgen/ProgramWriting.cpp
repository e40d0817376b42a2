/*
 * Lays out a planned program as the bytes of its record: a 250-byte common-settings header, one
 * 318-byte slot per layer from offset 250, an effect block of definitions, a block of four-byte
 * controller assignments, and a tail of further data. The rng is drawn from twice per layer and
 * once per 64 tail bytes, so the order in which programs are written fixes their bytes. The
 * running offset plus the tail must land exactly on programSize (p), or the write throws.
 */
#include "ProgramWriting.h"

#include <algorithm>
#include <stdexcept>

namespace bankgen
{
Bytes writeProgram (const ProgramPlan& p, Rng& rng)
{
    // The buffer starts zero-filled, so every byte not set below stays 0.
    Bytes b ((std::size_t) programSize (p), 0);
    putText (b, 0, p.name, 20);
    // Ten fixed bytes fill offsets 20 to 29, between the name and the category.
    const std::uint8_t family[] = { 'Z', 'J', 'Q', 0x04, 0x09, 'Z', 'J', 'Q', 0x03, 0x03 };
    std::copy (std::begin (family), std::end (family), b.begin() + 20);
    b[30] = (std::uint8_t) p.category;
    b[31] = (std::uint8_t) p.subtype;

    // Common settings: a sparse block that depends on the category.
    for (int i = 32; i < 249; ++i)
        if ((i * 7 + p.category) % 13 == 0)
            b[(std::size_t) i] = (std::uint8_t) ((i + p.category * 3) % 128);

    // The reader's effectBlockOffset takes the layer count back from byte 60.
    b[60] = (std::uint8_t) p.layers;
    b[61] = (std::uint8_t) p.switchBits;
    b[64] = 0x40;
    b[66] = 0x7F;
    b[80] = (std::uint8_t) (p.level & 0xFF);
    b[81] = 0;
    b[82] = 0;
    b[83] = (std::uint8_t) (p.pan & 0xFF);
    b[90] = 0x7F;
    b[108] = (std::uint8_t) p.insertSwitches;
    // The chain numbers at 109, 121 and 133 are what the manifest reads back with u16At at the
    // same offsets.
    putU16 (b, 109, p.insertChain);
    b[111] = (std::uint8_t) p.aux1Send;
    b[112] = (std::uint8_t) p.aux2Send;
    putU16 (b, 121, p.aux1Chain);
    putU16 (b, 133, p.aux2Chain);
    b[157] = p.organMarker ? 'x' : 0;
    b[249] = 0x09;

    for (int k = 0; k < p.layers; ++k)
    {
        // Layer k starts 318 bytes after layer k-1, e.g. k = 2 starts at 886.
        const auto at = (std::size_t) (250 + 318 * k);
        auto* layer = b.data() + at;

        // A drum program with eight or more layers maps each layer to one key, from 35 upwards, at
        // full velocity.
        if (p.category == drumPerc && p.layers >= 8)
        {
            layer[0] = layer[1] = (std::uint8_t) (35 + k);
            layer[2] = 0;
            layer[3] = 127;
        }
        else
        {
            // Velocity layers over the whole keyboard, a split for the rest.
            layer[0] = (std::uint8_t) (p.layers > 3 ? 0 : 21 + (k * 88) / p.layers);
            layer[1] = (std::uint8_t) (p.layers > 3 ? 127 : 21 + ((k + 1) * 88) / p.layers - 1);
            layer[2] = (std::uint8_t) (p.layers > 3 ? (k * 128) / p.layers : 0);
            layer[3] = (std::uint8_t) (p.layers > 3 ? ((k + 1) * 128) / p.layers - 1 : 127);
        }

        putU16 (b, at + 4, p.sampleBase + k);
        layer[6] = 100;
        layer[7] = 64;
        layer[8] = 64;

        for (int j = 9; j < 309; ++j)
            if (j % 10 == 0)
                layer[j] = (std::uint8_t) ((j / 10 + p.category) % 128);

        // The value is drawn before its place, one draw per statement (see Rng).
        const auto value = (std::uint8_t) rng.range (0, 127);
        // The position lands in bytes 9 to 308 of the layer, so it never reaches the text at 309.
        layer[9 + rng.range (0, 299)] = value;
        std::copy_n ("LayerRFU", 8, layer + 309);

        // Byte 317 is 0x09 when another layer follows and 0 on the last one; it is left unset for
        // k = 31.
        if (k < 31)
            b[at + 317] = k + 1 < p.layers ? 0x09 : 0x00;
    }

    auto m = (std::size_t) effectBlockAt (p.layers);
    putU16 (b, m, 0x0102);
    putU16 (b, m + 2, (int) p.definitions.size());
    m += 4;

    // Each definition is an 8-byte header, with id at +2, value at +4 and text length at +6,
    // followed by the text.
    for (const auto& d : p.definitions)
    {
        putU16 (b, m + 2, d.id);
        putU16 (b, m + 4, d.value);
        putU16 (b, m + 6, (int) d.text.size());
        std::copy (d.text.begin(), d.text.end(), b.begin() + (std::ptrdiff_t) (m + 8));
        m += 8 + d.text.size();
    }

    putU16 (b, m, 0x0003);
    putU16 (b, m + 2, (int) p.assignments.size());
    m += 4;

    // Each assignment keeps only the low byte of source, id, value and controller.
    for (const auto& a : p.assignments)
    {
        b[m] = (std::uint8_t) a.source;
        b[m + 1] = (std::uint8_t) (a.id & 0xFF);
        b[m + 2] = (std::uint8_t) (a.value & 0xFF);
        b[m + 3] = (std::uint8_t) (a.controller & 0xFF);
        m += 4;
    }

    // Further program data: arpeggiator, pattern and controller settings.
    for (int i = 0; i < p.tail; ++i)
    {
        auto& t = b[m + (std::size_t) i];

        // The tail repeats in 32-byte rows that begin with 0x01 and the row number.
        if (i % 32 == 0)
            t = 0x01;
        else if (i % 32 == 1)
            t = (std::uint8_t) ((i / 32) % 128);
        else if (i % 32 == 4)
            t = (std::uint8_t) p.category;
        else if (i % 64 == 9)
            t = (std::uint8_t) rng.range (0, 127);
    }

    if (m + (std::size_t) p.tail != b.size())
        throw std::runtime_error ("programs: a program's layout does not add up");

    return b;
}
} // namespace bankgen
