#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The display text of a value for every format code up to 2000: plain
    numbers, units, on/off words, word lists, the value text tables and (for
    300 to 399) the enumeration texts. The codes from 2001 on name records of
    the object model and are formatted by ZJQClass::formatValue.

    Never fails; every pair of integers has a text (possibly empty). Keeps no
    state; safe from any thread. */
juce::String formatCodeText (int formatCode, int value);

/** One row of a range's code table: the codes (inclusive spans) that share
    one rule. */
struct FormatCodeRow
{
    struct Span
    {
        int first;
        int last;
    };

    std::vector<Span> codes;
    juce::String (*text) (juce::int64 value);
};

/** The rows of the code table that starts at rangeStart (100, 200, 400, 500
    or 600); empty for any other start. Exposed so that the tables' coverage
    of their codes can be checked. */
const std::vector<FormatCodeRow>& formatCodeRows (int rangeStart);
