#pragma once

#include <juce_core/juce_core.h>

/** The time base of the ports: due times of sends and the timer of the held
    program selects. The system clock in the plug-in; tests put a clock of
    their own in its place. */
class PortsClock
{
public:
    virtual ~PortsClock() = default;

    /** The system's millisecond counter (juce::Time::getMillisecondCounter). */
    virtual double millisecondCounter() const { return (double) juce::Time::getMillisecondCounter(); }

    /** The high-resolution millisecond counter
        (juce::Time::getMillisecondCounterHiRes). */
    virtual double highResolutionMs() const { return juce::Time::getMillisecondCounterHiRes(); }

    /** The clock every MIDI_PORTS_Control uses unless it is given another. */
    static PortsClock& system()
    {
        static PortsClock clock;
        return clock;
    }
};
