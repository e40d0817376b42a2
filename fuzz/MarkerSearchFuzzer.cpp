// The search for a chunk's name part in the first bytes of a file, against
// a plain reading of its rule. An input holds the marker's length (low five
// bits of byte 0), the scan length (bytes 1-2, signed, big-endian), which of
// the marker's characters lie above 255 (byte 3, one bit each for the first
// eight), the marker's bytes and then the data.

#include "fuzz/FuzzTarget.h"
#include "library/findMarker.h"
#include "tests/support/ArrangementBytes.h"

#include <cstring>
#include <string>

namespace
{
using ArrangementBytes::Bytes;

constexpr size_t markerFuzzHeader = 4;

Bytes markerFuzzInput (const std::string& marker, int scanLength, uint8_t wide, const Bytes& data)
{
    Bytes bytes { (uint8_t) marker.size(), (uint8_t) ((scanLength >> 8) & 0xff), (uint8_t) (scanLength & 0xff), wide };
    for (const auto c : marker)
        bytes.push_back ((uint8_t) c);

    bytes.insert (bytes.end(), data.begin(), data.end());
    return bytes;
}

std::vector<Bytes> markerSearchSeeds()
{
    using namespace ArrangementBytes;

    const auto fxp = vstEdmProgramFile();
    const auto bank = bankChunk (vstFactoryRecords());
    const Bytes abc { 'x', 'a', 'b', 'c' };

    return {
        markerFuzzInput ("TamroPluginSettings", 300, 0, fxp),
        markerFuzzInput ("Tamro_Plugin_Bank", 200, 0, Bytes (bank.begin(), bank.begin() + 100)),
        markerFuzzInput ("abc", 2, 0, abc),
        markerFuzzInput ("abc", 1, 0, abc),
        markerFuzzInput ("bcd", 10, 0, abc),
        markerFuzzInput ("a", 10, 0, abc),
        markerFuzzInput ("axc", 10, 0, abc),
        markerFuzzInput ("ab", 0, 0, abc),
        markerFuzzInput ("ab", -1, 0, abc),
        markerFuzzInput ("ab", 10, 1, Bytes { 'a', 'b', 'a', 'b' }),
        markerFuzzInput (std::string ("\0b", 2), 10, 1, Bytes { 'a', 0, 'b' }),
    };
}

/** The rule read plainly: every start below scanLength at which the whole
    marker lies inside the data. */
int markerFuzzReference (const Bytes& marker, const uint8_t* data, size_t size, int scanLength)
{
    if (marker.size() < 2)
        return -1;

    for (int p = 0; p < scanLength && (size_t) p + marker.size() <= size; ++p)
        if (std::memcmp (data + p, marker.data(), marker.size()) == 0)
            return p;

    return -1;
}
} // namespace

TAMRO_FUZZ_TARGET (marker_search, markerSearchSeeds)
{
    if (size < markerFuzzHeader)
        return;

    const auto markerLength = juce::jmin ((size_t) (data[0] & 0x1f), size - markerFuzzHeader);
    const auto scanLength = (int) (int16_t) (uint16_t) ((data[1] << 8) | data[2]);
    const auto wide = data[3];
    const auto* markerBytes = data + markerFuzzHeader;

    // A character's low eight bits are what it matches; a zero byte can be
    // searched for only through a character above 255, since a string ends
    // at its first zero character.
    juce::String marker;
    Bytes matched;

    for (size_t i = 0; i < markerLength; ++i)
    {
        const auto high = markerBytes[i] == 0 || (i < 8 && (wide >> i) & 1) != 0;
        marker += (juce::juce_wchar) (markerBytes[i] + (high ? 0x100 : 0));
        matched.push_back (markerBytes[i]);
    }

    const auto* bytes = markerBytes + markerLength;
    const auto numBytes = size - markerFuzzHeader - markerLength;
    const juce::MemoryBlock block (bytes, numBytes);

    FUZZ_CHECK (findMarker (marker, block, scanLength) == markerFuzzReference (matched, bytes, numBytes, scanLength));
}
