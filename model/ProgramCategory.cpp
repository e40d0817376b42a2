/*
 * Turns a category value into display text through a fixed name table and falls back to the
 * decimal number outside it.
 */
#include "model/ProgramCategory.h"

#include <iterator>

namespace
{
const char* const programCategoryTexts[] = {
    "-----------",
    "PIANO",
    "E. PIANO",
    "CLAV",
    "ORGAN",
    "STRINGS/PAD",
    "BRASS/WIND",
    "SYNTH",
    "GUITAR/BASS",
    "DRUM/PERC",
    "MISC",
    "FM",
};
} // namespace

juce::String programCategoryName (int value)
{
    // The bound comes from the table's own size, so 12 or -1 is shown as "12" or "-1".
    if (value >= 0 && value < (int) std::size (programCategoryTexts))
        return programCategoryTexts[value];

    return juce::String (value);
}
