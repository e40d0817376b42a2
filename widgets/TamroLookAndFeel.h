#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor window's look. JUCE on Linux does not map "Arial" to an
    installed face, so this look resolves it (FontResolver) for the
    components under the window: fonts it is asked for, and the labels'
    fonts, which it draws with. Set on the editor only, never as the
    process's default: another plug-in in the same host keeps its own look. */
class TamroLookAndFeel : public juce::LookAndFeel_V4
{
public:
    TamroLookAndFeel();
    ~TamroLookAndFeel() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;
    juce::Font getLabelFont (juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TamroLookAndFeel)
};
