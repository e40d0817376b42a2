#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

/** How an edit of a row reaches the instrument (the row's sendType column). */
struct SendType
{
    enum : int32_t
    {
        notSent = 0,
        addressedEdit = 1,
        programSelect = 2,
        multiSelect = 3,
        playingMode = 5,
        aux1Override = 6,
        aux2Override = 7,
        aux1OverrideOn = 8,
        aux2OverrideOn = 9,
        aux1OverrideMod = 10,
        aux2OverrideMod = 11,
        insertChain = 12,
        aux1Chain = 13,
        aux2Chain = 14,
        controlChange = 18,
        programBank = 20,
        programNumber = 21,
        multiBank = 22,
        multiNumber = 23
    };
};

/** The group column of a row. */
struct ParameterGroup
{
    enum : int32_t
    {
        mixer = 15,
        controller = 17,
        global = 19
    };
};

/** A row within one channel's 16 mixer rows. */
struct MixerRow
{
    enum : int32_t
    {
        insertChain = 0,
        insertOut,
        fxAlloc,
        aux1Chain,
        aux1Level,
        aux1Out,
        aux2Chain,
        aux2Level,
        aux2Out,
        pan,
        level,
        program,
        solo,
        mute,
        programBank,
        programNumber,
        count
    };
};

/** One of the ten global rows. */
struct GlobalRow
{
    enum : int32_t
    {
        multi = 0,
        playingMode,
        aux1Override,
        aux1OverrideOn,
        aux1OverrideMod,
        aux2Override,
        aux2OverrideOn,
        aux2OverrideMod,
        multiBank,
        multiNumber,
        count
    };
};

/** What every mixer row of one kind, or one global row, holds after the build. */
struct ParameterRowLayout
{
    int32_t sendType;
    int32_t paramNumber;
    int32_t minValue;
    int32_t maxValue;
    int32_t initialValue;
    int32_t formatCode;
    int32_t nameCode;
};

/** The 16 mixer row kinds, the same on every channel, indexed by MixerRow. */
extern const std::array<ParameterRowLayout, MixerRow::count> mixerRowLayouts;

/** The ten global rows, indexed by GlobalRow. */
extern const std::array<ParameterRowLayout, GlobalRow::count> globalRowLayouts;

/** The controllers the CONTROLS page binds, in slot order: nine faders, nine
    knobs, nine switches. */
extern const std::array<int32_t, 27> controlsPageControllers;

//==============================================================================
/** Everything the plug-in can set on the instrument and show to the host, one
    row per parameter id: per channel 16 mixer rows and 128 controller rows,
    then ten global rows.

    The shape is fixed by build(); afterwards only the value column and the
    names of controller rows change. Values are single atomic cells, so the
    host, message and MIDI input threads may read and write them at will.
    Controller names are replaced by a rebuild on one thread while the host
    reads them on another: they are guarded by the lock given to setLock()
    and handed out as copies.

    Every reader checks the row: outside the table an integer column reads as
    0 and a name as the empty text. */
class ParameterTable
{
public:
    static constexpr int numChannels = 16;
    static constexpr int controllersPerChannel = 128;
    static constexpr int firstControllerRow = numChannels * MixerRow::count; // 256
    static constexpr int firstGlobalRow = firstControllerRow + numChannels * controllersPerChannel; // 2304
    static constexpr int numRows = firstGlobalRow + GlobalRow::count; // 2314

    static constexpr int mixerRowOf (int channel, int kind) noexcept { return channel * MixerRow::count + kind; }
    static constexpr int controllerRowOf (int channel, int controller) noexcept
    {
        return firstControllerRow + channel * controllersPerChannel + controller;
    }
    static constexpr int globalRowOf (int kind) noexcept { return firstGlobalRow + kind; }

    ParameterTable();
    ~ParameterTable() = default;

    /** The lock that guards the controller names (nullptr: none). Set it
        before the table is shared between threads. */
    void setLock (const juce::CriticalSection* lockToUse) noexcept;

    /** Appends the rows in id order and marks the CONTROLS page's controller
        rows of every channel. Does nothing when the table is already built. */
    void build();

    /** The number of rows: 0 before the build, numRows after. */
    int size() const noexcept { return rowCount.load (std::memory_order_acquire); }

    bool contains (int row) const noexcept { return row >= 0 && row < size(); }

    int32_t paramIndex (int row) const noexcept { return read (paramIndexColumn, row); }
    int32_t sendType (int row) const noexcept { return read (sendTypeColumn, row); }
    int32_t paramNumber (int row) const noexcept { return read (paramNumberColumn, row); }
    int32_t group (int row) const noexcept { return read (groupColumn, row); }
    int32_t channel (int row) const noexcept { return read (channelColumn, row); }
    int32_t minValue (int row) const noexcept { return read (minValueColumn, row); }
    int32_t maxValue (int row) const noexcept { return read (maxValueColumn, row); }
    int32_t formatCode (int row) const noexcept { return read (formatCodeColumn, row); }
    bool marked (int row) const noexcept { return contains (row) && markedColumn[(size_t) row] != 0; }

    int32_t value (int row) const noexcept;

    /** Rows outside the table are ignored. */
    void setValue (int row, int32_t newValue) noexcept;

    /** A copy of the row's name entry: the decimal name code of a mixer or
        global row, the display name of a controller row. */
    juce::String nameCode (int row) const;

    /** Replaces a row's name entry; rows outside the table are ignored. */
    void setNameCode (int row, const juce::String& newName);

private:
    static int32_t readColumn (const std::vector<int32_t>& column, int row, int rows) noexcept
    {
        return row >= 0 && row < rows ? column[(size_t) row] : 0;
    }

    int32_t read (const std::vector<int32_t>& column, int row) const noexcept { return readColumn (column, row, size()); }

    void appendRow (int32_t index, int32_t channelOfRow, int32_t groupOfRow, const ParameterRowLayout& layout, const juce::String& name);

    std::vector<int32_t> paramIndexColumn, sendTypeColumn, paramNumberColumn, groupColumn, channelColumn, minValueColumn,
        maxValueColumn, formatCodeColumn;
    std::vector<uint8_t> markedColumn;
    std::array<std::atomic<int32_t>, numRows> valueColumn;
    std::vector<juce::String> nameCodeColumn;

    std::atomic<int> rowCount { 0 };
    const juce::CriticalSection* lock = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterTable)
};
