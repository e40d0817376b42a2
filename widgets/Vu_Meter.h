#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The note meter of a mixer strip: a lamp bar 5 x 109 whose lit part
    follows `level` (0 to 127). The owner raises the level to a note's
    velocity, repaints and starts the timer at decayIntervalMs; the meter
    then falls by itself and stops its timer once it is down. Message thread
    only. */
class Vu_Meter : public juce::Component,
                 public juce::Timer
{
public:
    Vu_Meter();
    ~Vu_Meter() override;

    /** 0 to 127. */
    int level = 0;

    static constexpr int decayIntervalMs = 60;

    /** What the meter fills its area with before it draws anything: the
        widget gallery measures what the meter shows against it. */
    static constexpr juce::uint32 groundColour = 0xff000000;

    //==============================================================================
    void paint (juce::Graphics&) override;

    /** One decay step: down by 8, or to 0 from below 13. */
    void timerCallback() override;

private:
    juce::Image bar;
    bool barLoaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vu_Meter)
};
