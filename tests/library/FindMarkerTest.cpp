/*
 * Checks findMarker, which returns the first position below scanLength where the whole marker
 * matches the data, or -1. The cases show that a match may run past scanLength but not past the
 * data's end, that markers of fewer than two characters never match, that zero or negative scan
 * lengths find nothing, and that each marker character is compared through its low 8 bits as one
 * byte.
 */
#include "library/findMarker.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Copies the string's bytes unchanged, including any above 127.
juce::MemoryBlock findMarkerData (const std::string& bytes)
{
    return { bytes.data(), bytes.size() };
}
} // namespace

TEST (FindMarkerTest, FindsTheFirstWholeMarkerInTheScannedPositions)
{
    struct Case
    {
        const char* what;
        juce::String marker;
        std::string data;
        int scanLength;
        int expected;
    };

    const Case cases[] = {
        { "at 0", "ABC", "ABCxxxxx", 8, 0 },
        { "the first of two", "ABC", "xxABCABC", 8, 2 },
        { "at scanLength - 1", "ABC", "xxxxABCx", 5, 4 },
        { "at scanLength", "ABC", "xxxxxABC", 5, -1 },
        { "the marker is the whole data", "ABC", "ABC", 1, 0 },
        { "across the end", "ABC", "xxxxxxAB", 100, -1 },
        { "data shorter than the marker", "ABC", "AB", 100, -1 },
        { "empty data", "AB", "", 10, -1 },
        { "one character", "A", "AAAA", 4, -1 },
        { "no characters", "", "AAAA", 4, -1 },
        { "two characters", "AB", "xAB", 3, 1 },
        { "first and last right, middle wrong", "ABC", "AxCxABC", 5, 4 },
        { "middle wrong everywhere scanned", "ABC", "AxCxABC", 3, -1 },
        { "scanLength 0", "ABC", "ABC", 0, -1 },
        { "negative scanLength", "ABC", "ABC", -5, -1 },
        { "a character above 127 is one byte", juce::String (juce::CharPointer_UTF8 ("x\xc3\xa9")), "ax\xe9", 3, 1 },
        { "only the low 8 bits count", juce::String::charToString ((juce::juce_wchar) 0x141) + "B", "xAB", 3, 1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (findMarker (c.marker, findMarkerData (c.data), c.scanLength), c.expected) << c.what;
}
