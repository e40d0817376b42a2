/*
 * Draws the page skin from images fetched by id, loading each group of images once per instance at
 * its first draw. Panels are composed offscreen by composePanel from edges, corners, a row-tiled
 * texture and a shade overlay, then kept most recent first in a four-entry cache that drawPanel
 * searches by size and shade alpha. Borders and framed boxes draw straight into the caller's
 * graphics. The instance hangs off the engine and is created there by of.
 */
#include "widgets/FeelAndLook.h"

#include "engine/MidiCntrState.h"
#include "widgets/SkinImages.h"

#include <algorithm>

namespace
{
using SkinGeometry::ImageId;

// In the order of the holder's arrays.
constexpr ImageId panelSet[] = {
    ImageId::panelTexture, ImageId::panelShade,
    ImageId::panelEdgeTop, ImageId::panelEdgeBottom, ImageId::panelEdgeLeft, ImageId::panelEdgeRight,
    ImageId::panelCornerTopLeft, ImageId::panelCornerTopRight, ImageId::panelCornerBottomLeft, ImageId::panelCornerBottomRight
};

// Corners go clockwise from top-left, then the left, right, top and bottom edges; drawBorder reads
// them by these positions.
constexpr ImageId borderSet[] = {
    ImageId::borderCornerTopLeft, ImageId::borderCornerTopRight, ImageId::borderCornerBottomRight, ImageId::borderCornerBottomLeft,
    ImageId::borderEdgeLeft, ImageId::borderEdgeRight, ImageId::borderEdgeTop, ImageId::borderEdgeBottom
};

constexpr ImageId framedBoxSet[] = {
    ImageId::framedBoxCornerTopLeft, ImageId::framedBoxCornerTopRight, ImageId::framedBoxCornerBottomLeft, ImageId::framedBoxCornerBottomRight,
    ImageId::framedBoxEdgeTop, ImageId::framedBoxEdgeBottom, ImageId::framedBoxEdgeLeft, ImageId::framedBoxEdgeRight
};

template <std::size_t n>
void loadSet (std::array<juce::Image, n>& images, const ImageId (&ids)[n], bool& loaded)
{
    // The flag is set even if some ids gave invalid images, so a set is fetched only once per
    // instance.
    if (loaded)
        return;

    for (std::size_t i = 0; i < n; ++i)
        images[i] = skinImage (ids[i]);

    loaded = true;
}

/** The whole image stretched to (x, y, w, h); nothing for an empty target
    (an invalid image draws nothing by itself). */
void drawStretched (juce::Graphics& g, const juce::Image& image, int x, int y, int w, int h)
{
    if (w > 0 && h > 0)
        g.drawImage (image, x, y, w, h, 0, 0, image.getWidth(), image.getHeight());
}

/** Part of the image, from (0, 0), stretched to (x, y, w, h). */
void drawPart (juce::Graphics& g, const juce::Image& image, int x, int y, int w, int h, int sourceW, int sourceH)
{
    if (w > 0 && h > 0 && sourceW > 0 && sourceH > 0)
        g.drawImage (image, x, y, w, h, 0, 0, sourceW, sourceH);
}
} // namespace

FeelAndLook::FeelAndLook() = default;

FeelAndLook::~FeelAndLook() = default;

FeelAndLook& FeelAndLook::of (MidiCntrState& engine)
{
    // The engine holds the skin through a shared pointer, so it lives at least as long as the
    // engine keeps it.
    JUCE_ASSERT_MESSAGE_THREAD

    if (engine.feelAndLook == nullptr)
        engine.feelAndLook = std::make_shared<FeelAndLook>();

    return *engine.feelAndLook;
}

void FeelAndLook::drawPanel (juce::Graphics& g, int w, int h, juce::Colour shade)
{
    // An empty size returns before any image is fetched or cached.
    if (w <= 0 || h <= 0)
        return;

    loadSet (panelImages, panelSet, panelImagesLoaded);

    const auto alpha = shade.getAlpha();
    // The key leaves out the shade's colour, so two shades with one alpha share a panel.
    auto found = std::find_if (composedPanels.begin(), composedPanels.end(), [&] (const ComposedPanel& c)
                               { return c.w == w && c.h == h && c.shadeAlpha == alpha; });

    if (found == composedPanels.end())
    {
        // A miss evicts the back entry, the least recently used, before the new panel goes to the
        // front.
        if (composedPanels.size() >= composedPanelsKept)
            composedPanels.pop_back();
        composedPanels.insert (composedPanels.begin(), { w, h, alpha, composePanel (w, h, shade) });
    }
    else
    {
        // A hit moves its entry to the front and shifts the entries ahead of it back by one,
        // keeping recency order.
        std::rotate (composedPanels.begin(), found, found + 1);
    }

    // Opaque black, so the cached image draws at its own alpha, not at the colour the caller left
    // set.
    g.setColour (juce::Colour (0xff000000));
    g.drawImageAt (composedPanels.front().image, 0, 0);
}

juce::Image FeelAndLook::composePanel (int w, int h, juce::Colour shade)
{
    const auto& texture = panelImages[0];
    const auto& shadeOverlay = panelImages[1];

    juce::Image panel (juce::Image::ARGB, w, h, true);
    juce::Graphics p (panel);
    p.setColour (juce::Colour (0xff000000));

    const int frame = SkinGeometry::panelFrame;
    drawStretched (p, panelImages[2], 0, 0, w, frame);
    drawStretched (p, panelImages[3], 0, h - frame, w, frame);
    drawStretched (p, panelImages[4], 0, 0, frame, h);
    drawStretched (p, panelImages[5], w - frame, 0, frame, h);

    // Every corner is placed by the top-left corner's width.
    const int corner = panelImages[6].getWidth();
    // Corners go on after the edges, so they cover the edges' ends.
    p.drawImageAt (panelImages[6], 0, 0);
    p.drawImageAt (panelImages[7], w - corner, 0);
    p.drawImageAt (panelImages[8], 0, h - corner);
    p.drawImageAt (panelImages[9], w - corner, h - corner);

    const int inset = SkinGeometry::panelInset;
    const int row = SkinGeometry::panelTextureRowHeight;
    const int textureWidth = 1009;
    // A panel narrower than the texture takes exactly its inner width from the texture, unscaled;
    // from 1009 px wide on, the texture's whole width is stretched across w - 2 * inset.
    const int sourceWidth = w < textureWidth ? w - 2 * inset : textureWidth;
    const int targetWidth = w - 2 * inset;
    const auto block = [&] (int y, int height)
    { drawPart (p, texture, inset, y, targetWidth, height, sourceWidth, std::min (height, row)); };

    if (h < row)
    {
        // When h is at most twice the inset, the height is not positive and drawPart draws
        // nothing.
        block (inset, h - 2 * inset);
    }
    else
    {
        // Up to ten full rows. A row counts as full only once the panel is
        // 5 px taller than the row needs, so a panel just tall enough ends
        // with a partial row of up to 118 px, of which the texture fills its
        // own 114. The first row that is not full is drawn down to the inset
        // bottom.
        constexpr int maxRows = 10;
        constexpr int firstFullHeight = 129;
        for (int k = 0; k <= maxRows; ++k)
        {
            const int y = inset + row * k;
            // Row 0 is always full here, since h is at least one row; row k above 0 needs h of at
            // least 129 + row * k.
            const bool full = k == 0 || h >= firstFullHeight + row * k;

            // At k = 10 a full row is not drawn and the loop ends, so no texture goes below ten
            // rows.
            if (k < maxRows && full)
            {
                block (y, row);
                continue;
            }

            if (! full)
                block (y, std::min (h - inset - y, row));

            break;
        }
    }

    // Images take the opacity of the current colour: only the shade's alpha
    // counts.
    p.setColour (shade);
    drawStretched (p, shadeOverlay, 0, 0, w, h);

    return panel;
}

void FeelAndLook::drawBorder (juce::Graphics& g, int x, int y, int w, int h)
{
    loadSet (borderImages, borderSet, borderImagesLoaded);

    g.setColour (juce::Colour (0xff000000));
    // For x = 10, w = 100: the corners sit at x 4 and 106, the 4 px side edges at 4 and 112, and
    // the top edge spans 14 to 106.
    g.drawImageAt (borderImages[0], x - 6, y - 6);
    g.drawImageAt (borderImages[1], x + w - 4, y - 6);
    g.drawImageAt (borderImages[2], x + w - 4, y + h - 4);
    g.drawImageAt (borderImages[3], x - 6, y + h - 4);
    drawStretched (g, borderImages[4], x - 6, y + 4, 4, h - 8);
    drawStretched (g, borderImages[5], x + w + 2, y + 4, 4, h - 8);
    drawStretched (g, borderImages[6], x + 4, y - 6, w - 8, 4);
    drawStretched (g, borderImages[7], x + 4, y + h + 2, w - 8, 4);
}

void FeelAndLook::drawFramedBox (juce::Graphics& g, int x, int y, int w, int h)
{
    loadSet (framedBoxImages, framedBoxSet, framedBoxImagesLoaded);

    // If w or h is at most 2 * c, the edges along that side are skipped and the corners meet or
    // overlap.
    const int c = SkinGeometry::framedBoxCorner;
    g.setColour (juce::Colour (0xff000000));
    g.drawImageAt (framedBoxImages[0], x, y);
    g.drawImageAt (framedBoxImages[1], x + w - c, y);
    g.drawImageAt (framedBoxImages[2], x, y + h - c);
    g.drawImageAt (framedBoxImages[3], x + w - c, y + h - c);
    drawStretched (g, framedBoxImages[4], x + c, y, w - 2 * c, c);
    drawStretched (g, framedBoxImages[5], x + c, y + h - c, w - 2 * c, c);
    drawStretched (g, framedBoxImages[6], x, y + c, c, h - 2 * c);
    drawStretched (g, framedBoxImages[7], x + w - c, y + c, c, h - 2 * c);
}
