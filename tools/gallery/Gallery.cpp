#include "Gallery.h"

#include "widgets/FontResolver.h"
#include "widgets/TamroLookAndFeel.h"

namespace Gallery
{
namespace
{
constexpr int sheetWidth = 1400;
constexpr int gap = 14;
constexpr int captionHeight = 16;

/** A cell's backdrop, painted as the cell's snapshot is with its widgets
    hidden. A cell that is one widget has no backdrop of its own: the sheet's
    background is its backdrop. */
juce::Image backdropOf (juce::Component& cell, float scale)
{
    std::vector<juce::Component*> hidden;

    for (auto* child : cell.getChildren())
        if (child->isVisible())
            hidden.push_back (child);

    if (hidden.empty())
        return {};

    for (auto* child : hidden)
        child->setVisible (false);

    auto backdrop = cell.createComponentSnapshot (cell.getLocalBounds(), true, scale);

    for (auto* child : hidden)
        child->setVisible (true);

    return backdrop;
}
} // namespace

Sheet render (const std::vector<Cell>& cellList, float scale)
{
    struct Placed
    {
        juce::Image snapshot, backdrop;
        juce::Rectangle<int> cell, caption;
    };

    std::vector<Placed> placed;
    // The editor's look, as the editor window sets it for its children.
    TamroLookAndFeel look;
    const auto scaled = [scale] (int v)
    { return juce::roundToInt ((float) v * scale); };
    const int width = scaled (sheetWidth);
    int x = scaled (gap), y = scaled (gap), rowHeight = 0;

    for (const auto& cell : cellList)
    {
        auto component = cell.make();
        component->setLookAndFeel (&look);
        const auto snapshot = component->createComponentSnapshot (component->getLocalBounds(), true, scale);
        const auto backdrop = backdropOf (*component, scale);
        component->setLookAndFeel (nullptr);
        const int cellWidth = juce::jmax (snapshot.getWidth(), scaled (90));

        if (x + cellWidth > width - scaled (gap) && x > scaled (gap))
        {
            x = scaled (gap);
            y += rowHeight + scaled (gap);
            rowHeight = 0;
        }

        const juce::Rectangle<int> area (x, y, snapshot.getWidth(), snapshot.getHeight());
        const juce::Rectangle<int> captionArea (x, y + snapshot.getHeight() + scaled (2), cellWidth, scaled (captionHeight));
        placed.push_back ({ snapshot, backdrop, area, captionArea });

        x += cellWidth + scaled (gap);
        rowHeight = juce::jmax (rowHeight, snapshot.getHeight() + scaled (2 + captionHeight));
    }

    Sheet sheet;
    sheet.image = juce::Image (juce::Image::RGB, width, y + rowHeight + scaled (gap), true, juce::SoftwareImageType());
    juce::Graphics g (sheet.image);
    g.fillAll (background);
    g.setFont (juce::Font (FontResolver::resolveFamily ("Arial"), 12.0f * scale, juce::Font::plain));
    sheet.backdrops = juce::Image (juce::Image::RGB, sheet.image.getWidth(), sheet.image.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics backdrops (sheet.backdrops);
    backdrops.fillAll (background);

    for (std::size_t i = 0; i < placed.size(); ++i)
    {
        g.drawImageAt (placed[i].snapshot, placed[i].cell.getX(), placed[i].cell.getY());
        if (placed[i].backdrop.isValid())
            backdrops.drawImageAt (placed[i].backdrop, placed[i].cell.getX(), placed[i].cell.getY());
        g.setColour (juce::Colour (0xffd8d8d8));
        g.drawText (cellList[i].caption, placed[i].caption, juce::Justification::centredLeft, true);
        sheet.captions.push_back (cellList[i].caption);
        sheet.cellAreas.push_back (placed[i].cell);
        sheet.captionAreas.push_back (placed[i].caption);
    }

    return sheet;
}

int inkIn (const juce::Image& image, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const auto bounds = area.getIntersection (image.getBounds());
    int ink = 0;

    for (int y = bounds.getY(); y < bounds.getBottom(); ++y)
        for (int x = bounds.getX(); x < bounds.getRight(); ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            const int difference = std::abs (c.getRed() - background.getRed()) + std::abs (c.getGreen() - background.getGreen())
                                   + std::abs (c.getBlue() - background.getBlue());
            if (difference > 24)
                ++ink;
        }

    return ink;
}

int inkIn (const juce::Image& image, const juce::Image& backdrop, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData under (backdrop, juce::Image::BitmapData::readOnly);
    const auto bounds = area.getIntersection (image.getBounds()).getIntersection (backdrop.getBounds());
    int ink = 0;

    for (int y = bounds.getY(); y < bounds.getBottom(); ++y)
        for (int x = bounds.getX(); x < bounds.getRight(); ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            const auto b = under.getPixelColour (x, y);
            const int difference = std::abs (c.getRed() - b.getRed()) + std::abs (c.getGreen() - b.getGreen())
                                   + std::abs (c.getBlue() - b.getBlue());
            if (difference > 24)
                ++ink;
        }

    return ink;
}
} // namespace Gallery
