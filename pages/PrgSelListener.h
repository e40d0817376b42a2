#pragma once

#include <juce_core/juce_core.h>

/** Told of every word the program page's list reports (PanelEventWords:
    code 7 preview, 13 close, 14 commit). Message thread. */
class PrgSelListener
{
public:
    virtual ~PrgSelListener() = default;

    virtual void programSelectorEvent (juce::uint64 word) = 0;
};
