/*
 * Draws the label and reports presses: paint lays the optional filled, outlined background first
 * and then the text over it, and a press strictly inside sends the change message.
 */
#include "widgets/StsLabel.h"

#include "widgets/FontResolver.h"

StsLabel::StsLabel() = default;

StsLabel::~StsLabel() = default;

void StsLabel::mouseDown (const juce::MouseEvent& e)
{
    // Only a press strictly inside counts: one on the left or top edge line
    // sends nothing.
    if (e.x > 0 && e.x < getWidth() && e.y > 0 && e.y < getHeight())
        sendChangeMessage();
}

void StsLabel::paint (juce::Graphics& g)
{
    if (backgroundMode == filledBackground)
    {
        g.fillAll (backgroundColour);
        g.setColour (outlineColour);
        g.drawRect (getLocalBounds(), 1);
    }

    // An empty typefaceName uses the default sans-serif face; any other name is mapped through
    // FontResolver::resolveFamily.
    const auto family = typefaceName.isEmpty() ? juce::Font::getDefaultSansSerifFontName() : FontResolver::resolveFamily (typefaceName);
    g.setFont (juce::Font (family, fontHeight, fontStyle));
    g.setColour (textColour);
    g.drawText (text, getLocalBounds(), juce::Justification (justification), false);
}
