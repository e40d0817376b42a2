/*
 * Drives the object selector pages through the editor. Each member opens and closes through the
 * page switcher, and the keypad, filter buttons, plus and minus keys, knob wheel and knob drag
 * pick records from a small intonation store. OK posts a close word that the editor drains, and
 * widgets keep fixed places inside a centred box as the editor resizes. Two category pages are
 * also built directly over the engine to check their filters and the order in which their children
 * are destroyed. Words a page posts collect in its events vector, and the knob and grid hold
 * theirs until dispatched, so each press is followed by a flush before the vector is read.
 */
#include "pages/ObjectSelectorPage.h"

#include "editor/MainComp.h"
#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"
#include "pages/KmpSelClass.h"
#include "pages/PatVlSelClass.h"
#include "plugin/VanticAudioProcessor.h"
#include "standins/VirtualMidiBackend.h"
#include "tests/support/BankBuilder.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// One row per selector member: its object type, the page id that becomes current when it opens,
// the x it is parked at when closed, its filter button count, the id its grid carries, and its
// index in the editor.
struct ObjectSelectorPageMember
{
    int type, pageId, parkingX, filterCount, gridId;
    MainComp::SelectorIndex index;
};

// The algorithm member's grid id is 0; every other member's grid id equals its type.
const ObjectSelectorPageMember objectSelectorPageMembers[] = {
    { 787, 116, -3100, 26, 0, MainComp::algorithmSelector },
    { 133, 118, -3300, 47, 133, MainComp::keymapSelector },
    { 103, 119, -3400, 26, 103, MainComp::intonationSelector },
    { 163, 120, -3900, 26, 163, MainComp::shiftPatternSelector },
    { 164, 121, -3500, 47, 164, MainComp::velocityPatternSelector },
    { 112, 124, -3700, 26, 112, MainComp::songSelector },
};

// Keypad list indices.
constexpr int objectSelectorClear = 9;
// Indices below 9 type digits; as the cases below use them, index 0 types 1 and index 4 types 5.
constexpr int objectSelectorZero = 10;
constexpr int objectSelectorEnter = 11;
constexpr int objectSelectorMinus = 12;
constexpr int objectSelectorPlus = 13;

// The intonation store holds records 1 to 8, of which 4 and 5 are empty.
constexpr int objectSelectorRecordCount = 8;
// Records 1 to 8, less the two empty ones, leave six listed.
constexpr int objectSelectorListed = 6;

/** The editor at 1028 x 730 over a processor whose intonation store holds a
    few records; pages open through the page switcher. */
class ObjectSelectorPageTest : public ::testing::Test
{
protected:
    ObjectSelectorPageTest()
    {
        harness.create (&backend);
        // Set before the editor is built, so the editor starts with it already set.
        engine().editorOpenedBefore = true;

        std::map<int, juce::MemoryBlock> records;
        // One record more, so that the last one has an end.
        for (int n = 1; n <= objectSelectorRecordCount + 1; ++n)
            records[n] = n == 4 || n == 5 ? juce::MemoryBlock() : BankBuilder::makePayload ("Table " + juce::String (n), 60);
        // The bank is built from nine payloads but told it holds eight records.
        engine().model.intonationTables.bank.build (ObjectType::IntonationTable, BankBuilder::makeBank (ObjectType::IntonationTable, records),
                                                    objectSelectorRecordCount);

        comp = std::make_unique<MainComp> (*harness.processor);
        comp->setSize (1028, 730);
        // Called directly, so the editor's pending update runs now rather than on the message
        // loop.
        comp->handleAsyncUpdate();
    }

    MidiCntrState& engine() { return harness.processor->engine; }

    // showPage with true opens the member's page for a channel and record number; the same call
    // with false closes it again.
    ObjectSelectorPage& open (const ObjectSelectorPageMember& m, int channel = 3, int number = 1)
    {
        comp->showPage (0, true, m.type, channel, number);
        return *comp->getSelectorPage (m.index);
    }

    // Intonation is the member of type 103, third in the table.
    ObjectSelectorPage& openIntonation (int number = 1) { return open (objectSelectorPageMembers[2], 3, number); }

    /** A press, and every word it made the grid post handed to the page. */
    static void press (ObjectSelectorPage& page, StsBut& button)
    {
        button.triggerClick();
        flush (page);
    }

    // Dispatches what the knob and grid hold pending, so the words they post reach page.events
    // before the caller reads it.
    static void flush (ObjectSelectorPage& page)
    {
        page.getKnob().dispatchPendingMessages();
        page.getGrid()->dispatchPendingMessages();
    }

    // Keeps only the code of each word, so results can be compared against short expected lists.
    static std::vector<int> codesOf (const std::vector<juce::uint64>& words)
    {
        std::vector<int> codes;
        for (const auto w : words)
            codes.push_back (PanelEventWord::code (w));
        return codes;
    }

    VirtualMidiBackend backend;
    ProcessorHarness harness;
    std::unique_ptr<MainComp> comp;
};
} // namespace

//==============================================================================
TEST_F (ObjectSelectorPageTest, EachMemberOpensAndClosesTwentyTimesThroughThePageSwitcher)
{
    for (const auto& m : objectSelectorPageMembers)
    {
        SCOPED_TRACE (m.type);
        // The child count is taken from the first opening; later openings must not add or lose
        // children.
        int children = -1;

        for (int cycle = 0; cycle < 20; ++cycle)
        {
            auto& page = open (m, 5, 1);
            EXPECT_EQ (page.getFilterButtons().size(), m.filterCount);
            EXPECT_EQ (page.getKeypadButtons().size(), ObjectSelectorPage::keypadCount);
            EXPECT_EQ (page.getCommandButtons().size(), 3);
            if (children < 0)
                children = page.getNumChildComponents();
            EXPECT_EQ (page.getNumChildComponents(), children);

            EXPECT_EQ (engine().currentPageId, m.pageId);
            // Closing swaps the two ids back, so 113 is current again and this member's page
            // becomes the previous one.
            EXPECT_EQ (engine().previousPageId, 113);
            EXPECT_EQ (page.getBounds(), juce::Rectangle<int> (16, 126, 996, 584));
            EXPECT_TRUE (page.isVisible());
            ASSERT_NE (page.getGrid(), nullptr);
            EXPECT_EQ (page.getGrid()->gridId, m.gridId);
            EXPECT_EQ (page.getGrid()->subId, 5);

            comp->showPage (0, false, m.type, 5, 1);
            // Once closed, the page is parked off-screen at its member's x, at y -3000, 50 px
            // square.
            EXPECT_EQ (page.getBounds(), juce::Rectangle<int> (m.parkingX, -3000, 50, 50));
            EXPECT_FALSE (page.isVisible());
            EXPECT_EQ (engine().currentPageId, 113);
            EXPECT_EQ (engine().previousPageId, m.pageId);
        }

        // Returned to, the page comes back in the rectangle it left.
        auto& page = *comp->getSelectorPage (m.index);
        // savedBounds keeps the open rectangle from before the last close, and returnToPage puts
        // the page back there.
        EXPECT_EQ (page.savedBounds, juce::Rectangle<int> (16, 126, 996, 584));
        comp->returnToPage (m.pageId);
        EXPECT_EQ (page.getBounds(), page.savedBounds);
        EXPECT_TRUE (page.isVisible());
        EXPECT_TRUE (comp->isSelectorShown (m.index));
        EXPECT_EQ (engine().currentPageId, m.pageId);
        comp->showPage (0, false, m.type, 5, 1);
        // Lets the messages posted by the open and close cycles run before the next member starts.
        pumpMessages (5);
    }
}

TEST_F (ObjectSelectorPageTest, TheKeypadTypesAtMostFourDigitsAndEnterPicksAmongAllRecords)
{
    const struct
    {
        const char* name;
        std::vector<int> keys; // keypad list indices
        juce::String shown;
        std::vector<int> codes;
        int selected;
    } cases[] = {
        { "five digits", { 0, 1, 2, 3, 4 }, "1234", {}, -1 },
        { "leading zero", { objectSelectorZero, 4, objectSelectorZero, 1 }, "502", {}, -1 },
        { "zero alone", { objectSelectorZero }, "", {}, -1 },
        { "listed", { 2, objectSelectorEnter }, "3", { 14, 7 }, 3 },
        { "not listed", { 4, objectSelectorEnter }, "5", {}, -1 },
        { "cleared", { 6, objectSelectorClear, objectSelectorEnter }, "", {}, -1 },
    };

    // Keys 0 to 4 type 1 to 5, but only four digits are kept, so "1234" shows. A leading zero is
    // dropped and a later one kept, giving "502". "3" then Enter posts 14 and then 7 with value 3,
    // while "5", an empty record, posts nothing.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& page = openIntonation (0);
        page.events.clear();
        // The grid starts on a bank half list, so the switch to the not-empty list after Enter can
        // be seen.
        page.getGrid()->setContent (GridListType::bankHalf, 1);

        for (const int k : c.keys)
            press (page, *page.getKeypadButtons()[k]);

        const auto& display = page.getDisplay();
        // When entry is inactive the display counts as showing nothing, so the cases with a lone
        // zero or a cleared entry expect an empty string.
        EXPECT_EQ (display.entryActive ? display.entryText : juce::String(), c.shown);
        EXPECT_EQ (codesOf (page.events), c.codes);
        if (c.selected > 0 && ! page.events.empty())
        {
            EXPECT_EQ (PanelEventWord::value (page.events.back()), c.selected);
            // The pick word carries code 7, type 103, 103 * 16 + 3 = 1651 from the type and
            // channel 3, and the record as its value.
            EXPECT_EQ (page.events.back(), PanelEventWord::make (7, 103, 103 * 16 + 3, c.selected));
        }
        if (std::find (c.keys.begin(), c.keys.end(), objectSelectorEnter) != c.keys.end())
        {
            // Any Enter, whether it picks or not, switches the grid to the not-empty list of six
            // records.
            EXPECT_EQ (page.listType, (int) GridListType::notEmpty);
            EXPECT_EQ (page.getGrid()->getShownCount(), objectSelectorListed);
        }
    }
}

TEST_F (ObjectSelectorPageTest, OneFilterIsLitAndEachAsksForItsList)
{
    // Filter list indices: 0 the blank shown (lower bank half), 1 the upper
    // half (nothing stored there), 5 an id without a list, 25 the ALL the
    // opening shows.
    const struct
    {
        const char* name;
        std::vector<int> presses;
        int lit, listType, argument, listed;
    } cases[] = {
        { "blank twice", { 0, 0 }, 0, GridListType::bankHalf, 0, objectSelectorListed },
        { "upper half", { 0, 1 }, 1, GridListType::bankHalf, 1, 0 },
        { "empty id", { 5 }, 5, GridListType::bankHalf, 5, 0 },
        { "ALL after the blank", { 1, 25 }, 25, GridListType::notEmpty, 0, objectSelectorListed },
    };

    // Blank 0 pressed twice stays lit on the lower half with all six records. Blank 1 shows the
    // upper half, which is empty. Id 5 lists nothing. ALL pressed after blank 1 lists the
    // not-empty records with argument 0.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& page = openIntonation();
        for (const int i : c.presses)
            press (page, *page.getFilterButtons()[i]);

        EXPECT_EQ (page.getLitFilter(), c.lit);
        for (int i = 0; i < page.getFilterButtons().size(); ++i)
            EXPECT_EQ (page.getFilterButtons()[i]->lit, i == c.lit) << i;
        EXPECT_EQ (page.listType, c.listType);
        EXPECT_EQ (page.listArgument, c.argument);
        EXPECT_EQ (page.getGrid()->getShownCount(), c.listed);

        // Enter lists everything again and leaves the lit filter lit.
        press (page, *page.getKeypadButtons()[objectSelectorEnter]);
        EXPECT_EQ (page.getLitFilter(), c.lit);
        EXPECT_TRUE (page.getFilterButtons()[c.lit]->lit);
        EXPECT_EQ (page.getGrid()->getShownCount(), objectSelectorListed);
    }

    // Reopened, the lit filter carries over.
    comp->showPage (0, false, 103, 3, 1);
    auto& page = openIntonation();
    EXPECT_EQ (page.getLitFilter(), 25);
    EXPECT_TRUE (page.getFilterButtons()[25]->lit);
}

TEST_F (ObjectSelectorPageTest, StepsAndTheKnobStopAtTheEndsAndStillPostAPick)
{
    const struct
    {
        const char* name;
        int start;
        int step; // keypad index, or 0 for the knob turned by wheel
        float wheel;
        int selected;
        std::vector<int> codes;
    } cases[] = {
        { "minus at the first", 1, objectSelectorMinus, 0.0f, 1, { 7 } },
        { "plus at the last", 8, objectSelectorPlus, 0.0f, 8, { 7 } },
        { "plus inside", 2, objectSelectorPlus, 0.0f, 3, { 14, 7 } },
        { "knob back at the first", 1, 0, -1.0f, 1, { 7 } },
        { "knob forward over the empties", 3, 0, 1.0f, 6, { 14, 7 } },
        { "knob forward at the last", 8, 0, 1.0f, 8, { 7 } },
    };

    // A step at either end still posts a pick, code 7, for the unchanged record; only an actual
    // move adds code 14 before it. Turning the knob forward from 3 skips the empty 4 and 5 and
    // lands on 6.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case reopens intonation at its start record, flushes, and then drops the words the
        // opening made.
        auto& page = openIntonation (c.start);
        flush (page);
        page.events.clear();

        if (c.step != 0)
            press (page, *page.getKeypadButtons()[c.step]);
        else
        {
            auto& knob = page.getKnob();
            // Turns the knob by wheel at its centre, in the direction of the case's sign.
            knob.mouseWheelMove (WidgetEvents::mouseAt (knob, 60.0f, 60.0f), WidgetEvents::wheel (c.wheel));
            flush (page);
        }

        EXPECT_EQ (codesOf (page.events), c.codes);
        ASSERT_FALSE (page.events.empty());
        EXPECT_EQ (PanelEventWord::value (page.events.back()), c.selected);
    }

    // An empty store selects nothing, yet still posts the pick.
    auto& empty = open (objectSelectorPageMembers[0]);
    empty.events.clear();
    press (empty, *empty.getKeypadButtons()[objectSelectorPlus]);
    EXPECT_EQ (codesOf (empty.events), std::vector<int> { 7 });
}

// A fast drag turns the knob several steps in one event, and its change
// messages merge: the list still follows every turn.
TEST_F (ObjectSelectorPageTest, ADragMovesTheListOneRowPerTurnHoweverFastItIs)
{
    const struct
    {
        const char* name;
        int start;
        float dragY;
        int selected;
    } cases[] = {
        { "40 px up in one event", 1, -40.0f, 8 },
        { "24 px down in one event", 8, 24.0f, 3 },
        { "40 px up from the fourth row stops at the last", 6, -40.0f, 8 },
    };

    // The listed records are 1, 2, 3, 6, 7, 8. Dragging 40 px up from 1 reaches the last, 8; 24 px
    // down from 8, the sixth listed, stops at 3, the third; 40 px up from 6 stops at 8.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& page = openIntonation (c.start);
        flush (page);
        page.events.clear();

        auto& knob = page.getKnob();
        // The drag event carries the left button held and the press point, so the knob sees a drag
        // that started at (60, 60).
        const juce::ModifierKeys held (juce::ModifierKeys::leftButtonModifier);
        knob.mouseDown (WidgetEvents::mouseAt (knob, 60.0f, 60.0f));
        knob.mouseDrag (WidgetEvents::mouseAt (knob, 60.0f, 60.0f + c.dragY, held, { 60.0f, 60.0f }));
        knob.mouseUp (WidgetEvents::mouseAt (knob, 60.0f, 60.0f + c.dragY));
        flush (page);

        // The grid's selection and the value of the last posted word must agree.
        EXPECT_EQ (page.getGrid()->selectedRecord, c.selected);
        ASSERT_FALSE (page.events.empty());
        EXPECT_EQ (PanelEventWord::value (page.events.back()), c.selected);
    }
}

TEST_F (ObjectSelectorPageTest, OkPostsOneCloseWordPerPressAndTheEditorDrainsIt)
{
    for (const int presses : { 1, 3 })
    {
        SCOPED_TRACE (presses);
        auto& page = openIntonation();
        flush (page);
        page.events.clear();

        for (int i = 0; i < presses; ++i)
            page.getOkButton().triggerClick();
        // Each OK press posts its close word at once, before any flush.
        EXPECT_EQ (page.events, std::vector<juce::uint64> ((size_t) presses, PanelEventWord::make (13, 0, 0, 0)));

        // EDIT and LIBRARY do nothing; the page stays open.
        page.getEditButton().triggerClick();
        page.getLibraryButton().triggerClick();
        EXPECT_EQ (page.events.size(), (size_t) presses);
        // The editor consumes the words through the message loop; this empties the vector yet
        // leaves page 119 current.
        EXPECT_TRUE (pumpMessagesUntil ([&]
                                        { return page.events.empty(); }));
        EXPECT_TRUE (page.isVisible());
        EXPECT_EQ (engine().currentPageId, 119);
    }
}

TEST_F (ObjectSelectorPageTest, AResizeKeepsEveryWidgetAtItsPlaceInTheBox)
{
    for (const auto& m : objectSelectorPageMembers)
    {
        SCOPED_TRACE (m.type);
        comp->setSize (1028, 730);
        auto& page = open (m);
        // Child positions are taken relative to the box and compared before and after each resize.
        const auto placesInBox = [&page]
        {
            std::vector<juce::Point<int>> places;
            for (int i = 0; i < page.getNumChildComponents(); ++i)
                places.push_back (page.getChildComponent (i)->getPosition() - page.getBox().getPosition());
            return places;
        };

        // The box and the grid end inside the page's 584 px.
        EXPECT_EQ (page.getBox(), juce::Rectangle<int> (23, 0, 950, 584));
        EXPECT_EQ (page.getOkButton().getBounds(), juce::Rectangle<int> (843, 518, 60, 20));
        EXPECT_EQ (page.getKnob().getBounds(), juce::Rectangle<int> (677, 30, 120, 120));
        EXPECT_EQ (page.getGrid()->getBounds(), juce::Rectangle<int> (53, 132, 274, 436));
        // Songs, type 112, place the display higher and further left than every other member.
        EXPECT_EQ (page.getDisplay().getBounds(),
                   m.type == 112 ? juce::Rectangle<int> (139, 30, 216, 48) : juce::Rectangle<int> (183, 44, 216, 48));
        const auto before = placesInBox();

        for (const auto& size : { juce::Point<int> (1500, 900), juce::Point<int> (700, 500) })
        {
            comp->setSize (size.x, size.y);
            // The page keeps 16 px at each side and gives up 146 px of height, so 1500 x 900 gives
            // a 1468 x 754 page.
            EXPECT_EQ (page.getBounds(), juce::Rectangle<int> (16, 126, size.x - 32, size.y - 146));
            // The box is centred in the page width: 1468 gives (1468 - 950) / 2 = 259, while a 700
            // px editor gives (668 - 950) / 2 = -141.
            EXPECT_EQ (page.getBox().getX(), (size.x - 32 - 950) / 2);
            // The box height is capped at 598: a 754 px page gives 598, and a 354 px page gives
            // 354.
            EXPECT_EQ (page.getBox().getHeight(), juce::jmin (598, size.y - 146));
            EXPECT_LE (page.getGrid()->getBottom(), page.getBox().getBottom() - 16);
            EXPECT_EQ (placesInBox(), before);
        }
        comp->showPage (0, false, m.type, 3, 1);
    }
}

TEST_F (ObjectSelectorPageTest, PaintsTheBoxAndShadesOnlyVisibleButtons)
{
    TestSkinImages images;
    SkinImages::ScopedOverride skin (images);
    auto& page = open (objectSelectorPageMembers[4]); // velocity patterns: hidden 30 px category boxes
    const auto shot = WidgetEvents::snapshot (page);
    const auto box = page.getBox();
    const auto ok = page.getOkButton().getBounds();

    const struct
    {
        const char* name;
        int x, y;
        juce::uint32 argb;
    } points[] = {
        { "fill inside the box", box.getX() + 500, 300, 0xff191919 },
        { "fill outside the box", 2, 300, 0xff191919 },
        { "shadow beside OK", ok.getRight() + 1, ok.getY() + 21, juce::Colour (0xff191919).overlaidWith (juce::Colour (0x6c000000)).getARGB() },
        { "no shadow at the hidden filters' corner", box.getX() + 4, 4, TestSkinImages::colourOf (SkinGeometry::ImageId::framedBoxCornerTopLeft).getARGB() },
    };
    // Compares red, green and blue within 2 and ignores alpha; the shadow expectation is 0x6c
    // black laid over the 0xff191919 fill.
    for (const auto& p : points)
    {
        SCOPED_TRACE (p.name);
        const auto got = juce::Colour (WidgetEvents::argbAt (shot, p.x, p.y));
        const auto want = juce::Colour (p.argb);
        EXPECT_NEAR (got.getRed(), want.getRed(), 2);
        EXPECT_NEAR (got.getGreen(), want.getGreen(), 2);
        EXPECT_NEAR (got.getBlue(), want.getBlue(), 2);
    }

    // Closed, the page paints nothing over what lies below.
    comp->showPage (0, false, 164, 3, 1);
    // Closing type 164, the velocity pattern page, hides it.
    EXPECT_FALSE (page.isVisible());
}

//==============================================================================
TEST_F (ObjectSelectorPageTest, CategoryPagesHoldTwentyOneHiddenCategoryFilters)
{
    const struct
    {
        const char* name;
        std::function<std::unique_ptr<ObjectSelectorPage> (MidiCntrState&)> make;
        int type, categoryBox;
    } pages[] = {
        { "keymaps", [] (MidiCntrState& e)
          { return std::make_unique<KmpSelClass> (e); },
          133, 20 },
        { "velocity patterns", [] (MidiCntrState& e)
          { return std::make_unique<PatVlSelClass> (e); },
          164, 30 },
    };

    // Built directly over the engine without the editor, so open and showPage are called by hand.
    for (const auto& p : pages)
    {
        SCOPED_TRACE (p.name);
        auto page = p.make (engine());

        std::vector<int> ids;
        for (auto* b : page->getFilterButtons())
            ids.push_back (b->getButtonId());
        std::vector<int> expected;
        for (int id = 0; id < 20; ++id)
            expected.push_back (id);
        for (const int id : { 25, 32, 33 })
            expected.push_back (id);
        for (int id = 100; id <= 120; ++id)
            expected.push_back (id);
        expected.push_back (200);
        // Before any opening there are 45 filters: ids 0 to 19, then 25, 32 and 33, then 100 to
        // 120, then 200.
        EXPECT_EQ (ids, expected);
        // The last filter, id 200, starts with the page's category box height.
        EXPECT_EQ (page->getFilterButtons().getLast()->boxHeight, p.categoryBox);

        // After three openings the list holds 47 filters, two more than were built, rather than
        // growing on each opening.
        for (int opening = 0; opening < 3; ++opening)
        {
            page->open (0, 1);
            page->showPage (16, 126, 996, 584);
        }
        EXPECT_EQ (page->getFilterButtons().size(), 47);
        // After opening, the last filter is the shown ALL at 20 px.
        EXPECT_EQ (page->getFilterButtons().getLast()->boxHeight, 20); // the ALL shown

        // Indices 23 to 43 hold the 21 category filters with ids 100 to 120, each zero-sized at
        // the box's left edge and blank.
        for (int i = 23; i < 44; ++i)
        {
            auto& category = *page->getFilterButtons()[i];
            EXPECT_FALSE (category.isVisible()) << i;
            EXPECT_EQ (category.getBounds(), juce::Rectangle<int> (page->getBox().getX(), 0, 0, 0)) << i;
            EXPECT_EQ (category.boxHeight, p.categoryBox) << i;
            EXPECT_EQ (category.getText(), juce::String());
        }

        // A category filter, pressed, lists its category; the store is
        // empty, so nothing is listed.
        page->stsbutClicked (page->getFilterButtons()[23 + 7], 107);
        EXPECT_EQ (page->getLitFilter(), 30);
        EXPECT_EQ (page->listType, (int) GridListType::category);
        EXPECT_EQ (page->listArgument, 7);
        EXPECT_EQ (page->getGrid()->getShownCount(), 0);
        EXPECT_EQ (page->listMode, p.type);
    }
}

TEST_F (ObjectSelectorPageTest, DestructionEmptiesEachButtonListFromItsEndThenTheOtherChildren)
{
    // Records each component in the order its deletion is announced.
    struct DeletionLog : public juce::ComponentListener
    {
        void componentBeingDeleted (juce::Component& c) override { order.push_back (&c); }
        std::vector<juce::Component*> order;
    } log;

    auto page = std::make_unique<KmpSelClass> (engine());
    page->open (0, 1);

    std::vector<juce::Component*> expected;
    // Each button list runs from its last entry down to its first, keypad first, then filters,
    // then commands, followed by grid, display and knob.
    for (const auto* list : { &page->getKeypadButtons(), &page->getFilterButtons(), &page->getCommandButtons() })
        for (int i = list->size(); --i >= 0;)
            expected.push_back (list->getUnchecked (i));
    for (auto* c : { (juce::Component*) page->getGrid(), (juce::Component*) &page->getDisplay(), (juce::Component*) &page->getKnob() })
        expected.push_back (c);

    for (auto* c : expected)
        c->addComponentListener (&log);
    // Destroying the page deletes its children, and each deletion notifies the log.
    page.reset();

    EXPECT_EQ (log.order.size(), expected.size());
    EXPECT_TRUE (log.order == expected);
}
