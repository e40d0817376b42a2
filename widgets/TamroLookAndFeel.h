#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor window's look. JUCE on Linux does not map "Arial" to an
    installed face, so the labels under the window draw with the resolved
    family (FontResolver). JUCE takes every font's glyphs from the process's
    default look, which this look never is (another plug-in in the same host
    keeps its own): fonts are resolved where they are made, not by asking a
    look for a typeface. */
class TamroLookAndFeel : public juce::LookAndFeel_V4
{
public:
    TamroLookAndFeel();
    ~TamroLookAndFeel() override;

    juce::Font getLabelFont (juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TamroLookAndFeel)
};
