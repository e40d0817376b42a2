#pragma once

#include "widgets/KeyPlayClass.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

/** The status footer: one line of status text (the instrument's on-line
    state) and the computer-keyboard note player. It sends no change
    messages. */
class AppFoot : public juce::Component,
                public juce::ChangeBroadcaster
{
public:
    explicit AppFoot (MidiCntrState& engine);
    ~AppFoot() override;

    /** Stores the text and repaints only the strip the text lies in. */
    void setText (const juce::String& newText);

    const juce::String& getText() const noexcept { return text; }

    KeyPlayClass& getNotePlayer() noexcept { return notePlayer; }

    void paint (juce::Graphics&) override;

    /** Where the text starts and its size, fixed at construction. */
    const int textLeft = 10;
    const int textTop = 5;
    const int fontSize = 10;

private:
    MidiCntrState& engine;
    juce::String text;
    KeyPlayClass notePlayer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppFoot)
};
