#pragma once

#include "widgets/SkinGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A performance wheel (pitch or modulation) beside the on-screen keyboard:
    a vertical drag or the mouse wheel moves it over 0 to 127, and the pitch
    wheel springs back to its centre when released. It shows one of the 35
    frames of the wheel filmstrip. The owner reads `value` after a change
    message and turns it into MIDI. Message thread only. */
class WheelCnt : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    /** The pitch wheel is (64, true), the modulation wheel (0, false). The
        centre is clamped to 0..127 and is the first value. */
    WheelCnt (int centreValue, bool springBack);
    ~WheelCnt() override;

    /** Shows a value (clamped to 0..127) without reporting it: for the
        instrument's own wheel, whose moves must not be sent back to it. */
    void showValue (float newValue);

    /** 0 to 127. */
    float value;

    /** The size the frame is scaled into, set by the owner with the bounds. */
    int drawWidth = SkinGeometry::wheelFrameWidth;
    int drawHeight = SkinGeometry::wheelFrameHeight;

    /** What the wheel fills its area with before it draws anything: the
        widget gallery measures what the wheel shows against it. */
    static constexpr juce::uint32 groundColour = 0xff0e0d0d;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

private:
    /** Stores a new value and reports it, unless it is the present one. */
    void moveTo (float newValue);
    void setFrameForValue();

    // 34 / 127 in single precision: 127 reaches the last frame, 64 frame 17.
    float framesPerUnit = 0.26771653f;
    int frame = 0;
    float minValue = 0.0f;
    float maxValue = 127.0f;
    bool springBack;
    int centre;

    juce::Image filmstrip;
    bool filmstripLoaded = false;

    int pressY = 0;
    int dragStartValue = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WheelCnt)
};
