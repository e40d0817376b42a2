/*
 * Finds where a marker first appears in a byte block, comparing one byte per character and trying
 * start positions from 0 onward.
 */
#include "library/findMarker.h"

#include <cstring>
#include <vector>

int findMarker (const juce::String& marker, const juce::MemoryBlock& data, int scanLength)
{
    std::vector<uint8_t> wanted;

    for (auto c = marker.getCharPointer(); ! c.isEmpty(); ++c)
        wanted.push_back ((uint8_t) (*c & 0xff));

    // This check also keeps the subtraction on the next line from wrapping below zero.
    if (wanted.size() < 2 || scanLength <= 0 || data.getSize() < wanted.size())
        return -1;

    // Example: with scanLength 300, 10 data bytes and a 4-byte marker, the last start is min(299,
    // 6) = 6.
    const auto lastStart = juce::jmin ((size_t) scanLength - 1, data.getSize() - wanted.size());
    const auto* bytes = static_cast<const uint8_t*> (data.getData());

    for (size_t p = 0; p <= lastStart; ++p)
        if (std::memcmp (bytes + p, wanted.data(), wanted.size()) == 0)
            return (int) p;

    return -1;
}
