/*
 * Tests MidiClockState, which turns one host transport snapshot per block into MIDI real-time
 * bytes (F8 clock, FB continue, FC stop, F2 song position) and passes them to a bridge output. The
 * helpers build stopped, playing and looping Transport values. ClockRig runs each block in a fixed
 * order: runClockStep, then a read of getClockBuffer, then sendClockBuffer. playSpan places each
 * block at an absolute song sample, so clock positions can be checked against the 120 bpm quarter
 * grid. Further tests cover the static helpers samplesPerClock and songPositionFor, reading a play
 * head through Transport::fromPositionInfo, and TransportFollower carrying the last host answer
 * across silent blocks.
 */
#include "plugin/MidiClockState.h"
#include "support/BridgeFakes.h"

#include <gtest/gtest.h>

namespace
{
using Transport = MidiClockState::Transport;

// One clock is a 24th of this, 918.75 samples, so clock m falls on sample ceil(m * 918.75).
constexpr double samplesPerQuarter = 22050.0; // 120 bpm at 44100 Hz

// Only bpm and ppqPosition are set here; every other field keeps Transport's default.
Transport stoppedAt (double ppq, double bpm = 120.0)
{
    Transport t;
    t.bpm = bpm;
    t.ppqPosition = ppq;
    return t;
}

Transport playingAt (double ppq, double bpm = 120.0)
{
    auto t = stoppedAt (ppq, bpm);
    t.isPlaying = true;
    return t;
}

// Looping is layered on a playing transport because the loop tests need the clock running.
Transport loopingAt (double ppq, double loopStart, double loopEnd)
{
    auto t = playingAt (ppq);
    t.isLooping = true;
    t.loopStart = loopStart;
    t.loopEnd = loopEnd;
    return t;
}

/** Runs blocks through the clock and records what it produces and sends. */
struct ClockRig
{
    MidiClockState clock;
    RecordingBridgeOutput output;
    double sampleRate = 44100.0;
    double startMs = 5000.0;

    // Sized for the largest block these tests run, which is 8192 samples in the 600 bpm test.
    ClockRig() { clock.prepare (8192); }

    // The produced events are described before sendClockBuffer runs, so a test still sees what was
    // computed with the switch off, when the buffer is found empty afterwards.
    juce::String block (const Transport& t, int numSamples, bool clockSwitch = true)
    {
        clock.runClockStep (t, numSamples, sampleRate, clockSwitch);
        const auto produced = describeMidiBuffer (clock.getClockBuffer());
        clock.sendClockBuffer (clockSwitch, output, startMs, sampleRate);
        return produced;
    }

    /** Plays on from song sample `from` in blocks of blockSize up to `to`,
        returning everything produced with song-sample positions. */
    juce::StringArray playSpan (int64_t from, int64_t to, int blockSize, const Transport& shape)
    {
        juce::StringArray events;

        for (auto s = from; s < to; s += blockSize)
        {
            auto t = shape;
            // The block's position comes from its song sample at 120 bpm whatever the shape holds;
            // for example sample 44100 gives 2.0 quarters.
            t.ppqPosition = (double) s / samplesPerQuarter;
            // The last block is cut short when the span does not divide evenly, so no block runs
            // past `to`.
            const auto n = (int) juce::jmin ((int64_t) blockSize, to - s);
            clock.runClockStep (t, n, sampleRate, true);

            // Each entry reads as absolute song sample plus upper-case hex bytes, for example
            // "22050:F8" for the clock on beat one.
            for (const auto m : clock.getClockBuffer())
                events.add (juce::String (s + m.samplePosition) + ":" + juce::String::toHexString (m.data, m.numBytes).toUpperCase());

            clock.sendClockBuffer (true, output, startMs, sampleRate);
        }

        return events;
    }
};

// Keeps only the sample positions of clock bytes, dropping continue, stop and song-position
// entries.
juce::StringArray clocksOnly (const juce::StringArray& events)
{
    juce::StringArray result;

    for (const auto& e : events)
        if (e.endsWith (":F8"))
            result.add (e.upToFirstOccurrenceOf (":", false, false));

    return result;
}
} // namespace

// The period is rate * 60 / (bpm * 24), rounded to nearest with ties to even: 44100 * 60 / 2880 =
// 918.75 gives 919, 612.5 gives 612 and 1837.5 gives 1838. Non-positive, non-finite or huge tempos
// and a zero rate all give 0.
TEST (MidiClockState, ClockPeriodRoundsToNearestWithHalvesToEven)
{
    struct Case
    {
        double bpm, rate;
        int expected;
    };

    const Case cases[] = {
        { 120.0, 44100.0, 919 }, // 918.75
        { 120.0, 48000.0, 1000 },
        { 180.0, 44100.0, 612 }, // 612.5, to even
        { 60.0, 44100.0, 1838 }, // 1837.5, to even
        { 0.0, 44100.0, 0 },
        { -120.0, 44100.0, 0 },
        { 1.0e12, 44100.0, 0 },
        { 120.0, 0.0, 0 },
        { std::numeric_limits<double>::quiet_NaN(), 44100.0, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (MidiClockState::samplesPerClock (c.bpm, c.rate), c.expected) << c.bpm << " bpm at " << c.rate;
}

// The song position counts sixteenths rounded up: 2.3 quarters is 9.2 sixteenths and gives 10,
// 0.01 gives 1. Negative input gives 0, as do infinity and NaN, and the result is capped at 16383,
// the 14-bit maximum, so 4095.8 (16383.2) gives 16383.
TEST (MidiClockState, SongPositionIsTheNextSixteenthClampedToFourteenBits)
{
    struct Case
    {
        double ppq;
        int expected;
    };

    const Case cases[] = {
        { 0.0, 0 },
        { 2.3, 10 },
        { 4.0, 16 },
        { 8.0, 32 },
        { 0.01, 1 },
        { -0.01, 0 },
        { -8.0, 0 },
        { 4095.75, 16383 },
        { 4095.8, 16383 },
        { 1.0e6, 16383 },
        { std::numeric_limits<double>::infinity(), 0 },
        { std::numeric_limits<double>::quiet_NaN(), 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (MidiClockState::songPositionFor (c.ppq), c.expected) << c.ppq;
}

TEST (MidiClockState, FirstStoppedBlockSendsStopAndSongPositionOnceWhenTheSwitchIsOn)
{
    ClockRig rig;

    // The first block always announces stop and position at offset 0; the identical second block
    // produces nothing, so neither is repeated.
    EXPECT_EQ (rig.block (stoppedAt (0.0), 512), "0:FC 0:F2 00 00");
    EXPECT_EQ (rig.block (stoppedAt (0.0), 512), "");
    EXPECT_EQ (rig.output.describe(), "FC, F2 00 00");

    const auto sent = rig.output.sent();
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_DOUBLE_EQ (sent[0].dueMs(), rig.startMs);
    EXPECT_DOUBLE_EQ (sent[1].dueMs(), rig.startMs);
}

TEST (MidiClockState, WithTheSwitchOffTheStateAdvancesButNothingIsSent)
{
    ClockRig rig;

    EXPECT_EQ (rig.block (stoppedAt (0.0), 512, false), "0:FC 0:F2 00 00");
    EXPECT_EQ (rig.block (stoppedAt (0.0), 512, false), "");
    // With the switch off, the playing block still produces the continue and marks the clock
    // running, so turning the switch on later sends no fresh continue.
    EXPECT_EQ (rig.block (playingAt (0.0), 1024, false), "0:FB");
    EXPECT_EQ (rig.output.numMessages(), 0);
    EXPECT_TRUE (rig.clock.getClockBuffer().isEmpty());
    EXPECT_FALSE (rig.clock.isClockEnabled());
    EXPECT_TRUE (rig.clock.isRunning());
}

TEST (MidiClockState, PlaybackFromZeroSendsContinueThenClocksOnTheQuarterGrid)
{
    ClockRig rig;
    rig.block (stoppedAt (0.0), 512);

    // Offsets 919, 1838, 2757 and 3675 are ceil of 918.75, 1837.5, 2756.25 and 3675: each clock
    // goes on the first sample at or past its exact time.
    EXPECT_EQ (rig.block (playingAt (0.0), 4000), "0:FB 0:F8 919:F8 1838:F8 2757:F8 3675:F8");
    EXPECT_EQ (rig.output.describe(), "FC, F2 00 00, FB, F8, F8, F8, F8, F8");

    // Each message leaves at the block's start plus its offset at the rate.
    const auto sent = rig.output.sent();
    // 3675 samples at 44100 Hz is about 83.33 ms after the block's start.
    EXPECT_NEAR (sent.back().dueMs(), rig.startMs + 1000.0 * 3675 / 44100.0, 1.0e-9);
}

TEST (MidiClockState, ClocksKeepTheHostsBeatOverALongPlay)
{
    // Clock m falls on the first sample at or past m/24 quarter notes: 24 per
    // quarter, every 24th exactly on the beat, however the blocks fall.
    ClockRig rig;
    rig.block (stoppedAt (0.0), 512);

    const auto quarters = 200;
    // 200 quarters is 4,410,000 samples, run as 8820 blocks of 500.
    const auto clocks = clocksOnly (rig.playSpan (0, (int64_t) (quarters * samplesPerQuarter), 500, playingAt (0.0)));

    ASSERT_EQ (clocks.size(), quarters * 24);

    for (int q = 0; q < quarters; ++q)
        EXPECT_EQ (clocks[q * 24].getLargeIntValue(), (int64_t) (q * samplesPerQuarter)) << q;

    for (int m = 0; m < clocks.size(); ++m)
        EXPECT_EQ (clocks[m].getLargeIntValue(), (int64_t) std::ceil (m * 918.75)) << m;
}

TEST (MidiClockState, RelocatingWhilePlayingSendsSongPositionAndContinue)
{
    {
        // Playing with the continue already sent: stop, song position 16,
        // continue at the first sample at or past 4.0, and the clock there.
        ClockRig rig;
        rig.block (stoppedAt (0.0), 512);
        rig.block (playingAt (0.0), 512);
        // The clock grid carries on across blocks: clock 1 is due at song sample 919, which is
        // offset 407 in the block starting at 512.
        EXPECT_EQ (rig.block (playingAt (512 / samplesPerQuarter), 512), "407:F8");

        // The host jumps from sample 1024 to 4.0 quarters, which is 16 (0x10) sixteenths. Because
        // 4.0 lies exactly on a sixteenth, the continue and its clock both go out at offset 0.
        EXPECT_EQ (rig.block (playingAt (4.0), 100), "0:FC 0:F2 10 00 0:FB 0:F8");
        EXPECT_TRUE (! rig.clock.isContinuePending());
        EXPECT_DOUBLE_EQ (rig.clock.getNextSongPosition(), 4.0);
    }
    {
        // Relocating again before the continue went out: no second stop.
        ClockRig rig;
        rig.block (stoppedAt (0.0), 512);
        rig.block (playingAt (0.0), 512);
        // 2.3 quarters announces sixteenth 10 (0x0A). Its time, 2.5 quarters, is 4410 samples
        // away, beyond this 100-sample block, so the continue stays pending.
        EXPECT_EQ (rig.block (playingAt (2.3), 100), "0:FC 0:F2 0A 00");
        EXPECT_TRUE (rig.clock.isContinuePending());
        // No stop this time because the clock is already stopped; only the new position, then a
        // continue at once, since 4.0 is on a sixteenth.
        EXPECT_EQ (rig.block (playingAt (4.0), 100), "0:F2 10 00 0:FB 0:F8");
    }
}

TEST (MidiClockState, ContinueWaitsForTheAnnouncedSixteenth)
{
    ClockRig rig;
    EXPECT_EQ (rig.block (stoppedAt (2.3), 512), "0:FC 0:F2 0A 00");

    // 2.3 quarters is song sample 50715; the continue is due at 2.5 (55125).
    const auto events = rig.playSpan (50715, 50715 + 6000, 1000, playingAt (0.0));
    // Clocks run on the song grid before the continue: 51450 is 56 * 918.75. Clock 60 lands at
    // 55125 together with the continue.
    EXPECT_EQ (events.joinIntoString (" "), "51450:F8 52369:F8 53288:F8 54207:F8 55125:FB 55125:F8 56044:F8");
}

TEST (MidiClockState, LoopSendsOneStopOneClockPeriodBeforeTheEndAndResumesAfterTheJumpBack)
{
    ClockRig rig;
    const auto shape = loopingAt (0.0, 8.0, 16.0);

    // Announces sixteenth 60; the continue then falls at 15.0 quarters, which is song sample
    // 330750.
    rig.block (stoppedAt (15.0), 512);
    auto events = rig.playSpan ((int64_t) (15 * samplesPerQuarter), (int64_t) (16 * samplesPerQuarter), 441, shape);

    // 16.0 quarters is song sample 352800; the stop falls on the first sample
    // whose distance to it is at most 919 samples.
    juce::StringArray notClocks;
    for (const auto& e : events)
        if (! e.endsWith (":F8"))
            notClocks.add (e);

    // 352800 - 351881 = 919, one rounded clock period before the loop end, and 351881 lies inside
    // a 441-sample block rather than on its edge.
    EXPECT_EQ (notClocks.joinIntoString (" "), "330750:FB 351881:FC");
    EXPECT_TRUE (rig.clock.isLoopStopSent());

    // The host jumps back to the loop start: song position 32 without another
    // stop, the continue at 8.0 itself.
    auto back = shape;
    back.ppqPosition = 8.0;
    // 8.0 quarters is 32 (0x20) sixteenths. Because the loop stop has already gone out, only the
    // position, the continue and the clocks follow, and the flag clears.
    EXPECT_EQ (rig.block (back, 1000), "0:F2 20 00 0:FB 0:F8 919:F8");
    EXPECT_FALSE (rig.clock.isLoopStopSent());

    // The next pass stops again before the end.
    events = rig.playSpan ((int64_t) (8 * samplesPerQuarter) + 1000, (int64_t) (16 * samplesPerQuarter), 2048, shape);
    EXPECT_TRUE (events.contains ("351881:FC"));
}

TEST (MidiClockState, NoLoopStopWhilePlayingPastTheLoopEnd)
{
    // Hosts that keep looping switched on while the song plays beyond the loop
    // would otherwise get a stop that nothing resumes.
    ClockRig rig;
    rig.block (stoppedAt (20.0), 512);

    // The whole span from 20 to 30 quarters lies beyond the loop end at 16, so no loop stop is
    // due.
    const auto events = rig.playSpan ((int64_t) (20 * samplesPerQuarter), (int64_t) (30 * samplesPerQuarter), 512, loopingAt (0.0, 8.0, 16.0));
    EXPECT_FALSE (events.joinIntoString (" ").contains ("FC"));
    EXPECT_FALSE (rig.clock.isLoopStopSent());
}

TEST (MidiClockState, LoopWithEqualEndsIsNoLoop)
{
    ClockRig rig;
    rig.block (stoppedAt (15.0), 512);
    // A loop whose start equals its end gets no loop stop even while crossing 16.0.
    const auto events = rig.playSpan ((int64_t) (15 * samplesPerQuarter), (int64_t) (17 * samplesPerQuarter), 512, loopingAt (0.0, 16.0, 16.0));
    EXPECT_FALSE (events.joinIntoString (" ").contains ("FC"));
}

TEST (MidiClockState, StoppingSendsStopAndSongPositionAndLeavesTheContinuePending)
{
    ClockRig rig;
    rig.block (stoppedAt (0.0), 512);
    rig.block (playingAt (0.0), 512);

    // 512 samples is 0.0232 quarters, or 0.093 sixteenths, which rounds up to 1.
    EXPECT_EQ (rig.block (stoppedAt (512 / samplesPerQuarter), 512), "0:FC 0:F2 01 00");
    EXPECT_TRUE (rig.clock.isContinuePending());
    EXPECT_FALSE (rig.clock.isRunning());
    EXPECT_EQ (rig.block (stoppedAt (512 / samplesPerQuarter), 512), "");

    // Relocating while stopped announces the new place.
    EXPECT_EQ (rig.block (stoppedAt (8.0), 512), "0:FC 0:F2 20 00");
}

TEST (MidiClockState, RecordingCountsAsPlaying)
{
    ClockRig rig;
    rig.block (stoppedAt (0.0), 512);

    auto t = stoppedAt (0.0);
    t.isRecording = true;
    // isRecording alone, with isPlaying false, still starts the clock.
    EXPECT_EQ (rig.block (t, 1000), "0:FB 0:F8 919:F8");
}

TEST (MidiClockState, ACountInBeforeTheSongAnnouncesZeroAndContinuesAtZero)
{
    ClockRig rig;
    // A negative position announces sixteenth 0.
    EXPECT_EQ (rig.block (stoppedAt (-2.0), 512), "0:FC 0:F2 00 00");

    // The span runs from one second before song zero in 4096-sample blocks. The continue lands at
    // song sample 0 just before the first clock, with no stop in between.
    const auto events = rig.playSpan (-44100, 1000, 4096, playingAt (0.0));
    const auto all = events.joinIntoString (" ");
    EXPECT_TRUE (all.contains ("0:FB 0:F8")) << all;
    EXPECT_EQ (events.indexOf ("0:FB"), events.indexOf ("0:F8") - 1);
    EXPECT_FALSE (all.contains ("FC"));
}

TEST (MidiClockState, PositionsBeyondTheLastSongPositionAnnounceTheLast)
{
    ClockRig rig;
    // 5000 quarters is 20000 sixteenths, capped to 16383; 7F 7F is its two 7-bit bytes, low byte
    // first.
    EXPECT_EQ (rig.block (stoppedAt (5000.0), 512), "0:FC 0:F2 7F 7F");
    EXPECT_TRUE (rig.block (playingAt (5000.0), 512).startsWith ("0:FB"));
}

TEST (MidiClockState, EmptyBlocksDoNotRepeatSongPositions)
{
    ClockRig rig;
    rig.block (stoppedAt (0.0), 512);
    rig.block (playingAt (0.0), 512);

    // A zero-sample block still announces the relocation, but the continue waits for a block with
    // a sample to put it on, and the second empty block adds nothing.
    EXPECT_EQ (rig.block (playingAt (4.0), 0), "0:FC 0:F2 10 00");
    EXPECT_EQ (rig.block (playingAt (4.0), 0), "");
    EXPECT_EQ (rig.block (playingAt (4.0), 100), "0:FB 0:F8");

    // From stopped, an empty first playing block after a relocation.
    EXPECT_EQ (rig.block (stoppedAt (6.0), 512), "0:FC 0:F2 18 00");
    // Already stopped at 6.0 (0x18), the move to 8.0 (0x20) in an empty block sends only the new
    // position.
    EXPECT_EQ (rig.block (playingAt (8.0), 0), "0:F2 20 00");
    EXPECT_EQ (rig.block (playingAt (8.0), 100), "0:FB 0:F8");
}

TEST (MidiClockState, AMissedBlockIsNotTakenForARelocation)
{
    ClockRig rig;
    rig.block (stoppedAt (0.0), 512);
    rig.block (playingAt (0.0), 512);

    // Moves the expected position on by 4096 samples, so 512 + 4096 = 4608 is where the song
    // should be next.
    rig.clock.noteMissedBlock (4096);
    EXPECT_EQ (rig.block (playingAt (4608 / samplesPerQuarter), 512), "");

    // Without the note the same gap is a relocation.
    ClockRig other;
    other.block (stoppedAt (0.0), 512);
    other.block (playingAt (0.0), 512);
    // 4608 samples is 0.209 quarters, or 0.84 sixteenths, which rounds up to 1.
    EXPECT_EQ (other.block (playingAt (4608 / samplesPerQuarter), 512), "0:FC 0:F2 01 00");
}

TEST (MidiClockState, SmallPositionDifferencesWithinAMillisecondAreNoRelocation)
{
    ClockRig rig;
    rig.block (stoppedAt (0.0), 512);
    rig.block (playingAt (0.0), 512);

    // 40 samples ahead of where the song should be (1 ms is 44.1 samples).
    EXPECT_EQ (rig.block (playingAt ((512 + 40) / samplesPerQuarter), 512), "367:F8");
    // The expected start is 552 + 512 = 1064 but the host reports 1114, 50 samples off, so this
    // counts as a relocation to sixteenth 1.
    EXPECT_EQ (rig.block (playingAt ((1024 + 40 + 50) / samplesPerQuarter), 512), "0:FC 0:F2 01 00");
}

TEST (MidiClockState, TheSwitchTakesEffectFromTheNextBlockWhilePlaying)
{
    ClockRig rig;
    rig.block (stoppedAt (0.0), 512, false);
    rig.block (playingAt (0.0), 1000, false);
    EXPECT_EQ (rig.output.numMessages(), 0);

    // Clock 2 is due at 1838, which is offset 838 in this block; only the clock goes out, with no
    // continue.
    EXPECT_EQ (rig.block (playingAt (1000 / samplesPerQuarter), 1000, true), "838:F8");
    EXPECT_EQ (rig.output.describe(), "F8");

    // Switching off mid-play stops producing and sending at once; the earlier clock stays the only
    // one sent.
    EXPECT_EQ (rig.block (playingAt (2000 / samplesPerQuarter), 1000, false), "");
    EXPECT_EQ (rig.output.describe(), "F8");
}

TEST (MidiClockState, NoUsableTempoGivesNoClocksButKeepsTheTransport)
{
    // Below 1 bpm a clock period lasts more than ten seconds at 44.1 kHz and
    // the song's sample numbers outgrow 64 bits a few quarter notes in.
    for (const auto bpm : { 0.0, -10.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 0.5, 0.999, 1.0e-12 })
    {
        ClockRig rig;
        // 1.0 quarter announces sixteenth 4. The transport messages still go out even though the
        // tempo yields no clock period.
        EXPECT_EQ (rig.block (stoppedAt (1.0, bpm), 512), "0:FC 0:F2 04 00") << bpm;
        EXPECT_EQ (rig.block (playingAt (1.0, bpm), 2048), "0:FB") << bpm;
        // With no usable tempo, a position that stays the same for 2048 samples is not taken for a
        // relocation, and no clocks appear.
        EXPECT_EQ (rig.block (playingAt (1.0, bpm), 2048), "") << bpm;
        EXPECT_EQ (rig.block (stoppedAt (1.0, bpm), 512), "0:FC 0:F2 04 00") << bpm;
    }
}

TEST (MidiClockState, NoBlockCarriesMoreClocksThanItHasSamples)
{
    struct Case
    {
        double bpm, rate, ppq;
    };

    // Song positions whose sample numbers do not fit in 64 bits.
    const Case cases[] = {
        { 1.0e-12, 44100.0, 8.0 },
        { 1.0e-12, 44100.0, 1.0e9 },
        { 120.0, 1.0e11, 1.0e9 },
        { 1.0, 1.0e12, -1.0e9 },
    };

    for (const auto& c : cases)
    {
        ClockRig rig;
        rig.sampleRate = c.rate;
        rig.block (stoppedAt (c.ppq, c.bpm), 512);

        for (int b = 0; b < 3; ++b)
        {
            auto t = playingAt (c.ppq, c.bpm);
            rig.clock.runClockStep (t, 512, c.rate, true);
            // The bound allows one clock per sample plus two more messages, however large the
            // computed sample numbers get.
            EXPECT_LE (rig.clock.getClockBuffer().getNumEvents(), 512 + 2) << c.bpm << " bpm at " << c.rate << ", " << c.ppq;
            rig.clock.sendClockBuffer (true, rig.output, rig.startMs, c.rate);
        }
    }
}

TEST (MidiClockState, ClosedOutputLeavesTheStateAsItWas)
{
    MidiClockState clock;
    RecordingBridgeOutput output;
    output.open = false;

    // With the output closed, processBlock leaves the clock not running and getLastPpq at its
    // initial value.
    clock.processBlock (playingAt (3.0), 512, 44100.0, true, output, 0.0);
    EXPECT_FALSE (clock.isRunning());
    EXPECT_DOUBLE_EQ (clock.getLastPpq(), -999.0);

    output.open = true;
    clock.processBlock (stoppedAt (3.0), 512, 44100.0, true, output, 100.0);
    // Because nothing was recorded while the output was closed, this block acts as a first block:
    // 3.0 quarters gives 12 (0x0C) sixteenths.
    EXPECT_EQ (output.describe(), "FC, F2 0C 00");
}

TEST (MidiClockState, ManyClocksInOneBlockGoOutInPiecesInOrder)
{
    // 600 bpm at 44100 Hz: a clock every 183.75 samples, 45 in a block of 8192.
    ClockRig rig;
    // At 600 bpm the period is 183.75 samples; an 8192-sample block holds clocks 0 to 44, so 45
    // clocks plus the continue make 46 messages.
    rig.block (stoppedAt (0.0, 600.0), 512);
    // Drops the first block's stop and position so the count below covers the playing block only.
    rig.output.clear();

    const auto produced = rig.block (playingAt (0.0, 600.0), 8192);
    EXPECT_EQ (rig.output.numMessages(), 46);
    EXPECT_LE (rig.output.maxEventsInAPiece(), BridgeOutput::maxEventsPerPiece);
    EXPECT_GE (rig.output.numPieces(), 2);

    const auto sent = rig.output.sent();
    for (size_t i = 1; i < sent.size(); ++i)
    {
        EXPECT_LE (sent[i - 1].samplePosition, sent[i].samplePosition);
        // Every piece carries the same block start in milliseconds; timing lives in each message's
        // sample position.
        EXPECT_DOUBLE_EQ (sent[i].startMs, rig.startMs);
    }

    // 184 and 368 are ceil of 183.75 and 367.5.
    EXPECT_TRUE (produced.startsWith ("0:FB 0:F8 184:F8 368:F8"));
}

TEST (MidiClockStateTransport, ReadsThePlayHeadsPositionWithDefaultsForWhatIsMissing)
{
    {
        // An empty PositionInfo defaults to 120 bpm and position 0.
        const auto t = Transport::fromPositionInfo ({}, 44100.0);
        EXPECT_DOUBLE_EQ (t.bpm, 120.0);
        EXPECT_DOUBLE_EQ (t.ppqPosition, 0.0);
        EXPECT_FALSE (t.isPlaying || t.isRecording || t.isLooping);
    }
    {
        juce::AudioPlayHead::PositionInfo info;
        info.setBpm (90.0);
        info.setPpqPosition (12.5);
        info.setIsPlaying (true);
        info.setIsLooping (true);
        info.setLoopPoints (juce::AudioPlayHead::LoopPoints { 4.0, 8.0 });
        const auto t = Transport::fromPositionInfo (info, 44100.0);
        EXPECT_DOUBLE_EQ (t.bpm, 90.0);
        EXPECT_DOUBLE_EQ (t.ppqPosition, 12.5);
        EXPECT_TRUE (t.isPlaying);
        EXPECT_TRUE (t.isLooping);
        EXPECT_DOUBLE_EQ (t.loopStart, 4.0);
        EXPECT_DOUBLE_EQ (t.loopEnd, 8.0);
    }
    {
        // Without a quarter-note position: from seconds, else from samples.
        juce::AudioPlayHead::PositionInfo info;
        info.setBpm (120.0);
        info.setTimeInSeconds (3.0);
        // 3 s at 120 bpm is 6 quarters; below, 88200 samples at 44100 Hz is 2 s, which at the
        // default 120 bpm is 4 quarters.
        EXPECT_DOUBLE_EQ (Transport::fromPositionInfo (info, 44100.0).ppqPosition, 6.0);

        juce::AudioPlayHead::PositionInfo bySamples;
        bySamples.setTimeInSamples (88200);
        EXPECT_DOUBLE_EQ (Transport::fromPositionInfo (bySamples, 44100.0).ppqPosition, 4.0);
    }
    {
        juce::AudioPlayHead::PositionInfo info;
        info.setPpqPosition (std::numeric_limits<double>::quiet_NaN());
        info.setBpm (std::numeric_limits<double>::infinity());
        const auto t = Transport::fromPositionInfo (info, 44100.0);
        // A non-finite position becomes 0, while a non-finite tempo becomes 0 rather than the
        // default of 120, so no clocks follow.
        EXPECT_DOUBLE_EQ (t.ppqPosition, 0.0);
        EXPECT_DOUBLE_EQ (t.bpm, 0.0);
    }
}

TEST (MidiClockStateTransport, SilentBlocksCarryTheLastAnswerForward)
{
    using Answer = juce::Optional<juce::AudioPlayHead::PositionInfo>;
    const auto answer = [] (bool playing, double ppq, double bpm)
    {
        juce::AudioPlayHead::PositionInfo info;
        info.setIsPlaying (playing);
        info.setPpqPosition (ppq);
        info.setBpm (bpm);
        return Answer (info);
    };

    // next() takes either nullptr or an empty Optional as a block where the host gave no answer.
    MidiClockState::TransportFollower follower;

    // A host that has never answered is stopped at 0.
    auto t = follower.next (nullptr, 512, 48000.0);
    EXPECT_FALSE (t.isPlaying);
    EXPECT_DOUBLE_EQ (t.ppqPosition, 0.0);
    EXPECT_DOUBLE_EQ (t.bpm, 120.0);
    EXPECT_DOUBLE_EQ (follower.next (Answer(), 512, 48000.0).ppqPosition, 0.0);

    // Playing: the block's start moves on by the samples since the answer.
    EXPECT_DOUBLE_EQ (follower.next (answer (true, 2.0, 90.0), 512, 48000.0).ppqPosition, 2.0);

    for (int block = 1; block <= 100; ++block)
    {
        t = follower.next (Answer(), 512, 48000.0);
        ASSERT_TRUE (t.isPlaying);
        ASSERT_DOUBLE_EQ (t.bpm, 90.0);
        // Each silent block adds 512 / 48000 s times 1.5 quarters per second (90 bpm), which is
        // 0.016 quarters.
        ASSERT_DOUBLE_EQ (t.ppqPosition, 2.0 + block * 512 / 48000.0 * 1.5) << block;
    }

    // A new rate counts from where the old one left the song.
    t = follower.next (Answer(), 1024, 96000.0);
    EXPECT_DOUBLE_EQ (t.ppqPosition, 2.0 + 101 * 512 / 48000.0 * 1.5);
    EXPECT_DOUBLE_EQ (follower.next (nullptr, 512, 96000.0).ppqPosition, 2.0 + 101 * 512 / 48000.0 * 1.5 + 1024 / 96000.0 * 1.5);

    // Stopped stays stopped where the host left it.
    follower.next (answer (false, 7.25, 90.0), 512, 48000.0);

    // A stopped answer is repeated unchanged; silent blocks do not advance it.
    for (int block = 0; block < 10; ++block)
    {
        t = follower.next (Answer(), 512, 48000.0);
        EXPECT_FALSE (t.isPlaying);
        EXPECT_DOUBLE_EQ (t.ppqPosition, 7.25);
    }
}
