#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

/** The top bar's three-bar menu button: every click sets `value` to the
    library window's command and sends a change message. */
class AppSetBarBut : public juce::Component,
                     public juce::ChangeBroadcaster
{
public:
    /** The command a click asks for: open the library window. */
    static constexpr int menuCommand = 128;

    explicit AppSetBarBut (MidiCntrState& engine);
    ~AppSetBarBut() override;

    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;

    int value = 0;

private:
    MidiCntrState& engine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppSetBarBut)
};
