/*
 * Tests the chain-choosing page on its own, over a seven-record bank built by the fixture. A chain
 * payload gets one effect per wanted category, and each effect comes from the first effect code
 * whose categories are exactly that one. The tests press buttons by their text and deliver only
 * the list's queued messages. They read the words the page queued in page.events, decoded into
 * tuples. They cover filtering, the lit filter, the words queued by selection, SELECT NONE and
 * CLOSE, the display texts, layout at several sizes, stepping and painting.
 */
#include "pages/FxcSelClass.h"

#include "engine/MidiCntrState.h"
#include "model/EffectCodeTable.h"
#include "model/PanelEventWord.h"
#include "params/ParameterTable.h"
#include "standins/VirtualMidiBackend.h"
#include "support/BankBuilder.h"
#include "support/RecordPayloads.h"
#include "support/TemporaryFolder.h"
#include "support/TestSkinImages.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using WidgetEvents::argbAt;
using WidgetEvents::snapshot;

namespace
{
/** An effect id whose code puts a chain into that category and no other. */
int fxcSelClassEffectOf (int category)
{
    // Returns the first effect id whose code gives a category mask equal to that single bit, for
    // example 1u << 3 == 8 for category 3, and -1 when none does.
    for (int id = 0; id < EffectCodeTable::numEntries; ++id)
        if (FxChainCategory::categoriesOfCode (EffectCodeTable::getBytes() + EffectCodeTable::codeLength * id) == (1u << category))
            return id;
    return -1;
}

juce::MemoryBlock fxcSelClassChain (const juce::String& name, std::initializer_list<int> categories)
{
    RecordPayloads::ChainSpec spec;
    spec.name = name;
    for (const int c : categories)
        spec.effects.push_back ({ fxcSelClassEffectOf (c), 2 });
    spec.parameterNames = { "Mix" };
    return RecordPayloads::makeChain (spec).bytes;
}

/** (code, id, slot, channel, value) of a word. */
using FxcSelClassWord = std::tuple<int, int, int, int, int>;

// The tuple order matches FxcSelClassWord: code, id, page object type, channel, value.
FxcSelClassWord fxcSelClassWordOf (juce::uint64 word)
{
    return { PanelEventWord::code (word), PanelEventWord::id (word), PanelEventWord::pageObjectType (word),
             PanelEventWord::channel (word), PanelEventWord::value (word) };
}

/** The page alone, opened as the editor opens it, over a small chain bank:
    1 EQ, 2 Guitar, 3 Reverb and EQ, 4 empty, 5 Guitar and EQ, 6 Chorus. */
struct FxcSelClassTest : public ::testing::Test
{
    void SetUp() override
    {
        using C = FxChainCategory;
        // These guard the chains built below, which are only meaningful when an effect id exists
        // for the category.
        ASSERT_GE (fxcSelClassEffectOf (C::eq), 0);
        ASSERT_GE (fxcSelClassEffectOf (C::guitar), 0);

        // Record 4 is a plain payload and record 7 an empty block, and neither appears in the
        // chain list (everyChain omits both).
        std::map<int, juce::MemoryBlock> records {
            { 1, fxcSelClassChain ("Bright EQ", { C::eq }) },
            { 2, fxcSelClassChain ("Crunch", { C::guitar }) },
            { 3, fxcSelClassChain ("Hall", { C::reverb, C::eq }) },
            { 4, BankBuilder::makePayload ("Empty", 20) },
            { 5, fxcSelClassChain ("Amp EQ", { C::guitar, C::eq }) },
            { 6, fxcSelClassChain ("Ensemble", { C::chorus }) },
            { 7, {} },
        };
        engine.model.fxChainBank->bank.build (ObjectType::FxChain, BankBuilder::makeBank (ObjectType::FxChain, records), 8192);
    }

    void open (int channel, int slot, int chain, int w = 996, int h = 646)
    {
        // The list is made before showPage fills and positions the page.
        page.makeList (channel, slot);
        // 16 and 64 are the page's x and y, as the bounds test checks.
        page.showPage (channel, slot, 16, 64, w, h, chain);
    }

    StsGrid& grid() { return *page.getGrid(); }

    /** Presses in turn, delivering what the list queued after each press. */
    void press (std::initializer_list<const char*> texts)
    {
        for (const auto* text : texts)
        {
            auto* button = page.findButton (text);
            ASSERT_NE (button, nullptr) << text;
            button->triggerClick();
            // Only the list's messages are delivered here; the page's own queued messages stay
            // pending unless a test dispatches them.
            grid().dispatchPendingMessages();
        }
    }

    std::vector<FxcSelClassWord> takeWords()
    {
        std::vector<FxcSelClassWord> result;
        // Exchanging with an empty vector clears page.events, so each call returns only the words
        // queued since the last one.
        for (const auto word : std::exchange (page.events, {}))
            result.push_back (fxcSelClassWordOf (word));
        return result;
    }

    TemporaryFolder folder;
    VirtualMidiBackend backend;
    MidiCntrState engine { folder.getFolder(), &backend };
    TestSkinImages images;
    // Declared before page, so the override is already in place when page is constructed and stays
    // for its whole life.
    SkinImages::ScopedOverride useImages { images };
    FxcSelClass page { engine };
};
} // namespace

//==============================================================================
TEST_F (FxcSelClassTest, CategoryButtonsListTheirChainsInOrderAndEnterListsEveryChainAgain)
{
    open (2, MixerRow::aux1Chain, 1);
    const std::vector<int> everyChain { 1, 2, 3, 5, 6 };
    ASSERT_EQ (grid().getEntries(), everyChain);

    const struct
    {
        const char* button;
        std::vector<int> listed;
    } cases[] = {
        { "EQ", { 1, 3, 5 } },
        { "Guitar", { 2, 5 } },
        { "Reverb", { 3 } },
        { "Compressor", {} },
        { "------", {} }, // unheard: the list stays as the press before left it
        { "ALL", everyChain },
        { "Chorus", { 6 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button);
        // A selection is made before each press, so that the check of selectedIndex == -1 shows
        // the press cleared it. takeEvents drops the list's events for that selection.
        grid().selectByKey (c.listed.empty() ? 1 : c.listed.back(), false);
        grid().takeEvents();
        press ({ c.button });
        EXPECT_EQ (grid().getEntries(), c.listed);
        EXPECT_EQ (grid().selectedIndex, -1);
        // A category press narrows the entries without changing filterType.
        EXPECT_EQ (page.filterType, GridListType::notEmpty) << "the remembered filter stays";
        EXPECT_TRUE (page.events.empty());
    }

    // Typing 3 and Enter lists every chain again and selects record 3, queuing two words for
    // channel 2 with value 3.
    press ({ "3", "Enter" });
    EXPECT_EQ (grid().getEntries(), everyChain);
    EXPECT_EQ (grid().selectedRecord, 3);
    const std::vector<FxcSelClassWord> picked { { 14, MixerRow::aux1Chain, MixerRow::aux1Chain, 2, 3 },
                                                { 7, MixerRow::aux1Chain, MixerRow::aux1Chain, 2, 3 } };
    EXPECT_EQ (takeWords(), picked);
}

TEST_F (FxcSelClassTest, TheLitFilterFollowsThePressesAndTheDashesLightNothing)
{
    open (0, MixerRow::insertChain, 1);
    // Joins the texts of the lit filter buttons with commas, giving "" when none is lit.
    const auto lit = [this]
    {
        juce::StringArray texts;
        for (const auto& b : page.getFilterButtons())
            if (b->lit)
                texts.add (b->getText());
        return texts.joinIntoString (",");
    };

    EXPECT_EQ (lit(), "");
    press ({ "------" });
    EXPECT_EQ (lit(), "");
    press ({ "EQ" });
    EXPECT_EQ (lit(), "EQ");
    press ({ "Guitar", "ALL" });
    EXPECT_EQ (lit(), "ALL");
    press ({ "5", "Enter" });
    // Keypad entry leaves the lit filter unchanged.
    EXPECT_EQ (lit(), "ALL");
}

TEST_F (FxcSelClassTest, SelectNoneAndCloseQueueTheirWordsAndKeepTheListsChoice)
{
    open (15, MixerRow::aux2Chain, 3);
    // Record 3 sits at index 2 of the list {1, 2, 3, 5, 6}.
    grid().selectByKey (3, false);
    grid().takeEvents();

    press ({ "SELECT NONE" });
    const std::vector<FxcSelClassWord> none { { 7, MixerRow::aux2Chain, MixerRow::aux2Chain, 15, 0 } };
    EXPECT_EQ (takeWords(), none);
    EXPECT_EQ (grid().selectedRecord, 3);
    EXPECT_EQ (grid().selectedIndex, 2);

    int announced = 0;
    // Counts change messages, which arrive only once the page's messages are dispatched.
    struct Counter : public juce::ChangeListener
    {
        explicit Counter (int& n)
            : count (n)
        {
        }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int& count;
    } counter { announced };
    page.addChangeListener (&counter);

    press ({ "CLOSE" });
    page.dispatchPendingMessages();
    EXPECT_EQ (announced, 1);
    ASSERT_EQ (page.events.size(), 1u);
    // The SELECT NONE word was already taken above, so the only word left is the one CLOSE queued.
    EXPECT_EQ (page.events[0], PanelEventWord::make (13, 0, 0, 0));
    page.removeChangeListener (&counter);
}

TEST_F (FxcSelClassTest, TheDisplayShowsTheChainAndTheCaptionGoesToItsUndrawnThirdText)
{
    const struct
    {
        int channel, slot, chain;
        const char* number;
        const char* name;
        const char* caption;
    } cases[] = {
        { 15, MixerRow::aux2Chain, 2, "2", "Crunch", "Ch. 16   AUX 2" },
        { 0, MixerRow::insertChain, 5, "5", "Amp EQ", "Ch. 1   Insert" },
        { 2, MixerRow::aux1Chain, 0, "", "", "Ch. 3   AUX 1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.caption);
        open (c.channel, c.slot, c.chain);
        const auto& display = page.getDisplay();
        EXPECT_EQ (display.getNumberText(), c.number);
        EXPECT_EQ (display.getName().trim(), c.name);
        EXPECT_EQ (display.getText3(), c.caption);
        EXPECT_TRUE (display.getText2().isEmpty());
        EXPECT_TRUE (display.getText4().isEmpty());
    }

    // Another channel's or slot's chain is only remembered.
    page.showChain (1, MixerRow::aux1Chain, 6);
    page.showChain (2, MixerRow::aux2Chain, 6);
    EXPECT_EQ (page.getDisplay().getNumberText(), "");
    EXPECT_EQ (page.getChain(), 6);

    // A typed number ends with the chain shown.
    press ({ "4", "2" });
    // Typing "4" then "2" starts an entry, and showChain for the page's own channel and slot ends
    // it and shows chain 1's name.
    page.showChain (2, MixerRow::aux1Chain, 1);
    EXPECT_FALSE (page.getDisplay().entryActive);
    EXPECT_EQ (page.getDisplay().getName().trim(), "Bright EQ");
}

TEST_F (FxcSelClassTest, ChildrenSitInTheCentredBoxAndCloseIsPlacedByItsLayout)
{
    const struct
    {
        int w, h;
    } sizes[] = { { 996, 646 }, { 1201, 1008 }, { 420, 66 } };

    for (const auto& s : sizes)
    {
        SCOPED_TRACE (juce::String (s.w) + "x" + juce::String (s.h));
        open (0, MixerRow::insertChain, 1, s.w, s.h);
        // The box is centred and may overhang: with a box width of 1010, widths 996, 1201 and 420
        // give bx = -7, 95 and -295.
        const int bx = (s.w - FxcSelClass::boxWidth) / 2;

        EXPECT_EQ (page.getBounds(), juce::Rectangle<int> (16, 64, s.w, s.h));
        EXPECT_EQ (page.getPageBox(), juce::Rectangle<int> (bx, 0, 1010, 640));
        EXPECT_EQ (grid().getBounds(), juce::Rectangle<int> (bx + 36, 36, 274, 510));
        EXPECT_EQ (page.getDisplay().getBounds(), juce::Rectangle<int> (bx + 404, 44, 212, 103));
        // The y is min(h - 70, 576): for h = 646 and 1008 it is 576, and for h = 66 it is -4.
        EXPECT_EQ (page.findButton ("CLOSE")->getBounds(), juce::Rectangle<int> (bx + 930, juce::jmin (s.h - 70, 576), 60, 36))
            << "inside the box when the page is taller";

        const struct
        {
            const char* text;
            juce::Rectangle<int> home;
        } buttons[] = {
            { "1", { 745, 28, 45, 34 } },
            { "Enter", { 859, 136, 45, 34 } },
            { "-", { 675, 64, 45, 34 } },
            { "+", { 675, 100, 45, 34 } },
            { "ALL", { 370, 242, 68, 34 } },
            { "------", { 370, 300, 72, 36 } },
            { "Panner", { 370, 360, 72, 36 } },
            { "Compressor", { 790, 360, 72, 36 } },
            { "EQ", { 790, 420, 72, 36 } },
            { "SELECT NONE", { 370, 480, 100, 20 } },
        };
        for (const auto& b : buttons)
            EXPECT_EQ (page.findButton (b.text)->getBounds(), b.home.translated (bx, 0)) << b.text;
    }

    EXPECT_EQ (page.getFilterButtons().size(), 19u);
    EXPECT_EQ (page.getKeypadButtons().size(), 14u);
    EXPECT_EQ (page.getFilterButtons().back()->getText(), "ALL");
}

TEST_F (FxcSelClassTest, StepsMoveThroughTheListAndAnEmptyListOnlyPreviews)
{
    // The first + selects chain 1 and the second selects chain 2; each step queues two words.
    open (4, MixerRow::insertChain, 1);
    press ({ "+", "+" });
    EXPECT_EQ (grid().selectedRecord, 2);
    const std::vector<FxcSelClassWord> stepped { { 14, 0, 0, 4, 1 }, { 7, 0, 0, 4, 1 }, { 14, 0, 0, 4, 2 }, { 7, 0, 0, 4, 2 } };
    EXPECT_EQ (takeWords(), stepped);

    // Compressor matches no chain, so "-" on the empty list queues only one word, still with value
    // 2.
    press ({ "Compressor", "-" });
    const std::vector<FxcSelClassWord> previewOnly { { 7, 0, 0, 4, 2 } };
    EXPECT_EQ (takeWords(), previewOnly);

    press ({ "9", "9", "Enter" }); // no chain 99
    EXPECT_TRUE (takeWords().empty());
}

TEST_F (FxcSelClassTest, PaintsNothingUntilShownThenTheBoxAndTheShadows)
{
    // Bounds are set but showPage is not called, so the pixel inside the future box must match the
    // corner.
    page.makeList (0, MixerRow::insertChain);
    page.setBounds (0, 0, 996, 646);
    const auto before = snapshot (page);
    EXPECT_EQ (argbAt (before, 500, 600), argbAt (before, 3, 643)) << "nothing is painted while hidden";
    EXPECT_NE (argbAt (before, 3, 643), 0xff191919u);

    // The box is 640 high, so row 639 is its frame and row 641 is the fill below it.
    page.showPage (0, MixerRow::insertChain, 0, 0, 996, 646, 1);
    const auto shown = snapshot (page);
    EXPECT_EQ (argbAt (shown, 3, 643), 0xff191919u) << "the fill outside the box";
    EXPECT_NE (argbAt (shown, 500, 639), 0xff191919u) << "the framed box's bottom edge";
    EXPECT_EQ (argbAt (shown, 500, 641), 0xff191919u) << "below the box";

    // A button's shadow shows 2 px to its right.
    const auto one = page.findButton ("1")->getBounds();
    // The pixel 1 px right of the button differs from the one 4 px right because of the shadow.
    EXPECT_NE (argbAt (shown, one.getRight() + 1, one.getCentreY()), argbAt (shown, one.getRight() + 4, one.getCentreY()));
}
