#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Holds nothing; pages keep one as a placeholder component. */
class ParDes : public juce::Component
{
public:
    ParDes();
    ~ParDes() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParDes)
};
