/*
 * Tests StsGrid, a scrolling list of record numbers over a RecordBank. The tests cover how
 * setContent and showRecords fill the entries, how clicks, drags, the wheel, the scroll column's
 * repeat timer and key selection move the selection and the first visible row, and which event
 * codes are queued and how each word is packed. They also check what is painted where. Each
 * fixture test gets a grid over its own bank, with flat skin images installed through
 * SkinImages::ScopedOverride and the program list's styling. Helpers build banks, turn queued
 * words into codes, count non-black pixels and count repaint requests. A factory suite compares
 * the lists against a manifest, and a display test checks repaint and focus behaviour in a real
 * window.
 */
#include "widgets/StsGrid.h"
#include "model/PanelEventWord.h"
#include "model/RecordBank.h"
#include "tests/support/BankBuilder.h"
#include "tests/support/DisplayOfItsOwn.h"
#include "tests/support/FactoryManifest.h"
#include "tests/support/FactoryModel.h"
#include "tests/support/MessagePump.h"
#include "tests/support/PaintClips.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>

namespace
{
using SkinGeometry::ImageId;
using WidgetEvents::argbAt;
using WidgetEvents::mouseAt;

// The fixture fills the thumb image with this opaque colour, so a snapshot pixel equal to it is
// taken as thumb.
constexpr juce::uint32 stsGridThumbColour = 0xff20c040;
// A right-button press; with a row under it, the grid queues 7 and then 91.
const juce::ModifierKeys stsGridRightButton { juce::ModifierKeys::rightButtonModifier };
// Ctrl with the left button is treated like the right button: the popup test expects the same 7,
// 91 pair from it.
const juce::ModifierKeys stsGridCtrlClick { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier };

/** A program record's payload with its category byte. */
juce::MemoryBlock stsGridProgram (const juce::String& name, int size, int category)
{
    // The payload is name plus size bytes; the category goes at offset 30 only when that offset
    // lies inside it, so records of 30 bytes or fewer carry none.
    auto payload = BankBuilder::makePayload (name, size);
    if (size > 30)
        payload[30] = (char) category;
    return payload;
}

/** Nine programs: 1 category 5; 2 empty (and unreadable, as 3 is absent);
    3 absent; 4 one byte (a span of 49); 5 twenty bytes and 6 twenty-one
    (either side of "not empty"); 7 category 0; 8 category -3; 9, the last,
    category 5. Record 10 only ends record 9. */
void buildStsGridFixture (RecordBank& bank)
{
    // Record 2 is given empty and 3 left out, so the bank's layout gives 4 its 49-byte span, which
    // the first test asserts.
    const std::map<int, juce::MemoryBlock> records {
        { 1, stsGridProgram ("Alpha", 64, 5) },
        { 2, {} },
        { 4, BankBuilder::makePayload ("S", 1) },
        { 5, BankBuilder::makePayload ("Twenty", 20) },
        { 6, BankBuilder::makePayload ("TwentyOne", 21) },
        { 7, stsGridProgram ("Zero", 64, 0) },
        { 8, stsGridProgram ("Minus", 64, 0xfd) },
        { 9, stsGridProgram ("Last", 64, 5) },
        { 10, {} },
    };
    // The last argument is the highest record number the bank holds, 9 here, so record 10 is not
    // part of the list.
    bank.build (ObjectType::Program, BankBuilder::makeBank (ObjectType::Program, records), 9);
}

/** Programs 1 to count, all alike and not empty. */
void buildStsGridUniform (RecordBank& bank, int count)
{
    // The range passed runs to count + 1 while the bank is told it holds count records; count 40
    // gives records 1 to 40, each with category 7.
    bank.build (ObjectType::Program, BankBuilder::makeUniformBank (ObjectType::Program, 1, count + 1, stsGridProgram ("Uniform", 64, 7)), count);
}

/** A grid styled as the program list styles it: 274 x 510, 15 rows. */
void styleStsGrid (StsGrid& grid)
{
    // Only number and name are used while columnCount is 2; the row lines are 50 + 4 + 180 = 234
    // px long.
    grid.setColumnWidths ({ 50, 180, 0, 0 });
    grid.columnCount = 2;
    // With the 34-px rows the other tests assume (row 2 starts at y 68), 510 / 34 gives the 15
    // visible rows.
    grid.setSize (274, 510);
    // gridId and subId go into every queued word: id and page object type 11, and channel 3, as
    // the MoveSelection test checks.
    grid.gridId = 11;
    grid.subId = 3;
}

// Only the code of each word is kept, so tests can compare the order of posted codes.
std::vector<int> stsGridCodes (const std::vector<juce::uint64>& words)
{
    std::vector<int> codes;
    for (auto word : words)
        codes.push_back (PanelEventWord::code (word));
    return codes;
}

// Inclusive range; jmax makes it empty when last is below first. For example, (4096, 8191) gives
// 4096 numbers.
std::vector<int> stsGridRange (int first, int last)
{
    std::vector<int> numbers ((size_t) juce::jmax (0, last - first + 1));
    std::iota (numbers.begin(), numbers.end(), first);
    return numbers;
}

/** Pixels of the area that are not black. */
int stsGridInk (const juce::Image& image, juce::Rectangle<int> area)
{
    // Alpha is masked off, so a transparent but coloured pixel still counts as ink and only pure
    // black RGB does not.
    int ink = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ink += (argbAt (image, x, y) & 0xffffffu) != 0 ? 1 : 0;
    return ink;
}

/** The area's inked columns, as [first, last]; {-1, -1} when none. */
std::pair<int, int> stsGridInkColumns (const juce::Image& image, juce::Rectangle<int> area)
{
    // Scans one-pixel-wide columns; first is set once at the first inked column and second follows
    // every inked column after it.
    std::pair<int, int> span { -1, -1 };
    for (int x = area.getX(); x < area.getRight(); ++x)
        if (stsGridInk (image, { x, area.getY(), 1, area.getHeight() }) > 0)
            span = { span.first < 0 ? x : span.first, x };
    return span;
}

/** Counts the grid's repaint requests (a component with a cached image
    hands every repaint to it first) and paints through the grid itself. */
struct StsGridRepaints : public juce::CachedComponentImage
{
    explicit StsGridRepaints (StsGrid& g)
        : grid (g)
    {
    }

    void paint (juce::Graphics& g) override { grid.paint (g); }
    // Both whole and partial invalidations count as one request each; returning true reports the
    // invalidation as handled.
    bool invalidateAll() override
    {
        ++count;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++count;
        return true;
    }
    void releaseResources() override {}

    StsGrid& grid;
    int count = 0;
};

// The grid must be visible, because JUCE drops repaint requests for hidden components before they
// reach the cached image.
StsGridRepaints& countStsGridRepaints (StsGrid& grid)
{
    grid.setVisible (true);
    auto* counter = new StsGridRepaints (grid);
    // JUCE keeps the cached image in the component, so the grid owns the counter and the returned
    // reference lives as long as the grid.
    grid.setCachedComponentImage (counter);
    // Zeroed after installing, so that any repaint requested while it was being set up is not
    // counted.
    counter->count = 0;
    return *counter;
}

/** A grid over its own bank, with flat test images; the background is
    transparent (so only what the grid draws itself shows on black) unless a
    test sets another. */
struct StsGridFixture : public ::testing::Test
{
    StsGridFixture()
    {
        const auto& backgroundSpec = SkinGeometry::specOf (ImageId::gridBackground);
        const auto& thumbSpec = SkinGeometry::specOf (ImageId::gridThumb);
        // Cleared to transparent, so the background adds nothing to snapshots unless a test
        // installs its own.
        images.set (ImageId::gridBackground, juce::Image (juce::Image::ARGB, backgroundSpec.width, backgroundSpec.height, true));
        juce::Image thumb (juce::Image::ARGB, thumbSpec.width, thumbSpec.height, false);
        thumb.clear (thumb.getBounds(), juce::Colour (stsGridThumbColour));
        images.set (ImageId::gridThumb, thumb);
        styleStsGrid (grid);
    }

    TestSkinImages images;
    // Declared before bank and grid, so the override is in force before the grid is built and ends
    // only after the grid is destroyed.
    SkinImages::ScopedOverride use { images };
    RecordBank bank;
    // The grid holds a pointer to bank, which is declared earlier, so it is built first and
    // destroyed last.
    StsGrid grid { &bank };
};

// One setContent call: list type, its argument, and the record numbers it should list in order.
struct StsGridListCase
{
    int type, argument;
    std::vector<int> expected;
};
} // namespace

//==============================================================================
TEST_F (StsGridFixture, ListTypesOverTheSmallBank)
{
    buildStsGridFixture (bank);
    // The fixture is what it claims to be.
    ASSERT_EQ (bank.getRecordLength (2), -1);
    ASSERT_EQ (bank.getRecordStart (3), 0);
    ASSERT_EQ (bank.getRecordStart (5) - bank.getRecordStart (4), 49);
    ASSERT_EQ (bank.getRecordLength (5), 20);
    ASSERT_EQ (bank.getRecordLength (6), 21);

    // notEmpty needs more than 20 bytes, so 5 (20 bytes) is left out and 6 (21 bytes) kept.
    // bankHalf 0 keeps records below 4096, so here it matches notEmpty. Unknown types 5 and -1
    // list nothing.
    const StsGridListCase cases[] = {
        { GridListType::all, 0, stsGridRange (1, 9) },
        { GridListType::notEmpty, 0, { 1, 6, 7, 8, 9 } },
        { GridListType::bankHalf, 0, { 1, 6, 7, 8, 9 } },
        { GridListType::bankHalf, 1, {} },
        { GridListType::bankHalf, 100, {} },
        { GridListType::bankHalf, 2, {} },
        // Neither the empty, the one-byte nor the absent record reads as
        // category 0, and the last record is never examined.
        { GridListType::category, 0, { 7 } },
        { GridListType::category, 5, { 1 } },
        { GridListType::category, -3, { 8 } },
        { GridListType::category, 253, {} },
        { GridListType::none, 0, {} },
        { 5, 0, {} },
        { -1, 0, {} },
    };

    // Each case also checks that the shown count matches the entries and that type and argument
    // are stored as given, even for unknown types.
    for (const auto& c : cases)
    {
        grid.setContent (c.type, c.argument);
        EXPECT_EQ (grid.getEntries(), c.expected) << "type " << c.type << " argument " << c.argument;
        EXPECT_EQ (grid.getShownCount(), (int) c.expected.size());
        EXPECT_EQ (grid.getListType(), c.type);
        EXPECT_EQ (grid.getListArgument(), c.argument);
    }
}

TEST_F (StsGridFixture, BankHalvesAroundRecord4096)
{
    // Record 4097 is empty and is the bank's last. 4098 is empty too and only ends it.
    const std::map<int, juce::MemoryBlock> records {
        { 4095, stsGridProgram ("Factory end", 64, 1) },
        { 4096, stsGridProgram ("User start", 64, 1) },
        { 4097, {} },
        { 4098, {} },
    };
    bank.build (ObjectType::Program, BankBuilder::makeBank (ObjectType::Program, records), 4097);

    // Argument 1 lists only the non-empty upper records. Argument 100 lists every record from 4096
    // on, including empty 4097, as the factory test does for 4096 to 8191.
    const StsGridListCase cases[] = {
        { GridListType::bankHalf, 0, { 4095 } },
        { GridListType::bankHalf, 1, { 4096 } },
        { GridListType::bankHalf, 100, { 4096, 4097 } },
    };

    for (const auto& c : cases)
    {
        grid.setContent (c.type, c.argument);
        EXPECT_EQ (grid.getEntries(), c.expected) << c.argument;
    }
}

TEST_F (StsGridFixture, EmptyAndMissingBanksListNothing)
{
    StsGrid noBank (nullptr);

    // Types 0, 1, 2 and 4 (argument 100 for type 1) all list nothing, whether the bank is empty or
    // the pointer is null.
    for (int type : { 0, 1, 2, 4 })
    {
        grid.setContent (type, type == 1 ? 100 : 0);
        noBank.setContent (type, 0);
        EXPECT_TRUE (grid.getEntries().empty()) << type;
        EXPECT_TRUE (noBank.getEntries().empty()) << type;
    }

    // Nothing to select: a click or a step posts no pick.
    grid.mouseDown (mouseAt (grid, 100.0f, 10.0f));
    grid.moveSelection (1);
    // The click and the step together queue one code 7 and no 14, and the selection stays at -1.
    EXPECT_EQ (stsGridCodes (grid.takeEvents()), std::vector<int> ({ 7 }));
    EXPECT_EQ (grid.selectedIndex, -1);
}

TEST_F (StsGridFixture, ContentClearsTheSelectionButKeepsTheRecordAndPostsNothing)
{
    buildStsGridUniform (bank, 40);
    grid.setContent (0, 0);
    // In the 40-record list, record 30 is at index 29, far enough down to scroll the view.
    grid.selectByKey (30, false);
    ASSERT_EQ (grid.selectedIndex, 29);
    ASSERT_GT (grid.getFirstRow(), 0);
    grid.takeEvents();

    // setContent clears the selected index and the view but keeps selectedRecord, so the record
    // last picked is still known.
    grid.setContent (4, 0);
    EXPECT_EQ (grid.selectedIndex, -1);
    EXPECT_EQ (grid.selectedRecord, 30);
    EXPECT_EQ (grid.getFirstRow(), 0);
    EXPECT_EQ (grid.getScrollValue(), 0);
    EXPECT_TRUE (grid.takeEvents().empty());

    grid.selectByKey (20, false);
    // Changing the column widths also clears the selection and the view, but leaves columnCount as
    // it was, though two widths are given.
    grid.setColumnWidths ({ 40, 160 });
    EXPECT_EQ (grid.selectedIndex, -1);
    EXPECT_EQ (grid.getFirstRow(), 0);
    EXPECT_EQ (grid.columnCount, 2);
}

TEST_F (StsGridFixture, ShowRecordsListsTheGivenNumbersInTheirOrder)
{
    buildStsGridUniform (bank, 40);
    grid.setContent (2, 7);
    grid.selectByKey (12, false);
    grid.takeEvents();

    // Shown in the given order, not sorted. The stored list type and argument stay those of the
    // last setContent.
    grid.showRecords ({ 30, 4, 17 });
    EXPECT_EQ (grid.getEntries(), std::vector<int> ({ 30, 4, 17 }));
    EXPECT_EQ (grid.selectedIndex, -1);
    EXPECT_EQ (grid.getFirstRow(), 0);
    EXPECT_EQ (grid.getListType(), 2);
    EXPECT_EQ (grid.getListArgument(), 7);
    EXPECT_TRUE (grid.takeEvents().empty());
}

//==============================================================================
TEST_F (StsGridFixture, MoveSelectionPostsFourteenOnlyWhenItMoved)
{
    buildStsGridUniform (bank, 3);
    grid.setContent (0, 0);
    WidgetEvents::ChangeCounter changes;
    grid.addChangeListener (&changes);

    // From no selection, a step of 1 selects index 0 and queues 14 (moved) and then 7.
    grid.moveSelection (1);
    const auto first = grid.takeEvents();
    EXPECT_EQ (stsGridCodes (first), std::vector<int> ({ 14, 7 }));
    EXPECT_EQ (grid.selectedIndex, 0);

    for (auto word : first)
    {
        EXPECT_EQ (PanelEventWord::id (word), 11);
        EXPECT_EQ (PanelEventWord::pageObjectType (word), 11);
        EXPECT_EQ (PanelEventWord::channel (word), 3);
        // Every word carries the selected record, here record 1.
        EXPECT_EQ (PanelEventWord::value (word), 1);
    }

    // At index 0 a step of -1 cannot move, so only 7 is queued, still with record 1.
    grid.moveSelection (-1);
    const auto second = grid.takeEvents();
    EXPECT_EQ (stsGridCodes (second), std::vector<int> ({ 7 }));
    EXPECT_EQ (PanelEventWord::value (second[0]), 1);
    EXPECT_EQ (grid.selectedIndex, 0);

    // Several posts, one change message; the queue was emptied by each take.
    grid.dispatchPendingMessages();
    EXPECT_EQ (changes.count, 1);
    EXPECT_TRUE (grid.takeEvents().empty());

    // Past the end: nothing moves, 7 is still posted.
    grid.moveSelection (5);
    EXPECT_EQ (stsGridCodes (grid.takeEvents()), std::vector<int> ({ 7 }));
    EXPECT_EQ (grid.selectedIndex, 0);
    grid.removeChangeListener (&changes);
}

TEST_F (StsGridFixture, SelectByKeySelectsEveryMatch)
{
    buildStsGridUniform (bank, 40);
    // Record 5 appears twice, at indices 0 and 2.
    grid.showRecords ({ 5, 9, 5 });

    // An unknown number queues nothing, even with the flag true.
    grid.selectByKey (1234, true);
    EXPECT_TRUE (grid.takeEvents().empty());
    EXPECT_EQ (grid.selectedIndex, -1);

    // With the flag false a match queues 14 only.
    grid.selectByKey (9, false);
    EXPECT_EQ (stsGridCodes (grid.takeEvents()), std::vector<int> ({ 14 }));
    EXPECT_EQ (grid.selectedIndex, 1);
    EXPECT_EQ (grid.selectedRecord, 9);

    // With the flag true each match queues 14 then 7, so both copies of 5 are selected in turn and
    // the last one, index 2, stays selected.
    grid.selectByKey (5, true);
    const auto words = grid.takeEvents();
    EXPECT_EQ (stsGridCodes (words), std::vector<int> ({ 14, 7, 14, 7 }));
    EXPECT_EQ (grid.selectedIndex, 2);
    EXPECT_EQ (PanelEventWord::value (words.back()), 5);

    // A missing record keeps the selection.
    grid.selectByKey (1234, false);
    EXPECT_EQ (grid.selectedIndex, 2);
}

TEST_F (StsGridFixture, SelectionBringsTheRowIntoViewAndTheThumbAlong)
{
    buildStsGridUniform (bank, 100);
    grid.setContent (0, 0);

    // Record 50 is index 49. Selecting it scrolls the row to the top and moves the scroll value
    // with it.
    grid.selectByKey (50, false);
    EXPECT_EQ (grid.getFirstRow(), 49);
    EXPECT_EQ (grid.getScrollValue(), 49);

    // Near the end the view stops at the last full page.
    grid.selectByKey (98, false);
    // Index 97 would put the top at 97, but the view is clamped to 100 - 15 = 85.
    EXPECT_EQ (grid.getFirstRow(), 85);
    grid.moveSelection (-1);
    EXPECT_EQ (grid.getFirstRow(), 85);

    // A wheel step goes on from the view, not from the top.
    grid.mouseWheelMove (mouseAt (grid, 100.0f, 100.0f), WidgetEvents::wheel (1.0f));
    // Wheel up one step from 85 gives 84, even though the selection is at 96.
    EXPECT_EQ (grid.getFirstRow(), 84);

    grid.setFirstRow (10);
    EXPECT_EQ (grid.getScrollValue(), 10);
}

TEST_F (StsGridFixture, AShortListStaysAtTheTop)
{
    buildStsGridUniform (bank, 3);
    grid.setContent (0, 0);

    // Three entries fit in 15 rows, so no step, wheel or key selection scrolls.
    grid.moveSelection (1);
    grid.moveSelection (1);
    grid.moveSelection (1);
    EXPECT_EQ (grid.getFirstRow(), 0);
    grid.mouseWheelMove (mouseAt (grid, 100.0f, 100.0f), WidgetEvents::wheel (-1.0f));
    EXPECT_EQ (grid.getFirstRow(), 0);
    grid.selectByKey (3, true);
    EXPECT_EQ (grid.getFirstRow(), 0);
    EXPECT_EQ (grid.selectedIndex, 2);
}

TEST_F (StsGridFixture, PostEventPacksTheWordWithoutSpilling)
{
    // 114 * 16 + 15 packs gridId and subId into one field, and make's result shows the channel
    // reads back as 15 and the type as 114.
    grid.gridId = 114;
    grid.subId = 15;
    grid.selectedRecord = 8191;
    grid.postEvent (91);
    grid.selectedRecord = -1;
    grid.postEvent (7);

    const auto words = grid.takeEvents();
    ASSERT_EQ (words.size(), 2u);
    EXPECT_EQ (words[0], PanelEventWord::make (91, 114, 114 * 16 + 15, 8191));
    EXPECT_EQ (PanelEventWord::pageObjectType (words[0]), 114);
    EXPECT_EQ (PanelEventWord::channel (words[0]), 15);
    // Shifting drops the low 16 bits, which hold the value, so this checks that a value of -1
    // leaves the code, id and packed field intact.
    EXPECT_EQ (words[1] >> 16, PanelEventWord::make (7, 114, 114 * 16 + 15, 0) >> 16);
    EXPECT_EQ (PanelEventWord::value (words[1]), -1);
}

TEST_F (StsGridFixture, FormatNumberPadsToFourDigits)
{
    // formatNumber takes an index into the entries, not a record number.
    grid.showRecords ({ 0, 7, 10, 99, 100, 999, 1000, 8191 });
    const char* expected[] = { "0000", "0007", "0010", "0099", "0100", "0999", "1000", "8191" };

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (grid.formatNumber (i), expected[i]) << i;

    // An index outside the entries, below or past the end, formats as "0000".
    EXPECT_EQ (grid.formatNumber (-1), "0000");
    EXPECT_EQ (grid.formatNumber (8), "0000");
}

//==============================================================================
TEST_F (StsGridFixture, ClickSelectsTheRowUnderThePointer)
{
    buildStsGridUniform (bank, 40);
    grid.setContent (0, 0);
    // First row 10; y 70 is row 70 / 34 = 2 on screen, so index 12, which is record 13.
    grid.setFirstRow (10);

    grid.mouseDown (mouseAt (grid, 100.0f, 70.0f));
    const auto words = grid.takeEvents();
    // A click queues only 7, not the 14 that a key or step move adds.
    EXPECT_EQ (stsGridCodes (words), std::vector<int> ({ 7 }));
    EXPECT_EQ (grid.selectedIndex, 12);
    EXPECT_EQ (PanelEventWord::value (words[0]), 13);
}

TEST_F (StsGridFixture, ClickBelowFiveRowsSelectsTheLast)
{
    buildStsGridUniform (bank, 40);
    grid.showRecords ({ 3, 6, 9, 12, 15 });

    // y 400 is row 11, past the five entries, so the last entry (index 4, record 15) is picked.
    grid.mouseDown (mouseAt (grid, 100.0f, 400.0f));
    const auto words = grid.takeEvents();
    EXPECT_EQ (stsGridCodes (words), std::vector<int> ({ 7 }));
    EXPECT_EQ (grid.selectedIndex, 4);
    EXPECT_EQ (PanelEventWord::value (words[0]), 15);
}

TEST_F (StsGridFixture, ListAreaEndsThirtyPixelsBeforeTheColumn)
{
    buildStsGridUniform (bank, 40);
    grid.setContent (0, 0);

    // 0 < x < 212: the list. x = 0 and x = 212 belong to neither; past 212
    // the press is in the scroll column (below the thumb: one row down).
    const struct
    {
        float x;
        int selected, firstRow;
    } cases[] = { { 0.0f, -1, 0 }, { 1.0f, 2, 0 }, { 211.0f, 2, 0 }, { 212.0f, -1, 0 }, { 213.0f, -1, 1 } };

    for (const auto& c : cases)
    {
        // setContent each time resets the selection to -1 and the view to row 0, so each case
        // starts the same.
        grid.setContent (0, 0);
        // y 80 is row 2 of the list. In the scroll column it is below the thumb, which starts at
        // the top.
        grid.mouseDown (mouseAt (grid, c.x, 80.0f));
        grid.mouseUp (mouseAt (grid, c.x, 80.0f));
        EXPECT_EQ (grid.selectedIndex, c.selected) << c.x;
        EXPECT_EQ (grid.getFirstRow(), c.firstRow) << c.x;
    }
}

TEST_F (StsGridFixture, PopupClickPostsNinetyOneOrEightyEightAfterSeven)
{
    buildStsGridUniform (bank, 40);
    grid.setContent (0, 0);

    // The program list's widths never reach x 230 inside its list area.
    grid.mouseDown (mouseAt (grid, 200.0f, 10.0f, stsGridRightButton));
    EXPECT_EQ (stsGridCodes (grid.takeEvents()), std::vector<int> ({ 7, 91 }));
    grid.mouseDown (mouseAt (grid, 100.0f, 10.0f, stsGridCtrlClick));
    EXPECT_EQ (stsGridCodes (grid.takeEvents()), std::vector<int> ({ 7, 91 }));
    grid.mouseDown (mouseAt (grid, 100.0f, 10.0f));
    EXPECT_EQ (stsGridCodes (grid.takeEvents()), std::vector<int> ({ 7 }));

    // Narrow columns: number 20, name 40; right of x 60 is past the name.
    grid.setColumnWidths ({ 20, 40, 30 });
    grid.columnCount = 2;
    grid.mouseDown (mouseAt (grid, 59.0f, 10.0f, stsGridRightButton));
    EXPECT_EQ (stsGridCodes (grid.takeEvents()), std::vector<int> ({ 7, 91 }));
    grid.mouseDown (mouseAt (grid, 60.0f, 10.0f, stsGridRightButton));
    // From x 60 on, past the number and name widths, the right click queues 88 instead of 91.
    EXPECT_EQ (stsGridCodes (grid.takeEvents()), std::vector<int> ({ 7, 88 }));

    // An empty list still reports the context click.
    grid.showRecords ({});
    grid.mouseDown (mouseAt (grid, 20.0f, 10.0f, stsGridRightButton));
    // With no row to select, no 7 comes before the 91.
    EXPECT_EQ (stsGridCodes (grid.takeEvents()), std::vector<int> ({ 91 }));
}

TEST_F (StsGridFixture, ScrollColumnOnlyWhenTheListOverflows)
{
    buildStsGridUniform (bank, 40);
    grid.showRecords (stsGridRange (1, 15));
    // Painting places the scroll column and thumb that the presses below are tested against.
    WidgetEvents::snapshot (grid);

    // Fifteen entries fit exactly, so the press in the column starts no timer and the wheel cannot
    // scroll.
    grid.mouseDown (mouseAt (grid, 256.0f, 300.0f));
    EXPECT_FALSE (grid.isTimerRunning());
    EXPECT_EQ (grid.getFirstRow(), 0);
    grid.mouseWheelMove (mouseAt (grid, 100.0f, 100.0f), WidgetEvents::wheel (-1.0f));
    EXPECT_EQ (grid.getFirstRow(), 0);

    grid.showRecords (stsGridRange (1, 16));
    // With 16 entries the press below the thumb pages one row at once and starts the repeat timer.
    // Release stops it.
    grid.mouseDown (mouseAt (grid, 256.0f, 300.0f));
    EXPECT_TRUE (grid.isTimerRunning());
    EXPECT_EQ (grid.getFirstRow(), 1);
    grid.mouseUp (mouseAt (grid, 256.0f, 300.0f));
    EXPECT_FALSE (grid.isTimerRunning());
}

TEST_F (StsGridFixture, ThumbEdgesAreInertAndTheRepeatSteps)
{
    buildStsGridUniform (bank, 100);
    grid.setContent (0, 0);
    grid.setFirstRow (20);
    WidgetEvents::snapshot (grid); // places the thumb: 20 * 467 / 85 = 109

    // Presses at these two edge positions neither drag the thumb nor start the repeat; the view
    // stays at 20.
    for (float y : { 109.0f, 152.0f })
    {
        grid.mouseDown (mouseAt (grid, 256.0f, y));
        grid.mouseDrag (mouseAt (grid, 256.0f, 400.0f));
        EXPECT_FALSE (grid.isTimerRunning()) << y;
        EXPECT_EQ (grid.getFirstRow(), 20) << y;
        grid.mouseUp (mouseAt (grid, 256.0f, 400.0f));
    }

    // Below the thumb: one row at once, one more per tick, until released.
    grid.mouseDown (mouseAt (grid, 256.0f, 153.0f));
    EXPECT_EQ (grid.getFirstRow(), 21);
    EXPECT_EQ (grid.repeatDirection, 0);
    EXPECT_EQ (grid.getTimerInterval(), 200);
    grid.timerCallback();
    grid.timerCallback();
    EXPECT_EQ (grid.getFirstRow(), 23);
    grid.mouseUp (mouseAt (grid, 256.0f, 153.0f));
    EXPECT_FALSE (grid.isTimerRunning());

    // Above it: up.
    grid.mouseDown (mouseAt (grid, 256.0f, 100.0f));
    EXPECT_EQ (grid.repeatDirection, 1);
    grid.timerCallback();
    EXPECT_EQ (grid.getFirstRow(), 21);
    grid.mouseUp (mouseAt (grid, 256.0f, 100.0f));
}

TEST_F (StsGridFixture, ThumbDraggedDownShowsTheLastRecordsAndSitsAt467)
{
    buildStsGridUniform (bank, 8191);
    grid.setContent (0, 0);
    ASSERT_EQ (grid.getShownCount(), 8191);
    ASSERT_EQ (grid.getVisibleRows(), 15);
    WidgetEvents::snapshot (grid);

    // The press at y 20 is on the thumb, which is at the top. Dragging past the bottom scrolls
    // fully and queues no events.
    grid.mouseDown (mouseAt (grid, 256.0f, 20.0f));
    grid.mouseDrag (mouseAt (grid, 256.0f, 700.0f));
    grid.mouseUp (mouseAt (grid, 256.0f, 700.0f));
    EXPECT_TRUE (grid.takeEvents().empty());

    // 8191 - 15 = 8176 is the last top row. Its index formats as record 8177, and the 15th visible
    // row holds 8191.
    ASSERT_EQ (grid.getFirstRow(), 8176);
    EXPECT_EQ (grid.formatNumber (grid.getFirstRow()), "8177");
    EXPECT_EQ (grid.getEntries()[(size_t) grid.getFirstRow() + 14], 8191);

    const auto image = WidgetEvents::snapshot (grid);
    // At the bottom the thumb spans y 467 to 509 (510 - 43) and starts at x 244.
    EXPECT_EQ (argbAt (image, 256, 467), stsGridThumbColour);
    EXPECT_EQ (argbAt (image, 244, 509), stsGridThumbColour);
    EXPECT_NE (argbAt (image, 256, 466), stsGridThumbColour);
    EXPECT_NE (argbAt (image, 243, 480), stsGridThumbColour);

    // Halfway up: p = y - 43 + 20 pixels of 467, each 8176 / 467 rows.
    grid.mouseDown (mouseAt (grid, 256.0f, 480.0f));
    grid.mouseDrag (mouseAt (grid, 256.0f, 123.0f));
    // Integer division gives 817600 / 467 = 1750. The drag above the top clamps to row 0.
    EXPECT_EQ (grid.getFirstRow(), 100 * 8176 / 467);
    grid.mouseDrag (mouseAt (grid, 256.0f, -50.0f));
    EXPECT_EQ (grid.getFirstRow(), 0);
}

TEST_F (StsGridFixture, ListDragScrollsWithoutSelecting)
{
    buildStsGridUniform (bank, 20);
    grid.setContent (0, 0);

    // y 40 is row 1, so the press selects index 1, which the drags below must not change.
    grid.mouseDown (mouseAt (grid, 100.0f, 40.0f));
    ASSERT_EQ (grid.selectedIndex, 1);
    grid.takeEvents();

    // A drag that stays inside the grid does not scroll.
    grid.mouseDrag (mouseAt (grid, 100.0f, 300.0f));
    EXPECT_EQ (grid.getFirstRow(), 0);
    // Each drag below the grid's 510 px scrolls one row. After eight drags the view stops at 20 -
    // 15 = 5.
    for (int i = 0; i < 8; ++i)
        grid.mouseDrag (mouseAt (grid, 100.0f, 520.0f));
    EXPECT_EQ (grid.getFirstRow(), 5); // 20 entries, 15 rows
    // Each drag above the top scrolls one row up: 5 to 3.
    grid.mouseDrag (mouseAt (grid, 100.0f, -5.0f));
    grid.mouseDrag (mouseAt (grid, 100.0f, -5.0f));
    EXPECT_EQ (grid.getFirstRow(), 3);
    EXPECT_EQ (grid.getScrollValue(), 3);

    EXPECT_EQ (grid.selectedIndex, 1);
    EXPECT_TRUE (grid.takeEvents().empty());
}

TEST_F (StsGridFixture, WheelStepsOneRowEitherWay)
{
    buildStsGridUniform (bank, 20);
    grid.setContent (0, 0);
    const auto at = mouseAt (grid, 100.0f, 100.0f);

    // A step is one row whatever the delta: -0.2 and -3.0 each go down one row, to 2. Zero does
    // nothing and 0.5 goes up one row.
    grid.mouseWheelMove (at, WidgetEvents::wheel (-0.2f));
    grid.mouseWheelMove (at, WidgetEvents::wheel (-3.0f));
    EXPECT_EQ (grid.getFirstRow(), 2);
    grid.mouseWheelMove (at, WidgetEvents::wheel (0.0f));
    EXPECT_EQ (grid.getFirstRow(), 2);
    grid.mouseWheelMove (at, WidgetEvents::wheel (0.5f));
    EXPECT_EQ (grid.getFirstRow(), 1);
    EXPECT_TRUE (grid.takeEvents().empty());
    // The grid does not consume the down key.
    EXPECT_FALSE (grid.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
}

TEST_F (StsGridFixture, ARepeatedScrollValueRepaintsNothing)
{
    buildStsGridUniform (bank, 100);
    grid.setContent (0, 0);
    auto& repaints = countStsGridRepaints (grid);
    const auto at = mouseAt (grid, 100.0f, 100.0f);

    // Wheel up at the top: the view is where it was, every time.
    for (int i = 0; i < 4; ++i)
        grid.mouseWheelMove (at, WidgetEvents::wheel (1.0f));
    EXPECT_EQ (repaints.count, 0);

    WidgetEvents::snapshot (grid);
    // The first drag of the thumb changes the view and repaints once. Dragging to the same y, or
    // to 201, which gives the same row, repaints nothing. y 210 gives a new row.
    grid.mouseDown (mouseAt (grid, 256.0f, 20.0f));
    grid.mouseDrag (mouseAt (grid, 256.0f, 200.0f));
    EXPECT_EQ (repaints.count, 1);
    grid.mouseDrag (mouseAt (grid, 256.0f, 200.0f));
    EXPECT_EQ (repaints.count, 1);
    grid.mouseDrag (mouseAt (grid, 256.0f, 201.0f)); // still row 32
    EXPECT_EQ (repaints.count, 1);
    grid.mouseDrag (mouseAt (grid, 256.0f, 210.0f));
    EXPECT_EQ (repaints.count, 2);

    // Down at the bottom: no more repaints either.
    grid.mouseDrag (mouseAt (grid, 256.0f, 600.0f));
    const auto atBottom = repaints.count;
    for (int i = 0; i < 4; ++i)
        grid.mouseWheelMove (at, WidgetEvents::wheel (-1.0f));
    EXPECT_EQ (repaints.count, atBottom);
    EXPECT_EQ (grid.getFirstRow(), 85);
}

TEST_F (StsGridFixture, RowHeightOfZeroOrLessShowsAndTakesNoRows)
{
    buildStsGridUniform (bank, 40);
    grid.setContent (0, 0);

    for (int height : { 0, -34 })
    {
        grid.setContent (0, 0);
        grid.takeEvents();
        // rowHeight is a public field, so the grid must cope with 0 or less without any row being
        // visible.
        grid.rowHeight = height;
        EXPECT_EQ (grid.getVisibleRows(), 0);
        WidgetEvents::snapshot (grid);

        grid.mouseDown (mouseAt (grid, 100.0f, 100.0f, stsGridRightButton));
        // A right click still queues 91, but no 7, as no row can be hit.
        EXPECT_EQ (stsGridCodes (grid.takeEvents()), std::vector<int> ({ 91 }));
        EXPECT_EQ (grid.selectedIndex, -1);

        // Every input path (thumb and list drags, wheel, timer tick, step, key selection, repaint)
        // is run with no rows; none may leave the timer running.
        grid.mouseDown (mouseAt (grid, 256.0f, 20.0f));
        grid.mouseDrag (mouseAt (grid, 256.0f, 300.0f));
        grid.mouseDrag (mouseAt (grid, 100.0f, 600.0f));
        grid.mouseWheelMove (mouseAt (grid, 100.0f, 100.0f), WidgetEvents::wheel (-1.0f));
        grid.timerCallback();
        grid.moveSelection (1);
        grid.selectByKey (30, false);
        WidgetEvents::snapshot (grid);
        EXPECT_FALSE (grid.isTimerRunning());
    }
}

TEST_F (StsGridFixture, ThumbTravelOfZeroOrLessDoesNotDivide)
{
    buildStsGridUniform (bank, 40);
    grid.setContent (0, 0);
    grid.rowHeight = 10;
    // Four rows of 10 in 40 px, while the thumb is 43 px tall, leaves the thumb no room to travel.
    grid.setSize (274, 40); // 4 rows of 10: shorter than the thumb

    const auto image = WidgetEvents::snapshot (grid);
    // The thumb is drawn from the top, and dragging it does not move the view, but the wheel still
    // scrolls one row.
    EXPECT_EQ (argbAt (image, 256, 0), stsGridThumbColour);

    grid.mouseDown (mouseAt (grid, 256.0f, 20.0f));
    grid.mouseDrag (mouseAt (grid, 256.0f, 39.0f));
    EXPECT_EQ (grid.getFirstRow(), 0);
    grid.mouseWheelMove (mouseAt (grid, 100.0f, 20.0f), WidgetEvents::wheel (-1.0f));
    EXPECT_EQ (grid.getFirstRow(), 1);
    WidgetEvents::snapshot (grid);
}

//==============================================================================
TEST_F (StsGridFixture, ImagesAreFetchedAtTheFirstPaint)
{
    buildStsGridUniform (bank, 40);
    grid.setContent (0, 0);
    // Nothing is fetched before painting, and the two paints below fetch each image only once.
    EXPECT_EQ (images.requestsFor (ImageId::gridBackground), 0);
    EXPECT_EQ (images.requestsFor (ImageId::gridThumb), 0);
    // The grid reports itself opaque, so parents need not paint beneath it.
    EXPECT_TRUE (grid.isOpaque());

    WidgetEvents::snapshot (grid);
    WidgetEvents::snapshot (grid);
    EXPECT_EQ (images.requestsFor (ImageId::gridBackground), 1);
    EXPECT_EQ (images.requestsFor (ImageId::gridThumb), 1);
}

TEST_F (StsGridFixture, BackgroundIsDrawnUnderAndOverAtTheirOpacities)
{
    const auto& spec = SkinGeometry::specOf (ImageId::gridBackground);
    juce::Image background (juce::Image::ARGB, spec.width, spec.height, false);
    background.clear (background.getBounds(), juce::Colours::white);
    images.set (ImageId::gridBackground, background);
    // An empty list leaves only the background at (100, 300). Equal channels show nothing tints
    // it.
    grid.showRecords ({});

    // Over black at 0xe6 (230), then again over that at 0x33: 235. Once
    // at 0xe6 alone would give 230.
    const auto pixel = WidgetEvents::snapshot (grid).getPixelAt (100, 300);
    EXPECT_NEAR (pixel.getRed(), 235, 2);
    EXPECT_EQ (pixel.getRed(), pixel.getGreen());
    EXPECT_EQ (pixel.getRed(), pixel.getBlue());
}

TEST_F (StsGridFixture, RowsLinesAndTheSelectedFill)
{
    buildStsGridUniform (bank, 40);
    grid.setContent (0, 0);
    grid.selectedRowFill = juce::Colour (0xff0000ff);
    // Rows are 34 px, so row 2 starts at y 68.
    grid.selectedIndex = 2; // row 2, y 68

    const auto image = WidgetEvents::snapshot (grid);
    // Lines 234 px long (50 + 4 + 180) on every row top.
    EXPECT_EQ (argbAt (image, 233, 34), 0xff555555u);
    EXPECT_EQ (argbAt (image, 234, 34), 0xff000000u);
    EXPECT_EQ (argbAt (image, 233, 476), 0xff555555u);
    // The selected fill: rowHeight + 3 high, over its own line and under
    // the next row's.
    EXPECT_EQ (argbAt (image, 233, 68), 0xff0000ffu);
    EXPECT_EQ (argbAt (image, 233, 69), 0xff0000ffu);
    EXPECT_EQ (argbAt (image, 233, 101), 0xff0000ffu);
    // Row 3's line at y 102 is drawn over the fill, which goes on to y 104 (68 + 34 + 3 - 1).
    EXPECT_EQ (argbAt (image, 233, 102), 0xff555555u);
    EXPECT_EQ (argbAt (image, 233, 104), 0xff0000ffu);
    EXPECT_EQ (argbAt (image, 233, 105), 0xff000000u);
    EXPECT_EQ (argbAt (image, 234, 70), 0xff000000u);
}

TEST_F (StsGridFixture, SelectedRowIsBold)
{
    buildStsGridUniform (bank, 40);
    grid.setContent (0, 0);
    // Fill and colours are made equal to the plain row's, so only the font weight differs between
    // the two rows.
    grid.selectedRowFill = juce::Colours::transparentBlack;
    grid.selectedNumberColour = grid.numberColour;
    grid.selectedNameColour = grid.nameColour;
    grid.selectedIndex = 1;

    // Rows 1 and 2 hold "0001 Uniform" and "0002 Uniform": the bold one
    // has clearly more ink.
    const auto image = WidgetEvents::snapshot (grid);
    const auto plain = stsGridInk (image, { 0, 1, 180, 22 });
    const auto bold = stsGridInk (image, { 0, 35, 180, 22 });
    EXPECT_GT (plain, 50);
    // The bold row must have more than 10% more ink, which leaves room for the different glyphs of
    // "0001" and "0002".
    EXPECT_GT (bold, plain + plain / 10);
}

TEST_F (StsGridFixture, TextsSitWhereTheColumnsSay)
{
    buildStsGridUniform (bank, 40);
    grid.setContent (0, 0);
    grid.setColumnWidths ({ 60, 120, 0, 0 });
    const auto image = WidgetEvents::snapshot (grid);

    // Number from x 7, name from the first width + 6, on the baseline 17.
    const auto number = stsGridInkColumns (image, { 0, 2, 60, 15 });
    EXPECT_GE (number.first, 7);
    EXPECT_LE (number.first, 9);
    const auto name = stsGridInkColumns (image, { 61, 2, 100, 15 });
    EXPECT_GE (name.first, 66);
    EXPECT_LE (name.first, 68);
    EXPECT_EQ (stsGridInk (image, { 0, 18, 180, 3 }), 0); // nothing below the baseline but descenders

    // Category "SYNTH", right and bottom in (0, 11, 234, 20).
    const auto category = stsGridInkColumns (image, { 180, 12, 60, 19 });
    EXPECT_GE (category.second, 228);
    EXPECT_LE (category.second, 233);
    EXPECT_EQ (stsGridInk (image, { 180, 12, 60, 8 }), 0);
    EXPECT_GT (stsGridInk (image, { 180, 22, 60, 9 }), 20);
}

TEST_F (StsGridFixture, LongCategoryEndsWithAnEllipsisInsideTheList)
{
    // Category 5 is "STRINGS/PAD", far wider than a 40-px list.
    bank.build (ObjectType::Program, BankBuilder::makeUniformBank (ObjectType::Program, 1, 3, stsGridProgram ("Strings", 64, 5)), 2);
    grid.setContent (0, 0);
    grid.listWidth = 48;
    const auto image = WidgetEvents::snapshot (grid);

    // The category's ink ends before x 40; nothing is drawn from 40 to the list's 48 px edge.
    EXPECT_GT (stsGridInk (image, { 0, 22, 40, 9 }), 10);
    EXPECT_EQ (stsGridInk (image, { 40, 22, 8, 9 }), 0);
}

TEST_F (StsGridFixture, ScrollColumnAndThumbOnlyOnOverflow)
{
    buildStsGridUniform (bank, 40);

    // The column starts at listWidth + 2 for both widths.
    for (int listWidth : { 242, 210 })
    {
        grid.listWidth = listWidth;
        const int x0 = listWidth + 2;

        grid.showRecords (stsGridRange (1, 15));
        auto image = WidgetEvents::snapshot (grid);
        // With 15 entries the column is drawn but no thumb is. The pixel 3 to the left is black.
        EXPECT_EQ (argbAt (image, x0 - 3, 250), 0xff000000u) << listWidth;
        EXPECT_NE (argbAt (image, x0 + 10, 250), 0xff000000u) << listWidth;
        EXPECT_NE (argbAt (image, x0 + 10, 5), stsGridThumbColour) << listWidth;

        grid.showRecords (stsGridRange (1, 16));
        image = WidgetEvents::snapshot (grid);
        // With 16 entries the thumb covers x0 to x0 + 24 and y 0 to 42, and nothing outside that.
        EXPECT_EQ (argbAt (image, x0, 0), stsGridThumbColour) << listWidth;
        EXPECT_EQ (argbAt (image, x0 + 24, 42), stsGridThumbColour) << listWidth;
        EXPECT_NE (argbAt (image, x0 - 1, 20), stsGridThumbColour) << listWidth;
        EXPECT_NE (argbAt (image, x0 + 10, 43), stsGridThumbColour) << listWidth;
    }
}

//==============================================================================
namespace
{
class StsGridFactory : public FactoryModelSuite
{
};
} // namespace

TEST_F (StsGridFactory, ListsTheFactoryProgramsAsTheManifestSays)
{
    FactoryManifest manifest ("programs.tsv");
    ASSERT_FALSE (manifest.isEmpty());

    std::vector<int> all;
    std::map<int, std::vector<int>> byCategory;

    // These rules follow the small bank's: more than 20 bytes counts as not empty; a category
    // needs at least 2 bytes and not the last record, 8191.
    for (int row = 0; row < manifest.getNumRows(); ++row)
    {
        const auto n = manifest.number (row, "number");
        if (manifest.number (row, "size") > 20)
            all.push_back (n);
        if (manifest.number (row, "size") >= 2 && n < 8191)
            byCategory[manifest.number (row, "category")].push_back (n);
    }

    std::sort (all.begin(), all.end());
    std::vector<int> firstHalf, secondHalf;
    std::copy_if (all.begin(), all.end(), std::back_inserter (firstHalf), [] (int n)
                  { return n < 4096; });
    std::copy_if (all.begin(), all.end(), std::back_inserter (secondHalf), [] (int n)
                  { return n >= 4096; });

    StsGrid grid (&model().programBank->bank);

    grid.setContent (0, 0);
    EXPECT_EQ (grid.getEntries(), stsGridRange (1, 8191));
    grid.setContent (4, 0);
    EXPECT_EQ (grid.getEntries(), all);
    grid.setContent (1, 0);
    EXPECT_EQ (grid.getEntries(), firstHalf);
    grid.setContent (1, 1);
    EXPECT_EQ (grid.getEntries(), secondHalf);
    // Argument 100 lists every upper-half record, empty or not: 4096 to 8191, 4096 of them.
    grid.setContent (1, 100);
    EXPECT_EQ (grid.getShownCount(), 4096);
    EXPECT_EQ (grid.getEntries(), stsGridRange (4096, 8191));

    // Thousands of empty programs read category 0; none is listed under it.
    for (int category = -1; category <= 14; ++category)
    {
        auto expected = byCategory[category];
        std::sort (expected.begin(), expected.end());
        grid.setContent (2, category);
        EXPECT_EQ (grid.getEntries(), expected) << category;
    }
}

//==============================================================================
namespace
{
struct StsGridCountingParent : public juce::Component
{
    void paint (juce::Graphics& g) override
    {
        paints.record (g);
        // The parent fills with opaque grey, so any paint of its own is recorded with its clip
        // area.
        g.fillAll (juce::Colours::darkgrey);
    }

    PaintClips paints;
};

struct StsGridCountingGrid : public StsGrid
{
    using StsGrid::StsGrid;

    void paint (juce::Graphics& g) override
    {
        ++paints;
        StsGrid::paint (g);
    }

    int paints = 0;
};
} // namespace

TEST (StsGridWindow, ScrollRepaintsOnlyTheGridAndAClickFocusesTheParent)
{
    const auto* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == 0)
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    // Another process's window on the same X server could take the input
    // focus from this test's windows.
    if (ranOnADisplayOfItsOwn())
        return;

    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    RecordBank bank;
    buildStsGridUniform (bank, 200);

    StsGridCountingParent parent;
    parent.setWantsKeyboardFocus (true);
    // The parent is given keyboard focus, so the click later can be checked not to take focus from
    // it.
    parent.setBounds (100, 100, 340, 560);
    StsGridCountingGrid grid (&bank);
    styleStsGrid (grid);
    grid.setTopLeftPosition (30, 26);
    grid.setContent (0, 0);
    parent.addAndMakeVisible (grid);
    parent.addToDesktop (0);
    parent.setVisible (true);

    // Waits until both the grid and the parent have painted at least once.
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return grid.paints > 0 && parent.paints.count() > 0; }));
    // A loaded machine can deliver the window's first exposes late.
    pumpMessagesUntilQuiet ([&]
                            { return parent.paints.count() + grid.paints; },
                            1000);
    parent.paints.clear();
    auto gridPaints = grid.paints;

    // One wheel step down: the grid repaints and shows row 1, and the parent paints nothing inside
    // the grid's bounds.
    grid.mouseWheelMove (mouseAt (grid, 100.0f, 100.0f), WidgetEvents::wheel (-1.0f));
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return grid.paints > gridPaints; }));
    pumpMessages (200);
    EXPECT_EQ (grid.getFirstRow(), 1);
    EXPECT_EQ (parent.paints.within (grid.getBounds()), 0);

    // The same value again paints nothing at all, unless the server exposed the window.
    gridPaints = grid.paints;
    parent.paints.clear();
    // A zero wheel step leaves the view as it is. The grid must not paint unless the server caused
    // a parent paint outside the grid.
    grid.mouseWheelMove (mouseAt (grid, 100.0f, 100.0f), WidgetEvents::wheel (0.0f));
    pumpMessages (200);
    if (parent.paints.beyond (grid.getBounds()) == 0)
    {
        EXPECT_EQ (grid.paints, gridPaints);
    }

    // A click in the list does not take keyboard focus; the parent keeps it.
    grid.mouseDown (mouseAt (grid, 100.0f, 40.0f));
    grid.mouseUp (mouseAt (grid, 100.0f, 40.0f));
    EXPECT_FALSE (grid.hasKeyboardFocus (false));
    EXPECT_TRUE (parent.hasKeyboardFocus (false));

    // Taken off the desktop before the locals, grid included, are destroyed.
    parent.removeFromDesktop();
}
