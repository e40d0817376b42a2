#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The keyboard strip of a zone row: a 341 x 14 picture of the keyboard with
    every key outside the zone dimmed. Dragging sideways moves the whole zone,
    keeping its width, within 0 to the top key. The owner writes `lowKey` and
    `highKey` (then repaints) and reads them after every change message.
    Message thread only. */
class ZoneKeyClass : public juce::Component,
                     public juce::ChangeBroadcaster
{
public:
    ZoneKeyClass();
    ~ZoneKeyClass() override;

    /** In row-select mode a press only sends a change message (the owner
        selects the row) and a drag moves nothing. */
    bool rowSelectMode = false;

    int lowKey = 0;
    int highKey = 0;

    /** What the strip fills its area with before it draws anything: the
        widget gallery measures what the strip shows against it. */
    static constexpr juce::uint32 groundColour = 0xff232528;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

private:
    int stripWidth;
    bool dragging = false;
    int pressX = 0;
    int topKey = 127;
    int dragStartKey = 0;

    juce::Image strip;
    bool stripLoaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoneKeyClass)
};
