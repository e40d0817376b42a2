#pragma once

#include <juce_core/juce_core.h>

/** The 17 effect categories under which a selector offers effect chains, and
    the effect codes that put a chain into each. */
struct FxChainCategory
{
    enum Index
    {
        reverb = 0,
        chorus,
        flanger,
        phaser,
        tremolo,
        panner,
        organ,
        delay,
        echo,
        distortion,
        compressor,
        enhancer,
        filter,
        drums,
        pitcher,
        guitar,
        eq,
        numCategories
    };

    /** "Reverb" to "EQ"; empty for an index outside 0 to 16. */
    static juce::String getName (int category);

    /** A bit per category (bit c set: the code puts a chain into category c)
        for a four-character effect code. A code that no category names gives
        0. */
    static juce::uint32 categoriesOfCode (const char* fourCharacters) noexcept;
};
