#include "plugin/MidiClockState.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

// The clock against a model of the transport written independently of it: the
// model walks the song sample by sample in whole numbers, knows nothing of
// blocks, and says where every message belongs on the host's timeline. The
// clock, fed the same transport cut into random blocks (empty ones included),
// must produce exactly those messages at exactly those samples.
namespace
{
struct Rate
{
    int64_t sampleRate, bpm;
};

// Tempos and rates whose beat grid does not fall on whole samples in the same
// way, with sixteenths and loop ends that never sit exactly half-way between
// two samples (so that no rounding is ambiguous).
constexpr Rate rates[] = { { 44100, 120 }, { 44100, 133 }, { 48000, 110 }, { 96000, 123 } };

int64_t floorDiv (int64_t a, int64_t b)
{
    const auto q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t ceilDiv (int64_t a, int64_t b)
{
    return -floorDiv (-a, b);
}

struct Segment
{
    bool playing = false;
    int64_t songStart = 0; // song sample at the segment's first host sample
    int64_t length = 1; // host samples
    bool looping = false;
    int64_t loopStartSixteenths = 0, loopEndSixteenths = 0;
};

struct Event
{
    int64_t hostSample;
    juce::String bytes;

    bool operator== (const Event& other) const { return hostSample == other.hostSample && bytes == other.bytes; }

    friend std::ostream& operator<< (std::ostream& os, const Event& e) { return os << e.hostSample << ":" << e.bytes; }
};

juce::String describe (const std::vector<Event>& events, size_t from, size_t count)
{
    juce::String text;

    for (auto i = from; i < juce::jmin (events.size(), from + count); ++i)
        text << "[" << (int) i << "] " << events[i].hostSample << ":" << events[i].bytes << "\n";

    return text;
}

//==============================================================================
/** The transport as the host lives it, with what the instrument should hear. */
class TransportModel
{
public:
    TransportModel (Rate r, bool clockSwitch)
        : rate (r)
        , clockOn (clockSwitch)
    {
        // Clock period rounded to the nearest sample, a half to even.
        const auto num = 5 * rate.sampleRate, den = 2 * rate.bpm;
        period = num / den;
        const auto twiceRemainder = 2 * (num % den);
        if (twiceRemainder > den || (twiceRemainder == den && (period & 1) != 0))
            ++period;
    }

    std::vector<Event> run (const std::vector<Segment>& segments)
    {
        std::vector<Event> events;
        int64_t hostTime = 0;

        for (const auto& seg : segments)
        {
            const auto s0 = seg.songStart;
            const auto jump = ! hasLast || std::abs (s0 - lastSample) * 1000 > rate.sampleRate;
            const auto announce = songPositionAt (s0);

            if (seg.playing)
            {
                if (running && jump)
                {
                    if (! continuePending && ! loopStopSent)
                        events.push_back ({ hostTime, "FC" });

                    events.push_back ({ hostTime, songPositionText (announce) });
                    continuePending = true;
                    loopStopSent = false;
                    announced = announce;
                }
                else if (! running)
                {
                    announced = announce;

                    if (jump)
                        events.push_back ({ hostTime, songPositionText (announce) });
                }

                for (int64_t i = 0; i < seg.length; ++i)
                {
                    const auto s = s0 + i;
                    const auto reached = s * rate.bpm >= announced * 15 * rate.sampleRate;

                    if (reached && continuePending)
                    {
                        events.push_back ({ hostTime + i, "FB" });
                        continuePending = false;
                    }

                    if (reached && seg.looping && seg.loopStartSixteenths != seg.loopEndSixteenths && ! loopStopSent)
                    {
                        // Distance to the loop end in samples, rounded half up.
                        const auto d = floorDiv (2 * (seg.loopEndSixteenths * 15 * rate.sampleRate - s * rate.bpm) + rate.bpm, 2 * rate.bpm);

                        if (d >= 0 && d <= period)
                        {
                            events.push_back ({ hostTime + i, "FC" });
                            loopStopSent = true;
                        }
                    }

                    // A clock when a 1/24 quarter note falls in (s - 1, s].
                    if (clockOn && floorDiv (s * 2 * rate.bpm, 5 * rate.sampleRate) != floorDiv ((s - 1) * 2 * rate.bpm, 5 * rate.sampleRate))
                        events.push_back ({ hostTime + i, "F8" });
                }

                running = true;
                lastSample = s0 + seg.length - 1;
            }
            else
            {
                if (running || jump)
                {
                    events.push_back ({ hostTime, "FC" });
                    events.push_back ({ hostTime, songPositionText (announce) });
                }

                lastSample = s0;
                continuePending = true;
                loopStopSent = false;
                running = false;
            }

            hasLast = true;
            hostTime += seg.length;
        }

        return events;
    }

private:
    int64_t songPositionAt (int64_t songSample) const
    {
        return juce::jlimit<int64_t> (0, 16383, ceilDiv (4 * songSample * rate.bpm, 60 * rate.sampleRate));
    }

    static juce::String songPositionText (int64_t sixteenths)
    {
        const juce::uint8 bytes[] = { 0xF2, (juce::uint8) (sixteenths & 0x7F), (juce::uint8) (sixteenths >> 7) };
        return juce::String::toHexString (bytes, 3).toUpperCase();
    }

    Rate rate;
    bool clockOn;
    int64_t period = 0;

    bool running = false, hasLast = false, continuePending = false, loopStopSent = false;
    int64_t lastSample = 0, announced = 0;
};

//==============================================================================
/** Random transports: playing on, stopping, starting, relocating (into a
    count-in before the song and beyond the last song position too), and
    loop passes that play up to the loop end and jump back. */
std::vector<Segment> randomTransport (std::mt19937& rng, Rate rate, int numSegments)
{
    std::vector<Segment> segments;
    auto uniform = [&rng] (int64_t lo, int64_t hi)
    { return std::uniform_int_distribution<int64_t> (lo, hi) (rng); };

    const auto samplesPerSixteenth = [rate] (int64_t sixteenths)
    { return ceilDiv (sixteenths * 15 * rate.sampleRate, rate.bpm); };

    bool playing = false;
    int64_t song = uniform (0, 200000);

    auto farFrom = [&] (int64_t from)
    {
        for (;;)
        {
            int64_t target;
            switch (uniform (0, 9))
            {
                case 0:
                    target = uniform (-200000, -1);
                    break; // count-in
                case 1:
                    target = samplesPerSixteenth (uniform (16384, 20000));
                    break; // beyond the last song position
                case 2:
                    target = samplesPerSixteenth (uniform (0, 400));
                    break; // on a sixteenth
                default:
                    target = uniform (0, 3000000);
                    break;
            }

            if (std::abs (target - from) >= 200)
                return target;
        }
    };

    while ((int) segments.size() < numSegments)
    {
        Segment seg;
        seg.length = uniform (0, 3) == 0 ? uniform (1, 300) : uniform (300, 40000);

        switch (uniform (0, 9))
        {
            case 0: // stop (or stay stopped) where the song is
                seg.playing = false;
                seg.songStart = song;
                break;

            case 1: // relocate, keeping the transport as it is
                seg.playing = playing;
                seg.songStart = farFrom (song);
                break;

            case 2: // relocate and toggle
                seg.playing = ! playing;
                seg.songStart = farFrom (song);
                break;

            case 3:
            case 4: // a loop around the song position, played to its end and back
            {
                const auto here = ceilDiv (4 * song * rate.bpm, 60 * rate.sampleRate);
                const auto loopStart = juce::jmax<int64_t> (0, here - uniform (1, 32));
                const auto loopEnd = juce::jmax (here + uniform (1, 16), loopStart + 4);
                const auto endSample = samplesPerSixteenth (loopEnd);

                seg.playing = true;
                seg.songStart = song;
                seg.looping = true;
                seg.loopStartSixteenths = loopStart;
                seg.loopEndSixteenths = loopEnd;
                seg.length = juce::jmax<int64_t> (1, endSample - song);
                segments.push_back (seg);

                seg.songStart = samplesPerSixteenth (loopStart);
                seg.length = uniform (1, 20000);
                playing = true;
                song = seg.songStart + seg.length;
                segments.push_back (seg);
                continue;
            }

            case 5: // looping switched on while the song plays past the loop
            {
                const auto here = ceilDiv (4 * song * rate.bpm, 60 * rate.sampleRate);
                seg.playing = true;
                seg.songStart = song;
                seg.looping = true;
                seg.loopStartSixteenths = juce::jmax<int64_t> (0, here - 64);
                seg.loopEndSixteenths = juce::jmax<int64_t> (1, here - 8);
                break;
            }

            default: // play on (or start where the song is)
                seg.playing = true;
                seg.songStart = song;
                break;
        }

        playing = seg.playing;
        song = seg.songStart + (seg.playing ? seg.length : 0);
        segments.push_back (seg);
    }

    return segments;
}

int randomBlockSize (std::mt19937& rng)
{
    std::uniform_int_distribution<int> pick (0, 19);
    switch (pick (rng))
    {
        case 0:
            return 0;
        case 1:
            return 1;
        case 2:
            return std::uniform_int_distribution<int> (2, 63) (rng);
        case 3:
            return 4096;
        default:
            return std::uniform_int_distribution<int> (64, 2048) (rng);
    }
}

/** Feeds the transport to the clock in random blocks; messages on the host's
    timeline. */
std::vector<Event> runClock (const std::vector<Segment>& segments, Rate rate, bool clockSwitch, std::mt19937& rng)
{
    MidiClockState clock;
    clock.prepare (4096);
    std::vector<Event> events;
    int64_t hostTime = 0;

    for (const auto& seg : segments)
    {
        int64_t done = 0;

        while (done < seg.length)
        {
            const auto n = (int) juce::jmin<int64_t> (randomBlockSize (rng), seg.length - done);
            const auto songSample = seg.songStart + (seg.playing ? done : 0);

            MidiClockState::Transport t;
            t.bpm = (double) rate.bpm;
            t.ppqPosition = (double) (songSample * rate.bpm) / (double) (60 * rate.sampleRate);
            t.isPlaying = seg.playing;
            t.isLooping = seg.looping;
            t.loopStart = (double) seg.loopStartSixteenths / 4.0;
            t.loopEnd = (double) seg.loopEndSixteenths / 4.0;

            clock.runClockStep (t, n, (double) rate.sampleRate, clockSwitch);

            for (const auto m : clock.getClockBuffer())
                events.push_back ({ hostTime + done + m.samplePosition, juce::String::toHexString (m.data, m.numBytes).toUpperCase() });

            // What would be sent is what was produced; the buffer empties.
            struct NoOutput : public BridgeOutput
            {
                bool isOutputOpen() const override { return false; }
                void sendPiece (const juce::MidiBuffer&, double, double) override {}
            } none;
            clock.sendClockBuffer (clockSwitch, none, 0.0, (double) rate.sampleRate);

            done += n;
        }

        hostTime += seg.length;
    }

    return events;
}
} // namespace

TEST (MidiClockProperty, ClockMatchesTheTransportModelForAnyBlockSizes)
{
    std::array<int, 5> seen {}; // F8, FB, FC, F2, loop stops checked below

    for (int run = 0; run < 48; ++run)
    {
        const auto seed = 1000u + (unsigned) run;
        std::mt19937 rng (seed);
        const auto rate = rates[(size_t) run % std::size (rates)];
        const auto clockSwitch = run % 6 != 5;

        const auto segments = randomTransport (rng, rate, 60);
        const auto expected = TransportModel (rate, clockSwitch).run (segments);
        const auto actual = runClock (segments, rate, clockSwitch, rng);

        size_t firstDifference = 0;
        while (firstDifference < expected.size() && firstDifference < actual.size() && expected[firstDifference] == actual[firstDifference])
            ++firstDifference;

        ASSERT_TRUE (firstDifference == expected.size() && expected.size() == actual.size())
            << "seed " << seed << ", " << rate.bpm << " bpm at " << rate.sampleRate << " Hz: first difference at " << firstDifference
            << "\nexpected:\n"
            << describe (expected, firstDifference > 3 ? firstDifference - 3 : 0, 8)
            << "actual:\n"
            << describe (actual, firstDifference > 3 ? firstDifference - 3 : 0, 8);

        for (const auto& e : expected)
        {
            if (e.bytes == "F8")
                ++seen[0];
            else if (e.bytes == "FB")
                ++seen[1];
            else if (e.bytes == "FC")
                ++seen[2];
            else if (e.bytes.startsWith ("F2"))
                ++seen[3];

            if (e.bytes == "F2 7F 7F")
                ++seen[4];
        }
    }

    // The runs went through every kind of message, the clamp included.
    for (const auto count : seen)
        EXPECT_GT (count, 10);
}

TEST (MidiClockProperty, LoopPassesStopOnceBeforeEveryJumpBack)
{
    // A steady loop of two bars at 120 bpm and 44100 Hz in random blocks: each
    // pass ends with exactly one stop, each jump back gives one song position
    // and one continue, and no stop follows a song position.
    std::mt19937 rng (7);
    const Rate rate { 44100, 120 };
    std::vector<Segment> segments;

    Segment start;
    start.songStart = 8 * 22050;
    segments.push_back (start);

    for (int pass = 0; pass < 20; ++pass)
    {
        Segment seg;
        seg.playing = true;
        seg.looping = true;
        seg.loopStartSixteenths = 32;
        seg.loopEndSixteenths = 64;
        seg.songStart = 8 * 22050;
        seg.length = 8 * 22050;
        segments.push_back (seg);
    }

    const auto events = runClock (segments, rate, true, rng);
    EXPECT_EQ (events, TransportModel (rate, true).run (segments));

    juce::StringArray transportOnly;
    for (const auto& e : events)
        if (e.bytes != "F8")
            transportOnly.add (juce::String (e.hostSample) + ":" + e.bytes);

    // The stopped start takes one sample of the host's timeline.
    juce::StringArray expected { "0:FC", "0:F2 20 00", "1:FB" };
    for (int pass = 1; pass <= 20; ++pass)
    {
        const auto passEnd = 1 + pass * 8 * 22050;
        expected.add (juce::String (passEnd - 919) + ":FC");
        if (pass < 20)
        {
            expected.add (juce::String (passEnd) + ":F2 20 00");
            expected.add (juce::String (passEnd) + ":FB");
        }
    }

    EXPECT_EQ (transportOnly.joinIntoString (" "), expected.joinIntoString (" "));
}
