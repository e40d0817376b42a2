/*
 * Holds one setup record as multi data and splits it into a common block and up to 16 zone
 * objects. loadRecord copies the record, fills the common block and, for each kept zone, uses the
 * zone walk to find where that zone lies before copying its bytes into the zone object; the walk
 * also mends each zone's tail in the multi data itself. Offsets and lengths from the last walk
 * stay in two lists for the getters.
 */
#include "model/ObjMultiClass.h"

#include "model/ByteHelpers.h"
#include "model/ModelLock.h"
#include "model/ZoneWalk.h"

ObjMultiClass::ObjMultiClass()
    : common (std::make_unique<subObjMltCommon>())
{
    // All 16 zone objects exist from construction, so getZone for 0 to 15 never returns nullptr.
    for (int i = 0; i < numZoneObjects; ++i)
        zones.add (new subObjZone());
}

ObjMultiClass::~ObjMultiClass()
{
    zones.clear();
    common.reset();
    multiData.reset();
}

void ObjMultiClass::setLock (const juce::CriticalSection* modelLock) noexcept
{
    lock = modelLock;
    common->setLock (modelLock);

    for (auto* zone : zones)
        zone->setLock (modelLock);
}

void ObjMultiClass::resetZoneEntries()
{
    zoneOffsets.clearQuick();
    zoneLengths.clearQuick();
    zoneOffsets.insertMultiple (0, 0, numZoneObjects);
    zoneLengths.insertMultiple (0, 0, numZoneObjects);
}

void ObjMultiClass::locateZones()
{
    const ScopedModelLock sl (lock);
    locateZonesUnlocked();
}

void ObjMultiClass::locateZonesUnlocked()
{
    // Fewer than 4 entries means the lists were never filled; they are set to 16 zeros before the
    // walk.
    if (zoneOffsets.size() < 4)
        resetZoneEntries();

    if (multiData.getSize() < (size_t) minimumDataForZones)
        return;

    auto* bytes = static_cast<std::uint8_t*> (multiData.getData());
    const auto size = (juce::int64) multiData.getSize();
    const ByteReader data (bytes, size);

    const auto zoneCount = data.u8 (subObjMltCommon::zoneCountLong);
    juce::int64 position = firstZoneOffset;

    // Zones lie back to back from byte 462: each starts where the previous one's length ends.
    for (int i = 0; i < zoneCount; ++i)
    {
        const auto layout = walkZone (data, position, ZoneLayout::listBLongEntry);
        // Writes into the multi data bytes in place, so a later getMultiData sees the mended
        // tails.
        applyTailFixUp (bytes, size, position, layout);

        const auto offset = clampPositionToInt (position);
        const auto length = clampPositionToInt (layout.length);

        if (i < zoneOffsets.size())
        {
            zoneOffsets.set (i, offset);
            zoneLengths.set (i, length);
        }
        else
        {
            zoneOffsets.add (offset);
            zoneLengths.add (length);
        }

        position += layout.length;
    }
}

void ObjMultiClass::loadRecord (const juce::MemoryBlock& setupRecord)
{
    const ScopedModelLock sl (lock);

    // A record too short for its zones must not find the previous setup's
    // zone positions here.
    resetZoneEntries();
    multiData = setupRecord;

    const ByteReader data (multiData);
    const auto zoneCount = data.u8 (subObjMltCommon::zoneCountLong);

    // The common block is always whole, so that the engine's writes into it
    // land even after a short or unreadable record.
    juce::MemoryBlock commonBytes ((size_t) subObjMltCommon::longLayoutSize, true);
    // A 300-byte record fills the first 300 bytes and leaves the rest zero.
    commonBytes.copyFrom (multiData.getData(), 0, juce::jmin (multiData.getSize(), commonBytes.getSize()));
    common->setBytes (commonBytes, true);

    // Only 16 zone objects exist; further zones are not kept.
    const auto zonesKept = juce::jmin (zoneCount, numZoneObjects);

    for (int i = 0; i < zonesKept; ++i)
    {
        int offset = firstZoneOffset;

        if (i > 0)
        {
            // For a zone above 0 the offset comes from a walk, since it depends on the lengths of
            // all earlier zones.
            locateZonesUnlocked();
            offset = zoneOffsets[i];
        }

        locateZonesUnlocked();
        const auto length = zoneLengths[i];

        // The copy is taken after the walk, so any tail mending the walk did is in the bytes the
        // zone object receives.
        zones[i]->setData (copyBlockRange (multiData, offset, length));
    }
}

int ObjMultiClass::getMultiDataZoneCount() const
{
    const ScopedModelLock sl (lock);
    return ByteReader (multiData).u8 (subObjMltCommon::zoneCountLong);
}

int ObjMultiClass::getZoneOffset (int zoneIndex) const
{
    const ScopedModelLock sl (lock);
    return zoneOffsets[zoneIndex];
}

int ObjMultiClass::getZoneLength (int zoneIndex) const
{
    const ScopedModelLock sl (lock);
    return zoneLengths[zoneIndex];
}

int ObjMultiClass::getNumZoneEntries() const
{
    const ScopedModelLock sl (lock);
    return zoneOffsets.size();
}

juce::MemoryBlock ObjMultiClass::getMultiData() const
{
    const ScopedModelLock sl (lock);
    return multiData;
}

size_t ObjMultiClass::getMultiDataSize() const
{
    const ScopedModelLock sl (lock);
    return multiData.getSize();
}

subObjZone* ObjMultiClass::getZone (int zoneIndex) noexcept
{
    // OwnedArray indexing gives nullptr outside 0 to 15.
    return zones[zoneIndex];
}

const subObjZone* ObjMultiClass::getZone (int zoneIndex) const noexcept
{
    return zones[zoneIndex];
}

int ObjMultiClass::getZoneCount() const
{
    // Read from the common block, which the engine may rewrite, so it can differ from
    // getMultiDataZoneCount.
    return common->getZoneCount();
}
