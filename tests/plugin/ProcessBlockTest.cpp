/*
 * Tests the processor's block call between the host and the instrument. Each fixture wires a
 * virtual MIDI backend to an emulated instrument, builds the processor with a clock the test sets
 * by hand, opens the first output and input, and prepares it at 48 kHz with 512-sample blocks.
 * Tests drive blocks through run(), which also moves a hand-driven transport. They then check what
 * reached the output port and the instrument, what the block left in the host's MidiBuffer, and
 * what status words the engine queued for the editor. The last tests count heap allocations inside
 * processBlock once the first blocks are past.
 */
#include "engine/JuceMidiBackend.h"
#include "plugin/VanticAudioProcessor.h"
#include "standins/VirtualMidiBackend.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/InstrumentEmulator.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/StandInMidiDevices.h"
#include "tests/support/UncountedOutputLayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The processor's block call as the MIDI bridge between the host and the
// instrument: over virtual ports with the emulated instrument at the other end.
namespace
{
using Bytes = std::vector<uint8_t>;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;

/** A host transport that the test moves by hand. With onlyOnChanges it
    answers as JUCE's LV2 wrapper does under a host that sends the position
    only when it changes (jalv): in the first block, and then only when the
    transport starts, stops or moves other than by the samples played. */
struct FakePlayHead : public juce::AudioPlayHead
{
    // With onlyOnChanges off, every call reports; with it on, a call reports only when playing or
    // ppq differ from what was last told.
    juce::Optional<PositionInfo> getPosition() const override
    {
        // An empty Optional stands for the wrapper having no position to give for this block.
        if (onlyOnChanges && told && playing == toldPlaying && ppq == toldPpq)
            return {};

        // The told fields are mutable because getPosition is const, yet it must remember what it
        // last reported.
        told = true;
        toldPlaying = playing;
        toldPpq = ppq;

        PositionInfo info;
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        return info;
    }

    void advance (int samples)
    {
        if (playing)
        {
            // For a 512-sample block at 120 bpm: 512 / 48000 * 120 / 60 = 0.02133 quarters.
            const auto quarters = samples / rate * bpm / 60.0;
            ppq += quarters;
            // toldPpq moves with ppq, so motion that only follows the samples played never counts
            // as a change; only a hand-set ppq or playing does.
            toldPpq += quarters;
        }
    }

    double bpm = 120.0;
    double ppq = 0.0;
    bool playing = false;
    bool onlyOnChanges = false;

private:
    mutable bool told = false, toldPlaying = false;
    mutable double toldPpq = 0.0;
};

juce::uint32 word (int kind, int channel, int data)
{
    // Packs kind into bits 24–31, channel into 16–23 and data into the low 16 bits, the layout the
    // expected status events use; word (0x90, 0, 60 << 8 | 100) is 0x90003C64.
    return ((juce::uint32) kind << 24) | ((juce::uint32) channel << 16) | (juce::uint32) data;
}

class ProcessBlock : public ::testing::Test
{
protected:
    explicit ProcessBlock (bool openOutput = true, bool throughJuceBackend = false)
    {
        backend.addOutput ("Tamro MIDI", "tamro-out");
        backend.addInput ("Tamro MIDI", "tamro-in");

        VanticAudioProcessor::EngineOptions options;
        options.dataFolder = harness.folder;
        options.midiBackend = throughJuceBackend ? static_cast<MidiBackend*> (&juceBackend) : &outputLayer;
        // The engine's clock reads stamp, so tests set the time that the engine stamps its
        // messages with.
        options.clock = [this]
        { return stamp.load(); };
        harness.processor = std::make_unique<VanticAudioProcessor> (options);

        auto& engine = processor().engine;
        // Both device lists must be read before openPort can open index 0 of either.
        engine.ports->updateDeviceList (false);
        engine.ports->updateDeviceList (true);

        if (openOutput)
        {
            engine.openPort (false, 0);
            engine.openPort (true, 0);
        }

        processor().setRateAndBufferSizeDetails (rate, blockSize);
        processor().prepareToPlay (rate, blockSize);
        processor().setPlayHead (&playHead);

        if (openOutput)
        {
            // Opening the output sends something to it; waiting here lets the clearing below start
            // each test from nothing recorded.
            EXPECT_TRUE (backend.waitUntilDelivered ("tamro-out", hangLimitMilliseconds));
        }

        // The records, status events and to-host messages left from construction and opening are
        // dropped so that each test sees only what its own blocks make.
        backend.clearRecordedBlocks ("tamro-out");
        instrument.clearRecords();
        engine.takeStatusEvents();
        engine.clearToHostMessages();
    }

    // playHead is declared after harness and so is destroyed first; the processor drops its
    // pointer before then.
    ~ProcessBlock() override { processor().setPlayHead (nullptr); }

    VanticAudioProcessor& processor() { return *harness.processor; }

    /** Hands on any block that met the ports' lock held elsewhere and was
        queued, as the ports' timer does when it comes round, and waits for
        the output: nothing the blocks sent is still on its way. */
    bool sendsDelivered()
    {
        // Calling the ports' timer directly hands on any queued block now, instead of waiting for
        // the timer to fire.
        processor().engine.ports->timerCallback();
        return backend.waitUntilDelivered ("tamro-out", hangLimitMilliseconds);
    }

    void run (juce::MidiBuffer& midi)
    {
        processor().processBlock (audio, midi);
        // The transport moves after the block, so the next block sees the position the samples
        // just played have reached.
        playHead.advance (blockSize);
    }

    void runEmpty (int blocks)
    {
        for (int i = 0; i < blocks; ++i)
        {
            juce::MidiBuffer none;
            run (none);
        }
    }

    // Lists each event as its bytes and sample position, in the buffer's order, so that whole
    // buffers compare with EXPECT_EQ.
    static std::vector<std::pair<Bytes, int>> contentOf (const juce::MidiBuffer& midi)
    {
        std::vector<std::pair<Bytes, int>> result;

        for (const auto meta : midi)
            result.emplace_back (Bytes (meta.data, meta.data + meta.numBytes), meta.samplePosition);

        return result;
    }

    // Members are destroyed in reverse order, so the processor in harness goes before stamp, the
    // backends and backend it uses.
    VirtualMidiBackend backend; // outlives the processor
    UncountedOutputLayer outputLayer { backend };
    StandInMidiDevices juceDevices;
    JuceMidiBackend juceBackend { juceDevices };
    // Atomic because the engine may read the clock on threads other than the test's.
    std::atomic<juce::uint32> stamp { 1000 };
    ProcessorHarness harness;
    InstrumentEmulator instrument { backend, "tamro-out", "tamro-in" };
    FakePlayHead playHead;
    juce::AudioBuffer<float> audio { 2, blockSize };
};

class ProcessBlockWithoutOutput : public ProcessBlock
{
protected:
    ProcessBlockWithoutOutput()
        : ProcessBlock (false)
    {
    }
};

/** The plug-in's own backend, with stand-ins only for JUCE's devices: the
    path that ships, down to the device's send. */
class ProcessBlockThroughJuceBackend : public ProcessBlock
{
protected:
    ProcessBlockThroughJuceBackend()
        : ProcessBlock (true, true)
    {
    }
};
} // namespace

TEST_F (ProcessBlock, ForwardsTheHostsMidiDueAfterTheSendDelay)
{
    processor().engine.forwardHostMidi = true;

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 90), 10);
    midi.addEvent (juce::MidiMessage::controllerEvent (2, 1, 64), 100);

    // The due time of a forwarded block is its send time plus the send latency, so it must fall
    // between these two bounds.
    const auto before = juce::Time::getMillisecondCounterHiRes() + processor().sendLatency();
    run (midi);
    const auto after = juce::Time::getMillisecondCounterHiRes() + processor().sendLatency();

    ASSERT_TRUE (backend.waitUntilDelivered ("tamro-out", hangLimitMilliseconds));
    ASSERT_TRUE (instrument.waitForReceivedCount (2));

    // The volume controller stays with the host; the note and the wheel go.
    std::vector<std::pair<Bytes, int>> forwarded;
    for (const auto& block : backend.getRecordedBlocks ("tamro-out"))
    {
        EXPECT_GE (block.dueMs, before);
        EXPECT_LE (block.dueMs, after);
        EXPECT_EQ (block.samplesPerSecond, rate);

        for (const auto& m : block.messages)
            forwarded.emplace_back (m.bytes, m.samplePosition);
    }

    // The note keeps position 0 and the channel 2 modulation wheel keeps 100; the channel 1 volume
    // at 10 is missing.
    EXPECT_EQ (forwarded, (std::vector<std::pair<Bytes, int>> { { { 0x90, 60, 100 }, 0 }, { { 0xB1, 1, 64 }, 100 } }));
    ASSERT_EQ (instrument.getNotes().size(), 1u);
    EXPECT_EQ (instrument.getNotes()[0].note, 60);
    ASSERT_EQ (instrument.getControllers().size(), 1u);
    EXPECT_EQ (instrument.getControllers()[0].controller, 1);

    // Every message is shown in the editor, forwarded or not.
    EXPECT_EQ (processor().engine.takeStatusEvents(),
               (std::vector<juce::uint32> { word (0x90, 0, 60 << 8 | 100), word (0xB0, 1, 7 << 8 | 90), word (0xB0, 1, 1 << 8 | 64) }));
}

TEST_F (ProcessBlock, ForwardingOffSendsNothingButStillMirrors)
{
    processor().engine.forwardHostMidi = false;
    juce::MidiBuffer midi;
    // A note-on with velocity 0 is mirrored as a note-off, and channel 3 becomes 2 in the status
    // word.
    midi.addEvent (juce::MidiMessage::noteOn (3, 64, (juce::uint8) 0), 5);
    midi.addEvent (juce::MidiMessage::programChange (3, 9), 6);
    run (midi);

    ASSERT_TRUE (sendsDelivered());
    EXPECT_TRUE (backend.getRecordedBlocks ("tamro-out").empty());
    EXPECT_EQ (instrument.getReceivedCount(), 0u);
    EXPECT_EQ (processor().engine.takeStatusEvents(), (std::vector<juce::uint32> { word (0x80, 2, 64 << 8), word (0xC0, 3, 9) }));
}

TEST_F (ProcessBlock, ClockFollowsAPlayingHostOnlyWhileSwitchedOn)
{
    processor().engine.sendClock = true;
    playHead.playing = true;
    runEmpty (20); // 10240 samples: 0.4267 quarter notes from 0

    // Wait for at least twelve arrivals before reading the clock, since delivery runs on another
    // thread.
    ASSERT_TRUE (instrument.waitForReceivedCount (12));
    ASSERT_TRUE (backend.waitUntilDelivered ("tamro-out", hangLimitMilliseconds));
    auto clock = instrument.getClock();
    EXPECT_EQ (clock.ticks, 11); // one per 1/24 quarter note: 0 .. 10/24
    EXPECT_EQ (clock.songPositions, (std::vector<int> { 0 })); // the first block is a relocation
    EXPECT_EQ (clock.stops, 0);

    instrument.clearRecords();
    processor().engine.sendClock = false;
    runEmpty (20);
    ASSERT_TRUE (sendsDelivered());
    EXPECT_EQ (instrument.getClock().ticks, 0);
}

TEST_F (ProcessBlock, ClockRollsOnWithAHostThatTellsTheTransportOnlyWhenItChanges)
{
    processor().engine.sendClock = true;

    // 100 blocks of 512 at 48 kHz and 120 bpm: 2.13 quarter notes, 52 clocks.
    const auto rollFromZero = [this] (bool onlyOnChanges)
    {
        // Each roll first plays one stopped block at 0 and clears what it sent, so both rolls
        // start from the same stopped state.
        playHead.onlyOnChanges = onlyOnChanges;
        playHead.playing = false;
        playHead.ppq = 0.0;
        runEmpty (1);
        EXPECT_TRUE (backend.waitUntilDelivered ("tamro-out", hangLimitMilliseconds));
        instrument.clearRecords();

        playHead.playing = true;
        runEmpty (100);
        // 100 blocks move 2.133 quarters, 51.2 clocks, so ticks fall at 0 to 51: 52 ticks and one
        // continue make 53.
        EXPECT_TRUE (instrument.waitForReceivedCount (53));
        EXPECT_TRUE (sendsDelivered());

        std::vector<Bytes> received;

        for (const auto& r : instrument.getReceived())
            received.push_back (r.bytes);

        return std::make_pair (received, instrument.getClock());
    };

    const auto everyBlock = rollFromZero (false);
    const auto onChanges = rollFromZero (true);

    EXPECT_EQ (everyBlock.second.ticks, 52);
    EXPECT_EQ (everyBlock.second.continues, 1);
    EXPECT_EQ (onChanges.second.ticks, everyBlock.second.ticks);
    EXPECT_EQ (onChanges.second.stops, 0);
    // Both hosts must produce the same bytes in the same order, not only the same counts.
    EXPECT_EQ (onChanges.first, everyBlock.first);
}

TEST_F (ProcessBlock, AHostThatStopsAndThenFallsSilentStaysStopped)
{
    processor().engine.sendClock = true;
    playHead.onlyOnChanges = true;
    playHead.playing = true;
    runEmpty (10);

    playHead.playing = false;
    runEmpty (1);
    // The stop and the relocation it brings.
    EXPECT_TRUE (instrument.waitForReceivedCount (2));
    EXPECT_TRUE (backend.waitUntilDelivered ("tamro-out", hangLimitMilliseconds));
    instrument.clearRecords();

    // Silent blocks of a stopped host neither start the clock nor relocate it.
    runEmpty (20);
    // With onlyOnChanges the stopped host reports nothing in these blocks, and the engine must not
    // read that silence as a start.
    EXPECT_TRUE (sendsDelivered());
    EXPECT_EQ (instrument.getReceivedCount(), 0u);
}

TEST_F (ProcessBlock, StoppedHostGetsStopAndSongPositionOnce)
{
    processor().engine.sendClock = true;
    // Three stopped blocks, but the stop and the song position at 0 are sent once, not once per
    // block.
    runEmpty (3);

    ASSERT_TRUE (instrument.waitForReceivedCount (2));
    ASSERT_TRUE (sendsDelivered());
    const auto received = instrument.getReceived();
    ASSERT_EQ (received.size(), 2u);
    EXPECT_EQ (received[0].bytes, (Bytes { 0xFC }));
    EXPECT_EQ (received[1].bytes, (Bytes { 0xF2, 0, 0 }));
}

TEST_F (ProcessBlock, HostMidiIsReplacedByTheEnginesMessagesSpreadOverTheBlock)
{
    auto& engine = processor().engine;
    const juce::uint8 noteOn[] = { 0x92, 48, 77 };
    const juce::uint8 noteOff[] = { 0x82, 48, 0 };

    // The three messages are stamped 1000, 1005 and 1010 ms; the block spreads them in order, the
    // middle one at about half of the last one's position.
    stamp = 1000;
    engine.copyToHost (noteOn, 3);
    stamp = 1005;
    engine.echoModWheelToHost (1, 64);
    stamp = 1010;
    engine.copyToHost (noteOff, 3);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 90), 300);
    run (midi);

    // The host's note and volume are gone; only the engine's three messages remain.
    EXPECT_EQ (contentOf (midi), (std::vector<std::pair<Bytes, int>> { { { 0x92, 48, 77 }, 0 }, { { 0xB0, 1, 64 }, 233 }, { { 0x82, 48, 0 }, 465 } }));

    // Taken once: the next block has nothing, and the host's MIDI never comes back.
    midi.addEvent (juce::MidiMessage::noteOn (1, 61, (juce::uint8) 100), 0);
    run (midi);
    // The new note was added after the first run, yet the buffer comes back empty.
    EXPECT_TRUE (midi.isEmpty());
}

TEST_F (ProcessBlock, InstrumentNotesReachTheHostWhenCopyingIsOn)
{
    auto& engine = processor().engine;
    engine.copyInstrumentMidiToHost = true;

    ASSERT_TRUE (instrument.sendToPlugin ({ 0x90, 62, 90 }));
    // Waiting until the input is idle makes sure the input thread has handled the note before the
    // block takes it.
    ASSERT_TRUE (backend.waitUntilInputIdle ("tamro-in", hangLimitMilliseconds));

    juce::MidiBuffer midi;
    run (midi);
    EXPECT_EQ (contentOf (midi), (std::vector<std::pair<Bytes, int>> { { { 0x90, 62, 90 }, 0 } }));
}

TEST_F (ProcessBlock, AudioPassesThroughUnchanged)
{
    // A varied, nonzero pattern, so exact equality shows no sample was cleared, scaled or moved.
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < blockSize; ++i)
            audio.setSample (ch, i, (float) (ch + 1) * 0.001f * (float) (i % 97) - 0.05f);

    juce::AudioBuffer<float> expected;
    expected.makeCopyOf (audio);

    processor().engine.sendClock = true;
    processor().engine.forwardHostMidi = true;
    playHead.playing = true;
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);
    run (midi);

    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (audio.getSample (ch, i), expected.getSample (ch, i)) << ch << " " << i;
}

TEST_F (ProcessBlockWithoutOutput, NothingIsSentButMirroringAndToHostStillRun)
{
    auto& engine = processor().engine;
    engine.sendClock = true;
    engine.forwardHostMidi = true;
    engine.echoModWheelToHost (2, 5);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    run (midi);

    // The echoed wheel for channel 2 comes out as 0xB1; the host's note does not stay in the
    // buffer but is still mirrored.
    EXPECT_EQ (contentOf (midi), (std::vector<std::pair<Bytes, int>> { { { 0xB1, 1, 5 }, 0 } }));
    EXPECT_EQ (engine.takeStatusEvents(), (std::vector<juce::uint32> { word (0x90, 0, 60 << 8 | 100) }));
    EXPECT_EQ (backend.getRecordedBlocks ("tamro-out").size(), 0u);
}

TEST_F (ProcessBlock, TheRateOfTheHostBecomesTheEngines)
{
    // A rate with a fraction and a smaller block than prepareToPlay gave; the block call alone
    // must take them over.
    processor().setRateAndBufferSizeDetails (96000.7, 256);
    juce::AudioBuffer<float> small (2, 256);
    juce::MidiBuffer midi;
    processor().processBlock (small, midi);

    // The engine keeps 96000.0, not 96000.7.
    EXPECT_EQ (processor().engine.sampleRate.load(), 96000.0);
    EXPECT_EQ (processor().engine.sampleRateIndex.load(), 3);
    EXPECT_EQ (processor().engine.blockSize.load(), 256);
}

namespace
{
/** Steady state for many blocks: a playing transport with clock on, host
    MIDI forwarded and mirrored, and the engine's messages for the host. */
long long countAllocations (ProcessBlock& fixture, VanticAudioProcessor& processor, FakePlayHead& playHead, juce::AudioBuffer<float>& audio)
{
    juce::ignoreUnused (fixture);
    auto& engine = processor.engine;
    engine.sendClock = true;
    engine.forwardHostMidi = true;
    playHead.playing = true;

    juce::MidiBuffer midi;
    // Reserves room beforehand, so events the processor writes into this buffer inside the counted
    // scope never grow it.
    midi.ensureSize (4096);
    long long allocations = 0;

    // 10,000 counted blocks after 100 warm-up blocks.
    for (int block = 0; block < 10100; ++block)
    {
        midi.clear();
        // Sixteen controllers, one per channel, alternating modulation wheel and volume, at
        // positions 0 to 465 (15 * 31).
        for (int e = 0; e < 16; ++e)
            midi.addEvent (juce::MidiMessage::controllerEvent (1 + (e % 16), e % 2 == 0 ? 1 : 7, (block + e) % 128), e * 31);

        engine.echoModWheelToHost (1, block % 128);
        engine.copyToHost (std::array<juce::uint8, 3> { 0x90, (juce::uint8) (block % 128), 100 }.data(), 3);

        {
            // Only allocations made inside this scope count, so filling the buffer and queueing
            // the engine's messages above are outside it.
            const ScopedAllocationCount count;
            processor.processBlock (audio, midi);

            if (block >= 100) // the first blocks may find the host's buffers cold
                allocations += count.count();
        }

        playHead.advance (audio.getNumSamples());

        if (block % 64 == 0)
            engine.takeStatusEvents(); // the editor reading its queue
    }

    return allocations;
}
} // namespace

TEST_F (ProcessBlockWithoutOutput, NoHeapAllocationInSteadyState)
{
    // Without an open output nothing is sent, so this measures mirroring, clock timing and the
    // to-host path alone.
    EXPECT_EQ (countAllocations (*this, processor(), playHead, audio), 0);
}

TEST_F (ProcessBlock, NoHeapAllocationInSteadyStateWithAnOpenOutput)
{
    EXPECT_EQ (countAllocations (*this, processor(), playHead, audio), 0);
    // Once delivered, the instrument's tick count shows the sends went out; 10,000 blocks at
    // 0.02133 quarters each make over 5000 clocks.
    EXPECT_TRUE (backend.waitUntilDelivered ("tamro-out", hangLimitMilliseconds));

    // The sends did reach the output.
    EXPECT_GT (instrument.getClock().ticks, 1000);
}

TEST_F (ProcessBlockThroughJuceBackend, NoHeapAllocationInSteadyStateWithAnOpenOutput)
{
    EXPECT_EQ (countAllocations (*this, processor(), playHead, audio), 0);

    // The clock reached the device. (The blocks come a hundred times faster
    // than a host's, so the FIFO may drop some, and on a loaded machine many:
    // what counts here is that sends were made at all, not how many.)
    const auto clockTicks = [this]
    {
        const auto sent = juceDevices.getSent();
        return std::count_if (sent.begin(), sent.end(), [] (const auto& s)
                              { return s.bytes == Bytes { 0xF8 }; });
    };

    // Polls the devices' record until more than 100 clock bytes arrive or the hang limit passes.
    const auto end = juce::Time::getMillisecondCounterHiRes() + hangLimitMilliseconds;

    while (clockTicks() <= 100 && juce::Time::getMillisecondCounterHiRes() < end)
        juce::Thread::sleep (10);

    EXPECT_GT (clockTicks(), 100);
}

TEST_F (ProcessBlock, BusyLocksAreNeverWaitedForAndNothingIsLost)
{
    auto& engine = processor().engine;
    engine.forwardHostMidi = false;
    engine.echoModWheelToHost (1, 42);

    std::atomic<bool> held { false }, release { false };
    std::thread other ([&]
                       {
                           // The other thread takes the engine's lock and then the processor's,
                           // and keeps both until release is set.
                           const juce::ScopedLock engineHeld (engine.engineLock);
                           const juce::ScopedLock processorHeld (processor().processorLock);
                           held = true;
                           while (! release)
                               juce::Thread::sleep (1); });

    // The block must not start until both locks are surely held elsewhere.
    while (! held)
        juce::Thread::sleep (1);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    run (midi); // returns although both locks are taken elsewhere
    // With forwarding off and the engine's queue out of reach, the host's note is not left in the
    // buffer.
    EXPECT_TRUE (midi.isEmpty());

    release = true;
    other.join();

    // What could not be handed over then comes with the next block.
    EXPECT_TRUE (engine.takeStatusEvents().empty());
    // Once the locks are free, this block hands over both the echoed wheel and the mirrored note
    // held back from the first block.
    run (midi);
    EXPECT_EQ (contentOf (midi), (std::vector<std::pair<Bytes, int>> { { { 0xB0, 1, 42 }, 0 } }));
    EXPECT_EQ (engine.takeStatusEvents(), (std::vector<juce::uint32> { word (0x90, 0, 60 << 8 | 100) }));
}
