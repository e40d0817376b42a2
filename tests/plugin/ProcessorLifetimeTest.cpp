#include "plugin/VanticAudioProcessor.h"
#include "standins/VirtualMidiBackend.h"
#include "tests/support/InstrumentEmulator.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ParameterRows.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

// JUCE's LV2 wrapper creates and deletes the processor on the host's thread
// while JUCE's message thread runs the processor's callbacks.
namespace
{
/** A host that takes its time over each value it is told of, on the
    message thread, inside the processor's change callback. */
struct SlowHost : public juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
    {
        ++values;
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::atomic<int> values { 0 };
};

struct ProcessorLifetime : public ::testing::Test
{
    ProcessorLifetime()
    {
        backend.addOutput ("Tamro MIDI", "tamro-out");
        backend.addInput ("Tamro MIDI", "tamro-in");

        // Saved ports: every processor opens them while it is being built.
        const auto first = create();
        first->engine.portNames.setName (0, "Tamro MIDI");
        first->engine.portNames.setName (1, "Tamro MIDI");
        first->engine.writePortNames();
    }

    std::unique_ptr<VanticAudioProcessor> create()
    {
        VanticAudioProcessor::EngineOptions options;
        options.dataFolder = folder.getFolder();
        options.midiBackend = &backend;
        return std::make_unique<VanticAudioProcessor> (options);
    }

    VirtualMidiBackend backend; // outlives every processor
    TemporaryFolder folder;
    InstrumentEmulator instrument { backend, "tamro-out", "tamro-in" };
};
} // namespace

TEST_F (ProcessorLifetime, BuiltAndDestroyedOffTheMessageThreadWhileItsCallbacksRun)
{
    const Watchdog watchdog ("ProcessorLifetime", 600);
    SlowHost host;
    std::atomic<bool> stop { false }, done { false };
    std::atomic<int> cycles { 0 }, opened { 0 };

    // Controllers with changing values: each one is a host change for the
    // message thread to hand on.
    std::thread floodThread ([&]
                             {
                                 for (int i = 0; ! stop; ++i)
                                 {
                                     instrument.sendToPlugin ({ (uint8_t) (0xB0 | (i % 16)), (uint8_t) (1 + i % 8), (uint8_t) (i % 128) });

                                     if (i % 4 == 0)
                                         std::this_thread::sleep_for (std::chrono::milliseconds (1));
                                 } });

    std::thread hostThread ([&]
                            {
                                for (int i = 0; i < 200; ++i)
                                {
                                    auto processor = create();
                                    opened += processor->engine.ports->isInputOpen() ? 1 : 0;

                                    {
                                        // JUCE reads its listener list unlocked while it notifies.
                                        const juce::MessageManagerLock whileAdding;
                                        processor->addListener (&host);
                                    }

                                    // Posts the arrangement's sending to the message thread.
                                    processor->setCurrentProgram (i % 3);
                                    processor->setParameter (levelRow (i % 16), (float) (i % 7) / 7.0f);
                                    std::this_thread::sleep_for (std::chrono::milliseconds (i % 4));

                                    processor.reset();
                                    ++cycles;
                                }

                                done = true; });

    while (! done)
        pumpMessages (1);

    hostThread.join();
    stop = true;
    floodThread.join();
    pumpMessages (50);

    EXPECT_EQ (cycles.load(), 200);
    EXPECT_EQ (opened.load(), 200);
    EXPECT_GT (host.values.load(), 0) << "the message thread ran the change callback meanwhile";
}

TEST_F (ProcessorLifetime, DestroyingWhileTheMessageThreadWaitsForTheHostsLockFinishes)
{
    const Watchdog watchdog ("ProcessorLifetime", 60);

    // The host's thread holds a lock of the host's while it deletes the
    // processor; the message thread waits for that lock meanwhile.
    auto processor = create();
    std::mutex hostLock;
    std::atomic<bool> locked { false };

    std::thread hostThread ([&]
                            {
                                const std::lock_guard<std::mutex> hold (hostLock);
                                locked = true;
                                processor.reset(); });

    while (! locked)
        std::this_thread::yield();

    {
        const std::lock_guard<std::mutex> wait (hostLock);
    }

    hostThread.join();
    EXPECT_EQ (processor, nullptr);
}
