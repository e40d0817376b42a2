#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A check box drawn as a small lamp. Each press toggles `checked` and sends
    a change message, after which the owner reads `checked`. The caption is
    painted by the parent (paintCaption), beside the box. */
class Check_But : public juce::Component,
                  public juce::ChangeBroadcaster
{
public:
    /** 30 x 30 until its owner places it; unchecked, no caption. */
    Check_But();
    ~Check_But() override;

    /** Draws the caption on the parent's graphics, in the 300 x 15 area 30 px
        right of the box's position, left-justified and vertically centred,
        cut with an ellipsis when it does not fit. The parent calls it from its
        own paint. */
    void paintCaption (juce::Graphics& parentGraphics) const;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    //==============================================================================
    /** Toggled by each press; the owner sets it to show a stored setting. */
    bool checked = false;

    juce::Colour captionColour { 0xff000000 };
    float captionHeight = 14.0f;
    juce::String caption;

    /** The pressed look: set between a mouse down and the mouse up. */
    bool pressed = false;

private:
    void loadImages();

    juce::Image litLamp, greyLamp, pressedLamp;
    bool imagesLoaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Check_But)
};
