/*
 * Tests the StsFile list widget: row presses that select an entry, scroll-bar track presses with
 * their repeat timer, thumb and row drags, the wheel, a rebuild through resetView(), and painting.
 * Mouse events go straight to the list's handlers. The list is 476 high with 34-pixel rows, so 14
 * rows show and 20 entries allow top rows 0 to 6. A press on a row queues one word in events, and
 * the change is announced only later, from the message loop.
 */
#include "pages/StsFile.h"
#include "model/PanelEventWord.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ScriptedFileDialog.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using WidgetEvents::mouseAt;

/** A LIBRARY list as the view lays it out: 476 high (14 rows), the scroll
    bar at 302, so presses right of 272 are on the bar. */
class StsFileTest : public ::testing::Test
{
protected:
    StsFileTest() { list.setBounds (20, 10, 334, 476); }

    void fill (int count)
    {
        // Each entry carries a 329-byte zero-filled block.
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE (list.addEntry ("Entry " + juce::String (i + 1), juce::MemoryBlock (329, true)));
        list.resetView();
        // Set after resetView(), placing the bar at x 302 as the view lays it out.
        list.scrollBarX = 302;
    }

    void press (float x, float y) { list.mouseDown (mouseAt (list, x, y)); }
    void drag (float x, float y) { list.mouseDrag (mouseAt (list, x, y)); }
    void release() { list.mouseUp (mouseAt (list, 0, 0)); }

    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    TemporaryFolder temporary;
    ScriptedFileDialog dialog;
    // Declared after the folder and dialog it is built from, so both exist first; the library file
    // sits in the temporary folder.
    StsFile list { temporary.getFolder().getChildFile ("Lib.tamroarrlib"), dialog };
};

// 302 + 2 + 12 = 316, an x inside the scroll bar.
constexpr int stsFileThumbX = 302 + 2 + 12;
} // namespace

TEST_F (StsFileTest, TrackPressBelowTheThumbStepsAtOnceThenEveryTick)
{
    fill (20);
    // y 300 is below the thumb at the top, so the press steps down one row at once and starts a
    // 200 ms repeat.
    press (stsFileThumbX, 300);
    EXPECT_EQ (list.getTopRow(), 1);
    EXPECT_TRUE (list.isTimerRunning());
    EXPECT_EQ (list.getTimerInterval(), 200);

    for (int expected = 2; expected <= 6; ++expected)
    {
        list.timerCallback();
        EXPECT_EQ (list.getTopRow(), expected);
    }

    // Top row 6 is the last (20 entries less 14 shown), so a further tick does not move.
    list.timerCallback();
    EXPECT_EQ (list.getTopRow(), 6);
    release();
    EXPECT_FALSE (list.isTimerRunning());

    // Above the thumb (now at the bottom): back up one row.
    press (stsFileThumbX, 10);
    EXPECT_EQ (list.getTopRow(), 5);
    release();
    // Track presses select nothing and queue no word.
    EXPECT_EQ (list.selectedEntry, -1);
    EXPECT_TRUE (list.events.empty());
}

TEST_F (StsFileTest, ThumbDragShowsTheRowsThePointerPointsAt)
{
    fill (20);

    // Cases run in order after a grab at y 20. y 95 still shows row 0, while y 96 moves to row 1
    // with the thumb at 72. From y 456 on, the thumb stops at 433 with top row 6, and y 40 returns
    // to row 0.
    const struct
    {
        float y;
        int topRow, thumbY;
    } cases[] = { { 95, 0, 0 }, { 96, 1, 72 }, { 456, 6, 433 }, { 40, 0, 0 }, { 1000, 6, 433 } };

    press (stsFileThumbX, 20);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.y);
        drag (stsFileThumbX, c.y);
        EXPECT_EQ (list.getTopRow(), c.topRow);
        EXPECT_EQ (list.getThumbY(), c.thumbY);
    }

    // A thumb drag never starts the repeat timer.
    EXPECT_FALSE (list.isTimerRunning());
}

TEST_F (StsFileTest, AListThatFitsHasNoBarNoWheelAndNoPressesOnTheBar)
{
    fill (14);
    // 14 entries fill the 14 rows exactly.
    EXPECT_FALSE (list.showsScrollBar());

    list.mouseWheelMove (mouseAt (list, 100, 100), WidgetEvents::wheel (-1.0f));
    // x 273 and x 290 lie in the bar's area right of 272, so even without a bar they do not
    // select.
    press (273, 100);
    press (290, 400);
    drag (100, 600);
    EXPECT_EQ (list.getTopRow(), 0);
    EXPECT_EQ (list.selectedEntry, -1);
    EXPECT_TRUE (list.events.empty());
    EXPECT_FALSE (list.isTimerRunning());

    // x 271 is still a row.
    press (271, 100);
    // y 100 is the third row, which is entry 2 while the top row is 0.
    EXPECT_EQ (list.selectedEntry, 2);
}

TEST_F (StsFileTest, PressPicksTheShownRowAndQueuesOnePickAnnouncedLater)
{
    fill (20);
    WidgetEvents::ChangeCounter changes;
    list.addChangeListener (&changes);

    for (int i = 0; i < 3; ++i)
        list.scrollBy (1);
    ASSERT_EQ (list.getTopRow(), 3);

    press (50, 100);
    // y 100 is the third shown row (100 / 34 = 2), so the entry is 3 + 2 = 5.
    EXPECT_EQ (list.pressedRow, 5);
    EXPECT_EQ (list.selectedEntry, 5);
    ASSERT_EQ (list.events.size(), 1u);
    EXPECT_EQ (PanelEventWord::code (list.events[0]), 7);
    EXPECT_EQ (PanelEventWord::value (list.events[0]), 5);
    // The pick is not announced during the press; pumping messages delivers exactly one change.
    EXPECT_EQ (changes.count, 0);
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return changes.count == 1; }));

    // Row 5 is the third shown: its box lit, the others not.
    const auto image = WidgetEvents::snapshot (list);
    // y 2*34+17 is the middle of the third shown row, and y 1*34+17 is the middle of the second.
    EXPECT_EQ (WidgetEvents::argbAt (image, 260, 2 * 34 + 17), 0xff7b7f95u);
    EXPECT_EQ (WidgetEvents::argbAt (image, 260, 1 * 34 + 17), 0xff3b3b43u);
    list.removeChangeListener (&changes);
}

TEST_F (StsFileTest, PressBelowTheLastRowPicksTheLastAndAnEmptyListNothing)
{
    // On an empty list a press selects nothing.
    press (50, 40);
    EXPECT_EQ (list.selectedEntry, -1);
    EXPECT_TRUE (list.events.empty());

    fill (5);
    // y 400 is row 11, past the five entries, so the last entry is picked.
    press (50, 400);
    EXPECT_EQ (list.pressedRow, 4);
    EXPECT_EQ (list.selectedEntry, 4);
    EXPECT_EQ (list.events.size(), 1u);

    // x 0 is neither a row nor the bar.
    press (0, 10);
    EXPECT_EQ (list.selectedEntry, 4);
    EXPECT_EQ (list.events.size(), 1u);
}

TEST_F (StsFileTest, RowDragPastEitherEndScrollsAndTheThumbFollows)
{
    fill (20);
    press (50, 100);

    // Cases follow a grab of row 2. Each drag below the list (600) or above it (-5) scrolls one
    // row, while a drag inside it (200) does not. The top row stays within 0 to 6, and the scroll
    // position tracks it.
    const struct
    {
        float y;
        int topRow, scrollPosition;
    } cases[] = { { 600, 1, 1 }, { 600, 2, 2 }, { 200, 2, 2 }, { -5, 1, 1 }, { -5, 0, 0 }, { -5, 0, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.y);
        drag (50, c.y);
        EXPECT_EQ (list.getTopRow(), c.topRow);
        EXPECT_EQ (list.getScrollPosition(), c.scrollPosition);
    }

    // Dragging scrolls without changing the entry the press picked.
    EXPECT_EQ (list.selectedEntry, 2);
}

TEST_F (StsFileTest, WheelStepsOneRowPerNotchWithinTheRange)
{
    fill (20);
    // A negative delta scrolls down one row and a positive one up, whatever its size. Zero does
    // nothing, and nothing scrolls above row 0.
    const struct
    {
        float delta;
        int topRow;
    } cases[] = { { -0.5f, 1 }, { -0.5f, 2 }, { 0.5f, 1 }, { 0.0f, 1 }, { 0.5f, 0 }, { 0.5f, 0 } };

    for (const auto& c : cases)
    {
        list.mouseWheelMove (mouseAt (list, 100, 100), WidgetEvents::wheel (c.delta));
        EXPECT_EQ (list.getTopRow(), c.topRow) << c.delta;
    }
}

TEST_F (StsFileTest, RowsFollowTheEntriesAndTheSelectionSurvivesARebuild)
{
    fill (20);
    list.scrollBy (4);
    // With top row 4, y 10 falls on entry 4.
    press (50, 10);
    ASSERT_EQ (list.selectedEntry, 4);

    list.resetView();
    // resetView() returns to the top and clears the pressed row but keeps the selection.
    EXPECT_EQ (list.getTopRow(), 0);
    EXPECT_EQ (list.pressedRow, -1);
    EXPECT_EQ (list.selectedEntry, 4);

    // The first step after a rebuild moves, even to the position the last
    // request before it asked for.
    list.scrollBy (1);
    list.resetView();
    list.scrollBy (1);
    EXPECT_EQ (list.getTopRow(), 1);
    list.resetView();

    ASSERT_TRUE (list.addEntry ("Added", juce::MemoryBlock (329, true)));
    ASSERT_EQ (list.getNumRows(), 21);
    // rowEntries maps each row to its entry; the added entry is entry 20 and shows in the last
    // row.
    EXPECT_EQ (list.rowEntries.back(), 20);
    EXPECT_EQ (list.rowName (20), "Added");
    // Row numbers outside 0..20 give an empty name.
    EXPECT_EQ (list.rowName (21), "");
    EXPECT_EQ (list.rowName (-1), "");
}

TEST_F (StsFileTest, ThumbIsDrawnOnTheTrackOnlyWhenRowsOverflow)
{
    const auto thumbColour = TestSkinImages::colourOf (SkinGeometry::ImageId::listThumb).getARGB();

    fill (14);
    EXPECT_NE (WidgetEvents::argbAt (WidgetEvents::snapshot (list), stsFileThumbX, 20), thumbColour);
    // With no overflow, the thumb image is never even requested.
    EXPECT_EQ (images.requestsFor (SkinGeometry::ImageId::listThumb), 0);

    ASSERT_TRUE (list.addEntry ("More", juce::MemoryBlock (329, true)));
    list.scrollBy (1);
    const auto image = WidgetEvents::snapshot (list);
    EXPECT_EQ (WidgetEvents::argbAt (image, stsFileThumbX, list.getThumbY() + 20), thumbColour);
    // Fifteen entries allow top rows 0 and 1, so one step puts the thumb at the bottom, at 433.
    EXPECT_EQ (list.getThumbY(), 433);
    EXPECT_NE (WidgetEvents::argbAt (image, stsFileThumbX, 20), thumbColour);
}
