#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

/** Ignores the instrument's MIDI for a while after a mode change or after
    all settings were sent, while the instrument answers with a burst of its
    own messages.

    Its juce::Timer ends it on the message thread; it may be started from
    the message thread or the host's thread, and the MIDI input thread only
    reads the flag. Restarting while it runs makes the mute last one full
    period from the latest start. */
class InputMute : private juce::Timer
{
public:
    /** Milliseconds since some fixed moment; wraps around after 2^32. */
    using Clock = std::function<juce::uint32()>;

    static constexpr int periodMs = 2000;

    /** The clock decides when a period is over (the timer only wakes the
        check); without one, the system's millisecond counter is used. */
    explicit InputMute (Clock clock = {});
    ~InputMute() override;

    /** Mutes now, until periodMs (or the given period) after this call. */
    void start (int periodInMilliseconds = periodMs);

    bool isMuted() const noexcept { return muted.load (std::memory_order_acquire); }

    /** Ends the mute when its period is over by the clock, otherwise waits
        for the rest of it. Called by the timer. */
    void timerCallback() override;

private:
    Clock clock;
    std::atomic<bool> muted { false };
    // Keeps a start on the host's thread from crossing the timer's decision.
    juce::CriticalSection lock;
    juce::uint32 startedAt = 0;
    juce::uint32 period = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputMute)
};
