#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A dark veil laid over a zone row whose zone is switched off. It takes no
    clicks of its own: the row stays usable under it. */
class courtain : public juce::Component
{
public:
    courtain();
    ~courtain() override;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (courtain)
};
