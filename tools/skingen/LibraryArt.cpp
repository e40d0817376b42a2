// The librarian's images: the lists' scroll thumb, and the preview's small
// category pictures, the program display's pictures shrunk onto a plate of
// their column's colour.

#include "ArtFamilies.h"
#include "ArtHelpers.h"
#include "SkinArt.h"

namespace
{
using SkinGeometry::ImageId;

void paintListThumb (juce::Image& image)
{
    juce::Graphics g (image);
    Art::fillRaisedMetal (g, { 1.0f, 1.0f, 23.0f, 41.0f }, 6.0f, juce::Colour (0xff5d6068));
    // A lit amber slot down the middle, the grip lines across it.
    const juce::Rectangle<float> slot (10.0f, 7.0f, 5.0f, 29.0f);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRoundedRectangle (slot.expanded (1.0f), 2.5f);
    Art::drawLamp (g, slot, juce::Colour (0xffd0a304), true);
    for (float y : { 14.0f, 21.0f, 28.0f })
    {
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRect (4.0f, y, 17.0f, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.3f));
        g.fillRect (4.0f, y + 1.0f, 17.0f, 1.0f);
    }
}

void paintCategoryAtlas (juce::Image& image)
{
    using namespace SkinGeometry;
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff151517));

    for (int row = 0; row < categoryRows; ++row)
        for (int column = 0; column < categoryColumns; ++column)
        {
            const juce::Rectangle<float> cell ((float) (categoryPitchX * column), (float) (categoryPitchY * row), (float) categoryCellWidth, (float) categoryCellHeight);
            const auto colour = programAtlasColour (column, row);

            // The plate: the column's colour, darkened towards the bottom, a
            // light edge along the top.
            g.setGradientFill (Art::verticalGradient (cell, colour.withMultipliedBrightness (0.55f).withMultipliedSaturation (0.8f),
                                                      colour.withMultipliedBrightness (0.2f)));
            g.fillRoundedRectangle (cell, 3.0f);
            g.setColour (juce::Colours::white.withAlpha (0.25f));
            g.fillRect (cell.getX() + 3.0f, cell.getY() + 0.5f, cell.getWidth() - 6.0f, 1.0f);

            // The picture, from the middle of the program display's cell
            // where its motif lies, kept at its own proportions.
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (cell.toNearestInt());
            const float scale = (float) categoryCellHeight / 84.0f;
            g.addTransform (juce::AffineTransform::translation (-14.0f, -10.0f).scaled (scale).translated (cell.getX(), cell.getY()));
            paintProgramAtlasPicture (g, column, row);
        }
}
} // namespace

void paintLibraryArt (ImageId id, juce::Image& image)
{
    switch (id)
    {
        case ImageId::listThumb:
            paintListThumb (image);
            return;
        default:
            paintCategoryAtlas (image);
            return;
    }
}
