#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Holds nothing; the controls page keeps one as a placeholder component. */
class TavrinRes : public juce::Component
{
public:
    TavrinRes();
    ~TavrinRes() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TavrinRes)
};
