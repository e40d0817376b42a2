/*
 * Writes numbers with integer arithmetic only, so the text never depends on the locale. fixed
 * scales the magnitude to whole units of 10^-decimals and splits them into a whole part and a
 * fraction. shortest picks the number of decimals that gives six significant digits, calls fixed,
 * then trims the zeros.
 */
#include "params/NumberText.h"

#include <cmath>

juce::String NumberText::decimal (juce::int64 value)
{
    return juce::String (value);
}

juce::String NumberText::fixed (double value, int decimals)
{
    decimals = juce::jlimit (0, 6, decimals);

    juce::int64 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;

    // Rounding the scaled magnitude rounds halves away from zero. For example, 1.25 at one decimal
    // scales to 12.5, rounds to 13 and is written 1.3.
    const auto scaled = std::round (std::abs (value) * (double) scale);

    if (! (scaled < 4.6e18)) // also rejects NaN
        return {};

    const auto units = (juce::int64) scaled;
    const auto whole = units / scale;
    const auto fraction = units % scale;

    juce::String text;
    text.preallocateBytes (24);

    // The test is on units, not value, so a negative number that rounds to zero stays unsigned:
    // -0.04 at one decimal writes 0.0.
    if (value < 0 && units != 0)
        text << '-';

    text << juce::String (whole);

    if (decimals > 0)
        text << '.' << juce::String (fraction).paddedLeft ('0', decimals);

    return text;
}

juce::String NumberText::shortest (double value)
{
    const auto magnitude = std::abs (value);

    if (magnitude == 0.0 || magnitude >= 1.0e6)
        return fixed (value, 0);

    // Six significant digits: as many decimals as the integer part leaves.
    const auto integerDigits = (int) std::floor (std::log10 (magnitude)) + 1;
    // 9.9 has one integer digit, so five decimals give 9.90000, which trims to 9.9. Below 1 the
    // count is clamped to six.
    auto text = fixed (value, juce::jlimit (0, 6, 6 - integerDigits));

    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");

    return text;
}
