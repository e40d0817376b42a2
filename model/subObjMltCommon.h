#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The common block of the multi edit buffer: the setup's name, its first
    common part (bytes 23 to 67, ending with the zone count) and its second
    common part (bytes 68 to 461).

    In the record's (long) layout the block is 462 bytes; in the short layout
    the values lie at other positions and the zone count is byte 49.

    Every public operation takes the model lock and returns values or copies;
    a byte beyond the end of the block reads as 0. */
class subObjMltCommon : public juce::Component
{
public:
    static constexpr int longLayoutSize = 462;
    static constexpr int zoneCountLong = 67;
    static constexpr int zoneCountShort = 49;

    subObjMltCommon();
    ~subObjMltCommon() override;

    void setLock (const juce::CriticalSection* modelLock) noexcept;

    /** One value of the block by id (3000 + k, 3100 + k, 3162, 3164, 3167,
        3171, 3173 to 3175, 3200 + k, 3300 + k, 3400 + k, k = 0 to 15), read
        at its position for the current layout; 0 for any other id. */
    int getParameter (int id) const;

    /** The zone count: byte 67 in the long layout, 49 in the short (0 when the
        block does not reach it). */
    int getZoneCount() const;

    /** Replaces the whole block and sets the layout flag (used by loading a
        setup, which always gives the long layout). */
    void setBytes (const juce::MemoryBlock& commonBytes, bool isLongLayout);

    /** Writes bytes at an offset; writes stop at the end of the block, which
        never grows. Returns the number of bytes written. The layout flag is
        left as it is. */
    int writeBytes (int offset, const void* source, int numBytes);

    juce::MemoryBlock getBytes() const;
    size_t getSize() const;
    int getByte (int position) const;

    bool isLongLayout() const;

private:
    const juce::CriticalSection* lock = nullptr;

    bool longLayout = false;
    juce::MemoryBlock bytes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (subObjMltCommon)
};
