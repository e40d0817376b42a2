#include "model/FxChainCategory.h"

#include <cstring>

namespace
{
/** A category's name and the effect codes that put a chain into it (up to
    ten; nullptr ends a shorter list). */
struct CategoryCodes
{
    const char* name;
    const char* codes[10];
};

constexpr CategoryCodes categories[FxChainCategory::numCategories] = {
    { "Reverb", { "Rvrb", "GRvb", "Lvrb", "RMod", "CRvb", "CDRv", "DlyR", "FRvb", "FDRv", "RvCm" } },
    { "Chorus", { "Chor", "CRvb", "CDRv", "CDly", "PchC", "Pchr", "DstC" } },
    { "Flanger", { "Flng", "FRvb", "FDRv", "PchF", "FShp" } },
    { "Phaser", { "Phsr", "PLFO" } },
    { "Tremolo", { "Trem" } },
    { "Panner", { "Pan ", "Ster" } },
    { "Organ", { "ZXJ ", "ZXJa", "ZXJb" } },
    { "Delay", { "Dly ", "DlyR", "FDly", "CDly" } },
    { "Echo", {} },
    { "Distortion", { "Dist", "DstC", "Kaos" } },
    { "Compressor", { "Cmpr", "CmpX", "RvCm" } },
    { "Enhancer", { "Enhc" } },
    { "Filter", { "Filt" } },
    { "Drums", {} },
    { "Pitcher", { "Freq", "PchC", "Pchr" } },
    { "Guitar", { "Guit", "GLvb" } },
    { "EQ", { "EQ  " } },
};
} // namespace

juce::String FxChainCategory::getName (int category)
{
    if (category < 0 || category >= numCategories)
        return {};

    return categories[category].name;
}

juce::uint32 FxChainCategory::categoriesOfCode (const char* fourCharacters) noexcept
{
    juce::uint32 mask = 0;

    if (fourCharacters == nullptr)
        return mask;

    for (int category = 0; category < numCategories; ++category)
        for (const auto* code : categories[category].codes)
            if (code != nullptr && std::memcmp (code, fourCharacters, 4) == 0)
                mask |= 1u << category;

    return mask;
}
