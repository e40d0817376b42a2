#pragma once

#include <juce_core/juce_core.h>

class StsCont;

/** Told synchronously, on the message thread, of every report of an StsCont:
    the event word carries the code, the control's id, its group x 16 + index
    and the asked value (see PanelEventWord). The listener may set the
    control's value, or delete the control, from inside the call. */
class StsContListener
{
public:
    virtual ~StsContListener() = default;

    virtual void stsContChanged (StsCont* source, juce::uint64 event) = 0;
};
