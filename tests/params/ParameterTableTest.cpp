/*
 * Checks the layout that ParameterTable::build lays down and how its accessors behave at and
 * beyond its edges. Rows 0 to 255 are 16 mixer rows for each of 16 channels, rows 256 to 2303 are
 * 128 controller rows for each channel, and rows 2304 to 2313 are global, 2314 in all. Further
 * tests check which rows are marked for the controls page, that values and controller names can be
 * replaced, and that value ranges survive a trip through 0..1.
 */
#include "params/ParameterTable.h"
#include "support/ParameterRows.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Holds one expected value per table accessor, and expectRow compares them one to one.
struct ExpectedRow
{
    int row;
    int paramIndex, sendType, paramNumber, group, channel, minValue, maxValue, value, formatCode;
    const char* nameCode;
};

// Written out by hand, row by row, from the layout the instrument and the host
// expect; deliberately not derived from the table's own constants.
const ExpectedRow mixerRowsOfChannel0[] = {
    { 0, 0, 12, 84, 15, 0, 0, 8192, 0, 2200, "216" },
    { 1, 1, 1, 83, 15, 0, 0, 1, 0, 778, "201" },
    { 2, 2, 1, 100, 15, 0, 0, 1, 0, 778, "202" },
    { 3, 3, 13, 96, 15, 0, 0, 8192, 0, 2200, "216" },
    { 4, 4, 1, 86, 15, 0, 0, 100, 0, 782, "204" },
    { 5, 5, 1, 95, 15, 0, 0, 1, 0, 778, "205" },
    { 6, 6, 14, 108, 15, 0, 0, 8192, 0, 2200, "216" },
    { 7, 7, 1, 87, 15, 0, 0, 120, 0, 118, "207" },
    { 8, 8, 1, 187, 15, 0, 0, 1, 0, 778, "208" },
    { 9, 9, 1, 58, 15, 0, -64, 64, 0, 107, "209" },
    { 10, 10, 1, 55, 15, 0, -96, 24, 0, 108, "210" },
    { 11, 11, 2, 0, 15, 0, 1, 8191, 0, 2100, "211" },
    { 12, 12, 0, 0, 15, 0, 0, 1, 0, 778, "212" },
    { 13, 13, 0, 0, 15, 0, 0, 1, 0, 778, "213" },
    { 14, 14, 20, 0, 15, 0, 0, 63, 0, 744, "215" },
    { 15, 15, 21, 0, 15, 0, 0, 127, 0, 2102, "217" },
};

// Controller row 384 is 256 + 1 * 128 + 0, so it is channel 1 and controller 0. Its paramIndex and
// paramNumber both equal the controller number.
const ExpectedRow otherRows[] = {
    // controller rows
    { 256, 0, 18, 0, 17, 0, 0, 127, 0, 0, "" },
    { 257, 1, 18, 1, 17, 0, 0, 127, 0, 0, "" },
    { 384, 0, 18, 0, 17, 1, 0, 127, 0, 0, "" },
    { 2303, 127, 18, 127, 17, 15, 0, 127, 0, 0, "" },
    // global rows
    { 2304, 0, 3, 84, 19, 0, 1, 8191, 1, 2800, "410" },
    { 2305, 1, 5, 84, 19, 0, 1, 2, 1, 400, "400" },
    { 2306, 2, 6, 84, 19, 0, 1, 2048, 1, 2200, "402" },
    { 2307, 3, 8, 84, 19, 0, 0, 1, 0, 778, "403" },
    { 2308, 4, 10, 84, 19, 0, 0, 255, 0, 0, "404" },
    { 2309, 5, 7, 84, 19, 0, 1, 2048, 1, 2200, "405" },
    { 2310, 6, 9, 84, 19, 0, 0, 1, 0, 778, "406" },
    { 2311, 7, 11, 84, 19, 0, 0, 255, 0, 0, "407" },
    { 2312, 8, 22, 84, 19, 0, 0, 63, 1, 744, "409" },
    { 2313, 9, 23, 84, 19, 0, 0, 127, 1, 2800, "408" },
};

void expectRow (const ParameterTable& table, const ExpectedRow& e)
{
    // Labels every failing comparison below with the row it came from.
    SCOPED_TRACE ("row " + std::to_string (e.row));
    EXPECT_EQ (table.paramIndex (e.row), e.paramIndex);
    EXPECT_EQ (table.sendType (e.row), e.sendType);
    EXPECT_EQ (table.paramNumber (e.row), e.paramNumber);
    EXPECT_EQ (table.group (e.row), e.group);
    EXPECT_EQ (table.channel (e.row), e.channel);
    EXPECT_EQ (table.minValue (e.row), e.minValue);
    EXPECT_EQ (table.maxValue (e.row), e.maxValue);
    EXPECT_EQ (table.value (e.row), e.value);
    EXPECT_EQ (table.formatCode (e.row), e.formatCode);
    EXPECT_EQ (table.nameCode (e.row), juce::String (e.nameCode));
}

} // namespace

TEST (ParameterTable, IsEmptyUntilBuiltAndHasEveryRowAfterwards)
{
    // Before build, every accessor reads zero or empty and setValue does nothing. Build then gives
    // 256 + 2048 + 10 = 2314 rows.
    ParameterTable table;
    EXPECT_EQ (table.size(), 0);
    EXPECT_EQ (table.group (0), 0);
    EXPECT_EQ (table.value (2304), 0);
    EXPECT_EQ (table.nameCode (0), juce::String());
    table.setValue (3, 9); // nothing to write into yet
    EXPECT_FALSE (table.marked (268));

    table.build();
    EXPECT_EQ (table.size(), 2314);
    EXPECT_EQ (table.value (3), 0);

    table.build(); // a second build keeps the one table
    EXPECT_EQ (table.size(), 2314);
}

TEST (ParameterTable, MixerRowsOfFirstAndLastChannel)
{
    const auto& table = builtTable();

    for (const auto& e : mixerRowsOfChannel0)
    {
        expectRow (table, e);

        auto last = e;
        // Channel 15's block starts at 15 * 16 = 240, so row 9 of channel 0 reappears as row 249
        // with only the channel changed.
        last.row = 15 * 16 + e.row;
        last.channel = 15;
        expectRow (table, last);
    }
}

TEST (ParameterTable, ControllerAndGlobalRows)
{
    const auto& table = builtTable();

    for (const auto& e : otherRows)
        expectRow (table, e);

    // Every controller row of every channel has the same shape.
    for (int ch = 0; ch < 16; ++ch)
    {
        for (int c = 0; c < 128; ++c)
        {
            const auto row = 256 + ch * 128 + c;
            ASSERT_EQ (table.paramIndex (row), c);
            ASSERT_EQ (table.paramNumber (row), c);
            ASSERT_EQ (table.channel (row), ch);
            ASSERT_EQ (table.group (row), 17);
            ASSERT_EQ (table.sendType (row), 18);
        }
    }
}

TEST (ParameterTable, RowsOutsideTheTableReadAsZeroAndAreNotWritten)
{
    auto& table = builtTable();

    // 2314 is one past the last row and -2314 is its mirror. None of these reads or writes may
    // reach the table.
    for (int row : { -1, -2314, 2314, 100000 })
    {
        SCOPED_TRACE (row);
        EXPECT_EQ (table.group (row), 0);
        EXPECT_EQ (table.sendType (row), 0);
        EXPECT_EQ (table.paramIndex (row), 0);
        EXPECT_EQ (table.maxValue (row), 0);
        EXPECT_EQ (table.value (row), 0);
        EXPECT_FALSE (table.marked (row));
        EXPECT_EQ (table.nameCode (row), juce::String());

        table.setValue (row, 77);
        table.setNameCode (row, "x");
        EXPECT_EQ (table.value (row), 0);
    }

    // Confirms that writes beyond the edges did not grow the table.
    EXPECT_EQ (table.size(), 2314);
}

TEST (ParameterTable, ControlsPageListAndMarkedRows)
{
    // The list is in slot order, not row order, so 329 comes before 328. Each row is 256 plus the
    // controller number on channel 0, so 268 is controller 12.
    const std::array<int32_t, 27> expectedRows { 268, 269, 278, 279, 280, 281, 282, 283, 284, 327, 329, 328, 335, 270,
                                                 273, 274, 259, 265, 336, 337, 338, 339, 341, 342, 343, 345, 346 };

    for (size_t i = 0; i < expectedRows.size(); ++i)
        EXPECT_EQ (ParameterTable::controllerRowOf (0, controlsPageControllers[i]), expectedRows[i]) << "slot " << i;

    const auto& table = builtTable();
    std::set<int> marked;
    // Scans from -1 to size inclusive so that an out-of-range row reading as marked would show up.
    for (int row = -1; row <= table.size(); ++row)
        if (table.marked (row))
            marked.insert (row);

    std::set<int> expected;
    // The same 27 controllers are marked on every channel, 128 rows apart, which makes 432 rows in
    // all.
    for (int ch = 0; ch < 16; ++ch)
        for (auto row : expectedRows)
            expected.insert (row + 128 * ch);

    EXPECT_EQ (marked, expected);
}

TEST (ParameterTable, ValuesAndControllerNamesCanBeReplaced)
{
    ParameterTable table;
    table.build();

    // -1 lies below row 2303's minimum of 0 and is still stored as given, so setValue does not
    // clamp to the row's range.
    table.setValue (2303, -1);
    table.setValue (9, -64);
    table.setNameCode (256 + 2 * 128 + 74, "Cutoff");

    EXPECT_EQ (table.value (2303), -1);
    EXPECT_EQ (table.value (9), -64);
    EXPECT_EQ (table.nameCode (256 + 2 * 128 + 74), "Cutoff");
    // Only the named row changes; row 587 next to it stays empty.
    EXPECT_EQ (table.nameCode (256 + 2 * 128 + 75), "");
}

TEST (ParameterTable, BankHalvesAndMultiRowHoldEveryNumberUpTo8191)
{
    // Received objects land in 4096..8191; a host that keeps its values as
    // 0..1 must hand back the same numbers it was given.
    const auto& table = builtTable();

    // Maps a value to 0..1 over the row's range in float, clamps it, maps it back and rounds to
    // the nearest integer. The checks below pass only if no number is lost on the way.
    const auto roundTrip = [&table] (int row, int value)
    {
        const auto lo = table.minValue (row), hi = table.maxValue (row);
        const auto x = juce::jlimit (0.0f, 1.0f, (float) (value - lo) / (float) (hi - lo));
        return (int) std::nearbyint (lo + (double) (hi - lo) * x);
    };

    for (int n : { 1, 127, 128, 4096, 5000, 8191 })
    {
        SCOPED_TRACE (n);
        // Rows 62 and 59 are Program Bank and Program of channel 3. n / 128 turns 8191 into bank
        // 63, the top of the bank range.
        const auto programBankRow = 3 * 16 + 14, programRow = 3 * 16 + 11;
        EXPECT_EQ (roundTrip (programBankRow, n / 128), n / 128);
        EXPECT_EQ (roundTrip (programRow, n), n);
        // Row 2312 (Multi Bank No) spans 0..63 and row 2304 spans 1..8191, like the per-channel
        // pair above.
        EXPECT_EQ (roundTrip (2312, n / 128), n / 128);
        EXPECT_EQ (roundTrip (2304, n), n);
    }
}
