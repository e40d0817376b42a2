#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The delay slider of the latency panel: 200 x 18, a "-" button, a wooden
    track and a "+" button, over a delay of 0 to 1000 ms. Dragging along the
    track sets the delay; holding a button steps it by 1 ms every 100 ms. The
    owner reads `value` after every change message (several changes may arrive
    as one) and may write it, clamped to the range, followed by a repaint.
    Message thread only. */
class RateSlider : public juce::Component,
                   public juce::ChangeBroadcaster,
                   public juce::Timer
{
public:
    RateSlider();
    ~RateSlider() override;

    /** The delay in ms, 0 to 1000, always whole. */
    float value = 0.0f;

    /** Time between two steps of a held button; the first step comes one
        interval after the press, so a quick click changes nothing. */
    static constexpr int stepIntervalMs = 100;

    /** What the slider fills its area with before it draws anything: the
        widget gallery measures what the slider shows against it. */
    static constexpr juce::uint32 groundColour = 0xffffffff;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** Ignored: a double click is only two presses. */
    void mouseDoubleClick (const juce::MouseEvent&) override {}

    /** Ignored, and kept from the parent: a wheel over the slider must not
        scroll the panel under it. */
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    void paint (juce::Graphics&) override;
    void resized() override {}

    /** One step of the held button. Sends a change message even when the
        value is already at its end. */
    void timerCallback() override;

private:
    bool minusPressed = false;
    bool plusPressed = false;
    bool dragging = false;
    float max = 1000.0f;
    float pixelsPerMs;
    int step = 0;
    int pressX = 0;

    juce::Image highlightImage;
    juce::Image backgroundImage;
    bool imagesLoaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RateSlider)
};
