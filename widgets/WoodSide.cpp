/*
 * Stretches the skin's wood texture over the component, loading it on first paint; the side flag
 * is ignored.
 */
#include "widgets/WoodSide.h"

#include "widgets/SkinImages.h"

WoodSide::WoodSide (bool)
{
    setOpaque (true);
}

WoodSide::~WoodSide() = default;

void WoodSide::paint (juce::Graphics& g)
{
    if (! woodLoaded)
    {
        wood = skinImage (SkinGeometry::ImageId::wood);
        woodLoaded = true;
    }

    const auto& source = SkinGeometry::specOf (SkinGeometry::ImageId::wood);
    g.setColour (juce::Colours::black);
    // The whole source image is scaled to the current bounds.
    g.drawImage (wood, 0, 0, getWidth(), getHeight(), 0, 0, source.width, source.height);
}
