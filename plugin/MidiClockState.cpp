#include "plugin/MidiClockState.h"

#include "plugin/Rounding.h"

#include <cmath>

namespace
{
// Positions beyond this many quarter notes either way are taken as this far:
// song-time sample numbers stay exact in a double and in 64 bits.
constexpr double maxAbsPpq = 1.0e9;

// Sample numbers are kept within this far from 0 either way, so that adding a
// block's length to one never overflows 64 bits.
constexpr double maxAbsSample = 4.0e18;

// The largest per-event size in the clock buffer: a song position (3 bytes)
// plus the buffer's own position and size fields.
constexpr int bytesPerBufferedEvent = 3 + 6;

double finiteOr (double value, double fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

int64_t toSample (double x) noexcept
{
    return (int64_t) juce::jlimit (-maxAbsSample, maxAbsSample, x);
}

int64_t roundHalfUp (double x) noexcept
{
    return toSample (std::floor (x + 0.5));
}

int64_t ceilToInt (double x) noexcept
{
    return toSample (std::ceil (x));
}

int64_t floorToInt (double x) noexcept
{
    return toSample (std::floor (x));
}

bool tempoIsUsable (double bpm) noexcept
{
    return std::isfinite (bpm) && bpm >= MidiClockState::minimumBpm;
}
} // namespace

//==============================================================================
MidiClockState::Transport MidiClockState::Transport::fromPositionInfo (const juce::AudioPlayHead::PositionInfo& info, double sampleRate) noexcept
{
    Transport t;

    if (const auto bpm = info.getBpm())
        t.bpm = finiteOr (*bpm, 0.0);

    if (const auto ppq = info.getPpqPosition())
        t.ppqPosition = *ppq;
    else if (const auto seconds = info.getTimeInSeconds())
        t.ppqPosition = *seconds * t.bpm / 60.0;
    else if (const auto samples = info.getTimeInSamples(); samples.hasValue() && sampleRate > 0.0)
        t.ppqPosition = (double) *samples / sampleRate * t.bpm / 60.0;

    t.ppqPosition = juce::jlimit (-maxAbsPpq, maxAbsPpq, finiteOr (t.ppqPosition, 0.0));
    t.isPlaying = info.getIsPlaying();
    t.isRecording = info.getIsRecording();
    t.isLooping = info.getIsLooping();

    if (const auto loop = info.getLoopPoints())
    {
        t.loopStart = finiteOr (loop->ppqStart, 0.0);
        t.loopEnd = finiteOr (loop->ppqEnd, 0.0);
    }

    return t;
}

//==============================================================================
MidiClockState::Transport MidiClockState::TransportFollower::next (juce::AudioPlayHead* playHead, int numSamples, double sampleRate)
{
    return next (playHead != nullptr ? playHead->getPosition() : juce::Optional<juce::AudioPlayHead::PositionInfo>(), numSamples, sampleRate);
}

MidiClockState::Transport MidiClockState::TransportFollower::next (const juce::Optional<juce::AudioPlayHead::PositionInfo>& answer, int numSamples, double sampleRate) noexcept
{
    if (answer.hasValue())
    {
        last = Transport::fromPositionInfo (*answer, sampleRate);
        lastRate = sampleRate;
        samplesSince = 0;
    }
    else if (sampleRate != lastRate)
    {
        last = current();
        lastRate = sampleRate;
        samplesSince = 0;
    }

    const auto transport = current();
    samplesSince += juce::jmax (0, numSamples);
    return transport;
}

MidiClockState::Transport MidiClockState::TransportFollower::current() const noexcept
{
    auto t = last;

    // Counted from the last answer rather than added up block by block, so
    // that the position stays what a host answering every block would give.
    if ((t.isPlaying || t.isRecording) && samplesSince > 0 && tempoIsUsable (t.bpm) && lastRate > 0.0 && std::isfinite (lastRate))
        t.ppqPosition = juce::jlimit (-maxAbsPpq, maxAbsPpq, t.ppqPosition + (double) samplesSince / lastRate * t.bpm / 60.0);

    return t;
}

//==============================================================================
MidiClockState::MidiClockState()
{
    clockBuffer.ensureSize (2048);
}

void MidiClockState::prepare (int maximumBlockSize)
{
    // At most one timing clock per sample, plus stop, song position, continue
    // and the stop before a loop end.
    const auto events = (size_t) juce::jmax (0, maximumBlockSize) + 8;
    clockBuffer.ensureSize (juce::jmax ((size_t) 2048, events * (size_t) bytesPerBufferedEvent));
}

int MidiClockState::songPositionFor (double ppqPosition) noexcept
{
    if (! std::isfinite (ppqPosition))
        return 0;

    const auto sixteenths = std::ceil (juce::jlimit (-maxAbsPpq, maxAbsPpq, ppqPosition) * songPositionsPerQuarter);
    return (int) juce::jlimit (0.0, (double) maxSongPosition, sixteenths);
}

int MidiClockState::samplesPerClock (double bpm, double sampleRate) noexcept
{
    if (! tempoIsUsable (bpm) || ! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
        return 0;

    const auto exact = 60.0 * sampleRate / (bpm * clocksPerQuarter);

    if (! (exact < 1.0e9))
        return 0;

    return roundHalfToEven (exact);
}

void MidiClockState::noteMissedBlock (int numSamples) noexcept
{
    if (numSamples > 0)
        missedSamples.fetch_add (numSamples, std::memory_order_relaxed);
}

//==============================================================================
void MidiClockState::processBlock (const Transport& transport, int numSamples, double sampleRate, bool sendClock, BridgeOutput& output, double startMs)
{
    if (! output.isOutputOpen())
        return;

    runClockStep (transport, numSamples, sampleRate, sendClock);
    sendClockBuffer (sendClock, output, startMs, sampleRate);
}

bool MidiClockState::sendClockBuffer (bool sendClock, BridgeOutput& output, double startMs, double sampleRate)
{
    auto sent = false;

    if (! clockBuffer.isEmpty())
    {
        clockEnabled = sendClock;

        if (clockEnabled && output.isOutputOpen())
        {
            output.send (clockBuffer, startMs, sampleRate);
            sent = true;
        }
    }

    clockBuffer.clear();
    return sent;
}

void MidiClockState::addMessage (const juce::uint8* bytes, int numBytes, int samplePosition)
{
    // Messages at one sample keep the order in which they are added: the
    // buffer puts a new event after those already at its position.
    clockBuffer.addEvent (bytes, numBytes, samplePosition);
}

void MidiClockState::addSingle (juce::uint8 status, int samplePosition)
{
    addMessage (&status, 1, samplePosition);
}

void MidiClockState::addSongPosition (int sixteenths, int samplePosition)
{
    songPositionBytes[1] = (juce::uint8) (sixteenths & 0x7F);
    songPositionBytes[2] = (juce::uint8) ((sixteenths >> 7) & 0x7F);
    addMessage (songPositionBytes, 3, samplePosition);
}

void MidiClockState::runClockStep (const Transport& transport, int numSamples, double sampleRate, bool sendClock)
{
    // The switch is read every block, so that turning it on while the host
    // plays starts the clocks at once rather than at the next stop or jump.
    clockEnabled = sendClock;

    const auto missed = missedSamples.exchange (0, std::memory_order_relaxed);

    if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
        return;

    const auto n = juce::jmax (0, numSamples);
    const auto bpm = transport.bpm;
    const auto position = juce::jlimit (-maxAbsPpq, maxAbsPpq, finiteOr (transport.ppqPosition, 0.0));

    // Without a usable tempo the song does not move within the block and no
    // clock period exists.
    const auto qps = tempoIsUsable (bpm) ? bpm / 60.0 / sampleRate : 0.0;
    const auto tolerance = jumpToleranceMs * 0.001 * sampleRate * qps;

    const auto expected = running ? lastPpq + (double) missed * qps : lastPpq;
    const auto jump = std::abs (position - expected) > tolerance;
    const auto sixteenths = songPositionFor (position);

    if (transport.isPlaying || transport.isRecording)
    {
        if (running)
        {
            if (jump)
            {
                nextSongPosition = sixteenths;

                if (! continuePending && ! loopStopSent)
                    addSingle (stopMessage, 0);

                addSongPosition (sixteenths, 0);
                continuePending = true;
                loopStopSent = false;
            }
        }
        else
        {
            nextSongPosition = sixteenths;

            if (jump)
                addSongPosition (sixteenths, 0);
        }

        if (n > 0)
        {
            if (qps > 0.0)
            {
                addBlockEvents (transport, position, n, sampleRate);
            }
            else if (continuePending && position * songPositionsPerQuarter >= (double) nextSongPosition)
            {
                addSingle (continueMessage, 0);
                continuePending = false;
            }

            lastPpq = position + (double) (n - 1) * qps;
        }
        else
        {
            // An empty block processes no sample; the next one starts here.
            lastPpq = position;
        }

        running = true;
    }
    else
    {
        if (running || jump)
        {
            addSingle (stopMessage, 0);
            addSongPosition (sixteenths, 0);
        }

        lastPpq = position;
        continuePending = true;
        loopStopSent = false;
        running = false;
    }
}

void MidiClockState::addBlockEvents (const Transport& transport, double position, int numSamples, double sampleRate)
{
    // Everything below counts in samples of song time. A song position x
    // quarter notes in is sample x * 60 * rate / bpm; products and quotients
    // of whole numbers are formed so that exact results stay exact.
    const auto bpm = transport.bpm;
    const auto start = roundHalfUp (60.0 / bpm * position * sampleRate);
    const auto end = start + numSamples;

    // Continue and the stop before the loop end only happen at or past the
    // announced song position.
    const auto announcedAt = ceilToInt ((double) nextSongPosition * (60.0 / songPositionsPerQuarter) * sampleRate / bpm);
    const auto firstDue = juce::jmax (start, announcedAt);

    if (firstDue < end)
    {
        if (continuePending)
        {
            addSingle (continueMessage, (int) (firstDue - start));
            continuePending = false;
        }

        if (transport.isLooping && transport.loopStart != transport.loopEnd && ! loopStopSent)
        {
            // The first sample whose distance to the loop end, rounded (a half
            // up), is at most one clock period; never once the loop end lies
            // behind, where the host is playing on past the loop.
            const auto loopEndSample = transport.loopEnd * 60.0 * sampleRate / bpm;
            const auto period = samplesPerClock (bpm, sampleRate);
            const auto stopAt = juce::jmax (firstDue, floorToInt (loopEndSample - period - 0.5) + 1);

            if (stopAt < end && stopAt <= floorToInt (loopEndSample + 0.5))
            {
                addSingle (stopMessage, (int) (stopAt - start));
                loopStopSent = true;
            }
        }
    }

    // Timing clocks: clock m lies at song sample m * T, T = 60 * rate / (24 *
    // bpm) = 5 * rate / (2 * bpm), and is sent at the first sample at or past
    // it. A period below one sample gives none.
    if (! clockEnabled)
        return;

    const auto periodNumerator = 5.0 * sampleRate;
    const auto periodDenominator = 2.0 * bpm;

    if (periodNumerator < periodDenominator)
        return;

    auto m = floorToInt ((double) (start - 1) * periodDenominator / periodNumerator) + 1;

    // A period of at least one sample gives at most one clock per sample. The
    // count also bounds the loop where song positions too far out for a double
    // to tell neighbouring clocks apart give the same sample again and again.
    for (int remaining = numSamples + 1; remaining > 0; --remaining)
    {
        const auto at = ceilToInt ((double) m * periodNumerator / periodDenominator);

        if (at >= end)
            break;

        if (at >= start)
            addSingle (timingClock, (int) (at - start));

        ++m;
    }
}
