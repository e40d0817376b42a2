/*
 * Drives the real MainComp through its page switching, layout, selector events, windows and
 * top-bar commands, with three recording test doubles injected through a PageFactory for the
 * MIXER, CONTROLS and program pages. The fixture builds an editor at a chosen size over a
 * processor whose MIDI goes through a virtual backend. pagesOpenings ties each page id to the
 * command and type that open it, pageWithId finds the component behind an id, and placements
 * renders every visible page and its children as sorted text so that two layouts can be compared.
 * Tests then check bounds, visibility, the engine's current and previous page ids, what reaches
 * the host and instrument, and the lifetime of the windows the top bar opens.
 */
#include "editor/MainComp.h"

#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"
#include "pages/LibClass.h"
#include "pages/StsFile.h"
#include "plugin/VanticAudioProcessor.h"
#include "standins/VirtualMidiBackend.h"
#include "tests/support/EnginePorts.h"
#include "tests/support/InstrumentEmulator.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/RecordPayloads.h"
#include "tests/support/WidgetEvents.h"
#include "tests/support/ZoneRowChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Mixer double: showProgram and showParameter only record (row, value) pairs, so tests can see
// what the editor asked it to draw.
struct PagesMixer : public ChMixerComp
{
    using ChMixerComp::ChMixerComp;
    void showProgram (int row, int value) override { programs.emplace_back (row, value); }
    void showParameter (int row, int value) override { parameters.emplace_back (row, value); }
    int stripControlCount (int channel) const override
    {
        // A negative controlCount defers to the real page's count; a count of 3, for example,
        // makes every column from 3 up lie outside a strip.
        return controlCount >= 0 ? controlCount : ChMixerComp::stripControlCount (channel);
    }
    std::vector<std::pair<int, int>> programs, parameters;
    int controlCount = -1; // the real page's count when negative
};

// CONTROLS double: selectChannel logs the call and still forwards it, so the shown channel
// changes; refreshAll only logs and does no real refresh.
struct PagesControls : public kontrols
{
    using kontrols::kontrols;
    void selectChannel (int channel) override
    {
        calls.add ("select " + juce::String (channel));
        kontrols::selectChannel (channel);
    }
    void refreshAll() override { calls.add ("refresh"); }
    void parameterChanged (int row, int value) override { changes.emplace_back (row, value); }
    juce::StringArray calls;
    std::vector<std::pair<int, int>> changes;
};

// Program page double: reload only records (channel, program) instead of reloading, while
// isReloadPending and the rest still come from the base page.
struct PagesProgramPage : public PrgSelClass
{
    using PrgSelClass::PrgSelClass;
    void reload (int channel, int program) override { reloads.emplace_back (channel, program); }
    void parameterChanged (int row, int value) override { changes.emplace_back (row, value); }
    std::vector<std::pair<int, int>> reloads, changes;
};

constexpr int pagesModeRow = ParameterTable::firstGlobalRow + GlobalRow::playingMode;

/** A page as the page switcher opens it, by its command and type. */
struct PagesOpening
{
    // command is 0 for pages that showPage opens by type alone; type is what showPage takes with
    // that command.
    const char* name;
    int pageId, command, type;
    /** Whether its own close goes back to the page before it. */
    bool goesBack;
};

// goesBack is true for the selectors and the effect chains, whose own close returns to the page
// under them, and false for the four main pages.
const PagesOpening pagesOpenings[] = {
    { "MIXER", 113, MainComp::mixerPageCommand, 0, false },
    { "CONTROLS", 111, MainComp::controlsPageCommand, 0, false },
    { "program page", 122, MainComp::programPageCommand, MainComp::programObject, false },
    { "multi page", 123, MainComp::setupPageCommand, MainComp::setupObject, false },
    { "effect chains", 117, 0, MixerRow::aux1Chain, true },
    { "algorithms", 116, 0, 787, true },
    { "keymaps", 118, 0, 133, true },
    { "intonation tables", 119, 0, 103, true },
    { "shift patterns", 120, 0, 163, true },
    { "velocity patterns", 121, 0, 164, true },
    { "songs", 124, 0, 112, true },
};

// Linear search of the table; an id not in it throws out_of_range, which ends the test with an
// error.
const PagesOpening& pagesOpeningOf (int pageId)
{
    for (const auto& p : pagesOpenings)
        if (p.pageId == pageId)
            return p;
    throw std::out_of_range ("no such page");
}

/** Where a page and each of its children stand, one line each. */
using PagesPlacements = std::vector<std::string>;

class MainCompPages : public ::testing::Test
{
protected:
    MainCompPages()
    {
        harness.create (&backend);
        engine().editorOpenedBefore = true; // no About over the pages
    }

    MidiCntrState& engine() { return harness.processor->engine; }

    // The default size 1028x730 is the one most of the fixed bounds in the tests assume.
    void build (int w = 1028, int h = 730)
    {
        // Each maker keeps a raw pointer to the page it hands over; MainComp owns the page, so the
        // pointer means something only while comp lives, and the next build sets it again.
        MainComp::PageFactory pages;
        pages.makeMixerPage = [this] (VanticAudioProcessor& p)
        {
            auto page = std::make_unique<PagesMixer> (p);
            mixer = page.get();
            return page;
        };
        pages.makeControlsPage = [this] (VanticAudioProcessor& p)
        {
            auto page = std::make_unique<PagesControls> (p);
            controls = page.get();
            return page;
        };
        pages.makeProgramPage = [this] (VanticAudioProcessor& p)
        {
            auto page = std::make_unique<PagesProgramPage> (p);
            program = page.get();
            return page;
        };
        comp = std::make_unique<MainComp> (*harness.processor, std::move (pages));
        // Without this registration the engine's events would never reach the editor's drain.
        engine().addStateListener (comp.get());
        comp->setSize (w, h);
        // Runs the opening's queued update at once, so the first page is laid out when build
        // returns.
        comp->handleAsyncUpdate();
    }

    // Keeps the model and the table on the same mode; tests call it before build so the editor
    // opens in that mode.
    void setMode (int mode)
    {
        engine().model.instrumentMode = mode;
        engine().parameterTable.setValue (pagesModeRow, mode);
    }

    // Returns and empties the engine's queue of packed parameter events.
    std::vector<juce::uint64> drainParameterEvents() { return engine().takeParameterEvents(); }

    // Opens or closes by the table's command and type, with channel 2 and value 1 fixed for every
    // page.
    void openPage (int pageId) { comp->showPage (pagesOpeningOf (pageId).command, true, pagesOpeningOf (pageId).type, 2, 1); }
    void closePage (int pageId) { comp->showPage (pagesOpeningOf (pageId).command, false, pagesOpeningOf (pageId).type, 2, 1); }

    juce::Component* pageWithId (int pageId)
    {
        switch (pageId)
        {
            case 111:
                return comp->getControlsPage();
            case 113:
                return comp->getMixerPage();
            case 117:
                return comp->getFxChainPage();
            case 122:
                return comp->getProgramPage();
            case 123:
                return comp->getSetupPage();
            // Any other id is searched among the selector pages by their member's page id; a page
            // not made yet, or an unknown id, gives nullptr.
            default:
                for (int i = 0; i < MainComp::selectorCount; ++i)
                    if (auto* page = comp->getSelectorPage ((MainComp::SelectorIndex) i); page != nullptr && page->getMember().pageId == pageId)
                        return page;
                return nullptr;
        }
    }

    /** Every page on screen with its children, in no order: a page laid out
        for another size shows in where its children stand. */
    PagesPlacements placements()
    {
        // Pages that are missing or hidden are skipped, so only what stands on screen is listed.
        PagesPlacements shown;
        for (const auto& p : pagesOpenings)
        {
            auto* page = pageWithId (p.pageId);
            if (page == nullptr || ! page->isVisible())
                continue;
            // One line per component: the page's name, whether it is the page or a child, and its
            // bounds as text.
            const auto line = [&] (const juce::String& what, juce::Rectangle<int> bounds)
            { shown.push_back ((juce::String (p.name) + " " + what + ": " + bounds.toString()).toStdString()); };
            line ("page", page->getBounds());
            for (auto* child : page->getChildren())
                line ("child", child->getBounds());
        }
        // Sorting removes child order from the comparison, so two lists match exactly when every
        // component stands in the same place.
        std::sort (shown.begin(), shown.end());
        return shown;
    }

    VirtualMidiBackend backend;
    ProcessorHarness harness;
    std::unique_ptr<MainComp> comp;
    PagesMixer* mixer = nullptr;
    PagesControls* controls = nullptr;
    PagesProgramPage* program = nullptr;
};
} // namespace

//==============================================================================
TEST_F (MainCompPages, EveryPageOpensInItsAreaAndLeavesTheFooterInSight)
{
    // The default size and a larger one, to show the page area scales with the window.
    const struct
    {
        int w, h;
    } sizes[] = { { 1028, 730 }, { 1233, 1092 } };

    for (const auto& size : sizes)
    {
        SCOPED_TRACE (juce::String (size.w) + "x" + juce::String (size.h));
        // setMode comes before build because the editor reads the mode when it opens.
        setMode (2);
        build (size.w, size.h);
        // At 1028x730 the area is (16, 64, 996, 646); its bottom of 710 is 20 above the window's
        // 730, which leaves the footer visible.
        const juce::Rectangle<int> pageArea (16, 64, size.w - 32, size.h - 84);
        EXPECT_EQ (pageArea.getBottom(), size.h - 20);

        EXPECT_EQ (mixer->getBounds(), pageArea);
        comp->runTopBarCommand (MainComp::controlsCommand);
        EXPECT_EQ (controls->getBounds(), pageArea);
        EXPECT_FALSE (mixer->isVisible());
        comp->runTopBarCommand (MainComp::multiCommand);
        EXPECT_EQ (comp->getSetupPage()->getBounds(), pageArea);
        EXPECT_FALSE (controls->isVisible());
        comp->runTopBarCommand (MainComp::programCommand);
        // The program page loses 62 from the top, and the mixer shrinks to a 62-high header row
        // standing in that gap.
        EXPECT_EQ (program->getBounds(), pageArea.withTrimmedTop (62));
        EXPECT_EQ (mixer->getBounds(), pageArea.withHeight (62)) << "the header row above the program page";

        // A resize gives every open page the same bounds as an opening.
        comp->setSize (size.w - 100, size.h - 100);
        // After shrinking by 100 each way, the area is 16, 64, w - 132, h - 184, and trimming the
        // 62-high header makes y 126 and height h - 246; for 1028x730 that is (16, 126, 896, 484).
        EXPECT_EQ (program->getBounds(), juce::Rectangle<int> (16, 126, size.w - 132, size.h - 246));
        // Destroys the editor so the next size starts a fresh one.
        comp.reset();
    }
}

// Hidden pages are moved to a fixed off-screen spot each, and the mixer keeps its last on-screen
// bounds in home for its return.
TEST_F (MainCompPages, PagesAreParkedOffScreenWithTheirHomeRemembered)
{
    build();
    const auto mixerHome = mixer->getBounds();

    comp->runTopBarCommand (MainComp::controlsCommand);
    EXPECT_EQ (mixer->getBounds(), juce::Rectangle<int> (-4000, 50, 50, 50));
    EXPECT_EQ (mixer->home, mixerHome);
    EXPECT_FALSE (mixer->isVisible());

    comp->runTopBarCommand (MainComp::mixerCommand);
    EXPECT_EQ (controls->getBounds(), juce::Rectangle<int> (-2000, -2000, 50, 50));
    EXPECT_TRUE (comp->isMixerShown());

    // Multi mode is set before MULTI and PROGRAM are pressed; each page is checked at its own
    // parking spot once MIXER has replaced it.
    setMode (2);
    comp->runTopBarCommand (MainComp::multiCommand);
    comp->runTopBarCommand (MainComp::mixerCommand);
    EXPECT_EQ (comp->getSetupPage()->getBounds(), juce::Rectangle<int> (-3800, -3000, 50, 50));

    comp->runTopBarCommand (MainComp::programCommand);
    comp->runTopBarCommand (MainComp::mixerCommand);
    EXPECT_EQ (program->getBounds(), juce::Rectangle<int> (-3600, -3000, 50, 50));
}

// Channel 7 chosen earlier is not kept: reopening CONTROLS selects channel 0 and then refreshes,
// in that order.
TEST_F (MainCompPages, ControlsAlwaysOpensOnTheFirstChannel)
{
    build();
    comp->runTopBarCommand (MainComp::controlsCommand);
    controls->selectChannel (7);
    comp->runTopBarCommand (MainComp::mixerCommand);
    // Clears the log so only the calls made by the reopening are compared.
    controls->calls.clear();

    comp->runTopBarCommand (MainComp::controlsCommand);
    EXPECT_EQ (controls->calls, juce::StringArray ({ "select 0", "refresh" }));
    EXPECT_EQ (controls->getShownChannel(), 0);
}

// currentChannel 3 is 1-based, so the program page must show strip 2, whose program row is set to
// 5 before the editor exists.
TEST_F (MainCompPages, ProgramInProgramModeShowsTheMixerHeaderAndTheChannelsProgram)
{
    setMode (1);
    engine().currentChannel = 3;
    engine().parameterTable.setValue (ParameterTable::mixerRowOf (2, MixerRow::program), 5);
    build();
    drainParameterEvents();
    // With the listener gone, the engine's queued events are not drained by the editor and stay
    // for the test to read.
    engine().removeStateListener (comp.get()); // the events below stay queued for the test
    // Taken before PROGRAM so the test can then require the mode row among the rows touched on the
    // processor.
    const auto touchedBefore = harness.processor->getTouchedRows().size();

    comp->runTopBarCommand (MainComp::programCommand);

    EXPECT_EQ (comp->getChosenMode(), 1);
    EXPECT_TRUE (engine().inputMuted());
    EXPECT_EQ (engine().parameterTable.value (pagesModeRow), 1);
    EXPECT_GE (harness.processor->getTouchedRows().size(), touchedBefore);
    EXPECT_NE (std::find (harness.processor->getTouchedRows().begin(), harness.processor->getTouchedRows().end(), pagesModeRow),
               harness.processor->getTouchedRows().end());
    EXPECT_TRUE (comp->getTopBar()->getTab (AppBar::programTab).lit);
    EXPECT_FALSE (comp->getTopBar()->getTab (AppBar::multiTab).lit);

    ASSERT_NE (program, nullptr);
    EXPECT_TRUE (program->isVisible());
    EXPECT_EQ (program->getShownChannel(), 2);
    auto& grid = program->getProgPanel().getGrid();
    EXPECT_EQ (grid.gridId, 11);
    // The grid's subId carries the shown strip's 0-based index.
    EXPECT_EQ (grid.subId, 2);
    EXPECT_EQ (program->getProgPanel().filterType, GridListType::notEmpty);
    EXPECT_EQ (grid.selectedRecord, 5);
    EXPECT_TRUE (mixer->isVisible());
    EXPECT_EQ (mixer->getHeight(), 62);

    // The list's selection comes back as a commit of that program.
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return ! program->reloads.empty(); }));
    const auto events = drainParameterEvents();
    ASSERT_FALSE (events.empty());
    // The last queued event must be a commit of strip 2's program row with the selected program 5.
    EXPECT_EQ (PanelEventWord::id (events.back()), ParameterTable::mixerRowOf (2, MixerRow::program));
    EXPECT_EQ (PanelEventWord::value (events.back()), 5);

    // Closing it in Program mode leaves the whole MIXER page.
    comp->showPage (MainComp::programPageCommand, false, MainComp::programObject, 2, 5);
    EXPECT_FALSE (program->isVisible());
    EXPECT_TRUE (comp->isMixerShown());
    EXPECT_EQ (mixer->getBounds(), juce::Rectangle<int> (16, 64, 996, 646));
}

TEST_F (MainCompPages, ProgramInMultiModeOpensAloneAndAProgramOfZeroSelectsOne)
{
    setMode (2);
    engine().currentChannel = 1;
    engine().parameterTable.setValue (ParameterTable::mixerRowOf (0, MixerRow::program), 0);
    build();

    // The model's mode is written again right before opening, because the opener checks it at that
    // moment.
    engine().model.instrumentMode = 2; // the mode stays Multi for the opener's check
    comp->showPage (MainComp::programPageCommand, true, MainComp::programObject, 0, 1);
    EXPECT_FALSE (mixer->isVisible());
    // The stored program of 0 is not selectable, so the grid selects record 1.
    EXPECT_EQ (program->getProgPanel().getGrid().selectedRecord, 1);

    comp->showPage (MainComp::programPageCommand, false, MainComp::programObject, 0, 1);
    // In Multi mode no page takes the program page's place when it closes.
    EXPECT_FALSE (comp->isMixerShown()) << "the page area stays empty";
    EXPECT_FALSE (program->isVisible());
}

// MULTI opens the setup page with grid 114 showing records but with none selected, and switches
// the engine to mode 2.
TEST_F (MainCompPages, MultiOpensTheMultiPageWithNothingSelected)
{
    build();
    comp->runTopBarCommand (MainComp::multiCommand);

    auto& page = *comp->getSetupPage();
    EXPECT_TRUE (page.isVisible());
    EXPECT_EQ (page.getGrid().gridId, 114);
    EXPECT_EQ (page.getGrid().selectedIndex, -1);
    EXPECT_GT (page.getGrid().getShownCount(), 0);
    EXPECT_FALSE (mixer->isVisible());
    EXPECT_TRUE (comp->getTopBar()->getTab (AppBar::multiTab).lit);
    EXPECT_FALSE (comp->getTopBar()->getTab (AppBar::programTab).lit);
    EXPECT_EQ (engine().model.instrumentMode.load(), 2);
}

// The keyboard is the editor's last child, which puts it in front of every page whichever page
// command ran.
TEST_F (MainCompPages, TheKeyboardStaysInFrontOfEveryPageAndBelowTheBarInALowWindow)
{
    build();
    comp->runTopBarCommand (MainComp::keysCommand);
    for (const int command : { (int) MainComp::controlsCommand, (int) MainComp::multiCommand, (int) MainComp::programCommand, (int) MainComp::mixerCommand })
    {
        comp->runTopBarCommand (command);
        EXPECT_EQ (comp->getIndexOfChildComponent (comp->getKeyboard()), comp->getNumChildComponents() - 1) << command;
    }

    // At 452x150 the keyboard sits at y 64, right under the top bar, so KEYS can still hide it.
    comp->setSize (452, 150);
    EXPECT_EQ (comp->getKeyboard()->getY(), 64) << "KEYS stays in reach";
    comp->runTopBarCommand (MainComp::keysCommand);
    EXPECT_FALSE (comp->getKeyboard()->isVisible());
}

//==============================================================================
TEST_F (MainCompPages, AProgramPreviewGoesToTheHostInHalvesAndABurstReloadsOnce)
{
    // The fixture's default mode is kept; only the program selector's events are tested here.
    build();
    comp->runTopBarCommand (MainComp::programCommand);
    // The opening's own selection comes back as a commit with its reload.
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return ! program->reloads.empty(); }));
    // Clears the opening's reload, host changes and events so the counts below are the burst's
    // own.
    program->reloads.clear();
    engine().takeHostChanges();
    drainParameterEvents();

    const int c = 4;
    // The third argument packs the object type and the channel as type * 16 + channel; code 7 is a
    // preview.
    for (const int v : { 298, 299, 300 })
        comp->programSelectorEvent (PanelEventWord::make (7, 0, MainComp::programObject * 16 + c, v));

    const auto changes = engine().takeHostChanges();
    ASSERT_GE (changes.size(), 2u);
    // Each preview reaches the host as two halves: 300 = 2 * 128 + 44 gives bank row value 2 and
    // number row value 44.
    EXPECT_EQ (changes[changes.size() - 2], (HostChange { ParameterTable::mixerRowOf (c, MixerRow::programBank), 2 }));
    EXPECT_EQ (changes.back(), (HostChange { ParameterTable::mixerRowOf (c, MixerRow::programNumber), 44 }));
    // Previews go only to the host and queue no parameter events.
    EXPECT_TRUE (drainParameterEvents().empty());

    // The three previews leave one reload pending instead of reloading three times.
    EXPECT_TRUE (program->isReloadPending());
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return ! program->reloads.empty(); }));
    // No reload is left to come, however late its timer would have fired.
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return ! program->isReloadPending(); }));
    // Runs anything left in the queue, so a late second reload would show up in the comparison.
    pumpQueuedMessages();
    const std::vector<std::pair<int, int>> once { { c, 300 } };
    // Only the last preview's value is reloaded, for channel 4.
    EXPECT_EQ (program->reloads, once);

    // A commit pushes exactly its row and queues nothing for the host.
    comp->programSelectorEvent (PanelEventWord::make (14, 0, MainComp::programObject * 16 + c, 12));
    const auto events = drainParameterEvents();
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (PanelEventWord::id (events[0]), ParameterTable::mixerRowOf (c, MixerRow::program));
    EXPECT_EQ (PanelEventWord::value (events[0]), 12);
    EXPECT_TRUE (engine().takeHostChanges().empty());

    // Other types and codes: nothing.
    comp->programSelectorEvent (PanelEventWord::make (7, 0, 3 * 16 + c, 40));
    comp->programSelectorEvent (PanelEventWord::make (9, 0, MainComp::programObject * 16 + c, 40));
    EXPECT_TRUE (engine().takeHostChanges().empty());
}

// The setup selector (type 114, channel 0) splits a preview into two host rows, one half each.
TEST_F (MainCompPages, AMultiPreviewGoesToTheHostAndACommitIsPushed)
{
    build();
    engine().takeHostChanges();
    drainParameterEvents();

    // A preview of 0 sends both halves as 0.
    comp->setupSelectorEvent (PanelEventWord::make (7, 0, 114 * 16, 0));
    const std::vector<HostChange> zero { { 2312, 0 }, { 2313, 0 } };
    EXPECT_EQ (engine().takeHostChanges(), zero);

    comp->setupSelectorEvent (PanelEventWord::make (7, 0, 114 * 16, 130));
    // 130 = 1 * 128 + 2, hence 1 for the first row and 2 for the second.
    const std::vector<HostChange> halves { { 2312, 1 }, { 2313, 2 } };
    EXPECT_EQ (engine().takeHostChanges(), halves);

    // A commit of 3 pushes one parameter event with value 3 and sends nothing to the host through
    // this path.
    comp->setupSelectorEvent (PanelEventWord::make (14, 0, 114 * 16, 3));
    const auto events = drainParameterEvents();
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (PanelEventWord::id (events[0]), 2304);
    EXPECT_EQ (PanelEventWord::value (events[0]), 3);
}

// In both modes, events from a strip choose the current channel; only the program slot's event
// opens the program page, and only Program mode sends a channel select.
TEST_F (MainCompPages, AStripsProgramSlotChoosesTheChannelAndSelectsItOnTheInstrumentInProgramMode)
{
    openVirtualInstrumentPorts (backend, engine());
    InstrumentEmulator instrument (backend, "tamro-out", "tamro-in");

    for (const int mode : { 1, 2 })
    {
        SCOPED_TRACE (mode);
        setMode (mode);
        build();
        // Drains the bytes the opening sent, so only this mode's channel select is counted.
        takeSentToInstrument (backend, instrument);

        // Code 3 from strip 4 (0-based) sets the 1-based current channel to 5 without opening a
        // page.
        mixer->events.push_back (PanelEventWord::make (3, 0, 0 * 16 + 4, 0)); // another control of strip 5
        // The mixer as source makes the editor drain the mixer's queued words.
        comp->changeListenerCallback (mixer);
        EXPECT_EQ (engine().currentChannel.load(), 5);
        EXPECT_FALSE (comp->isProgramShown());

        // Code 12 from the program slot of strip 6 makes channel 7 current and opens the program
        // page on strip 6.
        mixer->events.push_back (PanelEventWord::make (12, 0, MainComp::programObject * 16 + 6, 0));
        comp->changeListenerCallback (mixer);
        EXPECT_EQ (engine().currentChannel.load(), 7);
        EXPECT_TRUE (mixer->events.empty());
        ASSERT_TRUE (comp->isProgramShown());
        EXPECT_EQ (program->getShownChannel(), 6);

        const auto sent = takeSentToInstrument (backend, instrument);
        const std::vector<uint8_t> channelSelect { 0xF0, 0x07, 0x46, 0x03, 0x00, 0x40, 0x06, 0xF7 };
        const auto selects = std::count (sent.begin(), sent.end(), channelSelect);
        // One channel-select message in Program mode and none in Multi mode.
        EXPECT_EQ (selects, mode == 1 ? 1 : 0);
        // Destroys the editor so the next mode starts from a fresh build.
        comp.reset();
    }
}

//==============================================================================
TEST_F (MainCompPages, TheDrainRoutesRowsAndWheelsToTheOpenPages)
{
    // CONTROLS shows channel 2 while the current channel is 1, so the page and the keyboard follow
    // different wheels.
    build();
    comp->runTopBarCommand (MainComp::controlsCommand);
    controls->selectChannel (2);
    engine().currentChannel = 1;

    const int controllerRow = ParameterTable::controllerRowOf (2, 7);
    // The raw 0x8000 on channel 2's controller 7 must reach CONTROLS as -32768, as the expected
    // pair below records.
    engine().pushParameterEvent (controllerRow, 0x8000);
    // A status word with the channel from bit 16 up and the value in the low byte: 99 for channel
    // 2, 33 for channel 5 below.
    engine().pushStatusEvent ((int) ((0xB0u << 24) | (2u << 16) | 0x0100u | 99u));
    engine().pushStatusEvent ((int) ((0xB0u << 24) | (5u << 16) | 0x0100u | 33u));
    comp->handleAsyncUpdate();

    const std::vector<std::pair<int, int>> changes { { controllerRow, -32768 } };
    EXPECT_EQ (controls->changes, changes);
    // The page's own wheel follows channel 2, the channel it shows.
    EXPECT_EQ (controls->getModWheel().value, 99.0f);
    EXPECT_EQ (controls->getStripPicture (2).getValue (ChannelCntrClass::modWheelElement), 99);
    EXPECT_EQ (controls->getStripPicture (5).getValue (ChannelCntrClass::modWheelElement), 33);
    // The keyboard follows only the current channel, so a wheel on channel 2 leaves it at 0.
    EXPECT_EQ (comp->getKeyboard()->getModWheel().value, 0.0f) << "not the current channel";

    // A refresh with CONTROLS open refreshes it; closed, only tabs and mixer.
    controls->calls.clear();
    // This status word asks for a refresh; with CONTROLS open the page gets exactly one refresh
    // call.
    engine().pushStatusEvent (0x0B000000);
    comp->handleAsyncUpdate();
    EXPECT_EQ (controls->calls, juce::StringArray ({ "refresh" }));

    comp->runTopBarCommand (MainComp::mixerCommand);
    controls->calls.clear();
    mixer->programs.clear();
    engine().pushStatusEvent (0x0B000000);
    comp->handleAsyncUpdate();
    EXPECT_TRUE (controls->calls.isEmpty());
    // With CONTROLS closed the page hears nothing and the mixer redraws the program of each of the
    // 16 strips.
    EXPECT_EQ (mixer->programs.size(), 16u);
}

// The keyboard's pitch wheel is copied to the CONTROLS wheel and to strip 0, which is current
// channel 1 counted from 0.
TEST_F (MainCompPages, ThePitchWheelOfTheKeyboardIsMirroredOnTheControlsPage)
{
    build();
    comp->runTopBarCommand (MainComp::controlsCommand);
    engine().currentChannel = 1;

    auto& wheel = comp->getKeyboard()->getPitchWheel();
    wheel.value = 100.0f;
    wheel.sendSynchronousChangeMessage();

    EXPECT_EQ (controls->getPitchWheel().value, 100.0f);
    EXPECT_EQ (controls->getStripPicture (0).getValue (ChannelCntrClass::pitchWheelElement), 100);
}

// A mode report of 2 arriving while the program page is up hides it through the message loop and
// gives the mixer its full area back.
TEST_F (MainCompPages, WithProgramChosenAMultiModeReportBringsTheMixerBack)
{
    setMode (1);
    build();
    comp->runTopBarCommand (MainComp::programCommand);
    ASSERT_TRUE (comp->isProgramShown());

    engine().parameterTable.setValue (pagesModeRow, 2);
    engine().pushParameterEvent (pagesModeRow, 2);
    comp->handleAsyncUpdate();
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return ! program->isVisible(); }));
    EXPECT_TRUE (comp->isMixerShown());
    EXPECT_EQ (mixer->getBounds(), juce::Rectangle<int> (16, 64, 996, 646));
}

TEST_F (MainCompPages, AChosenMultiFillsTheZoneRowsAndVeilsTheZonesThatAreOff)
{
    using RecordPayloads::makeSetup;
    using RecordPayloads::makeZone;

    // Builds one zone's bytes from its status, key range and program, leaving every other field to
    // the spec's defaults.
    const auto zoneWith = [] (int status, int low, int high, int programNumber)
    {
        RecordPayloads::ZoneSpec spec;
        spec.status = status;
        spec.lowKey = low;
        spec.highKey = high;
        spec.program = programNumber;
        return makeZone (spec).bytes;
    };

    // The multi page reads the setups it shows from this bank.
    auto* bank = engine().model.bankForType (155);
    ASSERT_NE (bank, nullptr);
    // Record slots that the commit and preview values below select.
    const int sevenZones = 20, twoZones = 21;
    ASSERT_TRUE (bank->replaceRecord (sevenZones,
                                      makeSetup ("Seven Zones", { zoneWith (3, 10, 20, 101), zoneWith (1, 21, 30, 102), zoneWith (0, 0, 127, 103),
                                                                  zoneWith (-1, 5, 6, 104), zoneWith (2, 40, 50, 105), zoneWith (2, 0, 1, 106),
                                                                  zoneWith (2, 0, 1, 107) }),
                                      nullptr, 0));
    ASSERT_TRUE (bank->replaceRecord (twoZones, makeSetup ("Two Zones", { zoneWith (2, 36, 60, 7), zoneWith (1, 61, 96, 8) }), nullptr, 0));
    // A record that names more zones than it holds, ending after the last.
    const int shortBlocks = 22;
    // The trailing arguments give the record a zone count larger than the two zones it carries.
    ASSERT_TRUE (bank->replaceRecord (shortBlocks, makeSetup ("Short Blocks", { zoneWith (2, 1, 2, 9), zoneWith (2, 3, 4, 10) }, 0, 5), nullptr, 0));

    build();
    comp->runTopBarCommand (MainComp::multiCommand);
    auto& page = *comp->getSetupPage();
    auto& zones = page.getZones();

    // Code 14 commits record 20; the zone count of 7 is kept even though fewer rows exist.
    comp->setupSelectorEvent (PanelEventWord::make (14, 0, 114 * 16, sevenZones));
    EXPECT_EQ (zones.zoneCount, 7);
    EXPECT_EQ (page.getDisplay().getName().trim(), "Seven Zones");

    const struct
    {
        int status, low, high, program;
        bool veiled;
    } seven[] = { { 2, 10, 20, 101, false }, { 1, 21, 30, 102, true }, { 1, 0, 127, 103, true }, { 1, 5, 6, 104, true }, { 2, 40, 50, 105, false } };

    for (int i = 0; i < ZonesArray::numRows; ++i)
    {
        SCOPED_TRACE (i);
        auto& row = zones.row (i);
        EXPECT_TRUE (row.programAssign.isVisible());
        EXPECT_EQ (row.status.value, seven[i].status);
        expectZoneRowShows (row, seven[i].program, seven[i].low, seven[i].high);
        // A veil counts only when it is visible and placed at x 25.
        EXPECT_EQ (row.veil.isVisible() && row.veil.getX() == 25, seven[i].veiled);
        if (seven[i].veiled)
        {
            // Row i's veil stands at y 8 + 28 * i, for example y 36 for row 1 and y 92 for row 3.
            EXPECT_EQ (row.veil.getBounds(), juce::Rectangle<int> (25, 8 + 28 * i, 564, 26));
        }
    }

    // Nothing of a preview or commit goes to the instrument from the rows.
    engine().takeHostChanges();
    // A preview of record 21 loads it too: the rows beyond its two zones are hidden.
    comp->setupSelectorEvent (PanelEventWord::make (7, 0, 114 * 16, twoZones));
    EXPECT_EQ (zones.zoneCount, 2);
    for (int i = 0; i < ZonesArray::numRows; ++i)
    {
        SCOPED_TRACE (i);
        auto& row = zones.row (i);
        EXPECT_EQ (row.programAssign.isVisible(), i < 2);
        EXPECT_EQ (row.strip.isVisible(), i < 2);
        // Row 1 has status 1 and is veiled; hidden rows carry no veil.
        EXPECT_EQ (row.veil.getX() == 25, i == 1) << "a hidden row is not veiled";
    }
    // 21 is less than 128, so the first half is 0 and the second is 21.
    const std::vector<HostChange> halves { { 2312, 0 }, { 2313, twoZones } };
    EXPECT_EQ (engine().takeHostChanges(), halves);

    // A preview of 0 loads nothing: the rows keep the multi they show.
    comp->setupSelectorEvent (PanelEventWord::make (7, 0, 114 * 16, 0));
    // A preview of 0 loads nothing; the rows still show record 21, whose first zone starts at key
    // 36.
    EXPECT_EQ (zones.zoneCount, 2);
    EXPECT_EQ (zones.row (0).keyLow.value, 36);

    // Zones the record names but does not hold show zeros, muted.
    comp->setupSelectorEvent (PanelEventWord::make (14, 0, 114 * 16, shortBlocks));
    // The two zones held show key highs 2 and 4; the rows beyond them show 0 and status 1.
    for (int i = 0; i < ZonesArray::numRows; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_TRUE (zones.row (i).programAssign.isVisible());
        EXPECT_EQ (zones.row (i).keyHigh.value, i < 2 ? 2 + 2 * i : 0);
        EXPECT_EQ (zones.row (i).status.value, i < 2 ? 2 : 1);
    }
}

// MENU opens the library window once; a second press brings back the same window, kept always on
// top.
TEST_F (MainCompPages, TheMenuButtonOpensOneLibraryWindowThatDoneAndItsCloseButtonDelete)
{
    build();
    comp->runTopBarCommand (MainComp::menuCommand);
    auto* window = comp->getLibraryWindow();
    ASSERT_NE (window, nullptr);
    comp->runTopBarCommand (MainComp::menuCommand);
    EXPECT_EQ (comp->getLibraryWindow(), window) << "a second press only raises it";
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isAlwaysOnTop());

    auto& content = window->getContent();
    // The content is 900x620, with DONE as button 0 in the bottom right corner.
    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 900, 620));
    EXPECT_EQ (content.getViewName(), "PRESET BANK");
    EXPECT_EQ (content.getButton (0).getBounds(), juce::Rectangle<int> (780, 580, 100, 34));
    EXPECT_EQ (content.getNotePlayer().getBounds(), juce::Rectangle<int> (100, 4, 200, 20));

    // Button 2 switches the view to LIBRARY.
    content.getButton (2).triggerClick();
    EXPECT_EQ (content.getViewName(), "LIBRARY");

    content.getButton (0).triggerClick(); // DONE
    // DONE deletes the window through the message loop, so the test pumps until the pointer is
    // gone.
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return comp->getLibraryWindow() == nullptr; }));
    // Lets the deletion finish before MENU is pressed again.
    pumpMessages (20);

    comp->runTopBarCommand (MainComp::menuCommand);
    ASSERT_NE (comp->getLibraryWindow(), nullptr);
    // A mouse release on the window tools is the window's own close button and deletes the window
    // the same way.
    comp->getLibraryWindow()->getContent().getWindowTools().mouseUp (
        WidgetEvents::mouseAt (comp->getLibraryWindow()->getContent().getWindowTools(), 5.0f, 5.0f));
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return comp->getLibraryWindow() == nullptr; }));

    // An editor closed with the window open takes the window with it.
    comp->runTopBarCommand (MainComp::menuCommand);
    // Destroying the editor with the window open must take the window with it.
    comp.reset();
}

// DONE acts on its press. The system hands the release to the window the
// press began in while that window is there, and to none once it has gone
// (the library window stands beside the editor, the pointer over neither):
// the editor's next click must be a click of its own, not the rest of the
// press on DONE.
TEST_F (MainCompPages, TheEditorsNextClickAfterAPressOnDoneIsItsOwn)
{
    // Real peers and mouse events need a display.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    build();
    // Putting the editor on the desktop gives it a peer to receive raw mouse events.
    comp->addToDesktop (0);
    comp->setVisible (true);
    comp->runTopBarCommand (MainComp::menuCommand);
    auto* window = comp->getLibraryWindow();
    ASSERT_NE (window, nullptr);
    auto* windowPeer = window->getPeer();
    ASSERT_NE (windowPeer, nullptr);

    // Sends one raw mouse event at the target's centre, converted into the peer component's
    // coordinates; left-button modifiers make a press and empty ones a release.
    const auto mouseAt = [] (juce::ComponentPeer& peer, juce::Component& target, juce::ModifierKeys buttons)
    {
        const auto at = peer.getComponent().getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, buttons, juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    };

    auto& done = window->getContent().getButton (Lib_Manager_Comp::doneIndex);
    mouseAt (*windowPeer, done, juce::ModifierKeys::leftButtonModifier);
    // DONE acts on the press, so the window may already be gone once the queue has run.
    ASSERT_TRUE (pumpQueuedMessages());

    // The release is sent to the window only while it still exists, as the system would do.
    if (comp->getLibraryWindow() != nullptr)
        mouseAt (*windowPeer, done, juce::ModifierKeys());

    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return comp->getLibraryWindow() == nullptr; }));

    auto& controlsTab = comp->getTopBar()->getTab (AppBar::controlsTab);
    // A full press and release on the CONTROLS tab through the editor's own peer must open
    // CONTROLS.
    mouseAt (*comp->getPeer(), controlsTab, juce::ModifierKeys::leftButtonModifier);
    mouseAt (*comp->getPeer(), controlsTab, juce::ModifierKeys());
    ASSERT_TRUE (pumpQueuedMessages());
    EXPECT_TRUE (comp->isControlsShown());
}

TEST_F (MainCompPages, TheLibraryWindowStaysWithoutItsCloseResultAndKeepsItsViewWhenRaised)
{
    // Removes the library file so that, at the end, its presence can only come from the editor's
    // close.
    Lib_Manager_Comp::libraryFile().deleteFile();
    build();
    comp->runTopBarCommand (MainComp::menuCommand);
    auto* window = comp->getLibraryWindow();
    ASSERT_NE (window, nullptr);
    auto& content = window->getContent();
    content.getButton (Lib_Manager_Comp::libraryIndex).triggerClick();
    auto* view = content.getLibraryView();

    // A change message from the content that carries no close result leaves the window open.
    content.sendChangeMessage();
    pumpMessages (50);
    EXPECT_EQ (comp->getLibraryWindow(), window) << "no result 1113, no closing";

    // MENU on an open window raises it and keeps the LIBRARY view object it had.
    comp->runTopBarCommand (MainComp::menuCommand);
    EXPECT_EQ (comp->getLibraryWindow(), window);
    EXPECT_EQ (content.getLibraryView(), view) << "raising keeps the view";
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isAlwaysOnTop());

    // An editor closed on the LIBRARY view writes the changed library as the
    // window goes.
    view->getList().addEntry ("Kept", {});
    // Adding an entry changes the library; destroying the editor writes it to disk as the window
    // goes.
    comp.reset();
    EXPECT_TRUE (Lib_Manager_Comp::libraryFile().existsAsFile());
    Lib_Manager_Comp::libraryFile().deleteFile();
}

TEST_F (MainCompPages, PagesMakeTheirIdCurrentAndTheCloseSweepCanBeUndoneByReturning)
{
    setMode (1);
    build();
    // The editor opens on MIXER, id 113.
    EXPECT_EQ (engine().currentPageId, 113);

    comp->runTopBarCommand (MainComp::controlsCommand);
    EXPECT_EQ (engine().currentPageId, 111);
    EXPECT_EQ (engine().previousPageId, 113);

    comp->runTopBarCommand (MainComp::programCommand);
    // In Program mode the mixer's header row opens first, so the previous id stays 113.
    EXPECT_EQ (engine().previousPageId, 113) << "the mixer's header row came first";
    EXPECT_EQ (engine().currentPageId, 122);

    comp->runTopBarCommand (MainComp::controlsCommand);
    const auto controlsBounds = controls->getBounds();
    // closeAllPages hides every page, header row included.
    comp->showPage (MainComp::closeAllPages, true, 0, 0, 0);
    EXPECT_FALSE (controls->isVisible());
    EXPECT_FALSE (program->isVisible());
    EXPECT_FALSE (mixer->isVisible());
    EXPECT_FALSE (comp->isControlsShown());

    // returnToPage shows CONTROLS again at the bounds it had and makes 111 current.
    comp->returnToPage (111);
    EXPECT_TRUE (comp->isControlsShown());
    EXPECT_TRUE (controls->isVisible());
    EXPECT_EQ (controls->getBounds(), controlsBounds);
    EXPECT_EQ (engine().currentPageId, 111);

    const auto before = engine().currentPageId;
    // 150 is no page in the table, so nothing moves and the current id stays.
    comp->returnToPage (150); // no such page
    EXPECT_EQ (engine().currentPageId, before);
}

// Each selector is opened by its type with channel 3 and value 1, then closed by the same type.
TEST_F (MainCompPages, EachSelectorOpensByItsTypeAndClosingGoesBackToThePageBefore)
{
    const struct
    {
        int type, pageId, parkingX;
        MainComp::SelectorIndex index;
    } selectors[] = {
        { 787, 116, -3100, MainComp::algorithmSelector },
        { 133, 118, -3300, MainComp::keymapSelector },
        { 103, 119, -3400, MainComp::intonationSelector },
        { 163, 120, -3900, MainComp::shiftPatternSelector },
        { 164, 121, -3500, MainComp::velocityPatternSelector },
        { 112, 124, -3700, MainComp::songSelector },
    };

    build();
    for (const auto& s : selectors)
    {
        SCOPED_TRACE (s.type);
        comp->showPage (0, true, s.type, 3, 1);
        auto* page = comp->getSelectorPage (s.index);
        ASSERT_NE (page, nullptr);
        EXPECT_TRUE (page->isVisible());
        EXPECT_TRUE (comp->isSelectorShown (s.index));
        EXPECT_EQ (page->listMode, s.type);
        // (16, 126, 996, 584) is the page area with its top 62 trimmed off.
        EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (16, 126, 996, 584));
        EXPECT_EQ (engine().currentPageId, s.pageId);
        EXPECT_EQ (engine().previousPageId, 113);
        EXPECT_FALSE (mixer->isVisible());
        // Not every selector has a grid; subId, the channel, is checked only where one exists.
        if (page->getGrid() != nullptr)
        {
            EXPECT_EQ (page->getGrid()->subId, 3);
        }

        // Its close goes back to the MIXER page it was opened from.
        comp->showPage (0, false, s.type, 3, 1);
        // The close parks the page at its own x, at y -3000, and keeps its on-screen bounds in
        // savedBounds.
        EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (s.parkingX, -3000, 50, 50));
        EXPECT_EQ (page->savedBounds, juce::Rectangle<int> (16, 126, 996, 584));
        EXPECT_FALSE (page->isVisible());
        EXPECT_TRUE (comp->isMixerShown());
        EXPECT_TRUE (mixer->isVisible());
        EXPECT_EQ (engine().currentPageId, 113);
    }

    // A type without a page opens nothing and leaves the page area empty.
    comp->showPage (0, true, 999, 0, 1);
    // Type 999 has no page: the mixer is hidden and nothing replaces it.
    EXPECT_FALSE (comp->isMixerShown());
}

// Two resizes in a row must keep the current and previous page ids, so a later close still returns
// to the page that was under the opened one.
TEST_F (MainCompPages, ResizingKeepsThePageBeforeSoThatClosingGoesBackToIt)
{
    setMode (2);

    // Opens the program page on channel 0, then opens its list by a press on the display and its
    // change callback delivered by hand.
    const auto openProgramList = [this]
    {
        comp->showPage (MainComp::programPageCommand, true, MainComp::programObject, 0, 1);
        program->getDisplay().mouseDown (WidgetEvents::mouseAt (program->getDisplay(), 20.0f, 20.0f));
        program->changeListenerCallback (&program->getDisplay());
        // An ASSERT inside a lambda returns only from the lambda, and the failure is still
        // recorded.
        ASSERT_TRUE (program->isListOpen());
    };

    const struct
    {
        const char* name;
        int commandBefore, idBefore;
        std::function<void()> open;
        int pageId;
        int closingType; // 0: the page has no way back
    } cases[] = {
        { "keymap selector over MIXER", MainComp::mixerCommand, 113, [this]
          { comp->showPage (0, true, 133, 2, 1); },
          118, 133 },
        { "song selector over CONTROLS", MainComp::controlsCommand, 111, [this]
          { comp->showPage (0, true, 112, 2, 1); },
          124, 112 },
        { "algorithm selector over MIXER", MainComp::mixerCommand, 113, [this]
          { comp->showPage (0, true, 787, 2, 1); },
          116, 787 },
        { "effect chains over CONTROLS", MainComp::controlsCommand, 111, [this]
          { comp->showPage (0, true, MixerRow::insertChain, 2, 1); },
          117, MixerRow::insertChain },
        { "effect chains over MIXER", MainComp::mixerCommand, 113, [this]
          { comp->showPage (0, true, MixerRow::aux2Chain, 2, 1); },
          117, MixerRow::aux2Chain },
        { "CONTROLS over MIXER", MainComp::mixerCommand, 113, [this]
          { comp->runTopBarCommand (MainComp::controlsCommand); },
          111, 0 },
        { "program page over CONTROLS", MainComp::controlsCommand, 111, [this]
          { comp->showPage (MainComp::programPageCommand, true, MainComp::programObject, 0, 1); },
          122, 0 },
        { "program list over MIXER", MainComp::mixerCommand, 113, openProgramList, 122, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts from a fresh editor; on the first pass comp is empty and reset does
        // nothing.
        comp.reset();
        build();
        comp->runTopBarCommand (c.commandBefore);
        c.open();
        ASSERT_EQ (engine().currentPageId, c.pageId);
        ASSERT_EQ (engine().previousPageId, c.idBefore);

        // Growing and then shrinking back runs the layout twice without any page command in
        // between.
        comp->setSize (1233, 1092);
        comp->setSize (1028, 730);
        EXPECT_EQ (engine().currentPageId, c.pageId);
        EXPECT_EQ (engine().previousPageId, c.idBefore);

        // closingType 0 marks pages that have no close of their own here, so the return is not
        // checked.
        if (c.closingType != 0)
        {
            comp->showPage (0, false, c.closingType, 2, 1);
            EXPECT_EQ (engine().currentPageId, c.idBefore);
            EXPECT_EQ (comp->isControlsShown(), c.idBefore == 111);
            EXPECT_EQ (comp->isMixerShown(), c.idBefore == 113);
            // Closing the effect chains page deletes it, and no selector may stay shown.
            EXPECT_EQ (comp->getFxChainPage(), nullptr);
            for (int i = 0; i < MainComp::selectorCount; ++i)
                EXPECT_FALSE (comp->isSelectorShown ((MainComp::SelectorIndex) i)) << i;
        }
        // Lets deferred deletions run before the next case's reset.
        pumpMessages (5);
    }
}

TEST_F (MainCompPages, AHiddenEffectChainPageStaysHiddenThroughALayout)
{
    build();
    comp->showPage (0, true, MixerRow::aux1Chain, 1, 1);
    auto* page = comp->getFxChainPage();
    ASSERT_NE (page, nullptr);
    // Code 15 on the effect chains page hides it by parking.
    page->events.push_back (PanelEventWord::make (15, 0, MixerRow::aux1Chain * 16 + 1, 0));
    comp->changeListenerCallback (page);
    ASSERT_FALSE (page->isVisible());

    comp->setSize (1233, 1092);
    EXPECT_FALSE (page->isVisible());
    // The layout after a resize leaves the parked page at its parking point rather than placing it
    // in the page area.
    EXPECT_EQ (page->getPosition(), juce::Point<int> (FxcSelClass::parkingX, FxcSelClass::parkingY));
}

//==============================================================================
TEST_F (MainCompPages, TheMidiSetupWindowCoversTheEditorAndAnyTopBarCommandOnlyClosesIt)
{
    openVirtualInstrumentPorts (backend, engine());
    InstrumentEmulator instrument (backend, "tamro-out", "tamro-in");
    build();
    // The opening's own request has reached the instrument, however slowly.
    ASSERT_TRUE (backend.waitUntilDelivered ("tamro-out", hangLimitMilliseconds));
    // Taken only after the opening's request has been delivered, so the window's own request is
    // counted alone.
    const int requestsBefore = instrument.getIdentityRequestCount();
    // Removes the file so that, later, its presence can only come from closing the window.
    engine().portNamesFile().deleteFile();

    comp->runTopBarCommand (MainComp::midiCommand);
    auto* window = comp->getMidiSetupWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (comp->isMidiSetupShown());
    // The window covers the whole editor at its current size and stays on top.
    EXPECT_EQ (window->getBounds(), juce::Rectangle<int> (0, 0, 1028, 730));
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return instrument.getIdentityRequestCount() == requestsBefore + 1; }));

    // Its status line follows the instrument with the footer.
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return window->statusLine.text.endsWith (": ON-LINE"); }))
        << window->statusLine.text;
    // Once the instrument is on line, the window's status line holds the same text as the footer.
    EXPECT_EQ (window->statusLine.text, comp->getFooter()->getText());

    // The window follows the editor's size.
    comp->setSize (1233, 1092);
    EXPECT_EQ (window->getBounds(), juce::Rectangle<int> (0, 0, 1233, 1092));

    comp->runTopBarCommand (MainComp::controlsCommand);
    EXPECT_FALSE (comp->isMidiSetupShown());
    EXPECT_EQ (comp->getMidiSetupWindow(), nullptr);
    // The first top-bar command only closes the window and does not open CONTROLS.
    EXPECT_FALSE (comp->isControlsShown()) << "the first click only closes the window";
    EXPECT_TRUE (engine().portNamesFile().existsAsFile()) << "closing writes the port names";
    // Lets the window's deletion finish before the second command.
    pumpMessages (20);

    comp->runTopBarCommand (MainComp::controlsCommand);
    EXPECT_TRUE (comp->isControlsShown());
}

// Each MIDI option, set to 1 and back to 0, sets its engine flag, writes its settings item, saves
// the settings file and asks the instrument for its identity once more.
TEST_F (MainCompPages, MidiOptionsAndPortsAreAppliedSavedAndReidentified)
{
    openVirtualInstrumentPorts (backend, engine());
    InstrumentEmulator instrument (backend, "tamro-out", "tamro-in");
    build();
    comp->runTopBarCommand (MainComp::midiCommand);
    pumpMessages (20);

    const struct
    {
        int code, item;
        std::atomic<bool>* flag;
    } options[] = {
        { MIDI_Setup::thruHostToOutCode, SettingsFile::forwardHostMidiItem, &engine().forwardHostMidi },
        { MIDI_Setup::clockCode, SettingsFile::sendClockItem, &engine().sendClock },
        { MIDI_Setup::thruInToHostCode, SettingsFile::copyInstrumentMidiToHostItem, &engine().copyInstrumentMidiToHost },
        { MIDI_Setup::programChangeAutomationCode, SettingsFile::programChangeViaAutomationItem, &engine().programChangeViaAutomation },
    };
    const auto settingsFile = engine().getDataFolder().getChildFile (SettingsFile::fileName);

    for (const auto& o : options)
    {
        for (const int value : { 1, 0 })
        {
            SCOPED_TRACE (juce::String (o.code) + " " + juce::String (value));
            // Deleted each time, so the file read back is the one written by this change.
            settingsFile.deleteFile();
            const int requests = instrument.getIdentityRequestCount();
            comp->midiSetupChanged (o.code, value);
            EXPECT_EQ (o.flag->load(), value == 1);
            EXPECT_EQ (engine().settings.getItems()[o.item], value == 1 ? "1" : "0");
            // The whole saved file must match the settings held in memory, not just the changed
            // item.
            const auto saved = SettingsFile::splitSettings (settingsFile.loadFileAsString());
            EXPECT_EQ (saved, engine().settings.getItems());
            EXPECT_EQ (saved[o.item], value == 1 ? "1" : "0");
            EXPECT_TRUE (pumpMessagesUntil ([&]
                                            { return instrument.getIdentityRequestCount() == requests + 1; }));
        }
    }

    // "NONE" closes either port and stores "NONE"; a device opens again.
    comp->midiSetupChanged (MIDI_Setup::outputPortCode, 0);
    // Output value 0 closes the port, stores NONE and turns the output lamp off; value 1 opens the
    // device again and stores its name.
    EXPECT_FALSE (engine().ports->isOutputOpen());
    EXPECT_EQ (engine().portNames.getOutputName(), "NONE");
    EXPECT_FALSE (comp->getMidiSetupWindow()->isLampLit (false));
    comp->midiSetupChanged (MIDI_Setup::outputPortCode, 1);
    EXPECT_TRUE (engine().ports->isOutputOpen());
    EXPECT_TRUE (comp->getMidiSetupWindow()->isLampLit (false));
    EXPECT_EQ (engine().portNames.getOutputName(), "Tamro MIDI");

    // The input port follows the same 0 and 1 rule.
    comp->midiSetupChanged (MIDI_Setup::inputPortCode, 0);
    EXPECT_FALSE (engine().ports->isInputOpen());
    comp->midiSetupChanged (MIDI_Setup::inputPortCode, 1);
    EXPECT_TRUE (engine().ports->isInputOpen());

    // A closed window hears nothing.
    comp->midiSetupChanged (MIDI_Setup::okCode, 0);
    // okCode closes the window; codes arriving afterwards are ignored, so the clock flag stays at
    // the 0 the loop ended on.
    EXPECT_FALSE (comp->isMidiSetupShown());
    comp->midiSetupChanged (MIDI_Setup::clockCode, 1);
    EXPECT_FALSE (engine().sendClock.load());
}

TEST_F (MainCompPages, ReceiveDataOpensTheTransferPanelWhichKeepsTheTopBarInertUntilClosed)
{
    build();
    comp->runTopBarCommand (MainComp::midiCommand);
    const auto settingsFile = engine().getDataFolder().getChildFile (SettingsFile::fileName);
    settingsFile.deleteFile();
    // RECEIVE DATA writes the settings file before doing anything else.
    comp->getMidiSetupWindow()->receiveButton.triggerClick();
    EXPECT_TRUE (settingsFile.existsAsFile()) << "RECEIVE DATA saves the settings first";

    EXPECT_FALSE (comp->isMidiSetupShown());
    auto* panel = comp->getTransferPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (comp->isTransferShown());
    // The panel covers the editor below the 64-high top bar: 730 - 64 = 666.
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 64, 1028, 666)) << "the editor below the top bar";
    EXPECT_EQ (panel->direction, MIDI_Setup::receiveDataCode);
    EXPECT_TRUE (panel->isAlwaysOnTop());

    // While the panel is open, KEYS and MIDI do nothing.
    comp->runTopBarCommand (MainComp::keysCommand);
    comp->runTopBarCommand (MainComp::midiCommand);
    EXPECT_FALSE (comp->getKeyboard()->isVisible());
    EXPECT_FALSE (comp->isMidiSetupShown());

    // The close button deletes the panel through the message loop.
    panel->getCloseButton().triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return comp->getTransferPanel() == nullptr; }));
    EXPECT_FALSE (comp->isTransferShown());
    pumpMessages (20);

    // After the panel has gone, KEYS shows the keyboard again.
    comp->runTopBarCommand (MainComp::keysCommand);
    EXPECT_TRUE (comp->getKeyboard()->isVisible());
}

//==============================================================================
TEST_F (MainCompPages, TheEffectChainSelectorAppliesPicksAndItsCloseDeletesIt)
{
    // The effect chains page takes the full page area, with no header row above it.
    build();
    comp->showPage (0, true, MixerRow::aux1Chain, 2, 5);
    auto* page = comp->getFxChainPage();
    ASSERT_NE (page, nullptr);
    EXPECT_TRUE (page->isVisible());
    EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (16, 64, 996, 646));
    EXPECT_EQ (page->listMode, MixerRow::aux1Chain);
    ASSERT_NE (page->getGrid(), nullptr);
    EXPECT_EQ (page->getGrid()->gridId, MixerRow::aux1Chain);
    EXPECT_EQ (page->getGrid()->subId, 2);
    // The value passed to showPage, 5, is the chain the page starts on.
    EXPECT_EQ (page->getChain(), 5);
    EXPECT_EQ (engine().currentPageId, 117);

    const int row = ParameterTable::mixerRowOf (2, MixerRow::aux1Chain);
    mixer->parameters.clear();
    // The grid's words: the slot as its id and in the object type.
    page->events.push_back (PanelEventWord::make (7, MixerRow::aux1Chain, MixerRow::aux1Chain * 16 + 2, 9)); // a preview applies it
    // Both words carry the slot as their row and in their type, as aux1Chain * 16 + channel.
    page->events.push_back (PanelEventWord::make (14, MixerRow::aux1Chain, MixerRow::aux1Chain * 16 + 2, 11)); // a commit only shows it
    comp->changeListenerCallback (page);

    // The preview's 9 and the commit's 11 are both drawn on strip 2's chain row, in queue order.
    const std::vector<std::pair<int, int>> shown { { row, 9 }, { row, 11 } };
    EXPECT_EQ (mixer->parameters, shown);
    EXPECT_EQ (page->getChain(), 11);
    // A single change callback drains every queued word.
    EXPECT_TRUE (page->events.empty());

    // Code 13 closes the page: it is deleted and MIXER, the page under it, comes back.
    page->events.push_back (PanelEventWord::make (13, 0, MixerRow::aux1Chain * 16 + 2, 0));
    comp->changeListenerCallback (page);
    EXPECT_EQ (comp->getFxChainPage(), nullptr);
    EXPECT_TRUE (comp->isMixerShown()) << "back to the page before";
    EXPECT_EQ (engine().currentPageId, 113);
    pumpMessages (20);

    // Opened again, it is a new page.
    comp->showPage (0, true, MixerRow::insertChain, 0, 1);
    // Reopening makes a new page, and the MIXER command deletes it as well.
    ASSERT_NE (comp->getFxChainPage(), nullptr);
    comp->runTopBarCommand (MainComp::mixerCommand);
    EXPECT_EQ (comp->getFxChainPage(), nullptr);
    pumpMessages (20);

    // The AUX 2 slot; a hide parks the page and keeps it.
    comp->showPage (0, true, MixerRow::aux2Chain, 3, 1);
    page = comp->getFxChainPage();
    ASSERT_NE (page, nullptr);
    EXPECT_EQ (page->listMode, MixerRow::aux2Chain);
    // Code 15 hides the page by parking it; the page object stays.
    page->events.push_back (PanelEventWord::make (15, 0, MixerRow::aux2Chain * 16 + 3, 0));
    comp->changeListenerCallback (page);
    EXPECT_EQ (comp->getFxChainPage(), page);
    EXPECT_FALSE (page->isVisible());
    EXPECT_EQ (page->getPosition(), juce::Point<int> (FxcSelClass::parkingX, FxcSelClass::parkingY));

    // Words queued behind a close are still handled, without the page.
    comp->showPage (0, true, MixerRow::aux2Chain, 3, 1);
    page = comp->getFxChainPage();
    mixer->parameters.clear();
    // A close followed by a commit: the commit of 4 still reaches strip 3's aux 2 chain row after
    // the page is gone.
    page->events.push_back (PanelEventWord::make (13, 0, MixerRow::aux2Chain * 16 + 3, 0));
    page->events.push_back (PanelEventWord::make (14, 0, MixerRow::aux2Chain * 16 + 3, 4));
    comp->changeListenerCallback (page);
    EXPECT_EQ (comp->getFxChainPage(), nullptr);
    const std::vector<std::pair<int, int>> afterClose { { ParameterTable::mixerRowOf (3, MixerRow::aux2Chain), 4 } };
    EXPECT_EQ (mixer->parameters, afterClose);
    pumpMessages (20);
}

TEST_F (MainCompPages, TheVirtualParameterPageOpensFromTheProgramPageAndItsCloseOrWriteHidesIt)
{
    build();
    // Code 16 on the program object opens the voice info page for channel 6.
    comp->programSelectorEvent (PanelEventWord::make (16, 0, MainComp::programObject * 16 + 6, 0));
    auto* page = comp->getVoiceInfoPage();
    ASSERT_NE (page, nullptr);
    EXPECT_TRUE (page->isVisible());
    EXPECT_EQ (page->getChannel(), 6);
    // Its height of 666 reaches the window's bottom, 20 more than the 646 of the page area.
    EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (16, 64, 996, 666));

    for (const int code : { 13, 20, 21 })
    {
        SCOPED_TRACE (code);
        // Shows the page again before each code so every code is tested from a visible page.
        comp->showVoiceInfo (true, 1);
        page->events.push_back (PanelEventWord::make (code, 0, 0, 0));
        comp->changeListenerCallback (page);
        EXPECT_FALSE (page->isVisible());
        // Codes 13, 20 and 21 each park the page at (-4000, -3000).
        EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (-4000, -3000, 50, 50));
    }

    comp->programSelectorEvent (PanelEventWord::make (17, 0, MainComp::programObject * 16 + 6, 0)); // outside 7..16
    EXPECT_FALSE (page->isVisible());
}

//==============================================================================
TEST_F (MainCompPages, EveryPressOfProgramOrMultiMutesTheInputAndWritesTheModeAgain)
{
    setMode (1);
    build();
    // Host listener that counts only parameter changes on the mode row.
    struct ModeWrites : public juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { count += index == pagesModeRow; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        int count = 0;
    } host;
    harness.processor->addListener (&host);
    const auto modeWrites = [&host]
    { return host.count; };

    const struct
    {
        int command, mode;
    } presses[] = {
        { MainComp::programCommand, 1 },
        { MainComp::programCommand, 1 }, // the mode it is already in
        { MainComp::multiCommand, 2 },
        { MainComp::multiCommand, 2 },
        { MainComp::programCommand, 1 },
    };

    for (const auto& press : presses)
    {
        SCOPED_TRACE (press.command);
        const auto before = modeWrites();
        comp->runTopBarCommand (press.command);
        // Each press writes the mode row exactly once, even when the mode does not change.
        EXPECT_EQ (modeWrites(), before + 1);
        EXPECT_TRUE (engine().inputMuted());
        EXPECT_EQ (engine().parameterTable.value (pagesModeRow), press.mode);
        EXPECT_EQ (comp->getChosenMode(), press.mode);
        EXPECT_EQ (comp->getTopBar()->getTab (AppBar::programTab).lit, press.mode == 1);
        EXPECT_EQ (comp->getTopBar()->getTab (AppBar::multiTab).lit, press.mode == 2);
    }
    harness.processor->removeListener (&host);
}

TEST_F (MainCompPages, ReturningToAPageShowsItWhereItWasAndMakesItsIdCurrent)
{
    setMode (2);
    build();

    // Each case pairs the call that opens a page with a way to find that page afterwards.
    const struct
    {
        const char* name;
        std::function<void()> open;
        std::function<juce::Component*()> page;
        int pageId;
    } pages[] = {
        { "controls", [this]
          { comp->runTopBarCommand (MainComp::controlsCommand); },
          [this]
          { return (juce::Component*) controls; },
          111 },
        { "mixer", [this]
          { comp->runTopBarCommand (MainComp::mixerCommand); },
          [this]
          { return (juce::Component*) mixer; },
          113 },
        { "program", [this]
          { comp->showPage (MainComp::programPageCommand, true, MainComp::programObject, 4, 7); },
          [this]
          { return (juce::Component*) program; },
          122 },
        { "setup", [this]
          { comp->runTopBarCommand (MainComp::multiCommand); },
          [this]
          { return (juce::Component*) comp->getSetupPage(); },
          123 },
        { "song selector", [this]
          { comp->showPage (0, true, 112, 2, 1); },
          [this]
          { return (juce::Component*) comp->getSelectorPage (MainComp::songSelector); },
          124 },
        { "keymap selector", [this]
          { comp->showPage (0, true, 133, 2, 1); },
          [this]
          { return (juce::Component*) comp->getSelectorPage (MainComp::keymapSelector); },
          118 },
    };

    for (const auto& p : pages)
    {
        SCOPED_TRACE (p.name);
        // A selector closed by the sweep goes back to the page before it;
        // here there is none.
        engine().setCurrentPage (150);
        // The current id is set to 150 first, so a selector's close during the sweep has no real
        // page to go back to.
        p.open();
        auto* page = p.page();
        ASSERT_NE (page, nullptr);
        ASSERT_TRUE (page->isVisible());
        const auto bounds = page->getBounds();

        // The sweep hides the page; setting the current id to 150 again makes 150 the previous id
        // for returnToPage.
        comp->showPage (MainComp::closeAllPages, true, 0, 0, 0);
        EXPECT_FALSE (page->isVisible());
        engine().setCurrentPage (150);

        // Returning shows the page at the bounds it had and makes its id current.
        comp->returnToPage (p.pageId);
        EXPECT_TRUE (page->isVisible());
        EXPECT_EQ (page->getBounds(), bounds);
        EXPECT_EQ (engine().currentPageId, p.pageId);
        EXPECT_EQ (engine().previousPageId, 150);
        comp->showPage (MainComp::closeAllPages, true, 0, 0, 0);
    }
}

TEST_F (MainCompPages, WhileTheMidiSetupWindowIsOpenEveryCommandOnlyClosesIt)
{
    build();
    // MIDI itself is included: even it only closes the window.
    const int commands[] = { MainComp::mixerCommand, MainComp::dragCommand, MainComp::menuCommand, MainComp::programCommand,
                             MainComp::multiCommand, MainComp::keysCommand, MainComp::aboutCommand, MainComp::midiCommand };

    for (const int command : commands)
    {
        SCOPED_TRACE (command);
        comp->runTopBarCommand (MainComp::midiCommand);
        ASSERT_TRUE (comp->isMidiSetupShown());
        const int pageId = engine().currentPageId;
        const int mode = comp->getChosenMode();

        // None of these commands changes the page, the mode, the library window, the keyboard or
        // the About view.
        comp->runTopBarCommand (command);
        EXPECT_FALSE (comp->isMidiSetupShown());
        EXPECT_EQ (engine().currentPageId, pageId);
        EXPECT_EQ (comp->getChosenMode(), mode);
        EXPECT_EQ (comp->getLibraryWindow(), nullptr);
        EXPECT_FALSE (comp->getKeyboard()->isVisible());
        EXPECT_FALSE (comp->isAboutShowing());
        EXPECT_TRUE (comp->isMixerShown());
        pumpMessages (5);
    }

    // 104 opens and closes the window and touches nothing else.
    comp->showPage (MainComp::midiSetupPage, true, 0, 0, 0);
    // Opening and closing through showPage with the setup page's id leaves MIXER in place.
    EXPECT_TRUE (comp->isMidiSetupShown());
    EXPECT_TRUE (comp->isMixerShown());
    comp->showPage (MainComp::midiSetupPage, false, 0, 0, 0);
    EXPECT_FALSE (comp->isMidiSetupShown());
    EXPECT_TRUE (comp->isMixerShown());
}

// A touchpad's taps, or clicks on a loaded machine, can all reach the top bar
// before its first change message runs: each still runs its own command.
TEST_F (MainCompPages, TopBarClicksThatCameTogetherEachRunTheirCommand)
{
    build();
    auto& bar = *comp->getTopBar();
    // A press and release on a tab, without running the queue in between.
    const auto tap = [&bar] (AppBar::TabRole role)
    {
        auto& tab = bar.getTab (role);
        tab.mouseDown (WidgetEvents::mouseAt (tab, 10.0f, 15.0f));
        tab.mouseUp (WidgetEvents::mouseAt (tab, 10.0f, 15.0f, {}));
    };

    tap (AppBar::controlsTab);
    // A small drag on the bar right after the CONTROLS tap, before any message has run.
    bar.mouseDrag (WidgetEvents::mouseAt (bar, 804.0f, 30.0f, {}, { 800.0f, 30.0f }));
    // Runs every queued change message; each click must still bring its own command.
    ASSERT_TRUE (pumpQueuedMessages());
    EXPECT_TRUE (comp->isControlsShown()) << "CONTROLS, then a drag step on the bar";

    ASSERT_FALSE (comp->getKeyboard()->isVisible());
    tap (AppBar::keysTab);
    tap (AppBar::keysTab);
    ASSERT_TRUE (pumpQueuedMessages());
    // Two KEYS taps in a row: shown and hidden again, and the engine's flag ends false.
    EXPECT_FALSE (comp->getKeyboard()->isVisible()) << "KEYS twice shows the keyboard and hides it";
    EXPECT_FALSE (engine().keyboardShown.load());
}

TEST_F (MainCompPages, OkWritesThePortNamesAndAsksTheInstrumentAgain)
{
    openVirtualInstrumentPorts (backend, engine());
    InstrumentEmulator instrument (backend, "tamro-out", "tamro-in");
    build();
    comp->runTopBarCommand (MainComp::midiCommand);
    pumpMessages (20);
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return instrument.getIdentityRequestCount() >= 1; }));
    const int requests = instrument.getIdentityRequestCount();
    // Removes the file so that, afterwards, its presence can only come from OK.
    engine().portNamesFile().deleteFile();

    comp->getMidiSetupWindow()->okButton.triggerClick();
    EXPECT_FALSE (comp->isMidiSetupShown());
    EXPECT_TRUE (engine().portNamesFile().existsAsFile());
    // The written file must contain both the input and the output port name.
    const auto written = engine().portNamesFile().loadFileAsString();
    EXPECT_TRUE (written.contains (engine().portNames.getInputName()));
    EXPECT_TRUE (written.contains (engine().portNames.getOutputName()));
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return instrument.getIdentityRequestCount() == requests + 1; }));
    // The window is deleted through the message loop, so its pointer is null only after a pump.
    pumpMessages (20);
    EXPECT_EQ (comp->getMidiSetupWindow(), nullptr);
}

TEST_F (MainCompPages, EventsDrawOnlyRowsThatTheStripsHave)
{
    build();
    // Strips report 3 controls, so column 2 lies inside a strip and column 3 does not.
    mixer->controlCount = 3;
    mixer->parameters.clear();
    mixer->programs.clear();

    const int inside = ParameterTable::mixerRowOf (4, 2);
    const int atTheCount = ParameterTable::mixerRowOf (4, 3);
    engine().pushParameterEvent (inside, 9);
    engine().pushParameterEvent (atTheCount, 9);
    // Of the two events only the one inside the strip is drawn.
    comp->handleAsyncUpdate();
    const std::vector<std::pair<int, int>> drawn { { inside, 9 } };
    EXPECT_EQ (mixer->parameters, drawn);

    // A program page's commit of a mixer row: only rows of the sixteen strips.
    mixer->controlCount = -1;
    mixer->parameters.clear();
    // Commits in group 15 for channel 15: of ids 14, 16 and 300, only 14 is drawn, on strip 15.
    constexpr int mixerGroup = 15;
    for (const int id : { 14, 16, 300 })
        comp->programSelectorEvent (PanelEventWord::make (14, id, mixerGroup * 16 + 15, 3));
    const std::vector<std::pair<int, int>> lastStrip { { ParameterTable::mixerRowOf (15, 14), 3 } };
    EXPECT_EQ (mixer->parameters, lastStrip);
}

TEST_F (MainCompPages, ClosingTheEditorWithEverythingOpenLeavesNothingBehind)
{
    openVirtualInstrumentPorts (backend, engine());
    build();
    // Opens the library window, CONTROLS, a selector, the effect chains, the voice info page, MIDI
    // setup and the transfer panel.
    comp->runTopBarCommand (MainComp::menuCommand);
    comp->runTopBarCommand (MainComp::controlsCommand);
    comp->showPage (0, true, 787, 1, 1);
    comp->showPage (0, true, MixerRow::aux2Chain, 1, 1);
    comp->programSelectorEvent (PanelEventWord::make (16, 0, MainComp::programObject * 16 + 1, 0));
    comp->showPage (MainComp::midiSetupPage, true, 0, 0, 0);
    comp->showTransferDialog (MIDI_Setup::receiveDataCode);

    // A receive run that the silent instrument never answers.
    auto* panel = comp->getTransferPanel();
    ASSERT_NE (panel, nullptr);
    // Picks programs and starts the transfer; with no answer from the instrument, bulk mode stays
    // on.
    panel->stsbutClicked (panel->getButton (RecTrn::programsId), RecTrn::programsId);
    ASSERT_NE (panel->dialog, nullptr);
    panel->dialog->stsbutClicked (panel->dialog->startButton.get(), ProgBar::startButtonId);
    ASSERT_TRUE (engine().bulkMode.load());

    ASSERT_NE (comp->getLibraryWindow(), nullptr);
    ASSERT_NE (comp->getFxChainPage(), nullptr);
    ASSERT_NE (comp->getVoiceInfoPage(), nullptr);
    ASSERT_TRUE (comp->isMidiSetupShown());

    comp.reset();
    // Runs deferred deletions before windows and modal components are counted.
    pumpMessages (50);

    // Destroying the editor must end bulk mode and leave no modal component and no top-level
    // window.
    EXPECT_FALSE (engine().bulkMode.load());
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), 0);
}

//==============================================================================
TEST_F (MainCompPages, AfterEveryOpeningOnlyTheOpenedPageIsUpAndItIsCurrent)
{
    // Each page in turn is opened over a page that goes back by itself when
    // it closes, itself opened over a page that stays: the sweep before an
    // opening must not go back to that page, or it would stay up behind.
    const int pagesBefore[] = { 113, 111, 122, 123 };

    // Program mode, so the program page brings the mixer's header row with it.
    setMode (1);
    build();
    for (const int before : pagesBefore)
    {
        for (const auto& over : pagesOpenings)
        {
            // Only pages that return by themselves on close serve as the middle page.
            if (! over.goesBack)
                continue;

            for (const auto& opened : pagesOpenings)
            {
                SCOPED_TRACE (juce::String (opened.name) + " over " + over.name + " over " + pagesOpeningOf (before).name);
                // Each opening uses channel 2 and value 1.
                openPage (before);
                openPage (over.pageId);
                openPage (opened.pageId);

                // In Program mode the mixer's header row shows above the
                // program page, as its channel switch.
                for (const auto& p : pagesOpenings)
                {
                    auto* page = pageWithId (p.pageId);
                    const bool up = page != nullptr && page->isVisible();
                    // Only the opened page is up, plus the mixer when the program page is opened.
                    EXPECT_EQ (up, p.pageId == opened.pageId || (p.pageId == 113 && opened.pageId == 122)) << p.name;
                }

                EXPECT_EQ (engine().currentPageId, opened.pageId);
                int previous = over.pageId;
                // A page that returns by itself records the page under the middle one; the program
                // page records the header row, 113; any other records the middle page.
                if (opened.goesBack)
                    previous = before; // going back between the two would never end
                else if (opened.pageId == 122)
                    previous = 113; // the header row's id comes first
                EXPECT_EQ (engine().previousPageId, previous);
            }
        }
    }
    pumpMessages (20);
}

// A close after a resize must return to the page below, laid out for the new size exactly as
// reopening it would lay it out.
TEST_F (MainCompPages, ClosingAPageAfterAResizeGoesBackToThePageBeforeLaidOutForTheNewSize)
{
    const struct
    {
        int mode, before, over;
    } cases[] = {
        { 2, 113, 118 },
        { 2, 111, 124 },
        { 2, 122, 116 },
        { 1, 122, 118 },
        { 2, 123, 121 },
        { 2, 113, 117 },
        { 2, 111, 117 },
        { 1, 122, 117 },
        { 2, 123, 117 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (pagesOpeningOf (c.over).name) + " over " + pagesOpeningOf (c.before).name + " in mode "
                      + juce::String (c.mode));
        setMode (c.mode);
        build();
        openPage (c.before);
        openPage (c.over);
        // Resized while the upper page is open, so the page below is laid out for the old size.
        comp->setSize (1233, 1092);

        closePage (c.over);
        EXPECT_EQ (engine().currentPageId, c.before);
        // What the returned page shows, to compare with a fresh opening at the same size.
        const auto returned = placements();

        // Where its opener puts it in this size.
        openPage (c.before);
        EXPECT_EQ (returned, placements());
        pumpMessages (5);
        comp.reset();
    }
}

// For each mode and page, a page opened at the default size and then resized must stand exactly
// where reopening it at the new size puts it.
TEST_F (MainCompPages, AResizePlacesEveryOpenPageWhereItsOpenerWould)
{
    for (const int mode : { 1, 2 })
    {
        setMode (mode);
        build();
        for (const auto& p : pagesOpenings)
        {
            SCOPED_TRACE (juce::String (p.name) + " in mode " + juce::String (mode));
            // Back to the default size before each opening, so every page starts at the same
            // layout.
            comp->setSize (1028, 730);
            openPage (p.pageId);
            comp->setSize (1233, 1092);
            const auto laidOut = placements();

            openPage (p.pageId);
            EXPECT_EQ (laidOut, placements());
        }
        pumpMessages (5);
        comp.reset();
    }
}
