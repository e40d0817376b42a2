/*
 * Tests MainComp, the editor's main component, on a ProcessorHarness whose processor talks to a
 * VirtualMidiBackend. The areas covered are layout at several sizes, the About overlay, the
 * footer's on-line text, the wheels and mixer meters, mixer rows, the 25 ms mode check and how
 * narrowly one update repaints. Most tests build the component through MainCompFixture::build,
 * which swaps in a recording MIXER page and registers the component as an engine state listener.
 * They then push status or parameter events into the engine and drain them, either by calling
 * handleAsyncUpdate directly or by pumping the message loop. The fixture's raw mixer pointer lets
 * a test read back what the editor asked of that page.
 */
#include "editor/MainComp.h"

#include "editor/VanticAudioProcessorEditor.h"
#include "engine/EngineQueues.h"
#include "engine/InstrumentIdentityTable.h"
#include "engine/MIDI_PORTS_Control.h"
#include "engine/MidiCntrState.h"
#include "engine/ToHostMidiBuffer.h"
#include "plugin/VanticAudioProcessor.h"
#include "standins/VirtualMidiBackend.h"
#include "tests/support/EnginePorts.h"
#include "tests/support/InstrumentEmulator.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/RepaintRecorder.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace
{
/** A MIXER page that records what the editor asks of it. */
struct MainCompRecordingMixer : public ChMixerComp
{
    using ChMixerComp::ChMixerComp;

    // Each placement is stored before the base call, so the length of placements counts how often
    // the editor laid the page out. The mode-check tests compare it before and after to prove that
    // one check ran, not two.
    void setPageBounds (int x, int y, int w, int h) override
    {
        placements.emplace_back (x, y, w, h);
        ChMixerComp::setPageBounds (x, y, w, h);
    }
    // Program and parameter rows are only recorded, never passed to the base page, so a test sees
    // exactly which rows and values the editor sent and in what order.
    void showProgram (int row, int value) override { programs.emplace_back (row, value); }
    void showParameter (int row, int value) override { parameters.emplace_back (row, value); }

    std::vector<juce::Rectangle<int>> placements;
    // Pairs of (row, value) in arrival order. A test clears programs when rows drawn during the
    // build would get in the way.
    std::vector<std::pair<int, int>> programs, parameters;
};

// Parameter-table row of the playing mode: global rows start at firstGlobalRow and playingMode is
// this row's offset among them. Tests write 1 or 2 here.
constexpr int mainCompModeRow = ParameterTable::firstGlobalRow + GlobalRow::playingMode;

// Packs a status event the way these tests push it: status in the top byte, channel in the next, a
// 16-bit data field below. For example (0xB0, 2, 0x0164) gives 0xB0020164. For controllers the
// data's high byte is the controller number and its low byte the value. The channel is one below
// the engine's currentChannel, so currentChannel 3 matches channel 2.
juce::uint32 mainCompStatusWord (int status, int channel, int data)
{
    return ((juce::uint32) status << 24) | ((juce::uint32) channel << 16) | (juce::uint32) data;
}

class MainCompFixture : public ::testing::Test
{
protected:
    // Every fixture processor is wired to this virtual backend, so a test can open ports on it and
    // put an InstrumentEmulator at the other end.
    MainCompFixture() { harness.create (&backend); }

    MidiCntrState& engine() { return harness.processor->engine; }

    /** A MainComp with a recording MIXER page, registered with the engine as
        the editor window registers it. */
    std::unique_ptr<MainComp> build()
    {
        MainComp::PageFactory pages;
        // The lambda keeps a raw pointer to the page it makes, but the MainComp owns that page. So
        // mixer is valid only while the most recently built component lives, and each build
        // overwrites it.
        pages.makeMixerPage = [this] (VanticAudioProcessor& p)
        {
            auto page = std::make_unique<MainCompRecordingMixer> (p);
            mixer = page.get();
            return page;
        };
        auto comp = std::make_unique<MainComp> (*harness.processor, std::move (pages));
        // Registered the way the editor window registers it. Tests that build through here never
        // unregister, and AClosedEditorIsNoLongerTold expects a destroyed component to get no
        // further notices.
        engine().addStateListener (comp.get());
        return comp;
    }

    // showPage for the About page with false closes it. A processor's first editor opens with
    // About showing and its cheeks are placed only after it closes, so layout tests call this
    // first.
    static void closeFirstAbout (MainComp& comp) { comp.showPage (MainComp::aboutPage, false, 0, 0, 0); }

    static bool isFrontmost (MainComp& comp, juce::Component& child)
    {
        // JUCE paints children in index order, so frontmost here means the highest child index.
        return comp.getIndexOfChildComponent (&child) == comp.getNumChildComponents() - 1;
    }

    VirtualMidiBackend backend;
    ProcessorHarness harness;
    MainCompRecordingMixer* mixer = nullptr;
};

using MainCompFrame = MainCompFixture;
using MainCompAbout = MainCompFixture;
using MainCompFooter = MainCompFixture;
using MainCompUpdates = MainCompFixture;
using MainCompWheels = MainCompFixture;
using MainCompModeCheck = MainCompFixture;
using MainCompRepaint = MainCompFixture;
} // namespace

//==============================================================================
TEST_F (MainCompFrame, BuildsHiddenKeyboardAndStoresNothingBeforeItsFirstLayout)
{
    // Odd stored sizes that any layout would overwrite. They still read "1" and "2" at the end,
    // which shows that construction neither lays out nor saves its size.
    engine().settings.set (SettingsFile::editorWidthItem, "1");
    engine().settings.set (SettingsFile::editorHeightItem, "2");
    // Raised beforehand so the test can see that building the component lowers it.
    engine().bulkMode = true;

    auto comp = build();

    EXPECT_FALSE (engine().bulkMode.load());
    // 1028 by 730 is the size the component has before any setSize. The keyboard is already placed
    // for it: y 558 is 730 minus its height 172, and width 996 is 1028 minus two 16-pixel cheeks.
    EXPECT_EQ (comp->getBounds(), juce::Rectangle<int> (0, 0, 1028, 730));
    EXPECT_FALSE (comp->getKeyboard()->isVisible());
    EXPECT_EQ (comp->getKeyboard()->getBounds(), juce::Rectangle<int> (16, 558, 996, 172));
    // The top bar starts after the left cheek but keeps the full 1028 width, so it runs under the
    // right cheek.
    EXPECT_EQ (comp->getTopBar()->getBounds(), juce::Rectangle<int> (16, 0, 1028, 64));
    EXPECT_FALSE (comp->getTopBar()->getWindowTools().isVisible());
    EXPECT_EQ (comp->getFooter()->getNotePlayer().getBounds(), juce::Rectangle<int> (400, 0, 200, 20));
    EXPECT_TRUE (comp->isMixerShown());
    ASSERT_NE (mixer, nullptr);
    EXPECT_TRUE (mixer->isVisible());
    EXPECT_EQ (mixer->programs.size(), 32u) << "the program rows are drawn by the refresh and by the opening";

    // The construction's own size is neither laid out nor stored.
    EXPECT_EQ (engine().settings.getItems()[SettingsFile::editorWidthItem], "1");
    EXPECT_EQ (engine().settings.getItems()[SettingsFile::editorHeightItem], "2");
    // Empty bounds: no layout has placed the footer yet.
    EXPECT_TRUE (comp->getFooter()->getBounds().isEmpty());
}

TEST_F (MainCompFrame, ChildrenFollowEachSizeAndTheCheeksWaitForTheFirstAbout)
{
    // The construction size, a small size and a larger one.
    const struct
    {
        int w, h;
    } sizes[] = { { 1028, 730 }, { 452, 150 }, { 1233, 1092 } };

    for (const auto& size : sizes)
    {
        SCOPED_TRACE (juce::String (size.w) + "x" + juce::String (size.h));
        // Each size gets its own harness, so every component is the first editor of its processor
        // and opens with About showing.
        ProcessorHarness fresh;
        fresh.create();
        MainComp comp (*fresh.processor);
        auto& e = fresh.processor->engine;

        // Going one pixel taller and back makes the last setSize a real change. Without that, the
        // first entry, which equals the construction size, would lay out nothing.
        comp.setSize (size.w, size.h);
        comp.setSize (size.w, size.h + 1);
        comp.setSize (size.w, size.h);

        // For 1028 by 730 these give top bar (16,0,1028,64), footer (16,706,996,20) and mixer page
        // (16,64,996,646).
        EXPECT_EQ (comp.getTopBar()->getBounds(), juce::Rectangle<int> (16, 0, size.w, 64));
        EXPECT_EQ (comp.getFooter()->getBounds(), juce::Rectangle<int> (16, size.h - 24, size.w - 32, 20));
        EXPECT_EQ (comp.getMixerPage()->getBounds(), juce::Rectangle<int> (16, 64, size.w - 32, size.h - 84));
        EXPECT_EQ (e.settings.getItems()[SettingsFile::editorWidthItem], juce::String (size.w));
        EXPECT_EQ (e.settings.getItems()[SettingsFile::editorHeightItem], juce::String (size.h));

        // The first editor's About covers everything: the cheeks stay where
        // they were (nowhere yet), and so does the overlay.
        ASSERT_TRUE (comp.isAboutShowing());
        EXPECT_TRUE (comp.getLeftWood()->getBounds().isEmpty());
        EXPECT_TRUE (comp.getRightWood()->getBounds().isEmpty());
        // The overlay is expected to keep the construction size at every tested size while it
        // shows.
        EXPECT_EQ (comp.getAboutOverlay()->getBounds(), juce::Rectangle<int> (0, 0, 1028, 730));

        closeFirstAbout (comp);
        // With About closed, the left cheek sits at x 0 and the right one at w - 16, e.g. 1012 for
        // width 1028; both run the full height.
        EXPECT_EQ (comp.getLeftWood()->getBounds(), juce::Rectangle<int> (0, 0, 16, size.h));
        EXPECT_EQ (comp.getRightWood()->getBounds(), juce::Rectangle<int> (size.w - 16, 0, 16, size.h));
        EXPECT_TRUE (comp.getRightWood()->isAlwaysOnTop());
        EXPECT_FALSE (comp.getLeftWood()->isAlwaysOnTop());
        EXPECT_GT (comp.getIndexOfChildComponent (comp.getRightWood()), comp.getIndexOfChildComponent (comp.getTopBar()))
            << "the top bar runs under the right cheek";
    }
}

TEST_F (MainCompFrame, KeysPullsTheKeyboardUpAtTheBottomInFrontAndPutsItAway)
{
    auto comp = build();
    closeFirstAbout (*comp);
    auto& keyboard = *comp->getKeyboard();

    // keysCommand flips both the engine's keyboardShown flag and the keyboard's visibility.
    comp->runTopBarCommand (MainComp::keysCommand);
    EXPECT_TRUE (engine().keyboardShown.load());
    EXPECT_TRUE (keyboard.isVisible());
    EXPECT_EQ (keyboard.getBounds(), juce::Rectangle<int> (16, 558, 996, 172));
    EXPECT_TRUE (isFrontmost (*comp, keyboard));

    // At 1233 by 1092 the keyboard moves to y 920 (1092 - 172) and widens to 1201 (1233 - 32),
    // still in front.
    comp->setSize (1233, 1092);
    EXPECT_EQ (keyboard.getBounds(), juce::Rectangle<int> (16, 920, 1201, 172));
    EXPECT_TRUE (isFrontmost (*comp, keyboard));

    // Opening a page must not bury the keyboard beneath it.
    comp->runTopBarCommand (MainComp::mixerCommand);
    EXPECT_TRUE (isFrontmost (*comp, keyboard)) << "in front of the page just opened";

    comp->runTopBarCommand (MainComp::keysCommand);
    EXPECT_FALSE (engine().keyboardShown.load());
    EXPECT_FALSE (keyboard.isVisible());

    comp->setSize (1028, 730);
    EXPECT_FALSE (keyboard.isVisible()) << "a resize does not show a keyboard put away";
}

TEST_F (MainCompFrame, AKeyboardLeftUpByTheLastEditorStartsHiddenAndTheFirstKeysShowsIt)
{
    // A keyboard left shown by an earlier editor. Building clears the flag, so the first
    // keysCommand shows the keyboard rather than hiding it.
    engine().keyboardShown = true;
    auto comp = build();

    EXPECT_FALSE (engine().keyboardShown.load());
    EXPECT_FALSE (comp->getKeyboard()->isVisible());

    comp->runTopBarCommand (MainComp::keysCommand);
    EXPECT_TRUE (comp->getKeyboard()->isVisible());
}

TEST_F (MainCompFrame, ChosenModeStartsAtTheInstrumentsModeAndTheTabsShowIt)
{
    // Each pass builds a fresh component from the current mode row; the previous one is destroyed
    // at the end of its pass. Mode 1 lights the program tab and mode 2 the multi tab.
    for (const int mode : { 1, 2 })
    {
        engine().parameterTable.setValue (mainCompModeRow, mode);
        auto comp = build();
        EXPECT_EQ (comp->getChosenMode(), mode);
        EXPECT_EQ (comp->getTopBar()->getTab (AppBar::programTab).lit, mode == 1);
        EXPECT_EQ (comp->getTopBar()->getTab (AppBar::multiTab).lit, mode == 2);
    }
}

TEST_F (MainCompFrame, TheDragCommandAndTheWindowToolsChangeNothing)
{
    auto comp = build();
    closeFirstAbout (*comp);
    const auto before = comp->getMixerPage()->getBounds();

    // Neither the drag command nor the close tool may move the page, reopen About or show the
    // keyboard.
    comp->runTopBarCommand (MainComp::dragCommand);
    comp->windowToolClicked (WinMovCan::closeTool);

    EXPECT_EQ (comp->getMixerPage()->getBounds(), before);
    EXPECT_FALSE (comp->isAboutShowing());
    EXPECT_FALSE (comp->getKeyboard()->isVisible());
}

//==============================================================================
TEST_F (MainCompAbout, OnlyTheFirstEditorOfAProcessorShowsItModalAndItsTimeClosesIt)
{
    auto first = build();
    auto* overlay = first->getAboutOverlay();
    ASSERT_NE (overlay, nullptr);
    // As the processor's first editor, the About is modal, always on top, timed, and covers the
    // construction size.
    EXPECT_TRUE (first->isAboutShowing());
    EXPECT_TRUE (overlay->isCurrentlyModal (false));
    EXPECT_TRUE (overlay->isAlwaysOnTop());
    EXPECT_TRUE (overlay->timerRunning);
    EXPECT_EQ (overlay->getBounds(), juce::Rectangle<int> (0, 0, 1028, 730));

    // Calling the timer callback stands in for the 2000 ms wait. The overlay then goes away
    // asynchronously, so messages are pumped until the component reports none.
    overlay->timerCallback(); // its 2000 ms are up
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return first->getAboutOverlay() == nullptr; }));
    EXPECT_FALSE (first->isAboutShowing());
    // Closing About lets the cheeks be laid out: the right one lands at 1028 - 16 = 1012.
    EXPECT_EQ (first->getRightWood()->getBounds(), juce::Rectangle<int> (1012, 0, 16, 730));
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);

    // The same processor's next editor opens with no About at all.
    first.reset();
    auto second = build();
    EXPECT_EQ (second->getAboutOverlay(), nullptr);
    EXPECT_FALSE (second->isAboutShowing());
}

TEST_F (MainCompAbout, TheAboutTabsOverlayStaysUntilClickedAndTheTabToggles)
{
    auto comp = build();
    closeFirstAbout (*comp);

    // An About opened from the top bar has no timer, and 50 pumped messages leave it in place.
    comp->runTopBarCommand (MainComp::aboutCommand);
    auto* overlay = comp->getAboutOverlay();
    ASSERT_NE (overlay, nullptr);
    EXPECT_FALSE (overlay->timerRunning);
    pumpMessages (50);
    ASSERT_EQ (comp->getAboutOverlay(), overlay);

    // A click anywhere on it closes it, again asynchronously.
    overlay->mouseDown (WidgetEvents::mouseAt (*overlay, 500.0f, 300.0f));
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return comp->getAboutOverlay() == nullptr; }));

    // The command toggles: a second press closes the About it opened.
    comp->runTopBarCommand (MainComp::aboutCommand);
    EXPECT_TRUE (comp->isAboutShowing());
    comp->runTopBarCommand (MainComp::aboutCommand);
    EXPECT_FALSE (comp->isAboutShowing());
    EXPECT_EQ (comp->getAboutOverlay(), nullptr);

    comp->showPage (MainComp::aboutPage, false, 0, 0, 0); // none to close
    EXPECT_EQ (comp->getAboutOverlay(), nullptr);
}

TEST_F (MainCompAbout, AnEditorClosedWhileItsAboutWantsToCloseIsNotTouchedAfterwards)
{
    auto comp = build();
    // The timer asks for a close, then the editor is destroyed before that close can run. The
    // pumped messages must not reach it, and the test passes if nothing crashes.
    comp->getAboutOverlay()->timerCallback();
    comp.reset();
    pumpMessages (50); // the overlay's late close finds no editor
    SUCCEED();
}

//==============================================================================
TEST_F (MainCompFooter, OffLineAfterTheFirstTurnThenTheModelsNameWhenTheReplyArrives)
{
    // Ports and an emulator on the virtual backend, so the editor's identity request reaches an
    // instrument.
    openVirtualInstrumentPorts (backend, engine());
    InstrumentEmulator instrument (backend, "tamro-out", "tamro-in");
    instrument.setAnswersIdentity (false); // it answers late, when the test says

    // Built through the processor, as a host would. The footer is empty until the first message
    // turn and OFF-LINE after it.
    std::unique_ptr<juce::AudioProcessorEditor> editor (harness.processor->createEditor());
    auto& footer = *dynamic_cast<VanticAudioProcessorEditor&> (*editor).getMainComp().getFooter();
    EXPECT_EQ (footer.getText(), "");
    pumpMessages (1);
    EXPECT_EQ (footer.getText(), "OFF-LINE");

    const auto reply = InstrumentEmulator::tamroIdentityReply();
    // The expected name comes from the same identity table, so the check does not depend on the
    // text of any model name.
    const auto name = InstrumentIdentityTable::nameFor (reply.data(), (int) reply.size(), {});
    ASSERT_TRUE (name.isNotEmpty());
    // Fifty turns with no reply leave it OFF-LINE. Only the reply sent by hand below turns it
    // on-line, shown as "name: ON-LINE".
    pumpMessages (50);
    EXPECT_EQ (footer.getText(), "OFF-LINE");
    ASSERT_TRUE (instrument.sendToPlugin (reply));
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return footer.getText() == name + ": ON-LINE"; }))
        << footer.getText();
}

TEST_F (MainCompFooter, AReplyThatArrivesWhileTheEditorIsBuiltIsShown)
{
    openVirtualInstrumentPorts (backend, engine());
    InstrumentEmulator instrument (backend, "tamro-out", "tamro-in");

    // Built but not yet registered, as inside createEditor: the reply lands
    // in the queue before the editor listens.
    MainComp comp (*harness.processor);
    const auto reply = InstrumentEmulator::tamroIdentityReply();
    const auto name = InstrumentIdentityTable::nameFor (reply.data(), (int) reply.size(), {});
    // Waited for without running a message, so that it waits in the queue.
    const auto end = juce::Time::getMillisecondCounterHiRes() + hangLimitMilliseconds;
    // Sleeping instead of pumping keeps the engine's notice waiting in the queue. The loop gives
    // up at hangLimitMilliseconds, so a missing reply fails the assertion below rather than
    // hanging.
    while (engine().getModelName() != name && juce::Time::getMillisecondCounterHiRes() < end)
        juce::Thread::sleep (2);
    ASSERT_EQ (engine().getModelName(), name);
    // Registered only now, the component must still pick up the notice that waited.
    engine().addStateListener (&comp);

    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return comp.getFooter()->getText() == name + ": ON-LINE"; }));
    // The engine was given this stack object's address, so it is unregistered before comp leaves
    // scope.
    engine().removeStateListener (&comp);
}

TEST_F (MainCompFooter, AnUnknownDeviceIsNamedAndASilentOrEchoedRequestStaysOffLine)
{
    const std::vector<uint8_t> request { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
    // A family the table knows by its second byte, with a member it does not.
    const std::vector<uint8_t> otherMaker { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x41, 0x55, 0x40, 0x00, 0x7E, 0, 0, 0, 0, 0xF7 };
    // Proves the first case really exercises the unknown-device name.
    ASSERT_EQ (InstrumentIdentityTable::nameFor (otherMaker.data(), (int) otherMaker.size(), {}), InstrumentIdentityTable::unknownDevice);

    const struct
    {
        const char* name;
        bool answers;
        std::vector<uint8_t> reply;
        juce::String expected;
    } cases[] = {
        { "unknown device", true, otherMaker, juce::String (InstrumentIdentityTable::unknownDevice) + ": ON-LINE" },
        { "silent", false, {}, "OFF-LINE" },
        { "echoed request", true, request, "OFF-LINE" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case gets its own backend and harness, so the request count starts at zero and one
        // case's replies cannot reach another.
        VirtualMidiBackend ownBackend;
        ProcessorHarness own;
        own.create (&ownBackend);
        openVirtualInstrumentPorts (ownBackend, own.processor->engine);
        InstrumentEmulator instrument (ownBackend, "tamro-out", "tamro-in");
        instrument.setAnswersIdentity (c.answers);
        // An empty reply keeps the emulator's own identity reply.
        if (! c.reply.empty())
            instrument.setIdentityReply (c.reply);

        std::unique_ptr<juce::AudioProcessorEditor> editor (own.processor->createEditor());
        auto& footer = *dynamic_cast<VanticAudioProcessorEditor&> (*editor).getMainComp().getFooter();
        // A reply may come late on a slow machine. A request left unanswered
        // or echoed is judged once the instrument has had it and whatever it
        // sent back has been through the engine and the editor's update.
        if (c.expected != "OFF-LINE")
        {
            pumpMessagesUntil ([&]
                               { return footer.getText() == c.expected; });
        }
        else
        {
            // Waiting until the request is delivered and the input is idle, then running queued
            // messages, makes the OFF-LINE read below a final state rather than an early one.
            ASSERT_TRUE (ownBackend.waitUntilDelivered ("tamro-out", hangLimitMilliseconds));
            ASSERT_TRUE (ownBackend.waitUntilInputIdle ("tamro-in", hangLimitMilliseconds));
            pumpQueuedMessages();
        }
        EXPECT_EQ (footer.getText(), c.expected);
        // Each editor sends one identity request, whether or not it is answered.
        EXPECT_EQ (instrument.getIdentityRequestCount(), 1);
    }
}

TEST_F (MainCompFooter, OnLineThenOffLineInOneDrainEndsOffLine)
{
    auto comp = build();
    // The opening's own messages run first, so they cannot mix with the events pushed below.
    pumpMessages (1);
    engine().setModelName ("X");
    engine().pushStatusEvent ((int) EngineQueues::onLineEvent);
    engine().pushStatusEvent ((int) EngineQueues::offLineEvent);
    // Both events drain in one call, in push order, so the later one sets the text.
    comp->handleAsyncUpdate();
    EXPECT_EQ (comp->getFooter()->getText(), "OFF-LINE");

    engine().pushStatusEvent ((int) EngineQueues::onLineEvent);
    // An unknown notice is passed over, leaving the ON-LINE set just before it, with the name X.
    engine().pushStatusEvent (0x7F000000); // a notice nobody knows
    comp->handleAsyncUpdate();
    EXPECT_EQ (comp->getFooter()->getText(), "X: ON-LINE");
}

//==============================================================================
TEST_F (MainCompUpdates, ManyPushesGiveOneDrainAndTheAudioThreadOnlyRaisesAFlag)
{
    auto comp = build();
    // Draining and pumping first leaves no post pending, so postsBefore is a clean baseline.
    comp->handleAsyncUpdate();
    pumpMessages (1);
    const int postsBefore = comp->getUpdatePostCount();

    // Twenty pushes while one post is pending add exactly one post.
    for (int i = 0; i < 20; ++i)
        engine().pushStatusEvent ((int) EngineQueues::offLineEvent);
    EXPECT_EQ (comp->getUpdatePostCount(), postsBefore + 1);
    pumpMessages (1);
    EXPECT_EQ (comp->getFooter()->getText(), "OFF-LINE");

    // Under the audio thread's rules: no post, and the poll finds the flag.
    engine().setModelName ("Y");
    // With NonBlockingSends alive on this thread, the pushes follow the audio thread's rules. The
    // post count must stay unchanged, yet the footer still reaches "Y: ON-LINE".
    std::thread audio ([this]
                       {
                           const MIDI_PORTS_Control::NonBlockingSends audioThread;
                           for (int i = 0; i < 20; ++i)
                               engine().pushStatusEvent ((int) EngineQueues::onLineEvent); });
    audio.join();
    EXPECT_EQ (comp->getUpdatePostCount(), postsBefore + 1);
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return comp->getFooter()->getText() == "Y: ON-LINE"; }));
}

TEST_F (MainCompUpdates, AClosedEditorIsNoLongerToldAndTheNextOneShowsWhatWaited)
{
    auto comp = build();
    // The component is destroyed before the push, so the on-line notice finds no listener.
    comp.reset();

    engine().setModelName ("Z");
    engine().pushStatusEvent ((int) EngineQueues::onLineEvent); // nobody listens: it waits

    auto next = build();
    pumpMessages (1);
    EXPECT_EQ (next->getFooter()->getText(), "OFF-LINE") << "the opening's own request comes after what waited";
}

//==============================================================================
TEST_F (MainCompWheels, TheInstrumentsWheelsMoveTheKeyboardsOnTheCurrentChannelOnly)
{
    auto comp = build();
    // currentChannel 3 matches channel 2 in the words below.
    engine().currentChannel = 3;
    auto& mod = comp->getKeyboard()->getModWheel();
    auto& pitch = comp->getKeyboard()->getPitchWheel();

    // Controller 1 at 100 on channel 2 sets the mod wheel, and no later row changes it. Pitch
    // 0x3FFF, the 14-bit top, shows as 127 and the centre 0x2000 as 64. The zero on channel 5
    // leaves 64 because it is another channel.
    const struct
    {
        juce::uint32 word;
        float mod, pitch;
    } steps[] = {
        { mainCompStatusWord (0xB0, 2, 0x0100 | 100), 100.0f, 64.0f },
        { mainCompStatusWord (0xB0, 0, 0x0100 | 7), 100.0f, 64.0f }, // another channel
        { mainCompStatusWord (0xB0, 2, 0x0700 | 7), 100.0f, 64.0f }, // volume, not the wheel
        { mainCompStatusWord (0xE0, 2, 0x3FFF), 100.0f, 127.0f },
        { mainCompStatusWord (0xE0, 2, 0x2000), 100.0f, 64.0f },
        { mainCompStatusWord (0xE0, 5, 0x0000), 100.0f, 64.0f },
        { mainCompStatusWord (0xA0, 2, 0x0100 | 1), 100.0f, 64.0f }, // aftertouch: ignored
    };

    for (const auto& step : steps)
    {
        engine().pushStatusEvent ((int) step.word);
        comp->handleAsyncUpdate();
        EXPECT_EQ (mod.value, step.mod) << juce::String::toHexString ((int) step.word);
        EXPECT_EQ (pitch.value, step.pitch) << juce::String::toHexString ((int) step.word);
    }
}

TEST_F (MainCompWheels, TheKeyboardsWheelsAreSentWithHostEchoAndItsOctaveStripSetsTheOctave)
{
    openVirtualInstrumentPorts (backend, engine());
    InstrumentEmulator instrument (backend, "tamro-out", "tamro-in");
    auto comp = build();
    // currentChannel 2 means the sends go out with channel nibble 1, hence 0xB1 and 0xE1 below.
    engine().currentChannel = 2;
    // Drains what the instrument has received so far and clears the host queue, so only the wheel
    // messages remain to be checked.
    takeSentToInstrument (backend, instrument);
    engine().clearToHostMessages();

    auto& keyboard = *comp->getKeyboard();
    keyboard.getModWheel().value = 90.0f;
    // A synchronous change message makes the send happen before the next line runs.
    keyboard.getModWheel().sendSynchronousChangeMessage();
    keyboard.getPitchWheel().value = 127.0f;
    keyboard.getPitchWheel().sendSynchronousChangeMessage();

    // Only channel 2's messages: the processor's own start-up sends to the
    // instrument may still be going out on other channels.
    std::vector<std::vector<uint8_t>> sent;
    for (auto& m : takeSentToInstrument (backend, instrument))
        if (m.size() == 3 && (m[0] & 0x0F) == 1)
            sent.push_back (m);
    // Mod 90 becomes controller 1 with value 90; pitch 127 becomes a pitch bend with low byte 0
    // and high byte 0x7F.
    const std::vector<std::vector<uint8_t>> expected { { 0xB1, 0x01, 90 }, { 0xE1, 0x00, 0x7F } };
    EXPECT_EQ (sent, expected);

    ToHostMidiBuffer toHost;
    // Each wheel is also echoed to the host: one controller-1 message, then one pitch wheel.
    engine().takeToHostMessages (toHost);
    ASSERT_EQ (toHost.size(), 2);
    EXPECT_TRUE (toHost[0].toMidiMessage().isControllerOfType (1));
    EXPECT_TRUE (toHost[1].toMidiMessage().isPitchWheel());

    auto& strip = keyboard.getOctaveStrip();
    // A click at x 188 picks octave 6. The engine takes it asynchronously, so messages are pumped
    // until the two agree.
    strip.mouseDown (WidgetEvents::mouseAt (strip, 188.0f, 5.0f));
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return engine().keyboardOctave.load() == strip.getOctave(); }));
    EXPECT_EQ (engine().keyboardOctave.load(), 6);
}

TEST_F (MainCompWheels, NoteOnsRaiseTheMixersMetersWhileTheMixerIsOpen)
{
    auto comp = build();
    // Meter 4 matches channel 4 in the words below.
    auto& meter = mixer->meter (4);

    // Data (60 << 8) | 80 is note 60 at velocity 80. The meter jumps to 80 and starts its decay
    // timer.
    engine().pushStatusEvent ((int) mainCompStatusWord (0x90, 4, (60 << 8) | 80));
    comp->handleAsyncUpdate();
    EXPECT_EQ (meter.level, 80);
    EXPECT_TRUE (meter.isTimerRunning());

    engine().pushStatusEvent ((int) mainCompStatusWord (0x90, 4, (60 << 8) | 30));
    comp->handleAsyncUpdate();
    EXPECT_EQ (meter.level, 80) << "a softer note lowers no meter";

    // With the mixer closed, note events no longer reach its meters.
    comp->showMixer (false);
    engine().pushStatusEvent ((int) mainCompStatusWord (0x90, 4, (60 << 8) | 127));
    comp->handleAsyncUpdate();
    EXPECT_EQ (meter.level, 80) << "a closed page is not drawn";
}

TEST_F (MainCompWheels, AQuietNoteLowersNoMeterAndAnEqualOneRestartsItsDecay)
{
    auto comp = build();
    auto& meter = mixer->meter (2);
    engine().pushStatusEvent ((int) mainCompStatusWord (0x90, 2, (60 << 8) | 64));
    comp->handleAsyncUpdate();
    ASSERT_EQ (meter.level, 64);

    // The decay is stopped by hand, so that a restart shows without waiting.
    const struct
    {
        int velocity, level;
        bool decayRestarted;
    } notes[] = { { 0, 64, false }, { 63, 64, false }, { 64, 64, true }, { 65, 65, true } };

    for (const auto& n : notes)
    {
        SCOPED_TRACE (n.velocity);
        // The timer is stopped each time, so isTimerRunning shows whether this note restarted the
        // decay. A velocity below the level changes nothing, an equal one restarts the decay, and
        // a higher one raises the level and restarts it.
        meter.stopTimer();
        engine().pushStatusEvent ((int) mainCompStatusWord (0x90, 2, (60 << 8) | n.velocity));
        comp->handleAsyncUpdate();
        EXPECT_EQ (meter.level, n.level);
        EXPECT_EQ (meter.isTimerRunning(), n.decayRestarted);
    }
}

//==============================================================================
TEST_F (MainCompModeCheck, AModeChangeAtTheInstrumentBringsTheMixerBackOnceAfter25ms)
{
    // Mode 1 at build time makes 1 the chosen mode.
    engine().parameterTable.setValue (mainCompModeRow, 1);
    auto comp = build();
    // The mixer is hidden so the check's reopening shows up, and the placement count is taken as a
    // baseline.
    comp->showMixer (false);
    const auto placementsBefore = mixer->placements.size();

    engine().parameterTable.setValue (mainCompModeRow, 2);
    // A mode event on the mode row arms the check and records which row it is for.
    engine().pushParameterEvent (mainCompModeRow, 2);
    comp->handleAsyncUpdate();
    EXPECT_EQ (comp->getPendingModeCheck(), mainCompModeRow);
    // A second event before the check fires must not add a second check.
    engine().pushParameterEvent (mainCompModeRow, 2);
    comp->handleAsyncUpdate();

    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return comp->isMixerShown(); }));
    EXPECT_EQ (comp->getPendingModeCheck(), 0);
    EXPECT_EQ (mixer->placements.size(), placementsBefore + 1) << "two events, one check";

    // The mode the editor chose, echoed back, changes nothing.
    comp->showMixer (false);
    // An event carrying mode 1, the chosen mode, still arms the check, but the check must leave
    // the mixer closed.
    engine().parameterTable.setValue (mainCompModeRow, 1);
    engine().pushParameterEvent (mainCompModeRow, 1);
    comp->handleAsyncUpdate();
    EXPECT_EQ (comp->getPendingModeCheck(), mainCompModeRow);
    // The check has run, however late its timer came.
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return ! comp->isTimerRunning(); }));
    // Runs anything the finished check posted before reading the mixer's state.
    pumpQueuedMessages();
    EXPECT_FALSE (comp->isMixerShown());
}

TEST_F (MainCompModeCheck, ASecondModeEventPutsTheCheckOffUntil25msAfterIt)
{
    engine().parameterTable.setValue (mainCompModeRow, 1);
    auto comp = build();
    comp->showMixer (false);
    const auto placementsBefore = mixer->placements.size();

    engine().parameterTable.setValue (mainCompModeRow, 2);
    engine().pushParameterEvent (mainCompModeRow, 2);
    comp->handleAsyncUpdate();

    // No message is run meanwhile, so the first check cannot have come yet;
    // had the second event not restarted it, it would come 10 ms after it.
    // The time is taken before the second event: however long that takes to
    // be handled, the check comes no sooner than 25 ms after this.
    juce::Thread::sleep (15);
    const auto second = juce::Time::getMillisecondCounterHiRes();
    engine().pushParameterEvent (mainCompModeRow, 2);
    comp->handleAsyncUpdate();

    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return comp->isMixerShown(); }));
    // The first check would have come about 10 ms after second, so at least 20 ms shows the timer
    // was restarted by the second event.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - second, 20.0);
    EXPECT_EQ (mixer->placements.size(), placementsBefore + 1);
}

TEST_F (MainCompModeCheck, MixerRowsAreDrawnWhileTheMixerIsOpenAndOtherEventsAreIgnored)
{
    auto comp = build();
    // Drops the program rows drawn during the build, so only this update's rows are compared.
    mixer->programs.clear();
    const int levelRow = ParameterTable::mixerRowOf (3, MixerRow::level);
    const int programRow = ParameterTable::mixerRowOf (3, MixerRow::program);

    // Only channel 3's level and program rows reach the page; the level 0xFFFF is expected to
    // arrive as -1. The controller row and the global row are ignored and arm no mode check.
    engine().pushParameterEvent (levelRow, 0xFFFF);
    engine().pushParameterEvent (programRow, 12);
    engine().pushParameterEvent (ParameterTable::controllerRowOf (0, 7), 5);
    engine().pushParameterEvent (ParameterTable::firstGlobalRow, 3); // a multi commit
    comp->handleAsyncUpdate();

    const std::vector<std::pair<int, int>> parameters { { levelRow, -1 } };
    const std::vector<std::pair<int, int>> programs { { programRow, 12 } };
    EXPECT_EQ (mixer->parameters, parameters);
    EXPECT_EQ (mixer->programs, programs);
    EXPECT_EQ (comp->getPendingModeCheck(), 0);
}

//==============================================================================
TEST_F (MainCompRepaint, OneUpdateRepaintsOnlyItsControl)
{
    auto comp = build();
    closeFirstAbout (*comp);
    // Shows the keyboard, then drains and pumps so the opening's repaints finish before recording
    // starts.
    comp->runTopBarCommand (MainComp::keysCommand);
    comp->handleAsyncUpdate();
    pumpMessages (60);

    // Made visible so its repaints are not dropped, since JUCE ignores repaints of an invisible
    // component.
    comp->setVisible (true);
    auto& recorder = RepaintRecorder::attachTo (*comp);
    auto& footer = *comp->getFooter();
    auto& keyboard = *comp->getKeyboard();

    // Each recorded area, in the component's coordinates, must lie inside area, and at least one
    // must exist. The list is cleared afterwards for the next check.
    const auto onlyInside = [&] (juce::Rectangle<int> area, const char* what)
    {
        EXPECT_FALSE (recorder.areas.empty()) << what;
        for (const auto& r : recorder.areas)
            EXPECT_TRUE (area.contains (r)) << what << ": " << r.toString() << " outside " << area.toString();
        recorder.areas.clear();
    };

    engine().setModelName ("W");
    engine().pushStatusEvent ((int) EngineQueues::onLineEvent);
    comp->handleAsyncUpdate();
    // The footer's text is expected to repaint within a strip starting 10 pixels into the footer
    // and 800 wide.
    onlyInside (footer.getBounds().withTrimmedLeft (10).withWidth (800), "footer text");

    auto& player = footer.getNotePlayer();
    player.keyPressed (juce::KeyPress ('Z'));
    // The player's bounds are shifted by the footer's position into the component's coordinates.
    onlyInside (player.getBounds() + footer.getPosition(), "note player");
    // Ending the note repaints too; those areas are discarded.
    player.timerCallback();
    recorder.areas.clear();

    // currentChannel 1 matches channel 0. Controller 1 at 77 should repaint only the mod wheel.
    engine().currentChannel = 1;
    engine().pushStatusEvent ((int) mainCompStatusWord (0xB0, 0, 0x0100 | 77));
    comp->handleAsyncUpdate();
    onlyInside (keyboard.getModWheel().getBounds() + keyboard.getPosition(), "wheel");

    auto& key = keyboard.getPad().getKey (5);
    key.playNote (40);
    // A played key repaints asynchronously, so messages are pumped until something is recorded.
    pumpMessagesUntil ([&]
                       { return ! recorder.areas.empty(); });
    // The key's bounds are shifted through the pad and the keyboard into the component's
    // coordinates.
    onlyInside (key.getBounds() + keyboard.getPad().getPosition() + keyboard.getPosition(), "key");
    key.releaseNote();
}
