#pragma once

#include "widgets/stsbutListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The program's push button: a rounded dark box with a centred caption, an
    integer id, and listeners that are told of every press (on mouse down).
    The owner marks the current choice with `lit`. */
class StsBut : public juce::Component
{
public:
    StsBut (const juce::String& text, int id, bool noPressedLook, int boxHeight, float fontHeight);
    ~StsBut() override;

    /** Adds a listener unless it is there already; there is no removal, since
        listeners own (or outlive) the buttons they listen to. */
    void addListener (stsbutListener* listener);

    /** Tells every listener, from the last added to the first, as a press
        does, without the pressed look. */
    void triggerClick();

    int getButtonId() const noexcept { return id; }

    const juce::String& getText() const noexcept { return text; }
    void setText (const juce::String& newText);

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    //==============================================================================
    /** Shown as the current choice (blue). */
    bool lit = false;

    /** Height of the rounded box, centred vertically in the button. */
    int boxHeight;

    float fontHeight;

    /** A press does not switch to the pressed look. */
    bool noPressedLook;

    /** The pressed look: set between a mouse down and the mouse up. */
    bool pressed = false;

private:
    void notifyListeners();

    int id;
    juce::Array<stsbutListener*> listeners;
    juce::CriticalSection listenerLock;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StsBut)
};
