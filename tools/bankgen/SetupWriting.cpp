/*
 * Builds one setup payload of exactly the planned size: a 462-byte common block, the five zones
 * back to back at their planned lengths, then filler for the trailing bytes. Each zone is a
 * header, list A, a count word, list B, eight typed items, a fixed part, four sized blocks and a
 * numbered tail. Long entries copy a per-setup SetupStyle template, so one setup's entries look
 * alike. Byte budgets are worked out before anything is written, and writeZone throws if a zone
 * does not end at its planned length.
 */
#include "SetupWriting.h"
#include "SetupPlanning.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace bankgen
{
namespace
{
// Signed 32-bit values are written through putU32.
void putS32 (Bytes& b, std::size_t pos, std::int64_t v) { putU32 (b, pos, v); }

// Keeps payload content clear of the bytes that make up the bank's markers.
std::uint8_t clean (int v)
{
    // Only the low byte is kept; '*' becomes '+' and '>' becomes '?', so 298 gives 42 and then 43.
    auto b = (std::uint8_t) (v & 0xFF);
    if (b == '*' || b == '>')
        ++b;
    return b;
}

/** Fills a range with instrument-like data: long zero stretches, small
    parameter values, ramps and repeated records, the way tables of
    envelopes, curves and per-key settings look. */
void fillStructured (Bytes& b, std::size_t pos, std::size_t len, Rng& rng)
{
    // Writes exactly len bytes in runs chosen by a 0..9 roll: zeros (4 in 10), a repeated value
    // (2), a 7-bit ramp (2) or a repeated record (2), each cut at the end. A ramp from 120 with
    // step 5 gives 120, 125, 2 (130 & 0x7F), 7, and so on.
    const auto end = pos + len;
    while (pos < end)
    {
        const auto left = (int) (end - pos);
        const auto mode = rng.range (0, 9);
        if (mode <= 3)
        {
            const auto n = std::min (left, rng.range (2, 40));
            std::fill (b.begin() + (std::ptrdiff_t) pos, b.begin() + (std::ptrdiff_t) pos + n, 0);
            pos += (std::size_t) n;
        }
        else if (mode <= 5)
        {
            const auto v = rng.range (0, 3) == 0 ? rng.range (64, 127) : rng.range (0, 15);
            const auto n = std::min (left, rng.range (1, 8));
            for (int i = 0; i < n; ++i)
                b[pos++] = clean (v);
        }
        else if (mode <= 7)
        {
            const auto start = rng.range (0, 64);
            const auto step = rng.range (1, 8);
            const auto n = std::min (left, rng.range (4, 32));
            for (int i = 0; i < n; ++i)
                b[pos++] = clean ((start + i * step) & 0x7F);
        }
        else
        {
            std::array<int, 6> record {};
            const auto width = rng.range (3, 6);
            for (int i = 0; i < width; ++i)
                record[(std::size_t) i] = rng.range (0, 2) == 0 ? 0 : rng.range (0, 100);
            const auto repeats = rng.range (2, 8);
            for (int k = 0; k < repeats && pos < end; ++k)
                for (int i = 0; i < width && pos < end; ++i)
                    b[pos++] = clean (i == 0 ? record[0] + k : record[(std::size_t) i]);
        }
    }
}

//==============================================================================
/** Per-setup templates, so that the entries of one setup look alike. */
struct SetupStyle
{
    // Template bytes for a long list A entry, a long list B entry, the fixed part and the first 44
    // tail bytes; writeZone writes a few fields over each copy.
    std::array<std::uint8_t, listALong> listAEntry {};
    std::array<std::uint8_t, listBLong> listBEntry {};
    std::array<std::uint8_t, fixedPartSize> fixedPart {};
    std::array<std::uint8_t, 44> tailHead {};
};

SetupStyle makeStyle (Rng& rng)
{
    SetupStyle s;
    // One scratch buffer, sized for the largest template (157), is refilled for each template.
    Bytes scratch (listBLong);
    fillStructured (scratch, 0, listALong, rng);
    std::copy (scratch.begin(), scratch.begin() + listALong, s.listAEntry.begin());
    fillStructured (scratch, 0, listBLong, rng);
    std::copy (scratch.begin(), scratch.begin() + listBLong, s.listBEntry.begin());
    fillStructured (scratch, 0, fixedPartSize, rng);
    std::copy (scratch.begin(), scratch.begin() + fixedPartSize, s.fixedPart.begin());
    fillStructured (scratch, 0, 44, rng);
    std::copy (scratch.begin(), scratch.begin() + 44, s.tailHead.begin());
    return s;
}

// Marks longCount entries long: forced ones first, forced-short ones excluded, then the rest in
// index order. An entry is skipped on one roll in six only when the entries after it can still
// make up the count, so the target is met whenever enough entries are eligible.
void chooseLongEntries (std::vector<bool>& isLong, int longCount, const std::vector<int>& mustBeLong,
                        const std::vector<int>& mustBeShort, Rng& rng)
{
    const auto n = (int) isLong.size();
    std::fill (isLong.begin(), isLong.end(), false);
    for (auto i : mustBeLong)
        isLong[(std::size_t) i] = true;
    auto chosen = (int) mustBeLong.size();
    std::vector<int> order;
    for (int i = 0; i < n; ++i)
        if (! isLong[(std::size_t) i] && std::find (mustBeShort.begin(), mustBeShort.end(), i) == mustBeShort.end())
            order.push_back (i);
    // Mostly the leading entries are in use, with a few gaps.
    for (std::size_t i = 0; i < order.size() && chosen < longCount; ++i)
    {
        if (rng.range (0, 5) == 0 && (int) (order.size() - i) > longCount - chosen)
            continue;
        isLong[(std::size_t) order[i]] = true;
        ++chosen;
    }
}

/** Writes one zone of exactly plan.length bytes at zoneStart. */
void writeZone (Bytes& out, std::size_t zoneStart, int zoneIndex, const ZonePlan& plan, bool firstOfSetupOne,
                const SetupStyle& style, Rng& rng)
{
    // Eight items, each of kind 1 (12 bytes) on one roll in four, else kind 0 (10 bytes).
    std::array<int, 8> kinds {};
    int itemsSize = 0;
    for (auto& k : kinds)
    {
        k = rng.range (0, 3) == 0 ? 1 : 0;
        itemsSize += k == 0 ? 10 : 12;
    }

    // Tail entries take 4 bytes each. Room example: 28 list A and 30 list B entries, 10-byte items
    // and 2 tail entries cost 44 + 84 + 8 + 120 + 80 + 50 + 24 + 55 + 8 = 473 bytes, so a
    // 3,000-byte zone has 2,527 bytes of room.
    int tailCount = rng.range (2, 7);
    // Room left once every entry is short and every block empty.
    const auto avail = plan.length
                       - (44 + plan.listACount * listAShort + 8 + plan.listBCount * listBShort + itemsSize
                          + fixedPartSize + 4 * blockHeaderSize + tailFixedSize + 4 * tailCount);
    // Bytes kept back for the blocks before long entries are counted: 4..400 in the alternative
    // form, since block 3 there needs at least 4, otherwise up to a quarter of the room.
    const auto minBlocks = plan.alternativeForm ? rng.range (4, 400) : rng.range (0, std::max (0, avail / 4));
    if (avail < (plan.alternativeForm ? 4 : 0))
        throw std::runtime_error ("setups: zone too short for its shape");

    const auto reservedBlocks = std::min (avail, minBlocks);
    // A long list B entry costs 153 bytes more than a short one; alternative zones take as many as
    // fit, others between half and all of that.
    const auto maxLongB = std::min (plan.listBCount, (avail - reservedBlocks) / (listBLong - listBShort));
    auto longB = plan.alternativeForm ? maxLongB : rng.range (maxLongB / 2, maxLongB);
    // Setup 1's first zone forces entry 4 long and entry 0 short, so it needs at least one of
    // each.
    if (firstOfSetupOne)
        longB = std::clamp (longB, 1, plan.listBCount - 1);
    auto rest = avail - longB * (listBLong - listBShort);
    // A long list A entry costs 50 bytes more; the bytes kept for the blocks are set aside first.
    const auto maxLongA = std::min (plan.listACount, std::max (0, rest - reservedBlocks) / (listALong - listAShort));
    auto longA = plan.alternativeForm ? maxLongA : rng.range (maxLongA / 2, maxLongA);
    // Entries 0 and 1 are forced long, which can overrun the room; the loop below gives back long
    // list B entries to recover it.
    if (firstOfSetupOne)
        longA = std::max (longA, 2);
    rest -= longA * (listALong - listAShort);
    const auto minRest = plan.alternativeForm ? 4 : 0;
    while (rest < minRest && longB > (firstOfSetupOne ? 1 : 0))
    {
        --longB;
        rest += listBLong - listBShort;
    }
    if (rest < minRest)
        throw std::runtime_error ("setups: zone shape does not fit");

    auto blockBytes = rest;
    // Alternative-form blocks carry one-byte sizes, so 255 at most each. The excess above 1,020
    // moves into extra 4-byte tail entries, rounded up: 1,030 bytes give 3 extra entries and 1,018
    // block bytes.
    if (plan.alternativeForm && blockBytes > 3 * 255 + 255)
    {
        const auto extra = (blockBytes - 1020 + 3) / 4;
        tailCount += extra;
        blockBytes -= 4 * extra;
    }

    std::vector<bool> longAFlags ((std::size_t) plan.listACount), longBFlags ((std::size_t) plan.listBCount);
    chooseLongEntries (longAFlags, longA, firstOfSetupOne ? std::vector<int> { 0, 1 } : std::vector<int> {}, {}, rng);
    chooseLongEntries (longBFlags, longB, firstOfSetupOne ? std::vector<int> { 4 } : std::vector<int> {},
                       firstOfSetupOne ? std::vector<int> { 0 } : std::vector<int> {}, rng);

    auto pos = zoneStart;

    // Header.
    std::fill (out.begin() + (std::ptrdiff_t) pos, out.begin() + (std::ptrdiff_t) pos + 40, 0);
    // Zone index at bytes 1 and 3, status at 2, key range at 18 and 19; the list A count goes in a
    // 32-bit word at 40.
    out[pos + 1] = (std::uint8_t) zoneIndex;
    out[pos + 2] = (std::uint8_t) plan.status;
    out[pos + 3] = (std::uint8_t) zoneIndex;
    out[pos + 6] = clean (rng.range (80, 127));
    out[pos + 7] = 64;
    out[pos + 8] = (std::uint8_t) rng.range (0, 2);
    out[pos + 18] = (std::uint8_t) plan.lowKey;
    out[pos + 19] = (std::uint8_t) plan.highKey;
    out[pos + 20] = 1;
    out[pos + 21] = 127;
    out[pos + 24] = clean (rng.range (0, 3) == 0 ? rng.range (52, 76) : 64);
    putS32 (out, pos + 40, plan.listACount);
    pos += 44;

    // List A: controller assignments of the zone.
    for (int i = 0; i < plan.listACount; ++i)
    {
        // A long entry is the template with the index, a small type, 130+i, a value of 100 (127 on
        // every fourth entry outside setup 1's first zone) and 0xFF at byte 22 written over it; a
        // short entry is the index and 255.
        if (longAFlags[(std::size_t) i])
        {
            std::copy (style.listAEntry.begin(), style.listAEntry.end(), out.begin() + (std::ptrdiff_t) pos);
            putU16 (out, pos, i);
            out[pos + 2] = (std::uint8_t) (i % 3);
            putU16 (out, pos + 3, 130 + i);
            putU16 (out, pos + 13, firstOfSetupOne || i % 4 != 3 ? 100 : 127);
            putU16 (out, pos + 15, 0);
            out[pos + 17] = 0;
            out[pos + 20] = (std::uint8_t) (i % 5 == 4 ? 1 : 0);
            out[pos + 22] = 0xFF;
            pos += listALong;
        }
        else
        {
            putU16 (out, pos, i);
            out[pos + 2] = 255;
            pos += listAShort;
        }
    }

    // A zero word and the list B count: the 8 bytes counted in the room sum.
    putU32 (out, pos, 0);
    putS32 (out, pos + 4, plan.listBCount);
    pos += 8;

    // List B: per-controller ranges.
    for (int i = 0; i < plan.listBCount; ++i)
    {
        // A long entry is the template with the index, two small fields, 25+i and the pair 127 and
        // 0 at bytes 24..27 written over it.
        if (longBFlags[(std::size_t) i])
        {
            std::copy (style.listBEntry.begin(), style.listBEntry.end(), out.begin() + (std::ptrdiff_t) pos);
            putU16 (out, pos, i);
            out[pos + 2] = (std::uint8_t) (i % 4);
            out[pos + 3] = (std::uint8_t) (i % 2);
            putU16 (out, pos + 4, 25 + i);
            putU16 (out, pos + 24, 127);
            putU16 (out, pos + 26, 0);
            out[pos + 32] = (std::uint8_t) (i % 3);
            out[pos + 34] = 0;
            pos += listBLong;
        }
        else
        {
            putU16 (out, pos, i);
            out[pos + 2] = 0;
            out[pos + 3] = 255;
            pos += listBShort;
        }
    }

    // Typed items.
    for (int i = 0; i < 8; ++i)
    {
        // Each item holds its index, its kind as a 32-bit word and a digit at byte 6, then zeros
        // up to 10 or 12 bytes, matching itemsSize.
        const auto size = kinds[(std::size_t) i] == 0 ? 10 : 12;
        putU16 (out, pos, i);
        putS32 (out, pos + 2, kinds[(std::size_t) i]);
        for (int k = 6; k < size; ++k)
            out[pos + (std::size_t) k] = (std::uint8_t) (k == 6 ? rng.range (0, 9) : 0);
        pos += (std::size_t) size;
    }

    // Fixed part.
    std::copy (style.fixedPart.begin(), style.fixedPart.end(), out.begin() + (std::ptrdiff_t) pos);
    // Byte 45 of the fixed part flags the alternative form.
    out[pos + 45] = plan.alternativeForm ? 1 : 0;
    pos += fixedPartSize;

    // Sized blocks.
    std::vector<int> contents (4, 0);
    if (plan.alternativeForm)
    {
        // Alternative form: four blocks of 0..255 bytes each, block 3 at least 4.
        contents = distribute (blockBytes, { 0, 0, 0, 4 }, { 255, 255, 255, 255 },
                               { (double) rng.range (1, 9), (double) rng.range (1, 9), (double) rng.range (1, 9), (double) rng.range (1, 9) });
    }
    else if (blockBytes > 0)
    {
        // Otherwise 1 to 4 leading blocks hold the bytes, each at least 1 and within a 16-bit
        // size; the rest stay empty.
        const auto used = std::min (blockBytes, rng.range (1, 4));
        std::vector<int> lo ((std::size_t) used, 1), hi ((std::size_t) used, 65535);
        std::vector<double> weights;
        for (int i = 0; i < used; ++i)
            weights.push_back (rng.range (1, 9));
        const auto parts = distribute (blockBytes, lo, hi, weights);
        for (int i = 0; i < used; ++i)
            contents[(std::size_t) i] = parts[(std::size_t) i];
    }

    for (int i = 0; i < 4; ++i)
    {
        const auto c = contents[(std::size_t) i];
        putU16 (out, pos, i);
        // Byte 2 is the block number plus one for a block with content, or for any block in the
        // alternative form, else 0.
        out[pos + 2] = (std::uint8_t) (c > 0 || plan.alternativeForm ? i + 1 : 0);
        out[pos + 3] = 0;
        if (plan.alternativeForm)
        {
            out[pos + 4] = 0;
            // Blocks 0 to 2 get a one-byte size. Block 3 gets 0 here and its size goes at byte 3
            // of its content, written after the fill so the filler cannot overwrite it. Block 3's
            // minimum of 4 bytes keeps that byte inside the block.
            out[pos + 5] = (std::uint8_t) (i < 3 ? c : 0);
        }
        else
        {
            putU16 (out, pos + 4, c);
        }
        fillStructured (out, pos + blockHeaderSize, (std::size_t) c, rng);
        if (plan.alternativeForm && i == 3)
            out[pos + 9] = (std::uint8_t) c;
        pos += blockHeaderSize + (std::size_t) c;
    }

    // Tail.
    std::copy (style.tailHead.begin(), style.tailHead.end(), out.begin() + (std::ptrdiff_t) pos);
    // Program at 44, bytes 46..50 zeroed apart from a 0..2 draw at 47, entry count at 51, entries
    // from 53.
    putU16 (out, pos + 44, plan.program);
    for (int k = 46; k < 51; ++k)
        out[pos + (std::size_t) k] = 0;
    out[pos + 47] = (std::uint8_t) rng.range (0, 2);
    putU16 (out, pos + 51, tailCount);
    auto entry = pos + 53;
    for (int i = 0; i < tailCount; ++i)
    {
        // The first entry takes the plan's number, later ones 7+i. About one later entry in 401 is
        // 0xFFFF, and a later number whose low byte is 1 moves on by one: 7+250 = 257 becomes 258.
        auto number = i == 0 ? plan.firstTailNumber : 7 + i;
        if (i > 0 && rng.range (0, 400) == 0)
            number = 0xFFFF;
        if (i > 0 && (number & 0xFF) == 1)
            ++number;
        putU16 (out, entry, number);
        out[entry + 2] = clean (rng.range (0, 3) == 0 ? rng.range (0, 127) : 0);
        out[entry + 3] = 255;
        entry += 4;
    }
    // Two zero bytes end the tail; with the 53-byte head they make the 55 fixed tail bytes.
    out[entry] = 0;
    out[entry + 1] = 0;
    pos = entry + 2;

    if (pos - zoneStart != (std::size_t) plan.length)
        throw std::runtime_error ("setups: zone built to the wrong length");
}

void writeCommon (Bytes& out, const SetupPlan& plan, Rng& rng)
{
    // The whole block is zeroed, then filler goes only at 27..66 and 330..461. The name, 3-byte
    // tag, flags and zone count at 67 are then written over zero bytes.
    std::fill (out.begin(), out.begin() + (std::ptrdiff_t) commonSize, 0);
    fillStructured (out, 27, 40, rng);
    fillStructured (out, 330, commonSize - 330, rng);
    putText (out, 0, plan.name, 20);
    putText (out, 20, "ZJQ", 3);
    out[23] = 0;
    out[24] = 1;
    out[25] = 0;
    out[26] = 1;
    out[67] = (std::uint8_t) zonesPerSetup;

    // Sixteen slots. Setup 1 uses slots 0..3; other setups may use only slots below 5, each on
    // three rolls in four. Values are drawn only for used slots, and no draw decides use for setup
    // 1, so the number of draws varies.
    for (int k = 0; k < 16; ++k)
    {
        const auto used = plan.number == 1 ? k < 4 : (k < zonesPerSetup && rng.range (0, 3) != 0);
        out[70 + (std::size_t) k] = (std::uint8_t) (used ? 1 : 0);
        out[86 + (std::size_t) k] = (std::uint8_t) (used ? (plan.number == 1 && k == 0 ? 1 : rng.range (0, 2)) : 0);
        const auto s16 = plan.number == 1 && k == 0 ? -1 : (used ? rng.range (-1, 12) : -1);
        // 16-bit fields hold signed values as two's complement, so -1 is stored as 0xFFFF.
        putU16 (out, 102 + 2 * (std::size_t) k, s16 & 0xFFFF);
        putU16 (out, 134 + 2 * (std::size_t) k, (used ? rng.range (0, 100) : 0) & 0xFFFF);
        out[199 + 2 * (std::size_t) k] = clean (used ? rng.range (0, 127) : 0);
        out[231 + 2 * (std::size_t) k] = (std::uint8_t) (used ? rng.range (0, 16) : 0);
    }
    putU16 (out, 294, rng.range (40, 240));
    putU16 (out, 296, rng.range (-12, 12) & 0xFFFF);
    out[301] = (std::uint8_t) rng.range (0, 3);
    out[307] = (std::uint8_t) rng.range (0, 1);
    out[309] = (std::uint8_t) rng.range (0, 15);
    out[312] = (std::uint8_t) rng.range (0, 127) & 0x7F;
    out[313] = (std::uint8_t) rng.range (0, 4);
}
} // namespace

// The style is drawn first, so its draws come before the common block's. planZones made the zone
// lengths plus the trailing bytes equal size - 462, so the trailing filler ends exactly at the
// payload's end.
Bytes writeSetup (const SetupPlan& plan, Rng& rng)
{
    const auto style = makeStyle (rng);
    Bytes payload ((std::size_t) plan.size);
    writeCommon (payload, plan, rng);

    std::size_t pos = commonSize;
    for (int zi = 0; zi < zonesPerSetup; ++zi)
    {
        writeZone (payload, pos, zi, plan.zones[(std::size_t) zi], plan.number == 1 && zi == 0, style, rng);
        pos += (std::size_t) plan.zones[(std::size_t) zi].length;
    }
    fillStructured (payload, pos, (std::size_t) plan.trailing, rng);
    return payload;
}
} // namespace bankgen
