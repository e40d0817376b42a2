#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A text label with an optional filled and outlined background. Its creator
    sets the public fields directly (and repaints after changing the text). A
    press inside the label sends a change message. */
class StsLabel : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    /** No background; the remaining fields hold the MIDI setup window's look
        until the creator sets its own. */
    StsLabel();
    ~StsLabel() override;

    /** backgroundMode value: fill with backgroundColour inside a 1-px outline
        in outlineColour. Any other value draws no background. */
    static constexpr int filledBackground = 2;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    //==============================================================================
    int backgroundMode = 0;
    float fontHeight = 13.0f;
    juce::Colour textColour { 0xffffffff };
    juce::String typefaceName;
    juce::String text;
    /** juce::Justification flags of the text within the whole label. */
    int justification = juce::Justification::centred;
    /** juce::Font style flags. */
    int fontStyle = juce::Font::plain;
    juce::Colour backgroundColour { 0xff282828 };
    juce::Colour outlineColour { 0xff575757 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StsLabel)
};
