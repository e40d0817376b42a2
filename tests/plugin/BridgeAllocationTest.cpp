/*
 * Checks that the bridge's per-block MIDI work allocates nothing once it is warmed up. That work
 * is the clock, forwarding host MIDI to an output, mirroring it into a status sink, and replacing
 * the host buffer with taken messages. BridgeRig owns every piece and a seeded generator, and
 * runBlock drives them in one fixed order over random block sizes, transports and host MIDI. A
 * first test shows that the allocation counter sees only its own thread's allocations, so the
 * later zero means something.
 */
#include "plugin/HostMidiForwarder.h"
#include "plugin/HostMidiMirror.h"
#include "plugin/MidiClockState.h"
#include "plugin/ToHostSpreader.h"
#include "support/AllocationCounter.h"
#include "support/BridgeFakes.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <random>
#include <thread>

namespace
{
/** An output that only counts: what a port's hand-over costs is not ours. */
struct CountingOutput : public BridgeOutput
{
    // Always open, so the clock and forwarder hand over pieces every block instead of skipping the
    // output.
    bool isOutputOpen() const override { return true; }

    void sendPiece (const juce::MidiBuffer& handedOver, double, double) override
    {
        ++pieces;
        // Counted so the steady-state test can confirm that real traffic went out.
        messages += handedOver.getNumEvents();
    }

    long long pieces = 0, messages = 0;
};

/** The messages taken from the engine's to-host buffer in one block. */
struct TakenMessages
{
    // fillTaken uses at most 8 of these slots, so the array never overflows.
    std::array<StampedMessage, 32> slots {};
    int count = 0;

    int size() const noexcept { return count; }
    const StampedMessage& operator[] (int i) const noexcept { return slots[(size_t) i]; }
};

/** Everything the block processing does with MIDI, in its order. */
struct BridgeRig
{
    MidiClockState clock;
    HostMidiForwarder forwarder;
    HostMidiMirror mirror;
    CountingOutput output;
    RecordingStatusSink sink { 1 << 12 };
    juce::MidiBuffer host;
    TakenMessages taken;
    // A fixed seed makes every run replay the same blocks.
    std::mt19937 rng { 42 };

    double sampleRate = 44100.0;
    int64_t songSample = 0;
    bool playing = true;
    // Starting high keeps fillTaken's nowMs - 20 stamps from wrapping below zero.
    juce::uint32 nowMs = 100000;
    long long blocks = 0;

    BridgeRig()
    {
        // Sized for the largest block runBlock picks, 2048 samples.
        clock.prepare (2048);
        host.ensureSize (16384); // as a host's wrapper gives its MIDI buffer room
    }

    int pick (int lo, int hi) { return std::uniform_int_distribution<int> (lo, hi) (rng); }

    void fillHostMidi (int n)
    {
        host.clear();
        static const juce::uint8 sysEx[] = { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };

        // Sixteen events per block at random offsets inside the block, or all at 0 when the block
        // is empty.
        for (int i = 0; i < 16; ++i)
        {
            const auto at = n > 0 ? pick (0, n - 1) : 0;
            const auto channel = (juce::uint8) pick (0, 15);
            juce::uint8 bytes[3] { 0, (juce::uint8) pick (0, 127), (juce::uint8) pick (0, 127) };

            switch (pick (0, 9))
            {
                case 0:
                    bytes[0] = (juce::uint8) (0xB0 | channel);
                    bytes[1] = 7;
                    break;
                case 1:
                    bytes[0] = (juce::uint8) (0xB0 | channel);
                    bytes[1] = 1;
                    break;
                case 2:
                    bytes[0] = (juce::uint8) (0xE0 | channel);
                    break;
                case 3:
                    // Offers a zero-length event before a two-byte program change.
                    host.addEvent (bytes, 0, at);
                    bytes[0] = (juce::uint8) (0xC0 | channel);
                    host.addEvent (bytes, 2, at);
                    continue;
                case 4:
                    host.addEvent (sysEx, (int) sizeof (sysEx), at);
                    continue;
                case 5:
                    bytes[0] = (juce::uint8) (0xB0 | channel);
                    // Every 50th block this is controller 123, which the mirror expands into 129
                    // words (see its tests). That is a far larger burst than any other kind.
                    bytes[1] = (juce::uint8) (blocks % 50 == 0 ? 123 : 64);
                    break;
                case 6:
                    bytes[0] = (juce::uint8) (0x80 | channel);
                    break;
                default:
                    bytes[0] = (juce::uint8) (0x90 | channel);
                    break;
            }

            host.addEvent (bytes, 3, at);
        }
    }

    void fillTaken()
    {
        // From 0 to 8 messages, stamped 20 ms back and 3 ms apart.
        taken.count = pick (0, 8);

        for (int i = 0; i < taken.count; ++i)
        {
            auto& m = taken.slots[(size_t) i];
            m.stamp = nowMs - 20 + (juce::uint32) (i * 3);
            m.bytes[0] = 0x90;
            m.bytes[1] = (juce::uint8) (60 + i);
            m.bytes[2] = 100;
            m.numBytes = 3;
        }
    }

    void runBlock()
    {
        // About one block in 13 is tiny or empty (0 to 16 samples), the rest 32 to 2048.
        const auto n = pick (0, 12) == 0 ? pick (0, 16) : pick (32, 2048);

        // The transport: mostly playing on, now and then a relocation, a stop,
        // a start, or a loop around the current bar.
        MidiClockState::Transport t;
        // Of 61 outcomes, 58 leave the transport playing on unchanged.
        switch (pick (0, 60))
        {
            case 0:
                songSample = pick (0, 2000000);
                break;
            case 1:
                playing = ! playing;
                break;
            case 2:
                t.isLooping = true;
                break;
            default:
                break;
        }

        t.isPlaying = playing;
        // 22050 samples per quarter note is 120 bpm at 44100 Hz.
        t.ppqPosition = (double) songSample / 22050.0;
        // For example, ppq 3.4 gives a loop from 3 to 4.
        t.loopStart = std::floor (t.ppqPosition);
        t.loopEnd = t.loopStart + 1.0;

        fillHostMidi (n);
        fillTaken();
        // While the lock is taken, flush leaves the words pending for a later block.
        sink.lockTaken = blocks % 7 == 3; // the editor is draining now and then

        const auto startMs = (double) nowMs + 64.0;
        clock.processBlock (t, n, sampleRate, true, output, startMs);
        forwarder.forward (host, true, output, startMs, sampleRate);
        mirror.mirror (host);
        mirror.flush (sink);
        // Must come last: the forwarder and mirror read the host's own MIDI before this overwrites
        // it.
        ToHostSpreader::replaceHostMidi (host, taken, n);

        if (playing)
            songSample += n;

        // About 44 samples per millisecond at 44100 Hz; integer division drops the remainder.
        nowMs += (juce::uint32) (n / 44);
        ++blocks;
    }
};
} // namespace

TEST (BridgeAllocation, TheCounterSeesAllocationsOnItsOwnThreadOnly)
{
    std::atomic<bool> go { false };
    // The thread waits until the counter exists, so its allocation happens while counting is live.
    std::thread other ([&go]
                       {
                           while (! go.load())
                               std::this_thread::yield();
                           auto q = std::make_unique<std::array<char, 100>>(); });

    ScopedAllocationCount count;
    go = true;
    other.join();
    EXPECT_EQ (count.count(), 0);

    auto p = std::make_unique<int> (3);
    std::vector<int> v (10);
    // One allocation for the int and one for the vector's storage.
    EXPECT_EQ (count.count(), 2);
}

TEST (BridgeAllocation, TenThousandBlocksInSteadyStateAllocateNothing)
{
    // Built, with its buffers sized, before counting starts.
    auto rig = std::make_unique<BridgeRig>();

    // Warm-up blocks let any first-use growth happen outside the counted span.
    for (int i = 0; i < 100; ++i)
        rig->runBlock();

    long long allocations = 0;
    {
        ScopedAllocationCount count;

        for (int i = 0; i < 10000; ++i)
            rig->runBlock();

        // Read inside the scope, before the counter goes away.
        allocations = count.count();
    }

    EXPECT_EQ (allocations, 0);

    // The run did what a real one does.
    EXPECT_GT (rig->output.messages, 100000);
    EXPECT_GT (rig->sink.numPushed, 100000);
    // Many refused pushes show that the waiting path was exercised as well.
    EXPECT_GT (rig->sink.refusals, 1000);
}
