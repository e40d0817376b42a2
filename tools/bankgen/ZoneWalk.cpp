/*
 * Walks one zone from zoneStart, part by part, reading each part's size from bytes inside it: two
 * counted lists of short or long items, eight kind-sized items, a fixed part, four
 * header-plus-body blocks, and then a tail of four-byte entries. Positions are relative to the
 * zone start, and any read that falls out of range gives 0.
 */
#include "ZoneWalk.h"
#include "SetupPlan.h"

#include <algorithm>

namespace bankgen
{
namespace
{
// Reading with the instrument's rule: a byte beyond the block reads 0, a
// multi-byte value reads 0 unless all of it lies inside.
struct BlockReader
{
    const Bytes& block;
    std::size_t zoneStart;

    int u8 (std::size_t p) const
    {
        const auto at = zoneStart + p;
        return at < block.size() ? block[at] : 0;
    }

    int u16 (std::size_t p) const
    {
        const auto at = zoneStart + p;
        return at + 2 <= block.size() ? (block[at] << 8) | block[at + 1] : 0;
    }

    std::int32_t s32 (std::size_t p) const
    {
        const auto at = zoneStart + p;
        if (at + 4 > block.size())
            return 0;
        const auto v = ((std::uint32_t) block[at] << 24) | ((std::uint32_t) block[at + 1] << 16)
                       | ((std::uint32_t) block[at + 2] << 8) | (std::uint32_t) block[at + 3];
        return (std::int32_t) v;
    }

    bool hasAll (std::size_t p, std::size_t n) const { return zoneStart + p + n <= block.size(); }
};
} // namespace

ZoneWalk walkZone (const Bytes& block, std::size_t zoneStart)
{
    static constexpr int itemLengths[] = { 10, 12, 21, 39, 9 };

    const BlockReader r { block, zoneStart };
    // This is the number of bytes left from zoneStart to the block's end, plus one. The list loops
    // stop once pos passes it, so a huge count cannot run on, and a negative count runs no items.
    const auto limit = block.size() - std::min (block.size(), zoneStart) + 1;
    ZoneWalk w;

    std::size_t pos = 44;
    w.listACount = r.s32 (40);
    for (int i = 0; i < w.listACount && pos <= limit; ++i)
        pos += r.u8 (pos + 2) == 255 ? listAShort : listALong;

    w.listBCount = r.s32 (pos + 4);
    pos += 8;
    for (int i = 0; i < w.listBCount && pos <= limit; ++i)
        pos += r.u8 (pos + 3) == 255 ? listBShort : listBLong;

    for (int i = 0; i < 8; ++i)
    {
        if (! r.hasAll (pos + 2, 4))
        {
            pos += 10;
            w.onlyKinds0And1 = false;
            continue;
        }
        const auto kind = r.s32 (pos + 2);
        if (kind != 0 && kind != 1)
            w.onlyKinds0And1 = false;
        // Kinds 0 to 4 take their length from the table; kind 2, for example, is 21 bytes. Any
        // other kind, including negative ones, takes 6.
        pos += kind >= 0 && kind <= 4 ? (std::size_t) itemLengths[kind] : 6;
    }

    w.fixedPart = pos;
    w.alternativeForm = r.u8 (pos + 45) == 1;
    pos += fixedPartSize;

    for (int i = 0; i < 4; ++i)
    {
        if (w.alternativeForm)
        {
            pos += blockHeaderSize + (std::size_t) r.u8 (pos + (i < 3 ? 5 : 9));
        }
        else
        {
            const auto kind = (std::int8_t) r.u8 (pos + 2);
            const auto size = r.u16 (pos + 4);
            // Without the alternative form, a block gets a body only when its signed kind is at
            // least 1 and its size is non-zero; otherwise just the header counts.
            pos += blockHeaderSize + (kind >= 1 && size != 0 ? (std::size_t) size : 0);
        }
    }

    w.tail = pos;
    w.program = r.u16 (pos + 44);
    w.tailCount = r.u16 (pos + 51);
    w.length = pos + tailFixedSize + 4 * (std::size_t) w.tailCount;
    return w;
}
} // namespace bankgen
