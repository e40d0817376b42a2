#pragma once

#include "widgets/ControlKind.h"
#include "widgets/ListenerArray.h"
#include "widgets/StsContListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class MidiCntrState;

/** The parameter control of the channel and performance pages. One class
    draws the nine looks of ControlKind (drop-down box, lamp toggle, knob,
    fader, pad, drawbar, centred lamp, display box, cycle button).

    The control never changes its own value in answer to the user: a drag, a
    click or a wheel step only reports the value asked for, as an event word,
    to its listeners, synchronously; the page applies it to the parameter and
    calls setValue with the value and its text.

    The page creates the control, calls setKind and then setValue, and may
    then set the public fields below (the value colour and a drawbar's image
    after setKind, which resets them). Message thread only. */
class StsCont : public juce::Component
{
public:
    /** Event codes of the reports. */
    static constexpr int draggedCode = 1;
    static constexpr int pointerEnteredCode = 2;
    static constexpr int pointerLeftCode = 3;
    static constexpr int pickListCode = 4;
    static constexpr int pressedCode = 6;
    static constexpr int steppedCode = 7;

    /** The engine lends its knob and fader images (StsResor); not owned. */
    explicit StsCont (MidiCntrState& engine);
    ~StsCont() override;

    /** Gives the control its id, caption, bounds in its parent, range and
        look, and forgets any image of the previous look. The value becomes
        min - 1 (below the range) until the next setValue; the value text is
        kept. The kind's images are fetched at the next paint. */
    void setKind (int controlId, const juce::String& caption, int x, int y, int w, int h, int min, int max, ControlKind kind);

    /** Clamps the value into the range, stores it with the text to show for
        it, moves the knob or the fader cap and repaints. With `noneBelowRange`
        a value below the range is held as "none", one below the minimum. */
    void setValue (int newValue, const juce::String& text);

    /** Keeps a copy of the part of the parent's background `panel` that lies
        under the control (at its position in the parent) and paints it first
        from then on, so that the control, now opaque, repaints without its
        parent. Does nothing while the control has no area. */
    void setBackground (const juce::Image& panel);

    /** Adds the listener unless it is there already. There is no removal:
        the listeners are the pages that own the control. */
    void addListener (StsContListener* listener);

    //==============================================================================
    int getValue() const noexcept { return value; }
    int getMinimum() const noexcept { return minimum; }
    int getMaximum() const noexcept { return maximum; }
    ControlKind getKind() const noexcept { return kind; }
    const juce::String& getCaption() const noexcept { return caption; }
    const juce::String& getValueText() const noexcept { return valueText; }

    /** The value the last report carried. */
    int getAskedValue() const noexcept { return askedValue; }

    /** The bounds given to setKind, in the parent's panel coordinates, from
        which an owner places the control (multiplied by `scale`). */
    juce::Rectangle<float> getPanelBounds() const noexcept { return panelBounds; }

    /** Knob: the frame shown, 0 to 54. */
    int getKnobFrame() const noexcept { return knobFrame; }

    /** Fader: the cap's top in pixels below the scale's top (1 at the
        maximum, 138 at the minimum). */
    int getCapTop() const noexcept { return capTop; }

    bool hasBackgroundCopy() const noexcept { return hasBackground; }

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

    //==============================================================================
    /** Bits 32-47 of the reports. */
    int id = 0;

    /** Bits 16-31 of the reports are group x 16 + index (for the pages, the
        object type and the channel). */
    int group = 0;
    int index = 0;

    /** Pointer entering and leaving the control report codes 2 and 3. */
    bool reportsHover = false;

    /** Pad: 1 lights it pink instead of blue. */
    int padStyle = 0;

    /** Knob: drawn from the alternate strip. */
    bool alternateKnob = false;

    /** The row's values below the range mean "none" (a chain row's 0): such
        a value is held as one below the minimum rather than raised to it, a
        step up from it asks for the minimum and a step down asks nothing. */
    bool noneBelowRange = false;

    /** The images of the look. setKind empties them; the kind's own are
        fetched at the next paint. A drawbar has none of its own: the page
        puts its 32 x 151 image into the first slot after setKind. */
    std::array<juce::Image, 4> images;

    /** Cycle button: entry [value] is shown; none outside the list. */
    juce::StringArray itemTexts;

    /** Pad: the text on its face. */
    juce::String faceText;

    /** Colour of the value text; setKind sets the kind's own. */
    juce::Colour valueColour { 0xffffffff };

    /** The owner's scale for placing the control; the control itself does
        not use it. */
    float scale = 1.0f;

private:
    /** Builds the word, keeps the value as the asked one and calls the
        listeners, last added first. False when a listener deleted the
        control: nothing of it may be touched then. */
    bool report (int code, int reportedValue);

    void loadImages();
    void updateKnobFrame();
    void updateCapTop (int shownValue);
    int askedByFaderDrag (int pointerY) const;
    int askedByDrawbarDrag (int pointerY) const;

    void paintDropDown (juce::Graphics&);
    void paintKnob (juce::Graphics&);
    void paintFader (juce::Graphics&);
    void paintPad (juce::Graphics&);
    void paintDrawbar (juce::Graphics&);
    void paintCentredLamp (juce::Graphics&);
    void paintDisplayBox (juce::Graphics&);
    void paintCycleButton (juce::Graphics&);

    MidiCntrState& engine;
    ListenerArray<StsContListener> listeners;

    juce::Image background;
    bool hasBackground = false;
    bool imagesLoaded = false;

    // Below every range the program gives a control.
    int value = -9;
    int askedValue = 0;
    int minimum = 0;
    int maximum = 0;
    ControlKind kind = ControlKind::none;
    juce::Rectangle<float> panelBounds;

    juce::String caption;
    juce::String valueText;
    juce::Colour captionColour { 0xddffffff };

    int dragStartValue = 0;
    bool dragging = false;
    bool pressed = false;
    int pressX = 0;
    int pressY = 0;
    int knobFrame = 0;
    int capTop = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StsCont)
};
