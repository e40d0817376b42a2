#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One zone of the multi edit buffer: its bytes as the instrument stores them,
    and where the walk of its last store found its lists and its program.

    Every public operation takes the model lock (see setLock) and returns
    values or copies. A byte or value beyond the end of the zone bytes reads
    as 0. */
class subObjZone : public juce::Component
{
public:
    subObjZone();
    ~subObjZone() override;

    /** The object model's lock; every public operation holds it. */
    void setLock (const juce::CriticalSection* modelLock) noexcept;

    /** Stores a copy of one zone's bytes, finds the zone's parts and mends the
        order of its first tail entry in the copy. The zone is taken in the
        record's (long) layout. An empty block leaves the found positions as
        they were (every read of the empty zone gives 0). */
    void setData (const juce::MemoryBlock& zoneBytes);

    /** Field id % 10 of list A entry id / 10: 0 entry bytes 3-4, 2 bytes 13-14,
        3 bytes 15-16 (signed 16-bit); 4 byte 20, 5 byte 22, 6 byte 17, 7 byte 2
        (signed bytes); 0 for every other field, entry or a negative id. */
    int getListAParameter (int id) const;

    /** Field id % 100 of list B entry id / 100 (see the field table in the
        source); 0 for every field, entry or id without a value. */
    int getListBParameter (int id) const;

    /** Zone byte 2, signed: 2 when the zone is active. */
    int getStatus() const;

    /** Zone bytes 18 and 19, the key range (0 to 255 as stored). */
    int getLowKey() const;
    int getHighKey() const;

    /** The zone's program number: the big-endian signed 16-bit number at the
        program position found by the last store. */
    int getProgramNumber() const;

    /** Offset of the program number in the zone bytes (T + 44), the list B
        start (first byte of its first entry), the fixed-part position (F + 4),
        and the two list counts, as the last non-empty store found them.
        Positions past the end of a hostile zone are clamped to INT_MAX. */
    int getProgramPosition() const;
    int getListBStart() const;
    int getFixedPartPosition() const;
    int getListACount() const;
    int getListBCount() const;

    /** A copy of the zone bytes. */
    juce::MemoryBlock getData() const;
    size_t getDataSize() const;

    /** One zone byte, 0 to 255 (0 beyond the end). */
    int getByte (int position) const;

    bool isLongLayout() const;

private:
    const juce::CriticalSection* lock = nullptr;

    bool longLayout = false;
    juce::MemoryBlock zoneBytes;
    int listACount = 0;
    int listBStart = 0;
    int listBCount = 0;
    int fixedPartPosition = 0;
    int programPosition = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (subObjZone)
};
