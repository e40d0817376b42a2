/*
 * Times the MIDI stages of one audio block over a synthetic host buffer. Each timed iteration
 * first copies the prepared buffer into a preallocated work buffer. It then runs the clock, the
 * forwarder, the mirror and its flush, and the to-host replacement on that buffer, in that order.
 * NullOutput and NullSink take in whatever leaves the chain, counting or summing it so the
 * optimizer cannot drop the work. The song sample advances by one block per iteration, so the
 * clock sees time move.
 */
#include "plugin/HostMidiForwarder.h"
#include "plugin/HostMidiMirror.h"
#include "plugin/MidiClockState.h"
#include "plugin/ToHostSpreader.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>

// Per-block cost of the MIDI side of block processing: clock, forwarding,
// mirroring into the status queue and the to-host spread. Every block starts
// from a fresh copy of the host's MIDI; PassThroughCopy is that copy alone,
// the baseline to subtract.
namespace
{
// Reports itself open and counts the events handed to it. The count totals all iterations, so the
// counter at the end divides it back to one block.
struct NullOutput : public BridgeOutput
{
    bool isOutputOpen() const override { return true; }

    void sendPiece (const juce::MidiBuffer& handedOver, double startMs, double samplesPerSecond) override
    {
        messages += handedOver.getNumEvents();
        // Folds both doubles into one value kept alive, so the arguments count as used.
        benchmark::DoNotOptimize (startMs + samplesPerSecond);
    }

    long long messages = 0;
};

struct NullSink : public StatusEventSink
{
    // Reads every word so the flushed data is touched; returning true accepts each push.
    bool tryPushStatusEvents (const juce::uint32* words, int count) override
    {
        for (int i = 0; i < count; ++i)
            sum += words[i];

        return true;
    }

    juce::uint32 sum = 0;
};

// A stamped short message with room for three bytes, of which numBytes are used.
struct Stamped
{
    juce::uint32 stamp;
    juce::uint8 bytes[3];
    juce::uint8 numBytes;
};

// Four fixed items reached through size and operator[]; replaceHostMidi reads these as the
// messages to place.
struct Taken
{
    std::array<Stamped, 4> slots {};

    int size() const noexcept { return 4; }
    const Stamped& operator[] (int i) const noexcept { return slots[(size_t) i]; }
};

juce::MidiBuffer hostEvents (int numEvents, int blockSize)
{
    // A host's typical mix: notes, controllers, the wheel, bend.
    std::mt19937 rng (1);
    juce::MidiBuffer buffer;

    for (int i = 0; i < numEvents; ++i)
    {
        // Spreads events evenly from sample 0. With 16 events in a 128-sample block, event i lands
        // at 8 * i, so event 5 is at 40. The 64-bit product keeps large blocks from overflowing.
        const auto at = (int) ((int64_t) i * blockSize / juce::jmax (1, numEvents));
        // The generator is seeded with 1, so every call yields the same sequence of channels from
        // 1 to 16.
        const auto channel = 1 + (int) (rng() % 16);

        // Cycles through five kinds, so 5n events hold n of each kind.
        switch (i % 5)
        {
            case 0:
                buffer.addEvent (juce::MidiMessage::noteOn (channel, 60, (juce::uint8) 100), at);
                break;
            case 1:
                buffer.addEvent (juce::MidiMessage::noteOff (channel, 60), at);
                break;
            case 2:
                buffer.addEvent (juce::MidiMessage::controllerEvent (channel, 7, 90), at);
                break;
            case 3:
                buffer.addEvent (juce::MidiMessage::controllerEvent (channel, 1, 64), at);
                break;
            default:
                buffer.addEvent (juce::MidiMessage::pitchWheel (channel, 9000), at);
                break;
        }
    }

    return buffer;
}

// The host's buffer as the block receives it: its bytes copied whole into a
// buffer with room (adding event by event would cost more than all the rest).
void copyHostMidi (const juce::MidiBuffer& source, juce::MidiBuffer& work)
{
    // clearQuick keeps the storage that ensureSize reserved, so the copy does not reallocate while
    // the source fits.
    work.data.clearQuick();
    // Appends the source's raw bytes in one step, which keeps the events' order and sample
    // positions.
    work.data.addArray (source.data.begin(), source.data.size());
}
} // namespace

static void BridgeBlock (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    const auto numEvents = (int) state.range (1);
    const auto clockOn = state.range (2) != 0;
    const auto sampleRate = 44100.0;

    MidiClockState clock;
    clock.prepare (blockSize);
    HostMidiForwarder forwarder;
    auto mirror = std::make_unique<HostMidiMirror>();
    NullOutput output;
    NullSink sink;

    const auto source = hostEvents (numEvents, blockSize);
    juce::MidiBuffer work;
    // Reserves 65536 bytes up front so copies inside the loop need no allocation.
    work.ensureSize (65536);

    Taken taken;
    // Four note-ons, notes 60 to 63 at velocity 100, stamped 1000, 1003, 1006 and 1009.
    for (int i = 0; i < 4; ++i)
        taken.slots[(size_t) i] = { (juce::uint32) (1000 + 3 * i), { 0x90, (juce::uint8) (60 + i), 100 }, 3 };

    int64_t songSample = 0;
    MidiClockState::Transport transport;
    transport.isPlaying = true;

    for (auto _ : state)
    {
        copyHostMidi (source, work);

        // At 44100 Hz one quarter note every 22050 samples is two per second, so the clock sees
        // 120 BPM.
        transport.ppqPosition = (double) songSample / 22050.0;
        clock.processBlock (transport, blockSize, sampleRate, clockOn, output, 1000.0);
        forwarder.forward (work, true, output, 1000.0, sampleRate);
        mirror->mirror (work);
        mirror->flush (sink);
        // Runs after every stage that reads the host's events from work.
        ToHostSpreader::replaceHostMidi (work, taken, blockSize);

        benchmark::DoNotOptimize (work.data.getRawDataPointer());
        songSample += blockSize;
    }

    // kAvgIterations divides the total by the iteration count, giving messages sent per block.
    state.counters["sent"] = benchmark::Counter ((double) output.messages, benchmark::Counter::kAvgIterations);
}

static void PassThroughCopy (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    const auto source = hostEvents ((int) state.range (1), blockSize);
    juce::MidiBuffer work;
    work.ensureSize (65536);

    for (auto _ : state)
    {
        copyHostMidi (source, work);
        benchmark::DoNotOptimize (work.data.getRawDataPointer());
    }
}

// Four block sizes, three event counts and clock off or on make 24 runs.
BENCHMARK (BridgeBlock)
    ->ArgNames ({ "block", "events", "clock" })
    ->ArgsProduct ({ { 32, 128, 512, 2048 }, { 0, 16, 256 }, { 0, 1 } })
    ->Unit (benchmark::kMicrosecond);

// Uses the same block sizes and event counts as BridgeBlock, so every BridgeBlock run has a
// baseline to subtract.
BENCHMARK (PassThroughCopy)
    ->ArgNames ({ "block", "events" })
    ->ArgsProduct ({ { 32, 128, 512, 2048 }, { 0, 16, 256 } })
    ->Unit (benchmark::kMicrosecond);
