// Editor frame: the logo, the window tools and the About picture.

#include "ArtFamilies.h"
#include "ArtHelpers.h"

using SkinGeometry::ImageId;

void paintFrameArt (ImageId id, juce::Image& image)
{
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff202226).withAlpha (1.0f));
    g.setColour (juce::Colour (0xff4a4e55));
    g.drawRect (image.getBounds());
    juce::ignoreUnused (id);
}
