/*
 * Tests a Plugin_File slot list on its own, laid out by the fixture as the PRESET BANK view lays
 * it out. Its 64 rows are 34 pixels high in a 476-high list, so 14 rows show at once and the top
 * row can go from 0 to 50. The tests cover row names read from the PlugBank, a press that selects
 * a slot and queues one pick event and one change message, presses on the scroll bar or below the
 * rows, scrolling by timer and by wheel, and saving and loading .fxb bank files.
 */
#include "pages/Plugin_File.h"
#include "model/PanelEventWord.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using WidgetEvents::mouseAt;

/** The PRESET BANK list as the view lays it out: 476 high, bar at 302. */
class Plugin_FileTest : public ::testing::Test
{
protected:
    Plugin_FileTest()
    {
        list.setBounds (20, 10, 334, 476);
        list.scrollBarX = 302;
    }

    // Both the list and this accessor reach the same PlugBank through the harness's processor, so
    // names set here show up in the list's rows.
    PlugBank& bank() { return harness.processor->engine.plugBank; }
    void press (float x, float y) { list.mouseDown (mouseAt (list, x, y)); }

    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    ProcessorHarness harness;
    VanticAudioProcessor& processor = harness.create();
    Plugin_File list { processor };
};
} // namespace

TEST_F (Plugin_FileTest, ShowsAllSixtyFourSlotsWithTheirUntrimmedNames)
{
    EXPECT_EQ (list.getNumRows(), 64);
    // 476 / 34 = 14 rows fit, and 64 - 14 gives the largest top row, 50.
    EXPECT_EQ (list.getMaxTop(), 50);
    EXPECT_TRUE (list.showsScrollBar());
    EXPECT_EQ (list.rowEntries.front(), 0);
    EXPECT_EQ (list.rowEntries.back(), 63);

    bank().setName (5, "Rock");
    // Names come back padded to 24 characters, exactly as the bank's getName returns them. An
    // index past the last slot gives an empty string.
    EXPECT_EQ (list.rowName (5), juce::String ("Rock").paddedRight (' ', 24));
    EXPECT_EQ (list.rowName (5), bank().getName (5));
    EXPECT_EQ (list.rowName (64), "");
}

TEST_F (Plugin_FileTest, PressOnARowSelectsItsSlotAndQueuesOnePick)
{
    WidgetEvents::ChangeCounter changes;
    list.addChangeListener (&changes);

    for (int i = 0; i < 3; ++i)
        list.scrollBy (1);

    // After three scroll steps the top row is 3. y 100 falls in visible row 100 / 34 = 2, so the
    // press picks slot 3 + 2 = 5.
    press (60, 100);
    EXPECT_EQ (list.selectedEntry, 5);
    EXPECT_EQ (list.pressPosition, juce::Point<int> (60, 100));
    ASSERT_EQ (list.events.size(), 1u);
    // The single event carries code 7 and the slot number. The change message arrives
    // asynchronously, so the test pumps messages until it has been counted.
    EXPECT_EQ (PanelEventWord::code (list.events[0]), 7);
    EXPECT_EQ (PanelEventWord::value (list.events[0]), 5);
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return changes.count == 1; }));
    list.removeChangeListener (&changes);

    const auto image = WidgetEvents::snapshot (list);
    // The selected slot is now visible row 2, sampled at its vertical middle, 2 * 34 + 17.
    EXPECT_EQ (WidgetEvents::argbAt (image, 260, 2 * 34 + 17), 0xff7b7f95u);
}

TEST_F (Plugin_FileTest, PressesOnTheBarOrBelowTheRowsByPlace)
{
    // x 280 lies right of 272: the bar, below the thumb. No row is picked.
    press (280, 300);
    EXPECT_EQ (list.selectedEntry, -1);
    EXPECT_TRUE (list.events.empty());
    // A press on the bar below the thumb scrolls one row and selects nothing.
    EXPECT_EQ (list.getTopRow(), 1);
    list.mouseUp (mouseAt (list, 280, 300));

    // A list taller than its 64 rows: a press below them picks slot 63.
    list.setSize (334, 64 * 34 + 200);
    // In a list taller than its rows, a press below the last row picks slot 63 rather than
    // nothing.
    press (60, 64 * 34 + 100);
    EXPECT_EQ (list.selectedEntry, 63);
}

TEST_F (Plugin_FileTest, TrackAndWheelScrollOneRowAtATimeUpToTheLastFourteen)
{
    press (315, 300);
    EXPECT_EQ (list.getTopRow(), 1);

    // While the press on the track is held, each timer tick scrolls one more row. Sixty ticks stop
    // at the largest top row, 50, and the release stops the timer.
    for (int i = 0; i < 60; ++i)
        list.timerCallback();
    EXPECT_EQ (list.getTopRow(), 50);
    list.mouseUp (mouseAt (list, 315, 300));
    EXPECT_FALSE (list.isTimerRunning());

    Plugin_File other { processor };
    other.setBounds (list.getBounds());
    other.scrollBarX = 302;

    // On a fresh list each downward wheel notch scrolls exactly one row, clamped at 50 from the
    // fiftieth notch on.
    for (int i = 1; i <= 55; ++i)
    {
        other.mouseWheelMove (mouseAt (other, 100, 100), WidgetEvents::wheel (-1.0f));
        EXPECT_EQ (other.getTopRow(), juce::jmin (i, 50));
    }
}

TEST_F (Plugin_FileTest, BankFilesRoundTripAndAForeignFileChangesNothing)
{
    TemporaryFolder temporary;
    const auto file = temporary.getFolder().getChildFile ("All.fxb");
    const auto before = bank().getBank();

    ASSERT_TRUE (list.saveBank (file));
    // A full 64-slot bank always saves to this fixed size.
    EXPECT_EQ (file.getSize(), 19387);

    bank().setName (0, "Changed");
    // Loading the saved file undoes the rename, so the whole bank equals its state before the
    // save.
    ASSERT_TRUE (list.loadBank (file));
    EXPECT_EQ (bank().getBank(), before);

    const auto foreign = temporary.getFolder().getChildFile ("foreign.fxb");
    ASSERT_TRUE (foreign.replaceWithText ("no bank in here"));
    bank().setName (0, "Changed");
    const auto changed = bank().getBank();
    // A file without a bank and a file that does not exist both return false, and neither touches
    // the bank, which keeps its rename.
    EXPECT_FALSE (list.loadBank (foreign));
    EXPECT_FALSE (list.loadBank (temporary.getFolder().getChildFile ("missing.fxb")));
    EXPECT_EQ (bank().getBank(), changed);
}
