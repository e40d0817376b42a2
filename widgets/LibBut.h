#pragma once

#include "widgets/LibButListener.h"
#include "widgets/ListenerArray.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The image button of the library window and of the text prompt: a metal
    body with a rounded end, the caption centred on it. A press tells the
    listeners at once; the button has no pressed look. */
class LibBut : public juce::Component
{
public:
    /** 60 x 40 until its owner places it. `id` is one of the library's
        button ids and is reported unchanged. */
    LibBut (const juce::String& text, int id);
    ~LibBut() override;

    /** Adds a listener unless it is there already; there is no removal, since
        listeners own (or outlive) the buttons they listen to. */
    void addListener (LibButListener* listener);

    /** Tells every listener, from the last added to the first, as a press
        does. */
    void triggerClick();

    int getButtonId() const noexcept { return id; }

    const juce::String& getText() const noexcept { return text; }
    void setText (const juce::String& newText);

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    //==============================================================================
    float fontHeight = 12.0f;

private:
    void loadImages();

    ListenerArray<LibButListener> listeners;
    juce::String text;
    int id;

    juce::Image body, end;
    bool imagesLoaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibBut)
};
