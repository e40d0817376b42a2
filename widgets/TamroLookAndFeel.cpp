#include "widgets/TamroLookAndFeel.h"

#include "widgets/FontResolver.h"

TamroLookAndFeel::TamroLookAndFeel() = default;

TamroLookAndFeel::~TamroLookAndFeel() = default;

juce::Typeface::Ptr TamroLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    if (font.getTypefaceName() == "Arial")
        return FontResolver::typefaceFor (font);

    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

juce::Font TamroLookAndFeel::getLabelFont (juce::Label& label)
{
    // Glyphs are looked up through the process's default look, not this
    // one: the label draws with the resolved family itself.
    auto font = juce::LookAndFeel_V4::getLabelFont (label);
    font.setTypefaceName (FontResolver::resolveFamily (font.getTypefaceName()));
    return font;
}
