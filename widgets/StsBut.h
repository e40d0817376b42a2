#pragma once

#include "widgets/ListenerArray.h"
#include "widgets/stsbutListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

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

    /** Marks the button as the current choice (or not) and repaints it. */
    void setLit (bool shouldBeLit);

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

    /** Colour of the caption while the button is not lit; unset, the caption
        takes the look's own grey. A lit caption is always blue. */
    std::optional<juce::Colour> textColour;

    /** Whether the button carries an indicator lamp. The pages keep it false
        and nothing is drawn for it. */
    bool indicatorLamp = false;

    /** Where the owner puts the button inside its page box, kept on the
        button so that the owner can place it there again after moving it. */
    juce::Rectangle<int> homeBounds;

private:
    void notifyListeners();

    int id;
    ListenerArray<stsbutListener> listeners;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StsBut)
};
