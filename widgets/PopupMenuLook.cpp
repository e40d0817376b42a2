/*
 * Builds the pop-up menu look as a LookAndFeel_V2 subclass whose constructor sets only the five
 * menu colours; the factory hands each caller a new instance of its own.
 */
#include "widgets/PopupMenuLook.h"

namespace
{
class PopupMenuLookAndFeel final : public juce::LookAndFeel_V2
{
public:
    PopupMenuLookAndFeel()
    {
        setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff000000));
        setColour (juce::PopupMenu::textColourId, juce::Colour (0xffffffff));
        setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xffffffff));
        // The highlighted row is grey, with its text kept white.
        setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff808080));
        setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffff));
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupMenuLookAndFeel)
};
} // namespace

std::unique_ptr<juce::LookAndFeel_V2> createPopupMenuLookAndFeel()
{
    return std::make_unique<PopupMenuLookAndFeel>();
}
