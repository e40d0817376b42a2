#pragma once

#include "model/ByteReader.h"

/** Where the variable-length parts of one zone lie.

    A zone holds two lists whose entries are short or long by a marker byte,
    eight typed items, a fixed part, four sized blocks and a tail of entries;
    only walking it from the front tells where each part begins. All
    positions are relative to the zone's first byte and 64-bit: hostile
    counts may put them far past the end of the block, where every read
    gives 0. */
struct ZoneLayout
{
    static constexpr int headerSize = 40;
    static constexpr int listAStart = 44;
    static constexpr int listAShortEntry = 3;
    static constexpr int listALongEntry = 53;
    static constexpr int listBShortEntry = 4;
    static constexpr int listBLongEntry = 157;
    static constexpr int listBLongEntryShortLayout = 153;
    static constexpr int fixedPartSize = 50;
    static constexpr int numTypedItems = 8;
    static constexpr int numSizedBlocks = 4;
    static constexpr int programOffsetInTail = 44;
    static constexpr int tailCountOffset = 51;
    static constexpr int tailEntriesOffset = 53;
    static constexpr int tailEntrySize = 4;
    static constexpr int tailFixedSize = 55;

    int listACount = 0;
    juce::int64 listBStart = 0; // first byte of list B's first entry
    int listBCount = 0;
    juce::int64 fixedPart = 0; // F, the first byte after the typed items
    juce::int64 tail = 0; // T, the first byte after the sized blocks
    int tailCount = 0; // m, unsigned 16-bit
    juce::int64 length = 0; // T + 55 + 4m

    juce::int64 programPosition() const noexcept { return tail + programOffsetInTail; }
};

/** Walks the zone whose first byte lies at zoneStart inside the block.

    listBLongEntrySize is 157 for a zone in the record's (long) layout, 153
    for one in the short layout. The walk stops stepping once it has passed
    the end of the block: every byte there reads as 0, so the rest of the
    layout follows without reading (a list of long entries, items of 10
    bytes, sized blocks of 6). It therefore costs at most one step per byte
    of the block, whatever the counts say. */
ZoneLayout walkZone (const ByteReader& block, juce::int64 zoneStart, int listBLongEntrySize);

/** Steps over count list entries from position (positions within the block):
    an entry is short when its byte at markerOffset is 255, long otherwise.
    Once past the end of the block every marker reads 0, so the remaining
    entries are long and are added in one step. A count of 0 or less steps
    over nothing. */
juce::int64 skipZoneListEntries (const ByteReader& block, juce::int64 position, juce::int64 count, int markerOffset,
                                 int shortSize, int longSize);

/** The zone's first tail entry is sometimes stored out of order: when the
    zone has at least three tail entries and the low byte of the first one's
    number is 1, the first entry is moved behind the next two (the twelve
    bytes are rotated by four). Only done when all twelve bytes lie inside
    the block. Returns true when it rotated. */
bool applyTailFixUp (std::uint8_t* block, juce::int64 blockSize, juce::int64 zoneStart, const ZoneLayout& layout);
