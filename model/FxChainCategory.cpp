#include "model/FxChainCategory.h"
#include "model/EffectCodeData.h"

#include <cstring>

// The category table is indexed with the enum's numbers, so both counts must agree for every index
// to reach a table entry.
static_assert (EffectCodeData::numCategories == FxChainCategory::numCategories);

juce::String FxChainCategory::getName (int category)
{
    if (category < 0 || category >= numCategories)
        return {};

    return EffectCodeData::categories[category].name;
}

juce::uint32 FxChainCategory::categoriesOfCode (const char* fourCharacters) noexcept
{
    juce::uint32 mask = 0;

    if (fourCharacters == nullptr)
        return mask;

    for (int category = 0; category < numCategories; ++category)
        for (const auto* code : EffectCodeData::categories[category].codes)
            if (code != nullptr && std::memcmp (code, fourCharacters, 4) == 0)
                mask |= 1u << category;

    return mask;
}
