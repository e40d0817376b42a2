#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

/** The on-screen keyboard's velocity: a bar dragged up and down sets the
    keyboard's note velocity (0 to 127); at 5 or less the keys take their
    velocity from the height at which they are clicked ("KBD" is shown up
    to 4). */
class VelIndClass : public juce::Component
{
public:
    explicit VelIndClass (MidiCntrState& engine);
    ~VelIndClass() override;

    int getShownVelocity() const noexcept { return shown; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    float scale = 1.0f;

private:
    MidiCntrState& engine;
    int shown;
    bool dragging = false;
    juce::Image label;
    bool labelLoaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelIndClass)
};
