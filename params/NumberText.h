#pragma once

#include <juce_core/juce_core.h>

/** The number notations of the value texts. They never depend on the
    process's locale: a host may have switched the C locale to one that writes
    a decimal comma, and the texts must not change with it. */
struct NumberText
{
    /** Signed decimal integer: "-" before a negative number, no leading zeros,
        no grouping. */
    static juce::String decimal (juce::int64 value);

    /** Fixed notation with exactly `decimals` digits after the point (0 to 6),
        rounded to nearest. Zero is written without a sign. Values whose
        magnitude times 10^decimals reaches 2^62 give the empty text. */
    static juce::String fixed (double value, int decimals);

    /** Up to six significant digits, no trailing zeros and no trailing point
        (0, 0.1, 9.9, 1.5, 10.5), always in fixed notation; from one million on
        the value is written whole. */
    static juce::String shortest (double value);
};
