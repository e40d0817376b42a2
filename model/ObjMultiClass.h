#pragma once

#include "model/subObjMltCommon.h"
#include "model/subObjZone.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The multi edit buffer: the setup last loaded (its whole record, the "multi
    data"), its common block and its zones, one zone object per zone (16).

    Loading goes through ObjSetupBankClass::loadSetup. The engine writes multi
    data received from the instrument straight into the common block
    (getCommon().writeBytes) and into single zones (getZone (z)->setData);
    those writes change neither the multi data nor the zone offsets.

    Locking: every public operation holds the model lock for its whole run;
    getters return values or copies. The common and zone objects lock by
    themselves; to read several of their values as one consistent picture,
    hold ZJQClass::getLock() around the reads. */
class ObjMultiClass : public juce::Component,
                      public juce::ChangeBroadcaster
{
public:
    static constexpr int numZoneObjects = 16;
    static constexpr int firstZoneOffset = 462;

    /** Multi data shorter than this holds no zones worth walking. */
    static constexpr int minimumDataForZones = 1000;

    ObjMultiClass();
    ~ObjMultiClass() override;

    /** The object model's lock, handed on to the common and zone objects. */
    void setLock (const juce::CriticalSection* modelLock) noexcept;

    /** Walks the zones of the multi data: fills the zone offsets and lengths
        of zones 0 to (zone count - 1) and mends each zone's first tail entry
        in the multi data. Multi data shorter than 1000 bytes is left alone. */
    void locateZones();

    /** Replaces the buffer with one setup record (ObjSetupBankClass::loadSetup
        calls this with the record read from the bank): the multi data, the
        common block (the record's first 462 bytes, zero-padded when the
        record is shorter) and zone objects 0 to min (zone count, 16) - 1.
        Zone offsets and lengths are cleared first, so zones that a short
        record cannot hold get empty blocks, never another setup's bytes. */
    void loadRecord (const juce::MemoryBlock& setupRecord);

    /** The zone count of the multi data (its byte 67; 0 when shorter). */
    int getMultiDataZoneCount() const;

    /** Zone i's offset in the multi data and its length, as the last walk
        found them (0 for an index without an entry). */
    int getZoneOffset (int zoneIndex) const;
    int getZoneLength (int zoneIndex) const;

    /** Number of entries in the zone offset and length lists (0 before the
        first walk, 16 afterwards, more for a setup of more than 16 zones). */
    int getNumZoneEntries() const;

    juce::MemoryBlock getMultiData() const;
    size_t getMultiDataSize() const;

    /** The common object (always present). */
    subObjMltCommon& getCommon() noexcept { return *common; }
    const subObjMltCommon& getCommon() const noexcept { return *common; }

    /** The zone object for zone index 0 to 15, nullptr for any other index. */
    subObjZone* getZone (int zoneIndex) noexcept;
    const subObjZone* getZone (int zoneIndex) const noexcept;

    /** The zone count held in the common block (byte 67 long, 49 short). */
    int getZoneCount() const;

private:
    void locateZonesUnlocked();
    void resetZoneEntries();

    const juce::CriticalSection* lock = nullptr;

    std::unique_ptr<subObjMltCommon> common;
    juce::OwnedArray<subObjZone> zones;
    juce::MemoryBlock multiData;
    juce::Array<int> zoneOffsets;
    juce::Array<int> zoneLengths;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ObjMultiClass)
};
