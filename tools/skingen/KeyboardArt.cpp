// On-screen keyboard: the top strip, the wheel well, the octave strip and the velocity label.

#include "ArtFamilies.h"
#include "ArtHelpers.h"

using SkinGeometry::ImageId;

void paintKeyboardArt (ImageId id, juce::Image& image)
{
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff202226).withAlpha (1.0f));
    g.setColour (juce::Colour (0xff4a4e55));
    g.drawRect (image.getBounds());
    juce::ignoreUnused (id);
}
