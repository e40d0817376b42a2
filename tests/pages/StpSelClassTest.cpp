/*
 * Tests the setup selector page on its own: its keypad, the three filter buttons, the step
 * buttons, the words it sends to listeners, and the fixed layout and painting that showPage()
 * produces. Clicks are triggered directly and the list's queued messages are dispatched by hand,
 * so listeners hear words within the test. picks() converts and clears what the recorder heard, so
 * each check sees only the words since the last call. A pick reaches listeners as a code-14 word
 * and then a code-7 word, the commit and the preview, each carrying the record number as its
 * value.
 */
#include "pages/StpSelClass.h"

#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"
#include "standins/VirtualMidiBackend.h"
#include "support/FactoryModel.h"
#include "support/TemporaryFolder.h"
#include "support/TestSkinImages.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Records every word it is told, tagged with its own name, into a vector it does not own; several
// recorders sharing one vector keep the order in which the page called them.
struct StpSelClassRecorder : public StpSelListener
{
    void setupSelectorEvent (juce::uint64 word) override { words.push_back ({ name, word }); }

    struct Heard
    {
        const char* listener;
        juce::uint64 word;
    };

    const char* name = "";
    // A reference, so the vector passed in must outlive the recorder.
    std::vector<Heard>& words;

    StpSelClassRecorder (const char* n, std::vector<Heard>& sink)
        : name (n)
        , words (sink)
    {
    }
};

/** (code, record) of a word. */
using StpSelClassPick = std::pair<int, int>;

/** The setup page alone over the engine's factory setup bank, with one
    listener recording the words it is told. */
struct StpSelClassTest : public ::testing::Test
{
    void SetUp() override
    {
        if (! FactoryModel::factoryBanksBuiltIn())
            GTEST_SKIP() << "no factory banks in this build";
        page.addListener (&recorder);
        // Fills the list with every non-empty multi before each test; this is the list that the
        // steps and Enter work over.
        page.getGrid().setContent (GridListType::notEmpty, 0);
    }

    /** Presses the buttons in turn, delivering what the list queues after
        each press as the message loop would. */
    void press (std::initializer_list<const char*> texts)
    {
        for (const auto* text : texts)
        {
            // Buttons are found by their text because several share an id (ALL and "-", FACTORY
            // and "0", USER and "1").
            auto* button = page.findButton (text);
            // A missing button ends this press() call, and the remaining texts are not pressed.
            ASSERT_NE (button, nullptr) << text;
            button->triggerClick();
            page.getGrid().dispatchPendingMessages();
        }
    }

    std::vector<StpSelClassPick> picks()
    {
        std::vector<StpSelClassPick> result;
        for (const auto& h : heard)
            result.emplace_back (PanelEventWord::code (h.word), PanelEventWord::value (h.word));
        // Clearing makes the next call return only words heard after this one.
        heard.clear();
        return result;
    }

    // Dereferenced without a check; the tests take type 155 as the setup bank.
    const RecordBank& bank() { return *engine.model.bankForType (155); }

    std::vector<int> nonEmptyRecords (int from, int to)
    {
        std::vector<int> result;
        // The range is inclusive and stops before the bank's last slot; a record of 20 bytes or
        // fewer counts as empty. For example, over a 100-slot bank, nonEmptyRecords(1, 4095)
        // checks slots 1 to 98.
        for (int k = from; k <= to && k < bank().getNumSlots() - 1; ++k)
            if (bank().getRecordLength (k) > 20)
                result.push_back (k);
        return result;
    }

    TemporaryFolder folder;
    VirtualMidiBackend backend;
    // Members are built in declaration order: the folder before the engine given its path, the
    // image override before the page, and heard before the recorder that holds a reference to it.
    MidiCntrState engine { folder.getFolder(), &backend };
    TestSkinImages images;
    SkinImages::ScopedOverride useImages { images };
    StpSelClass page { engine };
    std::vector<StpSelClassRecorder::Heard> heard;
    StpSelClassRecorder recorder { "shell", heard };
};
} // namespace

//==============================================================================
TEST_F (StpSelClassTest, TheKeypadTypesAtMostFourDigitsAndNoLeadingZero)
{
    // A leading "0" is dropped ("0","5","2" types 52) and a fifth digit is ignored (1234). "0"
    // alone leaves no entry, zeros after a first digit count (900), and Clear ends the entry until
    // the next digit.
    const struct
    {
        std::vector<const char*> keys;
        int typed;
        bool typing;
    } cases[] = {
        { { "0", "5", "2" }, 52, true },
        { { "1", "2", "3", "4", "5" }, 1234, true },
        { { "0" }, 0, false },
        { { "9", "0", "0" }, 900, true },
        { { "4", "Clear" }, 0, false },
        { { "4", "Clear", "0", "7" }, 7, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::StringArray (c.keys.data(), (int) c.keys.size()).joinIntoString (" "));
        // Clear first, so each case starts from an empty entry whatever the previous case typed.
        press ({ "Clear" });
        for (const auto* key : c.keys)
            press ({ key });

        const auto& display = page.getDisplay();
        EXPECT_EQ (display.entryValue, c.typed);
        EXPECT_EQ (display.entryActive, c.typing);
        if (c.typing)
        {
            EXPECT_EQ (display.entryText, juce::String (c.typed));
        }
        EXPECT_TRUE (picks().empty()) << "typing picks nothing";
    }
}

TEST_F (StpSelClassTest, EnterWithoutAListedNumberPicksNothingAndKeepsTheTypedNumber)
{
    // Enter with nothing typed neither picks nor selects.
    press ({ "Clear", "Enter" });
    EXPECT_TRUE (picks().empty());
    EXPECT_EQ (page.getGrid().selectedIndex, -1);

    // Enter on a number the list does not hold picks nothing and leaves the typed number and the
    // entry in place.
    press ({ "9", "9", "9", "9", "Enter" });
    EXPECT_TRUE (picks().empty());
    EXPECT_EQ (page.getDisplay().entryValue, 9999);
    EXPECT_TRUE (page.getDisplay().entryActive);
}

TEST_F (StpSelClassTest, FiltersListTheFactoryAndUserHalvesAndAllMultisThatAreNotEmpty)
{
    const auto factory = nonEmptyRecords (1, 4095);
    // 1 << 20 only bounds the loop; nonEmptyRecords stops at the bank's last slot or at this
    // bound, whichever comes first.
    const auto user = nonEmptyRecords (4096, 1 << 20);
    auto all = factory;
    // ALL is expected to list the factory half and then the user half, each in record order.
    all.insert (all.end(), user.begin(), user.end());
    ASSERT_FALSE (factory.empty());

    std::set<int> empties;
    // Slots 1 to numSlots-2 of 20 bytes or fewer, the same bounds and test that nonEmptyRecords
    // uses; no filter may list them.
    for (int k = 1; k < bank().getNumSlots() - 1; ++k)
        if (bank().getRecordLength (k) <= 20)
            empties.insert (k);

    const struct
    {
        const char* button;
        int type, argument;
        // Refers to the vectors above, which outlive the table.
        const std::vector<int>& expected;
    } cases[] = {
        { "FACTORY", GridListType::bankHalf, 0, factory },
        { "USER", GridListType::bankHalf, 1, user },
        { "ALL", GridListType::notEmpty, 0, all },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button);
        press ({ c.button });
        EXPECT_EQ (page.filterType, c.type);
        EXPECT_EQ (page.filterArgument, c.argument);
        EXPECT_EQ (page.getGrid().getEntries(), c.expected);
        // Changing the filter clears the selection.
        EXPECT_EQ (page.getGrid().selectedIndex, -1);
        for (const int k : page.getGrid().getEntries())
            EXPECT_EQ (empties.count (k), 0u) << k;

        int lit = 0;
        for (const auto& b : page.getFilterButtons())
            lit += b->lit ? 1 : 0;
        // Exactly one of the three filter buttons is lit, the one just pressed.
        EXPECT_EQ (lit, 1);
        EXPECT_TRUE (page.findButton (c.button)->lit);
        EXPECT_TRUE (picks().empty()) << "a filter picks nothing";
    }
}

TEST_F (StpSelClassTest, StepsCommitAndPreviewAndStayInsideTheList)
{
    const auto& entries = page.getGrid().getEntries();
    // Three entries let the steps move past the first entry and back.
    ASSERT_GE (entries.size(), 3u);
    const int first = entries[0], second = entries[1];

    // "+" with nothing selected commits and previews the first entry. "-" with nothing selected
    // only previews record 1 and keeps no selection. "-" at the top only previews again. "-" from
    // the second entry commits and previews the first.
    const struct
    {
        std::vector<const char*> before;
        const char* key;
        std::vector<StpSelClassPick> expected;
        int selectedIndex;
    } cases[] = {
        { {}, "+", { { 14, first }, { 7, first } }, 0 },
        { {}, "-", { { 7, 1 } }, -1 }, // no selection: the record the list holds
        { { "+" }, "+", { { 14, second }, { 7, second } }, 1 },
        { { "+" }, "-", { { 7, first } }, 0 }, // past the top: only the preview
        { { "+", "+" }, "-", { { 14, first }, { 7, first } }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.before.size()) + " then " + c.key);
        // A fresh page per case, so one case's selection cannot carry into the next; it shares the
        // fixture's engine.
        StpSelClass fresh { engine };
        std::vector<StpSelClassRecorder::Heard> freshHeard;
        StpSelClassRecorder freshRecorder { "shell", freshHeard };
        fresh.addListener (&freshRecorder);
        fresh.getGrid().setContent (GridListType::notEmpty, 0);

        for (const auto* key : c.before)
            fresh.findButton (key)->triggerClick();
        // One dispatch after all the "before" clicks, and then the words they caused are cleared,
        // so only the last key's words are compared.
        fresh.getGrid().dispatchPendingMessages();
        freshHeard.clear();

        fresh.findButton (c.key)->triggerClick();
        fresh.getGrid().dispatchPendingMessages();

        std::vector<StpSelClassPick> got;
        for (const auto& h : freshHeard)
            got.emplace_back (PanelEventWord::code (h.word), PanelEventWord::value (h.word));
        EXPECT_EQ (got, c.expected);
        EXPECT_EQ (fresh.getGrid().selectedIndex, c.selectedIndex);
    }
}

TEST_F (StpSelClassTest, EnterListsEveryMultiAndSelectsTheTypedOneWhileTheLitFilterStaysLit)
{
    const auto user = nonEmptyRecords (4096, 1 << 20);
    const auto factory = nonEmptyRecords (1, 4095);
    ASSERT_GE (factory.size(), 3u);
    // factory[2] is the third non-empty factory record; the full list puts factory records first,
    // so it sits at index 2 there.
    const int wanted = factory[2];

    press ({ "USER" });
    // The USER filter goes first, so Enter must widen the list to reach a factory record.
    EXPECT_EQ (page.getGrid().getEntries(), user);

    // Types the record number digit by digit; 12, for example, would press "1" and then "2".
    for (const char c : juce::String (wanted))
    {
        const char key[2] = { c, 0 };
        press ({ key });
    }
    press ({ "Enter" });

    EXPECT_EQ (page.filterType, GridListType::notEmpty);
    EXPECT_EQ (page.getGrid().getListType(), GridListType::notEmpty);
    // The list now holds every multi, yet the USER button stays lit as it was before Enter.
    EXPECT_TRUE (page.findButton ("USER")->lit);
    EXPECT_EQ (page.getGrid().selectedIndex, 2);
    EXPECT_EQ (picks(), (std::vector<StpSelClassPick> { { 14, wanted }, { 7, wanted } }));

    // Every word carries the list's id and the setup object type.
    page.getGrid().gridId = 114;
    // The list's id was set to 114 just before this step. heard is empty because picks() cleared
    // it, so this step makes exactly two words.
    press ({ "+" });
    ASSERT_EQ (heard.size(), 2u);
    EXPECT_EQ (PanelEventWord::id (heard[0].word), 114);
    // For this list both fields read 114.
    EXPECT_EQ (PanelEventWord::pageObjectType (heard[0].word), 114);
}

TEST_F (StpSelClassTest, ListenersHearEveryWordLastAddedFirstAndAreAddedOnce)
{
    std::vector<StpSelClassRecorder::Heard> sink;
    StpSelClassRecorder first { "first", sink }, second { "second", sink };
    StpSelClass fresh { engine };
    fresh.addListener (&first);
    fresh.addListener (&second);
    // Adding first again changes nothing: each listener hears each word once.
    fresh.addListener (&first);
    fresh.getGrid().setContent (GridListType::notEmpty, 0);

    fresh.findButton ("+")->triggerClick();
    fresh.getGrid().dispatchPendingMessages();

    std::vector<std::pair<std::string, int>> order;
    for (const auto& h : sink)
        order.emplace_back (h.listener, PanelEventWord::code (h.word));
    // Each word goes to all listeners, last added first, before the next word goes out: both hear
    // the commit (14) before either hears the preview (7).
    EXPECT_EQ (order, (std::vector<std::pair<std::string, int>> { { "second", 14 }, { "first", 14 }, { "second", 7 }, { "first", 7 } }));
    // Dispatching delivered every queued word, so nothing remains in the list's queue.
    EXPECT_TRUE (fresh.getGrid().takeEvents().empty());
}

//==============================================================================
TEST_F (StpSelClassTest, ShowPagePlacesEveryChildAtItsFixedPlace)
{
    // The page takes these bounds, but its children keep fixed page-relative places that do not
    // depend on them.
    page.showPage (16, 64, 996, 646);
    EXPECT_TRUE (page.isVisible());
    EXPECT_TRUE (page.isOpaque());
    EXPECT_EQ (page.getBounds(), juce::Rectangle<int> (16, 64, 996, 646));
    EXPECT_EQ (page.getDisplay().getBounds(), juce::Rectangle<int> (350, 16, 280, 150));
    EXPECT_EQ (page.getDisplay().getMode(), LcdMode::multi);
    EXPECT_EQ (page.getGrid().getBounds(), juce::Rectangle<int> (24, 24, 240, 544));
    EXPECT_EQ (page.getZones().getBounds(), juce::Rectangle<int> (290, 174, 670, 460));

    const struct
    {
        const char* text;
        int id;
        juce::Rectangle<int> bounds;
    } buttons[] = {
        { "ALL", 200, { 280, 10, 60, 34 } },
        { "FACTORY", 0, { 280, 50, 60, 34 } },
        { "USER", 1, { 280, 90, 60, 34 } },
        { "1", 1, { 779, 17, 48, 34 } },
        { "5", 5, { 839, 53, 48, 34 } },
        { "9", 9, { 899, 89, 48, 34 } },
        { "Clear", 99, { 779, 125, 48, 34 } },
        { "0", 0, { 839, 125, 48, 34 } },
        { "Enter", 100, { 899, 125, 48, 34 } },
        { "-", 200, { 653, 125, 48, 34 } },
        { "+", 201, { 709, 125, 48, 34 } },
    };
    for (const auto& b : buttons)
    {
        auto* button = page.findButton (b.text);
        ASSERT_NE (button, nullptr) << b.text;
        EXPECT_EQ (button->getButtonId(), b.id) << b.text;
        EXPECT_EQ (button->getBounds(), b.bounds) << b.text;
        EXPECT_TRUE (button->isVisible()) << b.text;
    }
    // Three filter buttons and fourteen keypad buttons, though the table above checks only some of
    // them.
    EXPECT_EQ (page.getFilterButtons().size(), 3u);
    EXPECT_EQ (page.getKeypadButtons().size(), 14u);

    // A smaller area changes the page's bounds only.
    page.showPage (16, 64, 420, 66);
    // Shrinking the area moves no child: the display and Enter keep their places even outside the
    // page's new 420 by 66 bounds.
    EXPECT_EQ (page.getDisplay().getBounds(), juce::Rectangle<int> (350, 16, 280, 150));
    EXPECT_EQ (page.findButton ("Enter")->getBounds(), juce::Rectangle<int> (899, 125, 48, 34));
}

TEST_F (StpSelClassTest, PaintsTheListFrameAndButtonShadowsOnlyWhileShown)
{
    // setBounds alone sizes the page without showing it.
    page.setBounds (0, 0, 996, 646);
    const auto background = juce::Colour (0xff131313);

    const auto hidden = WidgetEvents::snapshot (page);
    // At x 5 the background colour appears only once the page is shown.
    EXPECT_NE (juce::Colour (WidgetEvents::argbAt (hidden, 5, 300)), background) << "nothing painted while not shown";

    page.showPage (0, 0, 996, 646);
    const auto image = WidgetEvents::snapshot (page);
    EXPECT_EQ (juce::Colour (WidgetEvents::argbAt (image, 5, 300)), background);
    // x 20 lies just left of the list's x 24, on its frame.
    EXPECT_NE (juce::Colour (WidgetEvents::argbAt (image, 20, 300)), background) << "the list's frame";

    // The shadow shows right of and below each button's box.
    const auto shadow = juce::Colour (WidgetEvents::argbAt (image, 341, 40));
    // ALL's box spans x 280 to 339 and y 10 to 43, so (341, 40) is just right of it; Enter's box
    // spans x 899 to 946 and y 125 to 158, so (948, 155) is just right of that one.
    EXPECT_LT (shadow.getBrightness(), background.getBrightness()) << "ALL's shadow";
    const auto enterShadow = juce::Colour (WidgetEvents::argbAt (image, 948, 155));
    EXPECT_LT (enterShadow.getBrightness(), background.getBrightness()) << "Enter's shadow";
}
