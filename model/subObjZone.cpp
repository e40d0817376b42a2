/*
 * Keeps one zone's bytes and reads its fields. setData copies the bytes, walks them once with
 * walkZone, stores the list counts and positions as ints, and then reorders the tail entries in
 * the copy with applyTailFixUp. List getters find their entry by skipping from the list start on
 * every call, then read a field whose position and width come from a table. Every public method
 * holds the model lock.
 */
#include "model/subObjZone.h"

#include "model/ModelLock.h"
#include "model/ZoneWalk.h"

namespace
{
/** Where one field of a list entry lies, and how wide it is (2: signed
    16-bit, 1: signed byte, 0: the field has no value and reads 0). */
struct EntryField
{
    int position;
    int width;
};

// List A fields 0 to 9 (entry id % 10).
constexpr EntryField listAFields[] = {
    { 3, 2 },
    { 0, 0 },
    { 13, 2 },
    { 15, 2 },
    { 20, 1 },
    { 22, 1 },
    { 17, 1 },
    { 2, 1 },
    { 0, 0 },
    { 0, 0 },
};

// List B fields 0 to 19 (entry id % 100) in the long and in the short layout;
// fields 20 to 99 read 0.
struct ListBField
{
    EntryField longLayout;
    EntryField shortLayout;
};

// Example: field 2 is a signed word at entry byte 24 in the long layout and a signed byte at 24 in
// the short one. From field 8 on, the short layout lies 4 bytes earlier, the same as the
// difference between the two long-entry sizes.
constexpr ListBField listBFields[] = {
    { { 4, 2 }, { 4, 2 } }, // 0
    { { 0, 0 }, { 0, 0 } }, // 1
    { { 24, 2 }, { 24, 1 } }, // 2
    { { 26, 2 }, { 25, 1 } }, // 3
    { { 32, 1 }, { 28, 1 } }, // 4
    { { 34, 1 }, { 30, 1 } }, // 5
    { { 2, 1 }, { 2, 1 } }, // 6
    { { 3, 1 }, { 3, 1 } }, // 7: the short-entry marker
    { { 53, 1 }, { 49, 1 } }, // 8
    { { 54, 1 }, { 50, 1 } }, // 9
    { { 45, 1 }, { 41, 1 } }, // 10
    { { 46, 1 }, { 42, 1 } }, // 11
    { { 47, 1 }, { 43, 1 } }, // 12
    { { 48, 1 }, { 44, 1 } }, // 13
    { { 49, 1 }, { 45, 1 } }, // 14
    { { 50, 1 }, { 46, 1 } }, // 15
    { { 51, 1 }, { 47, 1 } }, // 16
    { { 52, 1 }, { 48, 1 } }, // 17
    { { 44, 1 }, { 40, 1 } }, // 18
    { { 53, 1 }, { 49, 1 } }, // 19: the same byte as field 8
};

// Width 0 returns 0 without reading any byte.
int readField (const ByteReader& zone, juce::int64 entry, EntryField field)
{
    switch (field.width)
    {
        case 2:
            return zone.s16 (entry + field.position);
        case 1:
            return zone.s8 (entry + field.position);
        default:
            return 0;
    }
}
} // namespace

subObjZone::subObjZone() = default;

subObjZone::~subObjZone()
{
    zoneBytes.reset();
}

void subObjZone::setLock (const juce::CriticalSection* modelLock) noexcept
{
    lock = modelLock;
}

void subObjZone::setData (const juce::MemoryBlock& newBytes)
{
    const ScopedModelLock sl (lock);

    // The flag is set to long even when the block is empty.
    longLayout = true;
    zoneBytes = newBytes;

    // An empty block returns before the walk, so the counts and positions from the previous store
    // are kept.
    if (zoneBytes.isEmpty())
        return;

    const ByteReader zone (zoneBytes);
    // zoneStart is 0 because the block holds this zone alone.
    const auto layout = walkZone (zone, 0, ZoneLayout::listBLongEntry);

    listACount = layout.listACount;
    // The walk gives 64-bit positions that a hostile zone can push past any int, so each is
    // clamped before it is stored.
    listBStart = clampPositionToInt (layout.listBStart);
    listBCount = layout.listBCount;
    fixedPartPosition = clampPositionToInt (layout.fixedPart + 4);
    programPosition = clampPositionToInt (layout.programPosition());

    // Runs after the walk because it needs the layout's tail position and count. It changes only
    // the stored copy, never the caller's block.
    applyTailFixUp (static_cast<std::uint8_t*> (zoneBytes.getData()), (juce::int64) zoneBytes.getSize(), 0, layout);
}

int subObjZone::getListAParameter (int id) const
{
    const ScopedModelLock sl (lock);

    // Example: id 42 means entry 4, field 2, a signed word at entry bytes 13-14.
    const auto entryIndex = id / 10;
    const auto field = id % 10;

    // A negative id is the only way field can be negative; otherwise it is below 10 and indexes
    // the table safely.
    if (listACount <= 0 || entryIndex < 0 || entryIndex >= listACount || field < 0)
        return 0;

    const ByteReader zone (zoneBytes);
    // List A always starts at zone byte 44, so the walk is repeated up to the entry on every call;
    // the cost grows with the index.
    const auto entry = skipZoneListEntries (zone, ZoneLayout::listAStart, entryIndex, 2,
                                            ZoneLayout::listAShortEntry, ZoneLayout::listALongEntry);
    return readField (zone, entry, listAFields[field]);
}

int subObjZone::getListBParameter (int id) const
{
    const ScopedModelLock sl (lock);

    // Example: id 1203 means entry 12, field 3.
    const auto entryIndex = id / 100;
    const auto field = id % 100;

    // Only fields 0 to 19 have table entries; fields 20 to 99 give 0.
    if (listBCount <= 0 || entryIndex < 0 || entryIndex >= listBCount || field < 0
        || field >= (int) std::size (listBFields))
        return 0;

    const ByteReader zone (zoneBytes);
    // Before any setData the flag is false, so the short layout's entry size and field positions
    // apply.
    const auto longEntry = longLayout ? ZoneLayout::listBLongEntry : ZoneLayout::listBLongEntryShortLayout;
    const auto entry = skipZoneListEntries (zone, listBStart, entryIndex, 3, ZoneLayout::listBShortEntry, longEntry);
    const auto& where = listBFields[field];
    return readField (zone, entry, longLayout ? where.longLayout : where.shortLayout);
}

int subObjZone::getStatus() const
{
    const ScopedModelLock sl (lock);
    return ByteReader (zoneBytes).s8 (2);
}

int subObjZone::getLowKey() const
{
    const ScopedModelLock sl (lock);
    return ByteReader (zoneBytes).u8 (18);
}

int subObjZone::getHighKey() const
{
    const ScopedModelLock sl (lock);
    return ByteReader (zoneBytes).u8 (19);
}

int subObjZone::getProgramNumber() const
{
    const ScopedModelLock sl (lock);
    // Before any non-empty store programPosition is 0, so this reads zone bytes 0-1.
    return ByteReader (zoneBytes).s16 (programPosition);
}

int subObjZone::getProgramPosition() const
{
    const ScopedModelLock sl (lock);
    return programPosition;
}

int subObjZone::getListBStart() const
{
    const ScopedModelLock sl (lock);
    return listBStart;
}

int subObjZone::getFixedPartPosition() const
{
    const ScopedModelLock sl (lock);
    return fixedPartPosition;
}

int subObjZone::getListACount() const
{
    const ScopedModelLock sl (lock);
    return listACount;
}

int subObjZone::getListBCount() const
{
    const ScopedModelLock sl (lock);
    return listBCount;
}

juce::MemoryBlock subObjZone::getData() const
{
    const ScopedModelLock sl (lock);
    return zoneBytes;
}

size_t subObjZone::getDataSize() const
{
    const ScopedModelLock sl (lock);
    return zoneBytes.getSize();
}

int subObjZone::getByte (int position) const
{
    const ScopedModelLock sl (lock);
    return ByteReader (zoneBytes).u8 (position);
}

bool subObjZone::isLongLayout() const
{
    const ScopedModelLock sl (lock);
    return longLayout;
}
