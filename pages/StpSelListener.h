#pragma once

#include <juce_core/juce_core.h>

/** Told of every word the multi page's list reports (PanelEventWords:
    code 7 preview, 14 commit; 13 would close the page). Message thread. */
class StpSelListener
{
public:
    virtual ~StpSelListener() = default;

    virtual void setupSelectorEvent (juce::uint64 word) = 0;
};
