/*
 * Resolves a font family against the system's installed typefaces, substituting only for a missing
 * Arial.
 */
#include "widgets/FontResolver.h"

namespace
{
const juce::StringArray& installedFamilies()
{
    // Scanned once, at first use; typefaces installed later go unseen.
    static const juce::StringArray families = juce::Font::findAllTypefaceNames();
    return families;
}
} // namespace

juce::String FontResolver::resolveFamily (const juce::String& requested)
{
    const auto& families = installedFamilies();

    if (families.contains (requested) || requested != "Arial")
        return requested;

    for (auto* candidate : { "Liberation Sans", "Arimo" })
        if (families.contains (candidate))
            return candidate;

    return requested;
}
