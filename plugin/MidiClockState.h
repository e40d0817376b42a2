#pragma once

#include "plugin/BridgeOutput.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

/** MIDI clock for the instrument, derived from the host's transport: timing
    clock (24 per quarter note), song position, continue and stop.

    Each block is processed from the host's position at the start of that
    same block, so blocks of any size join up without gaps or overlaps.

    - Playing: a timing clock falls on the first sample at or past every
      1/24 quarter note of song position (the clock never drifts from the
      host's beat, whatever the rounding of the clock period). A relocation
      of more than one millisecond sends a song position (rounded up to the
      next sixteenth, preceded by a stop unless one was already implied) and
      a continue at the first sample at or past that sixteenth.
    - Starting: a song position only after a relocation; the continue that
      every stop left pending comes at the announced sixteenth.
    - Looping: a stop goes out once the loop end is at most one clock period
      ahead, so that the instrument waits for the song position that follows
      the host's jump back.
    - Stopping, or relocating while stopped: stop and song position.

    Song positions are clamped to what the message can carry (0..16383
    sixteenths), so a count-in before the song's start announces 0 and the
    continue comes when the host reaches 0.

    Not synchronised: the owner guards it (the processor's lock) and uses it
    from the audio thread. noteMissedBlock() alone may be called without
    that lock. */
class MidiClockState
{
public:
    /** What the clock reads of the host's play head. */
    struct Transport
    {
        double bpm = 120.0;
        double ppqPosition = 0.0;
        bool isPlaying = false;
        bool isRecording = false;
        bool isLooping = false;
        double loopStart = 0.0;
        double loopEnd = 0.0;

        /** The host's position. Without a quarter-note position it is worked
            out from the time in seconds or in samples when the host gives
            one; fields the host leaves out keep the defaults above. */
        static Transport fromPositionInfo (const juce::AudioPlayHead::PositionInfo& info, double sampleRate) noexcept;
    };

    /** The host's transport block by block. JUCE's LV2 wrapper answers only
        in blocks where the host sent a position, and the LV2 time extension
        lets a host send one only when the transport changes (jalv does): a
        block without an answer carries the last answer forward, moved on by
        the samples since while playing. Only a host that has never answered
        counts as stopped at 0. Audio thread only; no lock. */
    class TransportFollower
    {
    public:
        /** The transport at the start of a block of numSamples; the next
            call takes the block as played. */
        Transport next (juce::AudioPlayHead* playHead, int numSamples, double sampleRate);

        /** The same, with the play head's answer (or its silence) given. */
        Transport next (const juce::Optional<juce::AudioPlayHead::PositionInfo>& answer, int numSamples, double sampleRate) noexcept;

    private:
        Transport current() const noexcept;

        Transport last;
        double lastRate = 0.0;
        int64_t samplesSince = 0;
    };

    static constexpr int clocksPerQuarter = 24;
    static constexpr int songPositionsPerQuarter = 4;
    static constexpr int maxSongPosition = 16383;
    static constexpr double jumpToleranceMs = 1.0;

    /** Slower tempos (and tempos that are not finite) count as no tempo: the
        song stands still and no clock period exists. */
    static constexpr double minimumBpm = 1.0;

    static constexpr juce::uint8 timingClock = 0xF8;
    static constexpr juce::uint8 continueMessage = 0xFB;
    static constexpr juce::uint8 stopMessage = 0xFC;
    static constexpr juce::uint8 songPositionStatus = 0xF2;

    MidiClockState();

    /** Gives the clock buffer room for blocks of up to that many samples, so
        that no block of that size makes it grow. Not while blocks run. */
    void prepare (int maximumBlockSize);

    /** The clock switch (the engine's send-clock flag), as the processor
        copies it when playback is prepared or released. */
    void setClockEnabled (bool enabled) noexcept { clockEnabled = enabled; }

    //==============================================================================
    /** One block: when the output is open, the clock step and then the send
        of what it produced, due from startMs (now plus the send delay). With
        no open output the clock state stays as it was. */
    void processBlock (const Transport& transport, int numSamples, double sampleRate, bool sendClock, BridgeOutput& output, double startMs);

    /** The clock step alone: fills the clock buffer with the block's messages
        at their sample positions and advances the state. The clock switch is
        read afresh for every block. */
    void runClockStep (const Transport& transport, int numSamples, double sampleRate, bool sendClock);

    /** The send step alone: with messages in the clock buffer, the clock
        switch is read again; when it is on and the output is open the buffer
        goes out due from startMs at the given rate. The buffer is emptied in
        every case. Returns whether it was sent. */
    bool sendClockBuffer (bool sendClock, BridgeOutput& output, double startMs, double sampleRate);

    /** A block that was not processed because the owner's lock was taken: the
        next block continues the song from where this one ended instead of
        taking the gap for a relocation. Lock-free; audio thread. */
    void noteMissedBlock (int numSamples) noexcept;

    //==============================================================================
    const juce::MidiBuffer& getClockBuffer() const noexcept { return clockBuffer; }

    bool isClockEnabled() const noexcept { return clockEnabled; }
    bool isRunning() const noexcept { return running; }
    double getLastPpq() const noexcept { return lastPpq; }
    double getNextSongPosition() const noexcept { return nextSongPosition / (double) songPositionsPerQuarter; }
    bool isContinuePending() const noexcept { return continuePending; }
    bool isLoopStopSent() const noexcept { return loopStopSent; }

    /** The song position (in sixteenths) announced for a quarter-note position:
        the next sixteenth at or after it, clamped to 0..16383. */
    static int songPositionFor (double ppqPosition) noexcept;

    /** Samples per clock period rounded to the nearest whole number (a half
        to even); 0 for a tempo or rate that gives no period. */
    static int samplesPerClock (double bpm, double sampleRate) noexcept;

private:
    void addMessage (const juce::uint8* bytes, int numBytes, int samplePosition);
    void addSingle (juce::uint8 status, int samplePosition);
    void addSongPosition (int sixteenths, int samplePosition);
    void addBlockEvents (const Transport& transport, double position, int numSamples, double sampleRate);

    bool clockEnabled = true;
    bool running = false;
    double lastPpq = -999.0;
    int nextSongPosition = 0; // in sixteenths
    bool continuePending = false;
    bool loopStopSent = false;
    juce::uint8 songPositionBytes[3] { songPositionStatus, 0, 0 };

    juce::MidiBuffer clockBuffer;
    std::atomic<int64_t> missedSamples { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiClockState)
};
