#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Tells the processor that parameter changes for the host are waiting.

    An invisible component with no data of its own; its change message is
    delivered on the message thread, and several messages sent before that
    delivery arrive as one. */
class HandlerComp : public juce::Component,
                    public juce::ChangeBroadcaster
{
public:
    HandlerComp();
    ~HandlerComp() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HandlerComp)
};
