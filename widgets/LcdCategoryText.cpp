/*
 * Maps category and subtype numbers to the program display's text, using a name table indexed by
 * category and a table of subtype names for the categories that have some; line() joins the two
 * when subtypeOf() finds a name.
 */
#include "widgets/LcdCategoryText.h"

#include <iterator>

namespace
{
const char* const categoryTexts[] = {
    "-----------",
    "PIANO",
    "E. PIANO",
    "CLAV",
    "ORGAN",
    "STRINGS",
    "PAD",
    "SYNTH",
    "BRASS / WIND",
    "ENSEMBLE",
    "HYBRID",
    "GUITAR / BASS",
    "DRUM / PERC",
    "MISC",
};

struct SubtypeTexts
{
    int category;
    const char* bySubtype[4]; // subtypes 1 to 4; nullptr where none
};

// A category in no row, or a nullptr slot, has no subtype name: category 4, subtype 4 gives
// "Pipe"; category 5 gives empty.
const SubtypeTexts subtypeTexts[] = {
    { 1, { "German", "Japanese", "Triple", nullptr } },
    { 2, { "77 Rhodes", "73 Rhodes", "Wurly", nullptr } },
    { 3, { "Clavier", "Harpsichord", "Celeste", nullptr } },
    { 4, { "B3", "Farsifa", "Vox", "Pipe" } },
    { 13, { "Acoustic", "Electric", nullptr, nullptr } },
    { 14, { "Acoustic", "Electric", nullptr, nullptr } },
};
} // namespace

juce::String LcdCategoryText::of (int category)
{
    if (category >= 0 && category < (int) std::size (categoryTexts))
        return categoryTexts[category];

    return juce::String (category);
}

juce::String LcdCategoryText::subtypeOf (int category, int subtype)
{
    if (subtype < 1 || subtype > 4)
        return {};

    for (const auto& row : subtypeTexts)
        if (row.category == category)
            return row.bySubtype[subtype - 1] != nullptr ? juce::String (row.bySubtype[subtype - 1]) : juce::String();

    return {};
}

juce::String LcdCategoryText::line (int category, int subtype)
{
    const auto subtypeText = subtypeOf (category, subtype);
    // For example (2, 3) gives "E. PIANO: Wurly", while (1, 4) hits a nullptr slot and gives just
    // "PIANO".
    return subtypeText.isEmpty() ? of (category) : of (category) + ": " + subtypeText;
}
