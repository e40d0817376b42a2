/*
 * Tests the chain-choosing page as the full editor hosts it, over the factory chain bank. SetUp
 * builds a processor on a virtual MIDI backend, opens its ports to an emulated instrument, then
 * makes the MainComp and registers it as a state listener of the engine. Each test opens the page
 * through MainComp::showPage, drives its buttons, and delivers the queued messages of the list
 * first and then of the page. The tests check the parameter table, the MIDI that reaches the
 * instrument, and that a closed page is deleted only later by the message loop.
 */
#include "pages/FxcSelClass.h"

#include "editor/MainComp.h"
#include "engine/MidiCntrState.h"
#include "plugin/VanticAudioProcessor.h"
#include "standins/VirtualMidiBackend.h"
#include "tests/support/EnginePorts.h"
#include "tests/support/FactoryModel.h"
#include "tests/support/InstrumentEmulator.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
/** The editor with the real chain page, over the factory chain bank and a
    processor whose output reaches the emulated instrument. */
struct FxcSelClassShell : public ::testing::Test
{
    void SetUp() override
    {
        // The tests need entries from the factory chain bank, for example a fourth shown entry in
        // the first test, so without built-in banks they are skipped rather than failed.
        if (! FactoryModel::factoryBanksBuiltIn())
            GTEST_SKIP() << "no factory banks in this build";

        // The harness must exist before engine() is used, because engine() reaches through
        // harness.processor.
        harness.create (&backend);
        engine().editorOpenedBefore = true;
        openVirtualInstrumentPorts (backend, engine());
        instrument = std::make_unique<InstrumentEmulator> (backend, "tamro-out", "tamro-in");

        comp = std::make_unique<MainComp> (*harness.processor);
        // TearDown removes this listener before the component is destroyed, so the engine never
        // keeps a pointer to a deleted MainComp.
        engine().addStateListener (comp.get());
        comp->setSize (1028, 730);
        // Calling handleAsyncUpdate directly applies the pending update now, instead of waiting
        // for the message loop.
        comp->handleAsyncUpdate();
    }

    void TearDown() override
    {
        // comp is still null when SetUp skipped before making it.
        if (comp != nullptr)
            engine().removeStateListener (comp.get());
        comp.reset();
    }

    MidiCntrState& engine() { return harness.processor->engine; }

    FxcSelClass& open (int slot, int channel, int chain)
    {
        comp->showPage (0, true, slot, channel, chain);
        EXPECT_NE (comp->getFxChainPage(), nullptr);
        return *comp->getFxChainPage();
    }

    /** A press, with the list's and the page's messages delivered as the
        loop would. */
    static void press (FxcSelClass& page, const char* text)
    {
        // A press can close and later delete the page, so every step after the click checks the
        // SafePointer first. The list's messages are delivered before the page's, because handling
        // them can queue more messages for the page.
        juce::Component::SafePointer<FxcSelClass> safe (&page);
        page.findButton (text)->triggerClick();
        if (safe != nullptr && safe->getGrid() != nullptr)
            safe->getGrid()->dispatchPendingMessages();
        if (safe != nullptr)
            safe->dispatchPendingMessages();
    }

    VirtualMidiBackend backend;
    ProcessorHarness harness;
    std::unique_ptr<InstrumentEmulator> instrument;
    std::unique_ptr<MainComp> comp;
};
} // namespace

//==============================================================================
TEST_F (FxcSelClassShell, SelectNoneEmptiesTheChannelsChainRowAndSendsNothing)
{
    // The table row for the AUX 2 chain of zero-based channel 15, which the caption shows as "Ch.
    // 16".
    const int row = ParameterTable::mixerRowOf (15, MixerRow::aux2Chain);
    auto& page = open (MixerRow::aux2Chain, 15, 0);
    EXPECT_EQ (page.getDisplay().getText3(), "Ch. 16   AUX 2");
    ASSERT_GT (page.getGrid()->getShownCount(), 3);
    // Uses the fourth shown entry's key as the chain; selecting it must then appear as that row's
    // value.
    const int chain = page.getGrid()->getEntries()[3];
    page.getGrid()->selectByKey (chain, true);
    page.getGrid()->dispatchPendingMessages();
    page.dispatchPendingMessages();
    ASSERT_EQ (engine().parameterTable.value (row), chain);
    EXPECT_EQ (page.getDisplay().getNumberText(), juce::String (chain));
    // Settling and draining what was already sent means the emptiness check at the end sees only
    // what SELECT NONE sent.
    ASSERT_TRUE (settleSends (backend, engine()));
    takeSentToInstrument (backend, *instrument);

    press (page, "SELECT NONE");
    EXPECT_EQ (engine().parameterTable.value (row), 0);
    EXPECT_EQ (page.getDisplay().getNumberText(), "");
    EXPECT_EQ (page.getGrid()->selectedRecord, chain) << "the list keeps its own choice";

    ASSERT_TRUE (settleSends (backend, engine()));
    EXPECT_TRUE (takeSentToInstrument (backend, *instrument).empty());
}

TEST_F (FxcSelClassShell, CloseDeletesThePageOnceItsPressHasReturnedAndGoesBack)
{
    // The controls page is opened first, so that CLOSE has a page to go back to.
    comp->runTopBarCommand (MainComp::controlsCommand);
    juce::Component::SafePointer<FxcSelClass> page (&open (MixerRow::insertChain, 0, 1));
    EXPECT_EQ (engine().currentPageId, FxcSelClass::pageId);

    // Clicked directly rather than through press, so the test can inspect the page after its own
    // notification has returned.
    page->findButton ("CLOSE")->triggerClick();
    page->dispatchPendingMessages();
    EXPECT_EQ (comp->getFxChainPage(), nullptr);
    // Deletion is deferred: straight after the click the page still exists, hidden and parked.
    ASSERT_NE (page, nullptr) << "still inside its own notification";
    EXPECT_FALSE (page->isVisible());
    EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (FxcSelClass::parkingX, FxcSelClass::parkingY, 50, 50));
    EXPECT_NE (comp->getControlsPage(), nullptr);
    EXPECT_TRUE (comp->getControlsPage()->isVisible()) << "back to the page before";
    EXPECT_EQ (engine().currentPageId, 111);

    // Only once the message loop runs does the deferred deletion clear the SafePointer.
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return page == nullptr; }));
}

TEST_F (FxcSelClassShell, FiftyOpeningsAndClosingsLeaveNothingBehind)
{
    // The baseline against which leftover children are counted after all fifty cycles.
    const int childrenBefore = comp->getNumChildComponents();

    for (int i = 0; i < 50; ++i)
    {
        SCOPED_TRACE (i);
        const int slots[] = { MixerRow::insertChain, MixerRow::aux1Chain, MixerRow::aux2Chain };
        // The slots cycle through the three chain rows, the channel through 0 to 15, and the chain
        // runs from 1 upward.
        auto& page = open (slots[i % 3], i % 16, 1 + i);
        juce::Component::SafePointer<FxcSelClass> safe (&page);
        press (page, i % 2 == 0 ? "EQ" : "ALL");
        press (page, "+");

        // Closed by its CLOSE, by the sweep of another opening, or by a tab.
        if (i % 3 == 0)
            press (page, "CLOSE");
        else if (i % 3 == 1)
            comp->runTopBarCommand (MainComp::mixerCommand);
        else
            comp->showPage (0, true, slots[(i + 1) % 3], 0, 1);

        // In this case the showPage above swept the old page and made a new one for the next slot,
        // and the mixer command then closes that new page.
        if (i % 3 == 2)
        {
            ASSERT_NE (comp->getFxChainPage(), nullptr);
            EXPECT_NE (comp->getFxChainPage(), safe.getComponent()) << "made anew";
            comp->runTopBarCommand (MainComp::mixerCommand);
        }
        EXPECT_EQ (comp->getFxChainPage(), nullptr);
        // Each cycle waits for its page's deferred deletion, so deleted pages cannot pile up
        // across iterations.
        ASSERT_TRUE (pumpMessagesUntil ([&]
                                        { return safe == nullptr; }));
    }

    pumpMessages (20);
    EXPECT_EQ (comp->getNumChildComponents(), childrenBefore);
    EXPECT_TRUE (comp->isMixerShown());
}
