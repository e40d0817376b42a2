#pragma once

#include <juce_core/juce_core.h>

/** The first position p in 0 .. scanLength - 1 at which the data holds the
    marker, each of its characters taken as one byte (the low 8 bits of its
    code); -1 when there is none, or when the marker has fewer than 2
    characters.

    Only positions at which the whole marker lies inside the data count, so
    the search never reads past the end of the data however large scanLength
    is: the data usually comes from a file and may be of any length. */
int findMarker (const juce::String& marker, const juce::MemoryBlock& data, int scanLength);
