/*
 * Walks one zone of a byte block from front to back to find where its variable-length parts begin:
 * two lists whose entries are sized by a marker byte, eight typed items sized by a kind read from
 * each item, a 50-byte fixed part, four sized blocks whose form the fixed part selects, and a tail
 * whose entry count sets the zone's length. skipZoneListEntries serves both the walk and readers
 * that locate a single list entry. applyTailFixUp takes a layout returned by walkZone and rewrites
 * bytes in place, so it must run after the walk.
 */
#include "model/ZoneWalk.h"

#include <cstring>

namespace
{
struct TypedItemSize
{
    int kind;
    int size;
};

// Sizes of the typed items by kind; any other kind is 6 bytes long.
constexpr TypedItemSize typedItemSizes[] = { { 0, 10 }, { 1, 12 }, { 2, 21 }, { 3, 39 }, { 4, 9 } };
constexpr int otherKindSize = 6;
constexpr int unreadableKindSize = 10;

// The kind is the signed 32-bit value two bytes into the item. Kind 3 gives 39 bytes and kind 7
// gives 6. When those four bytes lie outside the block the size is 10, the same as kind 0.
int typedItemSize (const ByteReader& block, juce::int64 item)
{
    const auto kindPosition = item + 2;

    if (! block.contains (kindPosition, 4))
        return unreadableKindSize;

    const auto kind = block.s32 (kindPosition);

    for (const auto& entry : typedItemSizes)
        if (entry.kind == kind)
            return entry.size;

    return otherKindSize;
}

constexpr int sizedBlockHeader = 6;
constexpr int alternativeFormOffset = 45; // within the fixed part
} // namespace

juce::int64 skipZoneListEntries (const ByteReader& block, juce::int64 position, juce::int64 count, int markerOffset,
                                 int shortSize, int longSize)
{
    // A count of 0 or less leaves remaining at 0, so position comes back unchanged.
    auto remaining = count > 0 ? count : (juce::int64) 0;

    // Stepping stops once position leaves the block, so the loop runs at most once per byte of the
    // block.
    while (remaining > 0 && position < block.size)
    {
        position += block.u8 (position + markerOffset) == 255 ? shortSize : longSize;
        --remaining;
    }

    // Entries still left past the end count as long, because their markers would read 0 and not
    // 255. For example, 1000 entries left at a long size of 53 add 53000 in one step.
    return position + remaining * longSize;
}

ZoneLayout walkZone (const ByteReader& block, juce::int64 zoneStart, int listBLongEntrySize)
{
    ZoneLayout layout;
    const auto at = [zoneStart] (juce::int64 position)
    { return zoneStart + position; };

    // List A.
    layout.listACount = block.s32 (at (40));
    // The skip works in block positions, so zoneStart is subtracted to make the result relative to
    // the zone again.
    const auto afterListA = skipZoneListEntries (block, at (ZoneLayout::listAStart), layout.listACount, 2,
                                                 ZoneLayout::listAShortEntry, ZoneLayout::listALongEntry)
                            - zoneStart;

    // List B.
    layout.listBCount = block.s32 (at (afterListA + 4));
    layout.listBStart = afterListA + 8;
    const auto afterListB = skipZoneListEntries (block, at (layout.listBStart), layout.listBCount, 3,
                                                 ZoneLayout::listBShortEntry, listBLongEntrySize)
                            - zoneStart;

    // Eight typed items.
    auto position = afterListB;

    // Each item's size depends on its own kind, so the items can only be stepped in order.
    for (int i = 0; i < ZoneLayout::numTypedItems; ++i)
        position += typedItemSize (block, at (position));

    layout.fixedPart = position;

    // Four sized blocks, in the form that the fixed part selects.
    const bool alternativeForm = block.u8 (at (layout.fixedPart + alternativeFormOffset)) == 1;
    position = layout.fixedPart + ZoneLayout::fixedPartSize;

    for (int i = 0; i < ZoneLayout::numSizedBlocks; ++i)
    {
        const auto h = at (position);
        juce::int64 size = sizedBlockHeader;

        if (alternativeForm)
        {
            // In this form the content size is a single byte: byte 5 of the header, or byte 9 for
            // the last block. A value of 20 gives a 26-byte block.
            size += block.u8 (h + (i == ZoneLayout::numSizedBlocks - 1 ? 9 : 5));
        }
        else
        {
            const auto flag = block.s8 (h + 2);
            const auto contentSize = block.u16 (h + 4);

            // Content counts only when the signed flag is positive and the 16-bit size is nonzero.
            // A flag of 0 with a size of 300 still gives a 6-byte block.
            if (flag >= 1 && contentSize != 0)
                size += contentSize;
        }

        position += size;
    }

    // The tail.
    layout.tail = position;
    layout.tailCount = block.u16 (at (layout.tail + ZoneLayout::tailCountOffset));
    // With 3 tail entries the zone ends at T + 55 + 12.
    layout.length = layout.tail + ZoneLayout::tailFixedSize + (juce::int64) ZoneLayout::tailEntrySize * layout.tailCount;
    return layout;
}

bool applyTailFixUp (std::uint8_t* block, juce::int64 blockSize, juce::int64 zoneStart, const ZoneLayout& layout)
{
    constexpr int entriesRotated = 3;
    constexpr int bytesRotated = entriesRotated * ZoneLayout::tailEntrySize;

    // A zone with fewer than three tail entries is left alone.
    if (block == nullptr || layout.tailCount < entriesRotated)
        return false;

    const auto first = zoneStart + layout.tail + ZoneLayout::tailEntriesOffset;

    // All twelve rotated bytes must lie inside the block, so the first entry may start at
    // blockSize - 12 at the latest.
    if (first < 0 || first > blockSize - bytesRotated)
        return false;

    auto* entries = block + first;

    if (entries[1] != 1)
        return false;

    // Entries A B C become B C A. The first is saved, the other two shift down four bytes, and the
    // saved copy goes last; memmove is needed because source and destination overlap.
    std::uint8_t firstEntry[ZoneLayout::tailEntrySize];
    std::memcpy (firstEntry, entries, sizeof (firstEntry));
    std::memmove (entries, entries + ZoneLayout::tailEntrySize, bytesRotated - ZoneLayout::tailEntrySize);
    std::memcpy (entries + bytesRotated - ZoneLayout::tailEntrySize, firstEntry, sizeof (firstEntry));
    return true;
}
