#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A wooden cheek beside the editor: the wood texture stretched over the
    component's bounds, which the owner sets. Message thread only. */
class WoodSide : public juce::Component
{
public:
    /** The left and the right cheek draw alike. */
    explicit WoodSide (bool rightSide);
    ~WoodSide() override;

    void paint (juce::Graphics&) override;
    void resized() override {}

private:
    juce::Image wood;
    bool woodLoaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WoodSide)
};
