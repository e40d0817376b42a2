#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The selector pages' big knob: an endless knob that moves a list's
    selection one step at a time. Each wheel notch, and each 8 px of vertical
    drag (up turns it forwards), stores +1 or -1 in `step`, turns the pointer
    15 degrees and sends a change message. Change messages that arrive
    together are delivered once, and a fast drag turns several steps in one
    event: an owner follows getTurns() from one message to the next rather
    than counting messages or reading `step`. */
class BigKnob : public juce::Component,
                public juce::ChangeBroadcaster
{
public:
    /** 120 x 120 until its owner places it. */
    BigKnob();
    ~BigKnob() override;

    /** Vertical drag in pixels for one step. */
    static constexpr int dragPixelsPerStep = 8;

    /** Steps turned since construction, forwards positive: where the pointer
        stands. */
    int getTurns() const noexcept { return turns; }

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

    //==============================================================================
    /** The last step: +1 or -1 (0 before the first). */
    int step = 0;

private:
    void turn (int direction);

    int turns = 0;
    // Steps taken by the drag under way.
    int dragSteps = 0;

    juce::Image face;
    bool imageLoaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BigKnob)
};
