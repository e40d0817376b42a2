/*
 * Soak-tests VanticAudioProcessor on a virtual MIDI backend whose one output and one input port
 * connect to an InstrumentEmulator. An audio thread runs a fixed number of blocks with host MIDI
 * while a second thread automates random parameters and a third floods the input with instrument
 * bursts. Meanwhile the test's own thread pumps messages, drains the engine's queues, stalls now
 * and then, and feeds a watchdog whenever the block count moves. At the end it checks that each
 * queue's largest drain stayed within its limit, that the host MIDI buffer stayed within capacity,
 * and that the instrument saw clock ticks but no stop.
 */
#include "plugin/VanticAudioProcessor.h"
#include "standins/VirtualMidiBackend.h"
#include "tests/support/InstrumentEmulator.h"
#include "tests/support/InstrumentFlood.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/SanitizedBuild.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

// Many block calls on an audio thread while a host automates parameters from
// another thread, the instrument floods the input and the message thread
// hands the engine's changes to the host: nothing may hang, crash or grow
// without bound.
namespace
{

// 10000 blocks of 512 at 48 kHz is about 106.7 s of audio: 213.3 quarters at 120 bpm, or about
// 5120 clock ticks.
constexpr double soakRate = 48000.0;
constexpr int soakBlockSize = 512;
constexpr int blockCount = 10000;
// This is the longest the watchdog allows between two reports of progress.
constexpr int watchdogSeconds = 120;

// The instrumented builds run many times slower; a thinner flood keeps the
// same mix of messages without the input falling far behind.
constexpr int floodPauseMs = sanitizedBuild ? 4 : 1;
// Each pass sends 16 parameter changes and then sleeps for this long.
constexpr int automationPauseMs = sanitizedBuild ? 2 : 1;

/** A playing host transport, moved on by the audio thread alone. */
struct PlayingHead : public juce::AudioPlayHead
{
    // Each call reports the same fixed 120 bpm and the current ppq, always as playing.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setPpqPosition (ppq);
        info.setIsPlaying (true);
        return info;
    }

    // 512 samples at 48 kHz and 120 bpm moves ppq on by 0.02133 quarters.
    void advance (int samples) { ppq += samples / soakRate * 120.0 / 60.0; }

    double ppq = 0.0;
};

class ProcessBlockSoak : public ::testing::Test
{
protected:
    // The ports are added to the backend before the processor exists, then both device lists are
    // refreshed and port 0 is opened in each direction. The rate is set before prepareToPlay, and
    // the constructor waits for the first output to be delivered and clears the records, so only
    // messages sent during the test are counted.
    ProcessBlockSoak()
    {
        backend.addOutput ("Tamro MIDI", "tamro-out");
        backend.addInput ("Tamro MIDI", "tamro-in");

        VanticAudioProcessor::EngineOptions options;
        options.dataFolder = harness.folder;
        options.midiBackend = &backend;
        harness.processor = std::make_unique<VanticAudioProcessor> (options);

        auto& engine = processor().engine;
        engine.ports->updateDeviceList (false);
        engine.ports->updateDeviceList (true);
        engine.openPort (false, 0);
        engine.openPort (true, 0);

        processor().setRateAndBufferSizeDetails (soakRate, soakBlockSize);
        processor().prepareToPlay (soakRate, soakBlockSize);
        processor().setPlayHead (&playHead);
        processor().addListener (&host);

        EXPECT_TRUE (backend.waitUntilDelivered ("tamro-out", hangLimitMilliseconds));
        instrument.clearRecords();
    }

    // playHead and host are declared after harness and are destroyed before the processor, so both
    // are detached first.
    ~ProcessBlockSoak() override
    {
        processor().removeListener (&host);
        processor().setPlayHead (nullptr);
    }

    VanticAudioProcessor& processor() { return *harness.processor; }

    VirtualMidiBackend backend; // outlives the processor
    ProcessorHarness harness;
    InstrumentEmulator instrument { backend, "tamro-out", "tamro-in" };
    PlayingHead playHead;
    HostRecorder host;
};
} // namespace

TEST_F (ProcessBlockSoak, BlocksAutomationAndAnInputFloodTogetherStayBoundedAndFinish)
{
    // Every block the audio thread runs is a step.
    Watchdog watchdog ("ProcessBlockSoak", watchdogSeconds);

    auto& engine = processor().engine;
    // Turns on clock output and MIDI traffic in both directions so that every path is loaded.
    engine.sendClock = true;
    engine.forwardHostMidi = true;
    engine.copyInstrumentMidiToHost = true;

    std::atomic<bool> audioDone { false }, stop { false };
    std::atomic<int> blocksRun { 0 }, largestHostBuffer { 0 };

    std::thread audioThread ([&]
                             {
                                 juce::AudioBuffer<float> audio (2, soakBlockSize);
                                 juce::MidiBuffer midi;
                                 midi.ensureSize (4096);

                                 for (int block = 0; block < blockCount; ++block)
                                 {
                                     midi.clear();
                                     // Each block cycles channels 1 to 16 and spreads four events
                                     // across the block, ending with a note-off on its last
                                     // sample.
                                     midi.addEvent (juce::MidiMessage::noteOn (1 + block % 16, block % 128, (juce::uint8) 100), 0);
                                     midi.addEvent (juce::MidiMessage::controllerEvent (1 + block % 16, 1, block % 128), 100);
                                     midi.addEvent (juce::MidiMessage::pitchWheel (1 + block % 16, (block * 37) % 16384), 300);
                                     midi.addEvent (juce::MidiMessage::noteOff (1 + block % 16, block % 128), 511);

                                     processor().processBlock (audio, midi);
                                     // Only this thread writes the maximum, so a load followed by
                                     // a store is enough.
                                     largestHostBuffer = std::max (largestHostBuffer.load(), midi.getNumEvents());
                                     playHead.advance (soakBlockSize);
                                     // The test's own thread polls this count to tell the watchdog
                                     // that blocks are still running.
                                     blocksRun = block + 1;

                                     // A pause now and then, as between a real host's callbacks,
                                     // so that the other threads run alongside for a few seconds.
                                     if (block % 2 == 0)
                                         juce::Thread::sleep (1);
                                 }

                                 audioDone = true; });

    std::thread automationThread ([&]
                                  {
                                      // The fixed seed makes the sequence of parameter changes
                                      // repeat from run to run.
                                      std::mt19937 random (1234);
                                      const auto rows = processor().getNumParameters();
                                      std::uniform_int_distribution<int> row (0, rows - 1);
                                      std::uniform_real_distribution<float> value (0.0f, 1.0f);

                                      while (! stop)
                                      {
                                          for (int i = 0; i < 16; ++i)
                                              processor().setParameter (row (random), value (random));

                                          juce::Thread::sleep (automationPauseMs);
                                      } });

    std::atomic<int> floodSent { 0 };
    std::thread floodThread ([&]
                             {
                                 std::mt19937 random (99);

                                 while (! stop)
                                 {
                                     for (const auto& message : InstrumentFlood::burst (random))
                                         if (instrument.sendToPlugin (message))
                                             ++floodSent;

                                     juce::Thread::sleep (floodPauseMs);
                                 } });

    // The message thread: the host-change broadcaster's messages, and the
    // editor reading its queues now and then. Twice a second it stalls
    // for a moment so that the host-change queue fills as far as it can.
    size_t hostValues = 0;
    size_t largestStatus = 0, largestParameters = 0, largestHostChanges = 0;
    auto nextStall = juce::Time::getMillisecondCounterHiRes() + 500.0;

    // The loop ends once the audio thread has finished, and the watchdog is fed only when the
    // block count has moved since the last pass.
    for (int blocksSeen = 0; ! audioDone;)
    {
        if (const int blocks = blocksRun.load(); blocks != blocksSeen)
        {
            blocksSeen = blocks;
            watchdog.progressed();
        }

        pumpMessages (20);
        largestStatus = std::max (largestStatus, engine.takeStatusEvents().size());
        largestParameters = std::max (largestParameters, engine.takeParameterEvents().size());
        for (const auto& call : host.take())
            hostValues += call.kind == HostRecorder::Kind::value ? 1 : 0;

        // Every 500 ms the thread sleeps for 200 ms before draining host changes, so that queue
        // reaches its fullest and its bound is tested.
        if (juce::Time::getMillisecondCounterHiRes() > nextStall)
        {
            juce::Thread::sleep (200);
            largestHostChanges = std::max (largestHostChanges, engine.takeHostChanges().size());
            nextStall = juce::Time::getMillisecondCounterHiRes() + 500.0;
        }
    }

    // Setting stop lets the automation and flood loops end; the audio thread has already finished.
    stop = true;
    audioThread.join();
    automationThread.join();
    floodThread.join();

    // The code waits until the input is idle and the output delivered, then pumps messages, so the
    // final drains below include everything still in flight.
    EXPECT_TRUE (backend.waitUntilInputIdle ("tamro-in", hangLimitMilliseconds));
    EXPECT_TRUE (backend.waitUntilDelivered ("tamro-out", hangLimitMilliseconds));
    pumpMessages (50);

    largestStatus = std::max (largestStatus, engine.takeStatusEvents().size());
    largestParameters = std::max (largestParameters, engine.takeParameterEvents().size());
    largestHostChanges = std::max (largestHostChanges, engine.takeHostChanges().size());

    EXPECT_EQ (blocksRun.load(), blockCount);
    EXPECT_GT (floodSent.load(), 0);
    EXPECT_GT (largestStatus, 0u);
    EXPECT_LE (largestStatus, (size_t) EngineQueues::QueueLimit);
    EXPECT_GT (largestParameters, 0u);
    EXPECT_LE (largestParameters, (size_t) EngineQueues::QueueLimit);
    EXPECT_LE (largestHostChanges, (size_t) HostChangeQueue::capacity);
    EXPECT_GT (hostValues, 0u); // the broadcaster's drain reached the host
    EXPECT_LE (largestHostBuffer.load(), ToHostMidiBuffer::capacity);

    // 10,000 blocks of a playing transport at 120 bpm: about 5,100 ticks.
    const auto clock = instrument.getClock();
    // The transport plays from start to end without stopping or jumping, so the instrument must
    // see many ticks and no stop.
    EXPECT_GT (clock.ticks, 4000);
    EXPECT_EQ (clock.stops, 0);
}
