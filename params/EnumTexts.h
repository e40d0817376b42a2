#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The display text of a value of one of the enumerated formats 300 to 399:
    named settings, times, ratios, levels and frequencies in the instrument's
    own units. Never fails: a value that a code does not name gives the text
    its rule states (often the empty text); a code outside 300..399 gives the
    empty text. Keeps no state; safe from any thread. */
juce::String formatEnumValue (int formatCode, int value);

/** One kind of rule among the enumerated formats, with the codes that follow
    it. Every code from 300 to 399 belongs to exactly one group. */
struct EnumCodeGroup
{
    const char* name;
    std::vector<int> codes;
};

/** The groups that formatEnumValue dispatches by (for checking that they
    cover the codes once each). */
const std::vector<EnumCodeGroup>& enumCodeGroups();
