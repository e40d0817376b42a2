/*
 * Tests for vptGrid, the table that shows one channel's controller-assignment entries from its
 * program bytes, scrolls through them and queues events when its cells are pressed. Each test
 * first calls the fixture's load, which puts program bytes built by RecordPayloads into a
 * channel's edit buffer and rebuilds that channel's controller tables. The grid's static cellText
 * and entryCount then read from the engine, so loading must come before any reading. Grid
 * instances are sized to 810 by 540 and driven with synthetic mouse events, and snapshot paints
 * them after truncated or damaged records are loaded.
 */
#include "pages/vptGrid.h"

#include "engine/MidiCntrState.h"
#include "standins/VirtualMidiBackend.h"
#include "support/RecordPayloads.h"
#include "support/TemporaryFolder.h"
#include "support/TestSkinImages.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

using WidgetEvents::mouseAt;
using WidgetEvents::snapshot;
using WidgetEvents::wheel;

namespace
{
using VptGridEntries = std::vector<RecordPayloads::Bytes4>;

/** Entries as the instrument stores them: sub-system, unique id, entry
    value, controller (each a signed byte). */
juce::uint8 vptGridByte (int value)
{
    // Keeps only the low eight bits, so negative values become their two's-complement byte: -1
    // gives 0xFF and -3 gives 0xFD.
    return (juce::uint8) (value & 0xFF);
}

RecordPayloads::Bytes4 vptGridEntry (int subSystem, int id, int value, int controller)
{
    return { vptGridByte (subSystem), vptGridByte (id), vptGridByte (value), vptGridByte (controller) };
}

// Only ids 14, 9 and 30 get names, so entries with any other id (20 and -3 below) show an empty
// name cell.
juce::MemoryBlock vptGridProgram (const VptGridEntries& entries, int layers = 1, int layerByte = -1)
{
    RecordPayloads::ProgramSpec spec;
    spec.layers = layers;
    spec.layerByte = layerByte;
    spec.definitions = { { 14, "Cutoff" }, { 9, "Depth" }, { 30, "Drive Amount For The Left Channel" } };
    spec.assignments = entries;
    return RecordPayloads::makeProgram (spec).bytes;
}

/** One channel's program edit buffer holding the bytes, its tables rebuilt
    as a program load rebuilds them. */
struct VptGridTest : public ::testing::Test
{
    // The rebuild passes chain 0 for all three chain slots, so only the program's own definitions
    // name the entries.
    void load (const juce::MemoryBlock& bytes, int channel = 3)
    {
        engine.model.programEdits[channel]->setProgramBytes (bytes);
        engine.buildChannelControllers (channel, 0, 0, 0);
    }

    // Rows whose cells are all empty are dropped, so the result's size is the number of rows the
    // grid fills. For example, a program with three entries gives an empty result.
    std::vector<juce::StringArray> rows (int channel = 3)
    {
        std::vector<juce::StringArray> result;
        for (int row = 0; row < vptGrid::numRows; ++row)
        {
            juce::StringArray cells;
            for (int column = 0; column < vptGrid::numColumns; ++column)
                cells.add (vptGrid::cellText (engine, channel, row, column));
            if (cells.joinIntoString ("").isNotEmpty())
                result.push_back (cells);
        }
        return result;
    }

    TemporaryFolder folder;
    VirtualMidiBackend backend;
    // Members are built in declaration order, so the temporary folder and the MIDI backend exist
    // before the engine that uses them.
    MidiCntrState engine { folder.getFolder(), &backend };
    TestSkinImages images;
    // Keeps the test images in place for the fixture's lifetime, so every snapshot paints with
    // them.
    SkinImages::ScopedOverride useImages { images };
};

// Covers sub-systems 0, 1, 13, 4, 12 and 5, and controllers -1 and 127. The stored value -1 in the
// second entry is shown as "---".
const VptGridEntries vptGridSix {
    vptGridEntry (0, 14, 64, 14),
    vptGridEntry (1, 9, -1, 9),
    vptGridEntry (13, 20, 0, -1),
    vptGridEntry (4, 30, 127, 100),
    vptGridEntry (12, 14, 5, 127),
    vptGridEntry (5, -3, 3, 127),
};
} // namespace

//==============================================================================
TEST_F (VptGridTest, CellTextsNameSubSystemsAndControllers)
{
    load (vptGridProgram (vptGridSix));
    const std::vector<juce::StringArray> expected {
        { "14", "Cutoff", "Global", "KNOB 1", "# 14", "64", "" },
        { "9", "Depth", "Synth", "KNOB 4", "# 9", "---", "" },
        { "20", "", "", "NONE", "# -1", "0", "" },
        { "30", "Drive Amount For The Left Channel", "Prg Insert", "CONTROLLER #100", "# 100", "127", "" },
        { "14", "Cutoff", "Layer Insert 8", "KNOB 1", "# 127", "5", "" }, // 127: the id names it
        { "-3", "", "Layer Insert 1", "NONE", "# 127", "3", "" },
    };
    EXPECT_EQ (rows(), expected);
    // Column 7 is one past the seven columns and row -1 is before the first row; both give empty
    // text instead of failing.
    EXPECT_EQ (vptGrid::cellText (engine, 3, 0, 7), "");
    EXPECT_EQ (vptGrid::cellText (engine, 3, -1, 0), "");
    // Loading an empty program on channel 4 must leave channel 3's six rows as they were. Channels
    // 16 and -1 are out of range and give empty text.
    load (vptGridProgram ({}), 4);
    EXPECT_TRUE (rows (4).empty()) << "another channel's program";
    EXPECT_EQ (rows (3).size(), expected.size());
    EXPECT_EQ (vptGrid::cellText (engine, 16, 0, 0), "");
    EXPECT_EQ (vptGrid::cellText (engine, -1, 0, 0), "");
}

TEST_F (VptGridTest, ControllersOutsideTheNamedOnesShowTheirNumberOrNone)
{
    const struct
    {
        int controller;
        const char* text;
    } cases[] = {
        { 3, "KNOB 4" },
        { 69, "Switch 4" },
        { 28, "SLIDER 5" },
        { 0, "CONTROLLER #0" },
        { 126, "CONTROLLER #126" },
        { -128, "NONE" },
    };

    VptGridEntries entries;
    for (const auto& c : cases)
        entries.push_back (vptGridEntry (0, 1, 0, c.controller));
    // Every entry shares sub-system 0 and id 1, so only the controller column differs, and row i
    // holds case i.
    load (vptGridProgram (entries));

    for (int i = 0; i < (int) std::size (cases); ++i)
        EXPECT_EQ (vptGrid::cellText (engine, 3, i, 3), cases[i].text) << cases[i].controller;
}

TEST_F (VptGridTest, RowsNeedFourEntriesAndFollowTheLayerCount)
{
    const struct
    {
        const char* what;
        juce::MemoryBlock bytes;
        int rows;
    } cases[] = {
        { "five entries", vptGridProgram ({ vptGridSix.begin(), vptGridSix.begin() + 5 }), 5 },
        { "four entries", vptGridProgram ({ vptGridSix.begin(), vptGridSix.begin() + 4 }), 4 },
        { "three entries", vptGridProgram ({ vptGridSix.begin(), vptGridSix.begin() + 3 }), 0 },
        { "no layers", vptGridProgram (vptGridSix, 0), 6 },
        { "32 layers, the table after byte 10425", vptGridProgram (vptGridSix, 32), 6 },
        { "a negative layer byte", vptGridProgram (vptGridSix, 1, 0xff), 0 },
        { "a layer byte beyond the record", vptGridProgram (vptGridSix, 1, 0x7f), 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        load (c.bytes);
        EXPECT_EQ (vptGrid::entryCount (engine, 3), c.rows);
        EXPECT_EQ ((int) rows().size(), c.rows);
    }
}

TEST_F (VptGridTest, TruncatedAndOverlongRecordsReadOnlyTheirOwnBytes)
{
    const auto whole = vptGridProgram (vptGridSix);
    vptGrid table (engine);
    table.setChannel (3);
    table.setSize (810, 540);

    // Stepping by 7 bytes cuts the record at many offsets, from empty up to whole. Each cut must
    // yield at most the six entries and must still paint.
    for (size_t size = 0; size <= whole.getSize(); size += 7)
    {
        SCOPED_TRACE ((int) size);
        load (juce::MemoryBlock (whole.getData(), size));
        EXPECT_LE ((int) rows().size(), 6);
        snapshot (table);
    }

    // 255 effect items that each claim 263 bytes, in a record that ends
    // right after the count.
    juce::MemoryBlock endless (whole.getData(), 262);
    static_cast<juce::uint8*> (endless.getData())[60] = 0;
    static_cast<juce::uint8*> (endless.getData())[253] = 0xff;
    for (int i = 254; i < 262; ++i)
        static_cast<juce::uint8*> (endless.getData())[i] = 0xff;
    // This record must give zero entries, and painting it must still finish.
    load (endless);
    EXPECT_EQ (vptGrid::entryCount (engine, 3), 0);
    snapshot (table);
}

//==============================================================================
TEST_F (VptGridTest, PressesSelectAndOnlyListedControllerOrValueCellsQueue)
{
    // Only five entries are loaded, so row 5 can still be selected but queues nothing.
    load (vptGridProgram ({ vptGridSix.begin(), vptGridSix.begin() + 5 }));
    vptGrid table (engine);
    table.setChannel (3);
    table.setSize (810, 540);

    // Rows are 36 pixels high, so y = 4 * 36 + 5 lands in row 4 and y = 539 lands in row 14. A
    // press on the sub-system column (2) only selects, while presses on listed rows in columns 4
    // and 5 also queue valueCellPressed.
    const struct
    {
        int x, y;
        int row, column;
        bool queued;
    } cases[] = {
        { 400, 10, 0, 2, false }, // sub-system: selects only
        { 700, 10, 0, 4, true },
        { 710, 40, 1, 5, true },
        { 700, 4 * 36 + 5, 4, 4, true },
        { 700, 5 * 36 + 5, 5, 4, false }, // beyond the five entries
        { 645, 50, 1, 0, false }, // on an edge: no column's open interval
        { 20, 539, 14, 0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + "," + juce::String (c.y));
        table.mouseDown (mouseAt (table, (float) c.x, (float) c.y));
        table.mouseUp (mouseAt (table, (float) c.x, (float) c.y));
        EXPECT_EQ (table.getSelectedRow(), c.row);
        EXPECT_EQ (table.getSelectedColumn(), c.column);
        // Each iteration expects only its own event, so takeEvents must empty the queue as it
        // returns it.
        EXPECT_EQ (table.takeEvents(), c.queued ? std::vector<int> { vptGrid::valueCellPressed } : std::vector<int> {});
    }

    // A double-click and a pop-up press in the cells are queued too.
    table.mouseDoubleClick (mouseAt (table, 400.0f, 10.0f));
    table.mouseDown (mouseAt (table, 400.0f, 10.0f, juce::ModifierKeys::rightButtonModifier));
    // Both presses were at y 10, so the selection is now row 0; the events come back in the order
    // they were queued.
    EXPECT_EQ (table.takeEvents(), (std::vector<int> { vptGrid::cellDoubleClicked, vptGrid::cellMenuPressed }));

    // Outside the cells nothing is selected.
    table.mouseDown (mouseAt (table, 775.0f, 100.0f));
    // x 775 lies outside the cells, so the row chosen by the presses at y 10 is kept.
    EXPECT_EQ (table.getSelectedRow(), 0);
}

TEST_F (VptGridTest, ScrollingRunsFromZeroToTheRowsThatDoNotFit)
{
    vptGrid table (engine);
    table.setSize (810, 540);
    // 540 / 36 gives 15 visible rows. The table holds 39 rows, so the scroll runs from 0 to 39 -
    // 15 = 24.
    EXPECT_EQ (table.getVisibleRows(), 15);
    EXPECT_EQ (table.getMaxScroll(), 24);

    for (int i = 0; i < 30; ++i)
        table.mouseWheelMove (mouseAt (table, 100.0f, 100.0f), wheel (-1.0f));
    // Thirty downward wheel steps are more than needed, so the position is held at 24.
    EXPECT_EQ (table.getScrollPosition(), 24);
    EXPECT_EQ (table.getFirstRow(), 24);
    EXPECT_EQ (table.getThumbY(), 540 - 43);

    table.mouseWheelMove (mouseAt (table, 100.0f, 100.0f), wheel (1.0f));
    EXPECT_EQ (table.getScrollPosition(), 23);

    // The thumb dragged to either end.
    const struct
    {
        int y, position;
    } drags[] = { { 0, 0 }, { 23 + 498, 24 }, { 900, 24 }, { 23 + 249, 12 }, { -50, 0 } };
    table.mouseDown (mouseAt (table, 790.0f, (float) table.getThumbY() + 20.0f));
    for (const auto& d : drags)
    {
        table.mouseDrag (mouseAt (table, 790.0f, (float) d.y));
        EXPECT_EQ (table.getScrollPosition(), d.position) << d.y;
    }
    table.mouseUp (mouseAt (table, 790.0f, 0.0f));

    // A press below the thumb steps at once and then every 200 ms.
    table.mouseDown (mouseAt (table, 790.0f, 500.0f));
    // A press below the thumb steps one row at once; each of the two timer callbacks then adds
    // one, reaching 3, and mouseUp stops the timer.
    EXPECT_EQ (table.getScrollPosition(), 1);
    EXPECT_TRUE (table.isTimerRunning());
    EXPECT_EQ (table.getTimerInterval(), 200);
    table.timerCallback();
    table.timerCallback();
    EXPECT_EQ (table.getScrollPosition(), 3);
    table.mouseUp (mouseAt (table, 790.0f, 500.0f));
    EXPECT_FALSE (table.isTimerRunning());

    table.mouseDown (mouseAt (table, 790.0f, 1.0f)); // above the thumb
    // A press above the thumb steps one row back, from 3 to 2.
    EXPECT_EQ (table.getScrollPosition(), 2);
    table.mouseUp (mouseAt (table, 790.0f, 1.0f));
}

TEST_F (VptGridTest, TablesTooSmallToScrollNeverDivideByZero)
{
    const struct
    {
        int h, maxScroll;
    } cases[] = { { 0, 39 }, { 30, 39 }, { 43, 38 }, { 72, 37 }, { 1404, 0 }, { 2000, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.h);
        vptGrid table (engine);
        table.setSize (810, c.h);
        EXPECT_EQ (table.getMaxScroll(), c.maxScroll);
        table.mouseWheelMove (mouseAt (table, 10.0f, 0.0f), wheel (-1.0f));
        // Even when no whole row fits, the wheel, thumb press and drag must keep the thumb at or
        // below the top and the position within 0 to maxScroll.
        EXPECT_GE (table.getThumbY(), 0);
        table.mouseDown (mouseAt (table, 790.0f, 20.0f));
        table.mouseDrag (mouseAt (table, 790.0f, 400.0f));
        table.mouseUp (mouseAt (table, 790.0f, 400.0f));
        EXPECT_LE (table.getScrollPosition(), c.maxScroll);
        EXPECT_GE (table.getScrollPosition(), 0);
        snapshot (table);
    }
}
