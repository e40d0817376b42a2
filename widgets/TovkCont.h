#pragma once

#include "widgets/ControlKind.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class MidiCntrState;

/** The value field of a zone row (and the hidden value carrier of the
    virtual-parameter page). Unlike the page's parameter controls it changes
    its own value when the user drags, scrolls or clicks it, sends every
    change straight to the instrument as an AddressedEdit, and tells its owner
    with a change message; the owner then reads `value`, or takes the queued
    event words.

    The owner sets the public fields after construction: the address, range,
    value and format before setKind(), and the body image and the value's
    colour after it, since setKind() resets those. Message thread only. */
class TovkCont : public juce::Component,
                 public juce::ChangeBroadcaster,
                 private juce::Timer
{
public:
    /** The looks (ControlKind). The drop-down box only serves controls that
        are never seen, and is drawn as the program field. */
    static constexpr int dropDownBox = (int) ControlKind::dropDown;
    static constexpr int stepperField = (int) ControlKind::stepper;
    static constexpr int programField = (int) ControlKind::programField;

    /** Event codes of the words it queues. */
    static constexpr int valueChangedCode = 17;
    static constexpr int pickListRequestCode = 18;

    /** Words kept for an owner that does not take them: the latest ones. */
    static constexpr int maxQueuedEvents = 64;

    /** The engine sends the edits and formats the value; not owned. */
    explicit TovkCont (MidiCntrState& engine);
    ~TovkCont() override;

    /** Places the control at (x, y, w, h) of its parent and chooses its look:
        the value colour by kind, a drag step of 15 px when maximum < 15 (set
        the range first), and the kind's own images in place of any set
        before. */
    void setKind (int x, int y, int w, int h, int kind);

    int getKind() const noexcept { return kind; }

    /** The user's road: clamps; a new value is stored, shown, queued as
        event 17, announced and sent. The same value does nothing. */
    void setValue (int newValue);

    /** Clamps, stores and shows; then, changed or not, queues event 17,
        announces and sends. */
    void setValueAndNotify (int newValue);

    /** Clamps, stores and shows; nothing is queued, announced or sent. */
    void showValue (int newValue);

    /** Queues the word (code, id, group x 16 + index, value 0) and announces
        it. */
    void queueEvent (int code, int eventId, int eventIndex);

    /** The queued words, oldest first; the queue is left empty. */
    std::vector<juce::uint64> takeEvents();

    /** What the value field shows for the current value. */
    juce::String getValueText() const;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

    /** Nothing starts the timer; should it run, it stops. */
    void timerCallback() override;

    //==============================================================================
    /** Pixels of drag per step; setKind() makes it 15 for a short range. */
    float dragSensitivity = 1.0f;

    /** The AddressedEdit: its kind (0: the control never sends), MIDI
        channel and four address bytes. Only the low byte of each address
        is sent. With allChannels the edit goes to channels 0 to 15 in turn
        in place of `channel`. */
    juce::uint8 sendKind = 0;
    juce::uint8 channel = 0;
    juce::uint8 address1 = 0;
    int address2 = 0;
    int address3 = 0;
    int address4 = 0;
    bool allChannels = false;

    /** The owner's own marks: `id` in bits 32-47 of the words, group x 16 +
        index in bits 16-31; fieldCode is only read back. */
    int id = 0;
    juce::int16 group = 0;
    int index = 0;
    juce::uint8 fieldCode = 0;

    /** The range (inclusive) and the value in it. A range whose maximum is
        below its minimum holds the minimum. */
    int value = 0;
    int minimum = 0;
    int maximum = 0;

    /** Kept for the owner; not drawn. */
    juce::String caption;

    /** FormatCode of the value text (ZJQClass::formatValue). */
    int formatCode = 0;

    /** The value text's look. */
    juce::Colour valueColour { 0xfffcfcfc };
    float valueFontSize = 13.0f;
    int valueFontStyle = 0; // 0 plain, 1 bold
    int valueJustification = juce::Justification::centred;

    /** A press only announces itself (the owner selects the row); the wheel
        still changes the value. */
    bool rowSelectMode = false;

    /** The images of the kind, taken at the first paint after setKind()
        unless the owner has put one of its own in place. */
    juce::Image bodyImage, endImage, overlayImage;

private:
    int clamped (juce::int64 candidate) const noexcept;
    void store (int newValue);
    void announceValue();
    void pushEvent (juce::uint64 word);
    void sendValueToInstrument();
    void loadImagesOfKind();

    MidiCntrState& engine;
    int kind = -1;
    bool imagesLoaded = false;

    bool dragging = false;
    bool pressed = false;
    int dragStartValue = 0;
    juce::Point<int> pressPosition;

    std::vector<juce::uint64> events;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TovkCont)
};
