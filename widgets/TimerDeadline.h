#pragma once

#include <juce_events/juce_events.h>

#include <cmath>

/** Makes a restarted one-shot juce::Timer wait its whole period from the
    restart. JUCE 7 counts a restarted timer's period from the timer thread's
    last wake-up, so a delay restarted by each event of a burst could run out
    before the burst is over; the owner keeps one of these beside its timer.
    Message thread only. */
class TimerDeadline
{
public:
    /** Starts (or restarts) the timer for a delay counted from now. */
    void restart (juce::Timer& timer, int delayMs)
    {
        due = juce::Time::getMillisecondCounterHiRes() + delayMs;
        timer.startTimer (delayMs);
    }

    /** To be asked first in the timer's callback: false when the delay has
        not yet run out, the timer then started again for what is left. */
    bool hasPassed (juce::Timer& timer)
    {
        const double left = due - juce::Time::getMillisecondCounterHiRes();
        if (left < 1.0)
            return true;

        timer.startTimer ((int) std::ceil (left));
        return false;
    }

private:
    double due = 0.0;
};
