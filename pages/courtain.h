#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The dark overlay over a zone row whose zone is muted. It takes every
    press itself, so nothing under it can be edited, and answers a press only
    with a change message. Message thread only. */
class courtain : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    courtain();
    ~courtain() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (courtain)
};
