#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The transfer receiver: a hidden child of the object model through which
    objects received from the instrument are joined before they are stored. */
class FIFO_Class : public juce::Component,
                   public juce::ChangeBroadcaster
{
public:
    FIFO_Class();
    ~FIFO_Class() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FIFO_Class)
};
