#include "plugin/VanticAudioProcessor.h"
#include "standins/VirtualMidiBackend.h"
#include "tests/support/InstrumentEmulator.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ParameterRows.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// JUCE's VST3 and LV2 wrappers deliver the host's automation inside the
// audio callback: setParameter runs on the audio thread, which must never
// wait for a lock another thread holds.
namespace
{
using Events = std::vector<std::pair<int, int>>;

class AudioThreadAutomation : public ::testing::Test
{
protected:
    AudioThreadAutomation()
    {
        backend.addOutput ("Tamro MIDI", "tamro-out");
        backend.addInput ("Tamro MIDI", "tamro-in");

        auto& engine = harness.create (&backend).engine;
        engine.ports->updateDeviceList (false);
        engine.ports->updateDeviceList (true);
        engine.openPort (false, 0);
        engine.openPort (true, 0);

        processor().setRateAndBufferSizeDetails (48000.0, 512);
        processor().prepareToPlay (48000.0, 512);

        EXPECT_TRUE (backend.waitUntilDelivered ("tamro-out", hangLimitMilliseconds));
        pumpMessages (20);
        engine.takeParameterEvents();
        instrument.clearRecords();
    }

    VanticAudioProcessor& processor() { return *harness.processor; }

    Events events()
    {
        Events result;

        for (auto word : processor().engine.takeParameterEvents())
            result.emplace_back ((int) ((word >> 32) & 0xFFFF), (int) (juce::int16) (word & 0xFFFF));

        return result;
    }

    VirtualMidiBackend backend; // outlives the processor
    ProcessorHarness harness;
    InstrumentEmulator instrument { backend, "tamro-out", "tamro-in" };
};
} // namespace

TEST_F (AudioThreadAutomation, ABlocksAutomationReturnsWhileEveryLockIsHeldAndStillArrives)
{
    auto& engine = processor().engine;
    backend.setOpenDelay ("tamro-out", 300);

    // The message thread holds the processor's, the engine's and the model's
    // locks, and the ports' lock while it reopens the output.
    processor().processorLock.enter();
    engine.engineLock.enter();
    engine.model.getLock().enter();

    std::atomic<bool> returned { false }, portsStillHeld { false };
    std::thread audioThread ([&]
                             {
                                 while (backend.getOpensInProgress() == 0)
                                     std::this_thread::yield();

                                 // A block: the host's automation first, then the block itself.
                                 processor().setParameter (levelRow (3), processor().normalisedValue (levelRow (3), 6));
                                 processor().setParameter (numberRow (5), processor().normalisedValue (numberRow (5), 10));
                                 processor().setParameter (numberRow (5), processor().normalisedValue (numberRow (5), 20));

                                 juce::AudioBuffer<float> audio (2, 512);
                                 juce::MidiBuffer midi;
                                 processor().processBlock (audio, midi);

                                 portsStillHeld = backend.getOpensInProgress() > 0;
                                 returned = true; });

    engine.openPort (false, 0);

    // The engine's locks are still held: a waiting audio thread would not be
    // back, however long it is given; one that does not wait is back as soon
    // as the machine runs it.
    const auto end = juce::Time::getMillisecondCounterHiRes() + hangLimitMilliseconds;
    while (! returned && juce::Time::getMillisecondCounterHiRes() < end)
        juce::Thread::sleep (1);

    const bool returnedWhileHeld = returned;
    engine.model.getLock().exit();
    engine.engineLock.exit();
    processor().processorLock.exit();
    audioThread.join();

    EXPECT_TRUE (returnedWhileHeld);
    EXPECT_TRUE (portsStillHeld);

    // The events and the sends that could not be handed on at once arrive
    // afterwards, in order; the held program select leaves when the hold ends.
    EXPECT_EQ (events(), (Events { { levelRow (3), 6 }, { programRow (5), 10 }, { programRow (5), 20 } }));
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return instrument.getProgramSelects().size() >= 3; }));

    const auto selects = instrument.getProgramSelects();
    ASSERT_EQ (selects.size(), 3u);
    for (size_t i = 0; i < selects.size(); ++i)
    {
        EXPECT_EQ (selects[i].channel, 5);
        EXPECT_EQ (selects[i].program, i == 0 ? 10 : 20);
    }

    const auto edits = instrument.getAddressedEdits();
    ASSERT_EQ (edits.size(), 1u);
    EXPECT_EQ (edits[0].channel, 3);
    EXPECT_EQ (edits[0].value, 6);
}
