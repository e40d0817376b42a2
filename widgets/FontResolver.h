#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The widgets draw with "Arial". JUCE on Linux matches family names exactly
    against its own font scan and ignores fontconfig's aliases, so "Arial" would
    fall back to a face with other metrics. This maps it to a metric-compatible
    face that is installed. */
struct FontResolver
{
    /** The installed family to use for a requested one ("Arial" becomes
        "Liberation Sans", else "Arimo"); other names are returned unchanged. */
    static juce::String resolveFamily (const juce::String& requested);

    /** "Arial" at a height and style, resolved: the widgets' one font. */
    static juce::Font arial (float height, int style = juce::Font::plain)
    {
        return juce::Font (resolveFamily ("Arial"), height, style);
    }
};
