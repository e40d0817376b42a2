/*
 * Paints each cell's component offscreen with the editor's look and feel and lays the snapshots
 * out in rows that wrap at the sheet width. It also paints a second, same-sized sheet with each
 * cell's blank at the same place. The sheet keeps each cell's caption, areas and whether it had a
 * blank, in list order. A caller can then count ink in a cell's area against the background,
 * against the backdrops sheet, or against the area's commonest colour. All three counts use one
 * rule: a pixel is ink when its summed red, green and blue distance exceeds inkDistance.
 */
#include "Gallery.h"

#include "widgets/FontResolver.h"
#include "widgets/TamroLookAndFeel.h"

#include <map>

namespace Gallery
{
namespace
{
constexpr int sheetWidth = 1400;
constexpr int gap = 14;
constexpr int captionHeight = 16;
// Channel distance (summed) below which two pixels count as the same.
constexpr int inkDistance = 24;

// Alpha is ignored. For example, (16, 16, 18) against (40, 16, 18) gives 24, which does not exceed
// inkDistance, so it is not ink.
int distance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

/** A cell's blank, painted as the cell's snapshot is: the cell with its
    widgets hidden, or for a cell that is one widget the blank the cell gives
    for it. Invalid when the cell is one widget and gives none. */
juce::Image blankOf (const Cell& cell, juce::Component& widget, juce::LookAndFeel& look, float scale)
{
    std::vector<juce::Component*> hidden;

    for (auto* child : widget.getChildren())
        if (child->isVisible())
            hidden.push_back (child);

    // With no visible children there is nothing to hide, so the cell's own blank factory makes the
    // empty form at the widget's size.
    if (hidden.empty())
    {
        if (cell.blank == nullptr)
            return {};

        auto empty = cell.blank (widget);
        empty->setSize (widget.getWidth(), widget.getHeight());
        empty->setLookAndFeel (&look);
        auto image = empty->createComponentSnapshot (empty->getLocalBounds(), true, scale);
        // The look is detached before the blank component is destroyed on return.
        empty->setLookAndFeel (nullptr);
        return image;
    }

    // Only the children visible now are hidden and later shown again, so any that were already
    // hidden stay hidden.
    for (auto* child : hidden)
        child->setVisible (false);

    auto backdrop = widget.createComponentSnapshot (widget.getLocalBounds(), true, scale);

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
        const auto backdrop = blankOf (cell, *component, look, scale);
        component->setLookAndFeel (nullptr);
        // A cell is at least 90 units wide so its caption has room even beside a narrow snapshot.
        const int cellWidth = juce::jmax (snapshot.getWidth(), scaled (90));

        // A new row starts when the cell would pass the right margin, but never for a row's first
        // cell, so a cell wider than the sheet sits alone on its row. At scale 1, x of 1300 plus a
        // width of 100 reaches 1400, which is past 1386, so the cell wraps.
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
        // A row is as tall as its tallest snapshot plus 2 units and the caption line.
        rowHeight = juce::jmax (rowHeight, snapshot.getHeight() + scaled (2 + captionHeight));
    }

    Sheet sheet;
    // No wrap ever closes the last row, so its height and the bottom gap are added here.
    sheet.image = juce::Image (juce::Image::RGB, width, y + rowHeight + scaled (gap), true, juce::SoftwareImageType());
    juce::Graphics g (sheet.image);
    g.fillAll (background);
    g.setFont (juce::Font (FontResolver::resolveFamily ("Arial"), 12.0f * scale, juce::Font::plain));
    sheet.backdrops = juce::Image (juce::Image::RGB, sheet.image.getWidth(), sheet.image.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics backdrops (sheet.backdrops);
    // Both images start as the background, so an area with no blank drawn stays plain background
    // on the backdrops sheet.
    backdrops.fillAll (background);

    for (std::size_t i = 0; i < placed.size(); ++i)
    {
        g.drawImageAt (placed[i].snapshot, placed[i].cell.getX(), placed[i].cell.getY());
        if (placed[i].backdrop.isValid())
            backdrops.drawImageAt (placed[i].backdrop, placed[i].cell.getX(), placed[i].cell.getY());
        // measurable, captions and both area lists grow together, so index i in each matches
        // cellList[i].
        sheet.measurable.push_back (placed[i].backdrop.isValid());
        g.setColour (juce::Colour (0xffd8d8d8));
        g.drawText (cellList[i].caption, placed[i].caption, juce::Justification::centredLeft, true);
        sheet.captions.push_back (cellList[i].caption);
        sheet.cellAreas.push_back (placed[i].cell);
        sheet.captionAreas.push_back (placed[i].caption);
    }

    return sheet;
}

Blank filledBlank (juce::Colour ground)
{
    return paintedBlank ([ground] (juce::Graphics& g, int, int)
                         { g.fillAll (ground); });
}

Blank noGroundBlank()
{
    // Paints nothing, so its snapshot is clear and the backdrops sheet keeps the background under
    // that cell.
    return paintedBlank ([] (juce::Graphics&, int, int) {});
}

Blank paintedBlank (std::function<void (juce::Graphics&, int width, int height)> ground)
{
    // The blank takes the widget's size at the moment it is called, so it matches the snapshot it
    // is compared with.
    return [ground] (const juce::Component& widget) -> std::unique_ptr<juce::Component>
    {
        const int w = widget.getWidth(), h = widget.getHeight();
        return std::make_unique<PaintedCell> (w, h, [ground, w, h] (juce::Graphics& g)
                                              { ground (g, w, h); });
    };
}

int inkIn (const juce::Image& image, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    // Only the part of the area inside the image is scanned; an area wholly outside counts 0.
    const auto bounds = area.getIntersection (image.getBounds());
    int ink = 0;

    for (int y = bounds.getY(); y < bounds.getBottom(); ++y)
        for (int x = bounds.getX(); x < bounds.getRight(); ++x)
            if (distance (pixels.getPixelColour (x, y), background) > inkDistance)
                ++ink;

    return ink;
}

int inkIn (const juce::Image& image, const juce::Image& backdrop, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData under (backdrop, juce::Image::BitmapData::readOnly);
    // The area is clipped to both images, so pixels outside either one are not counted.
    const auto bounds = area.getIntersection (image.getBounds()).getIntersection (backdrop.getBounds());
    int ink = 0;

    for (int y = bounds.getY(); y < bounds.getBottom(); ++y)
        for (int x = bounds.getX(); x < bounds.getRight(); ++x)
            if (distance (pixels.getPixelColour (x, y), under.getPixelColour (x, y)) > inkDistance)
                ++ink;

    return ink;
}

int inkBeyondCommonest (const juce::Image& image, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const auto bounds = area.getIntersection (image.getBounds());
    std::map<juce::uint32, int> counts;

    for (int y = bounds.getY(); y < bounds.getBottom(); ++y)
        for (int x = bounds.getX(); x < bounds.getRight(); ++x)
            ++counts[pixels.getPixelColour (x, y).getARGB()];

    juce::uint32 commonest = 0;
    int most = 0;
    // The map runs in rising ARGB order and only a strictly larger count replaces the current one,
    // so on a tie the lowest ARGB value wins. An empty area gives 0.
    for (const auto& [argb, count] : counts)
        if (count > most)
        {
            commonest = argb;
            most = count;
        }

    int ink = 0;
    for (const auto& [argb, count] : counts)
        if (distance (juce::Colour (argb), juce::Colour (commonest)) > inkDistance)
            ink += count;

    return ink;
}
} // namespace Gallery
