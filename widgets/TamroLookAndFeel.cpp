#include "widgets/TamroLookAndFeel.h"

#include "widgets/FontResolver.h"

TamroLookAndFeel::TamroLookAndFeel() = default;

TamroLookAndFeel::~TamroLookAndFeel() = default;

juce::Font TamroLookAndFeel::getLabelFont (juce::Label& label)
{
    // Glyphs are looked up through the process's default look, not this
    // one: the label draws with the resolved family itself.
    auto font = juce::LookAndFeel_V4::getLabelFont (label);
    font.setTypefaceName (FontResolver::resolveFamily (font.getTypefaceName()));
    return font;
}
