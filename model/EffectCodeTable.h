#pragma once

#include <juce_core/juce_core.h>

/** The four-character code of every effect id 0 to 1500. Ids without a code
    (among them 0 and everything above 600) hold four blanks. A code is
    compared whole: "Dly ", "Pan " and "ZXJ " end in one blank, "EQ  " in two. */
struct EffectCodeTable
{
    static constexpr int numEntries = 1501;
    static constexpr int codeLength = 4;
    static constexpr int numBytes = numEntries * codeLength;

    /** The whole table, entry i at bytes 4i to 4i + 3 (6004 bytes). */
    static const char* getBytes() noexcept;

    /** The code of an effect id; four blanks for ids outside 0 to 1500 and
        ids without a code. */
    static juce::String codeFor (int effectId);
};
