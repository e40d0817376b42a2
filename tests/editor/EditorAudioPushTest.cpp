/*
 * Checks that parameter automation and host MIDI handled on the audio thread reach an open editor
 * without allocating there or posting a message, while the editor's poll still shows them. The
 * fixture builds a processor over virtual instrument ports and an editor whose mixer page records
 * what it is asked to show. Each test first pushes once and waits until the poll shows it. It then
 * reads the editor's post count, pushes again under an allocation counter, and checks that nothing
 * was allocated, no post was added and the new values still arrive.
 */
#include "editor/MainComp.h"
#include "engine/MIDI_PORTS_Control.h"
#include "plugin/VanticAudioProcessor.h"
#include "standins/VirtualMidiBackend.h"
#include "support/AllocationCounter.h"
#include "support/EnginePorts.h"
#include "support/InstrumentEmulator.h"
#include "support/MessagePump.h"
#include "support/ParameterRows.h"
#include "support/ProcessorHarness.h"
#include "support/UncountedOutputLayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <thread>
#include <utility>
#include <vector>

// What the host's audio thread pushes to an open editor (its automation and
// the host's MIDI mirrored by the block) must neither allocate nor post a
// message there; the editor still shows it, through its poll.
namespace
{
constexpr double editorPushRate = 48000.0;
constexpr int editorPushBlockSize = 512;

/** The MIXER page, recording what the editor shows on its strips. */
struct EditorPushMixerPage : public ChMixerComp
{
    using ChMixerComp::ChMixerComp;

    // Records the row and value instead of drawing, so a test can compare exactly what the poll
    // delivered and in what order.
    void showParameter (int row, int value) override { shownParameters.emplace_back (row, value); }

    std::vector<std::pair<int, int>> shownParameters;
};

class EditorAudioPush : public ::testing::Test
{
protected:
    EditorAudioPush()
    {
        auto& engine = harness.create (&outputLayer).engine;
        openVirtualInstrumentPorts (backend, engine);
        processor().setRateAndBufferSizeDetails (editorPushRate, editorPushBlockSize);
        processor().prepareToPlay (editorPushRate, editorPushBlockSize);
        // The editor is built only once the startup output has reached the instrument port.
        EXPECT_TRUE (backend.waitUntilDelivered ("tamro-out", hangLimitMilliseconds));

        auto pages = MainComp::PageFactory::standard();
        // The factory hands back ownership and keeps a raw pointer, which stays valid for as long
        // as the editor owns the page.
        pages.makeMixerPage = [this] (VanticAudioProcessor& p)
        {
            auto page = std::make_unique<EditorPushMixerPage> (p);
            mixerPage = page.get();
            return page;
        };

        editor = std::make_unique<MainComp> (processor(), pages);
        engine.addStateListener (editor.get());
        pumpMessages (50);
    }

    // Drops the editor in the destructor body, before any member is destroyed.
    ~EditorAudioPush() override { editor.reset(); }

    VanticAudioProcessor& processor() { return *harness.processor; }

    /** Runs f on a thread of its own marked as the audio thread, and gives
        the allocations f made there. */
    template <typename Function>
    static long long allocationsOnAudioThread (Function&& f)
    {
        long long allocations = -1;
        std::thread audioThread ([&]
                                 {
                                     // Both guards live only on this thread. The counter is made
                                     // after the send guard, so the guard's own construction is
                                     // not counted, and only f runs under the count.
                                     const MIDI_PORTS_Control::NonBlockingSends noWaiting;
                                     const ScopedAllocationCount count;
                                     f();
                                     allocations = count.count(); });
        // Joined before the count is read, so the value written on the audio thread is complete.
        audioThread.join();
        return allocations;
    }

    // Declared first, so it is destroyed last, after every member that sends through it.
    VirtualMidiBackend backend; // outlives the processor
    UncountedOutputLayer outputLayer { backend };
    ProcessorHarness harness;
    InstrumentEmulator instrument { backend, "tamro-out", "tamro-in" };
    EditorPushMixerPage* mixerPage = nullptr;
    std::unique_ptr<MainComp> editor;
};
} // namespace

TEST_F (EditorAudioPush, AutomationPushedInsideTheBlockAllocatesNothingPostsNothingAndIsDrained)
{
    ASSERT_NE (mixerPage, nullptr);
    ASSERT_TRUE (editor->isMixerShown());

    const struct
    {
        int row, value;
    } changes[] = { { levelRow (3), 6 }, { levelRow (15), 1 }, { 9 * 16 + MixerRow::pan, 20 } };

    // The thread's first push meets everything cold. It is shown once the
    // poll has come round, however late: left behind, it would be drained
    // with the changes below.
    mixerPage->shownParameters.clear();
    // Warm-up push. Its allocation count is ignored.
    allocationsOnAudioThread ([&]
                              { processor().setParameter (levelRow (0), processor().normalisedValue (levelRow (0), 50)); });
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    {
                                        const auto& shown = mixerPage->shownParameters;
                                        return std::any_of (shown.begin(), shown.end(), [] (const auto& p)
                                                            { return p.first == levelRow (0); }); }));
    // Clears the warm-up row so that only the three pushes below are compared.
    mixerPage->shownParameters.clear();
    // Posts are counted from here. Any later post would mean the pushes below went through a
    // message.
    const auto posts = editor->getUpdatePostCount();

    const auto allocations = allocationsOnAudioThread ([&]
                                                       {
                                                           for (const auto& c : changes)
                                                               processor().setParameter (c.row, processor().normalisedValue (c.row, c.value)); });

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (editor->getUpdatePostCount(), posts);

    std::vector<std::pair<int, int>> expected;
    for (const auto& c : changes)
        expected.emplace_back (c.row, c.value);

    // Waits until at least as many rows are shown as were pushed, then requires the same rows,
    // values and order.
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return mixerPage->shownParameters.size() >= expected.size(); }));
    EXPECT_EQ (mixerPage->shownParameters, expected);
    EXPECT_EQ (editor->getUpdatePostCount(), posts) << "the poll drained it, not a posted update";
}

TEST_F (EditorAudioPush, TheHostsMidiMirroredByTheBlockAllocatesNothingPostsNothingAndIsDrained)
{
    const int channel = processor().engine.currentChannel.load();
    juce::AudioBuffer<float> audio (2, editorPushBlockSize);

    const auto blockWith = [] (int ch, int modulation, int bend)
    {
        juce::MidiBuffer midi;
        // Reserves room on the test thread, where blockWith runs, so the buffer's storage is not
        // grown later.
        midi.ensureSize (256);
        midi.addEvent (juce::MidiMessage::controllerEvent (ch, 1, modulation), 10);
        midi.addEvent (juce::MidiMessage::pitchWheel (ch, bend), 20);
        return midi;
    };

    // Blocks of the same kind first: the host's buffers start cold.
    for (int block = 0; block < 100; ++block)
    {
        // A hundred identical blocks on fresh audio threads warm every buffer the block path uses.
        // Only the later, measured block counts.
        auto midi = blockWith (channel, 30, 8192);
        allocationsOnAudioThread ([&]
                                  { processor().processBlock (audio, midi); });
    }

    // Shown once the poll has come round, however late.
    auto& keyboard = *editor->getKeyboard();
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return (int) keyboard.getModWheel().value == 30; }));
    // The warm-up shows modulation 30 before the post count is taken.
    const auto posts = editor->getUpdatePostCount();

    auto midi = blockWith (channel, 90, 16383);
    const auto allocations = allocationsOnAudioThread ([&]
                                                       { processor().processBlock (audio, midi); });

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (editor->getUpdatePostCount(), posts);
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return (int) keyboard.getModWheel().value == 90 && (int) keyboard.getPitchWheel().value == 127; }));
    EXPECT_EQ (editor->getUpdatePostCount(), posts);
}
