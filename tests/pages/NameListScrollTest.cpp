/*
 * Checks the static scroll arithmetic of the name list. It covers how many 34 px rows fit a
 * height, the highest top row, when a bar appears, where the thumb sits, how a thumb drag maps to
 * a position, how steps clamp and remember requests, and which row a press lands on. The stepping
 * functions work on a State passed in, so each case that steps starts from a fresh State.
 */
#include "pages/NameListScroll.h"

#include <gtest/gtest.h>

namespace
{
// A list of the librarian's standard height: 14 rows shown.
constexpr int nameListScrollHeight = 476;
} // namespace

TEST (NameListScroll, RangeAndBarByNumberOfRows)
{
    const struct
    {
        int rows, height, visible, maxTop;
        bool bar;
    } cases[] = {
        { 20, nameListScrollHeight, 14, 6, true },
        { 14, nameListScrollHeight, 14, 0, false },
        { 15, nameListScrollHeight, 14, 1, true },
        { 64, nameListScrollHeight, 14, 50, true },
        { 0, nameListScrollHeight, 14, -14, false },
        { 3, 33, 0, 3, true },
        { 3, -10, 0, 3, true },
    };

    // Visible rows are height / 34, so 476 gives 14, while 33 and -10 both give 0. maxTop is rows
    // minus visible rows, which is negative for an empty list. A bar appears once the rows exceed
    // the visible rows.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rows << " rows, height " << c.height);
        EXPECT_EQ (NameListScroll::visibleRows (c.height), c.visible);
        EXPECT_EQ (NameListScroll::maxTop (c.rows, c.height), c.maxTop);
        EXPECT_EQ (NameListScroll::hasScrollBar (c.rows, c.height), c.bar);
    }
}

TEST (NameListScroll, ThumbSpansTheTrackBelowItsOwnHeight)
{
    const struct
    {
        int position, rows, height, y;
    } cases[] = {
        { 0, 20, nameListScrollHeight, 0 },
        { 1, 20, nameListScrollHeight, 72 },
        { 6, 20, nameListScrollHeight, 433 },
        { 50, 64, nameListScrollHeight, 433 },
        { 25, 64, nameListScrollHeight, 216 },
        // No travel, or nothing to scroll: the thumb stays at the top.
        { 2, 20, 43, 0 },
        { 2, 20, 30, 0 },
        { 2, 10, nameListScrollHeight, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "position " << c.position << ", " << c.rows << " rows, height " << c.height);
        // The expected values fit 433 px of thumb travel spread over the range. With 20 rows
        // maxTop is 6, so position 1 lands at 433 / 6 = 72 and position 6 at 433; position 25 of
        // 50 gives 216. Heights of 43 and 30 leave no travel, and ten rows leave nothing to
        // scroll.
        EXPECT_EQ (NameListScroll::thumbY (c.position, c.rows, c.height), c.y);
    }
}

TEST (NameListScroll, ThumbDragMapsThePointerOntoTheRange)
{
    const struct
    {
        int y, rows, position;
    } cases[] = {
        { -50, 20, 0 },
        { 0, 20, 0 },
        { 95, 20, 0 },
        { 96, 20, 1 },
        { 455, 20, 5 },
        { 456, 20, 6 },
        { 900, 20, 6 }, // one past the track: clamped by the scroll step
        { 456, 64, 50 },
        { 900, 64, 50 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "y " << c.y << ", " << c.rows << " rows");
        // The drag gives only a requested position; request() clamps it into 0..maxTop, which is
        // why y = 900 still ends at 6. For 20 rows, y = 96 is the first value reaching 1 and y =
        // 456 the first reaching 6, 72 px per step apart.
        const auto position = NameListScroll::thumbDragPosition (c.y, c.rows, nameListScrollHeight);
        ASSERT_TRUE (position.has_value());
        NameListScroll::State state;
        NameListScroll::request (state, *position, c.rows, nameListScrollHeight);
        EXPECT_EQ (state.topRow, c.position);
    }

    // A list of one row's height has a track of no length: nothing to drag.
    EXPECT_FALSE (NameListScroll::thumbDragPosition (100, 20, 34).has_value());
    // A height of zero likewise has no track.
    EXPECT_FALSE (NameListScroll::thumbDragPosition (100, 20, 0).has_value());
}

TEST (NameListScroll, StepsClampToTheRangeAndRepeatedRequestsChangeNothing)
{
    NameListScroll::State state;
    // Every step works on the same state, with 20 rows at the standard height, so maxTop is 6.
    const auto stepBy = [&] (int delta)
    { return NameListScroll::step (state, delta, 20, nameListScrollHeight); };

    // The first step always applies, even by nothing.
    EXPECT_TRUE (stepBy (0));
    EXPECT_EQ (state.topRow, 0);

    for (int i = 1; i <= 6; ++i)
    {
        EXPECT_TRUE (stepBy (1));
        EXPECT_EQ (state.topRow, i);
        EXPECT_EQ (state.scrollPosition, i);
    }

    // Past the end: the request is remembered, the position clamped, and the
    // same request again is no step at all.
    EXPECT_TRUE (stepBy (1));
    EXPECT_EQ (state.scrollPosition, 6);
    EXPECT_EQ (state.lastRequest, 7);
    EXPECT_FALSE (stepBy (1));
    EXPECT_EQ (state.topRow, 6);
    EXPECT_EQ (state.scrollPosition, 6);

    // The step applies to the clamped position, not to the remembered request: 6 - 1 gives 5,
    // whereas 7 - 1 would have given 6.
    EXPECT_TRUE (stepBy (-1));
    EXPECT_EQ (state.topRow, 5);

    NameListScroll::State top;
    // From a fresh state, the first step up is taken even though it clamps to 0. The second asks
    // for the same -1 again and is refused.
    EXPECT_TRUE (NameListScroll::step (top, -1, 20, nameListScrollHeight));
    EXPECT_EQ (top.scrollPosition, 0);
    EXPECT_EQ (top.topRow, 0);
    EXPECT_FALSE (NameListScroll::step (top, -1, 20, nameListScrollHeight));
}

TEST (NameListScroll, ListsThatFitOrAreEmptyStayAtTheirFirstRow)
{
    for (const int rows : { 0, 1, 14 })
    {
        SCOPED_TRACE (rows);
        NameListScroll::State state;
        // Asking for three rows down where maxTop is zero or negative leaves both topRow and
        // scrollPosition at 0.
        NameListScroll::step (state, 3, rows, nameListScrollHeight);
        EXPECT_EQ (state.topRow, 0);
        EXPECT_EQ (state.scrollPosition, 0);
    }
}

TEST (NameListScroll, PressRowCountsFromTheTopRow)
{
    const struct
    {
        int y, topRow, row;
    } cases[] = {
        { 0, 0, 0 },
        { 33, 0, 0 },
        { 34, 0, 1 },
        { 100, 3, 5 },
        { -20, 0, 0 },
        { -40, 0, 0 },
        { 470, 50, 63 },
    };

    // The row is y / 34 counted from topRow: y = 100 over topRow 3 gives 2 + 3 = 5, and y = 470
    // over topRow 50 gives 13 + 50 = 63. Presses above the list give row 0 here.
    for (const auto& c : cases)
        EXPECT_EQ (NameListScroll::rowAt (c.y, c.topRow), c.row) << "y " << c.y << ", top row " << c.topRow;
}
