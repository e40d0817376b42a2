#pragma once

#include <juce_core/juce_core.h>

/** A copy of size bytes of source from offset. A range that runs past the end
    of source is cut there; an empty source, a size of 0 or less, a negative
    offset or one at or past the end give an empty block. */
juce::MemoryBlock copyBlockRange (const juce::MemoryBlock& source, int offset, int size);

/** Text from count bytes of source: the window starts at position, or one
    byte later when the byte at position is a length/control byte (below 15 as
    a signed value). Bytes 1 to 127 become characters; 0, 128 to 255 and
    positions outside source are dropped. */
juce::String nameFromBytes (const juce::MemoryBlock& source, int position, int count);
