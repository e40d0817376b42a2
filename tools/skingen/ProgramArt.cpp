// The program page: the organ layout's picture, its drawbar handles and the
// synth-engine layout's picture.

#include "ArtFamilies.h"
#include "ArtHelpers.h"

namespace
{
using SkinGeometry::ImageId;

const juce::Colour metalTop { 0xff3a3d42 };
const juce::Colour metalBottom { 0xff1c1d20 };
const juce::Colour wellColour { 0xff0d0e10 };
const juce::Colour engraving { 0xff2cadd3 };

void fillBrushedMetal (juce::Image& image, juce::Rectangle<int> area, juce::uint32 seed)
{
    {
        juce::Graphics g (image);
        g.setGradientFill (Art::verticalGradient (area.toFloat(), metalTop, metalBottom));
        g.fillRect (area);
    }
    Art::brushStreaks (image, area, 0.06f, seed);
}

// A recessed well: darker inside, a shadow along the top edge and a light
// line under the bottom edge (light from the top-left).
void drawWell (juce::Graphics& g, juce::Rectangle<float> area, float corner)
{
    g.setColour (wellColour.withAlpha (0.85f));
    g.fillRoundedRectangle (area, corner);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawLine (area.getX() + corner, area.getY() + 0.5f, area.getRight() - corner, area.getY() + 0.5f, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.14f));
    g.drawLine (area.getX() + corner, area.getBottom() + 0.5f, area.getRight() - corner, area.getBottom() + 0.5f, 1.0f);
}

// A rail that runs the whole width: nothing in it changes along x, so a
// slice of it stretches without a seam.
void drawRail (juce::Graphics& g, float y, float width, float height)
{
    g.setGradientFill (Art::verticalGradient ({ 0.0f, y, width, height }, juce::Colour (0xff55595f), juce::Colour (0xff202225)));
    g.fillRect (0.0f, y, width, height);
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    g.fillRect (0.0f, y, width, 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.fillRect (0.0f, y + height - 1.0f, width, 1.0f);
}

// A row of small lamps, the lit ones amber.
void drawLampRow (juce::Graphics& g, float x, float y, int count, int lit)
{
    for (int i = 0; i < count; ++i)
        Art::drawLamp (g, { x + 16.0f * (float) i, y, 9.0f, 6.0f }, i < lit ? juce::Colour (0xffffb040) : juce::Colour (0xff5a4a30), i < lit);
}

//==============================================================================
// The organ panel: a brushed plate whose first 100 columns (drawn twice, at
// the page's left edge and again under the image) hold only horizontal
// features; a well for the assigned controllers, a strip for the switches,
// the drawbar slot rail along the bottom, and plain metal at the right end,
// which is stretched over a wider page.
void paintOrganLayout (juce::Image& image)
{
    fillBrushedMetal (image, image.getBounds(), 0x0a9e11c3u);

    juce::Graphics g (image);
    const float w = (float) image.getWidth(), h = (float) image.getHeight();

    drawRail (g, 0.0f, w, 6.0f);

    // The assigned controllers' well (page row y 36, from x 372).
    drawWell (g, { 262.0f, 18.0f, 566.0f, 92.0f }, 6.0f);
    g.setColour (engraving.withAlpha (0.35f));
    g.drawLine (270.0f, 22.5f, 820.0f, 22.5f, 1.0f);

    // The switch strip (page y 130 to 164, switches from x 350).
    drawWell (g, { 244.0f, 116.0f, 600.0f, 40.0f }, 4.0f);

    // Wooden end blocks beside the controls.
    Art::paintWood (image, { 200, 18, 36, 138 }, true, 0x77e0c1a5u);
    Art::paintWood (image, { 856, 18, 36, 138 }, true, 0x1b03d7f1u);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRect (200.0f, 18.0f, 36.0f, 138.0f, 1.0f);
    g.drawRect (856.0f, 18.0f, 36.0f, 138.0f, 1.0f);

    drawLampRow (g, 742.0f, 8.0f, 1, 1);

    // The drawbar slots (page x 360 + 66 k from y 212): dark openings with a
    // lit lip on the slot rail.
    drawRail (g, h - 26.0f, w, 26.0f);
    for (int k = 0; k < 9; ++k)
    {
        const float x = 257.0f + 66.0f * (float) k;
        g.setColour (juce::Colour (0xff050505));
        g.fillRoundedRectangle (x, h - 20.0f, 40.0f, 20.0f, 3.0f);
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.drawLine (x + 2.0f, h - 20.5f, x + 38.0f, h - 20.5f, 1.0f);
    }
}

// A digit from segment strokes (no font enters the skin): segments a to g
// clockwise from the top, g across the middle.
void drawSegmentDigit (juce::Graphics& g, int digit, juce::Rectangle<float> box)
{
    static constexpr juce::uint8 segments[10] = { 0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f };
    const float l = box.getX(), r = box.getRight(), t = box.getY(), b = box.getBottom(), m = box.getCentreY();
    const juce::Line<float> strokes[7] = { { l, t, r, t }, { r, t, r, m }, { r, m, r, b }, { l, b, r, b }, { l, m, l, b }, { l, t, l, m }, { l, m, r, m } };
    for (int s = 0; s < 7; ++s)
        if ((segments[digit % 10] >> s) & 1)
            g.drawLine (strokes[s], 1.1f);
}

//==============================================================================
// A drawbar: a metal shaft engraved with the scale 8 to 1, from the handle
// up, and a moulded handle of the given colour at the bottom.
void paintDrawbar (juce::Image& image, juce::Colour handle, juce::Colour numbers)
{
    juce::Graphics g (image);
    const float w = (float) image.getWidth(), h = (float) image.getHeight();

    const juce::Rectangle<float> shaft (6.0f, 0.0f, w - 12.0f, 106.0f);
    juce::ColourGradient metal (juce::Colour (0xff8a8e94), shaft.getX(), 0.0f, juce::Colour (0xff4a4d52), shaft.getRight(), 0.0f, false);
    metal.addColour (0.35, juce::Colour (0xffd6d9dd));
    g.setGradientFill (metal);
    g.fillRect (shaft);

    // 8 next to the handle: the further the bar is drawn out, the higher
    // the number at the panel's edge.
    for (int n = 1; n <= 8; ++n)
    {
        const float y = 4.0f + (float) (n - 1) * 12.5f;
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.drawLine (shaft.getX() + 1.0f, y + 11.5f, shaft.getRight() - 1.0f, y + 11.5f, 0.8f);
        g.setColour (juce::Colour (0xff101010));
        drawSegmentDigit (g, n, { w * 0.5f - 2.5f, y + 1.5f, 5.0f, 8.0f });
    }

    // The handle: a rounded block with a rim of light at its top and a face
    // that carries the bar's colour.
    const juce::Rectangle<float> body (1.0f, 104.0f, w - 2.0f, h - 106.0f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRoundedRectangle (body.translated (0.0f, 1.5f), 7.0f);
    g.setGradientFill (Art::verticalGradient (body, handle.brighter (0.45f), handle.darker (0.55f)));
    g.fillRoundedRectangle (body, 7.0f);
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.drawLine (body.getX() + 5.0f, body.getY() + 1.5f, body.getRight() - 5.0f, body.getY() + 1.5f, 1.2f);
    const auto face = body.reduced (5.0f, 9.0f);
    g.setGradientFill (Art::verticalGradient (face, handle.darker (0.25f), handle.brighter (0.2f)));
    g.fillRoundedRectangle (face, 4.0f);
    g.setColour (numbers.withAlpha (0.6f));
    g.drawRoundedRectangle (face, 4.0f, 0.8f);
}

//==============================================================================
// The synth-engine panel. Only three regions are drawn on the page: the band
// (0, 0, 960, 142), stretched to 198 rows; the slice right of it, stretched
// over the rest of the width; and the strip (0, 142, 100, 24) under the band,
// stretched over the whole width. The slice and the strip change only along
// y. The rest of the picture is plain dark metal.
void paintSynthLayout (juce::Image& image)
{
    using namespace SkinGeometry;
    fillBrushedMetal (image, image.getBounds(), 0x3c5a9d17u);

    juce::Graphics g (image);
    const float bandWidth = (float) synthBandWidth;
    const float bandHeight = (float) synthBandSourceHeight;

    drawRail (g, 0.0f, (float) image.getWidth(), 5.0f);

    // A wooden cheek under the program display, a well behind the mixer
    // controls (page x 320 to 790, y 10 to 195) split between the level and
    // pan and the chains and sends.
    Art::paintWood (image, { 0, 5, 10, (int) bandHeight - 8 }, true, 0x5e1707a3u);
    drawWell (g, { 304.0f, 4.0f, 500.0f, bandHeight - 8.0f }, 8.0f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (466.0f, 10.0f, 1.0f, bandHeight - 20.0f);
    g.setColour (juce::Colours::white.withAlpha (0.1f));
    g.fillRect (467.0f, 10.0f, 1.0f, bandHeight - 20.0f);
    g.setColour (engraving.withAlpha (0.45f));
    g.drawLine (312.0f, 7.5f, 796.0f, 7.5f, 1.0f);

    // A lamp row right of the well.
    drawLampRow (g, 826.0f, 12.0f, 8, 3);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (0.0f, bandHeight - 3.0f, bandWidth + 10.0f, 3.0f);

    // The strip under the band: a lit edge between two rails.
    const float y = bandHeight;
    const float stripHeight = (float) synthStripHeight;
    drawRail (g, y, (float) image.getWidth(), stripHeight);
    g.setColour (engraving.withAlpha (0.8f));
    g.fillRect (0.0f, y + stripHeight * 0.5f - 0.5f, (float) image.getWidth(), 1.0f);
    g.setColour (engraving.withAlpha (0.25f));
    g.fillRect (0.0f, y + stripHeight * 0.5f - 2.0f, (float) image.getWidth(), 4.0f);
}
} // namespace

void paintProgramArt (ImageId id, juce::Image& image)
{
    switch (id)
    {
        case ImageId::organLayout:
            paintOrganLayout (image);
            break;
        case ImageId::drawbarBrown:
            paintDrawbar (image, juce::Colour (0xff6b3a1c), juce::Colour (0xffe8d0a0));
            break;
        case ImageId::drawbarWhite:
            paintDrawbar (image, juce::Colour (0xffe8e4da), juce::Colour (0xff303030));
            break;
        case ImageId::drawbarBlack:
            paintDrawbar (image, juce::Colour (0xff1a1a1c), juce::Colour (0xffc0c0c0));
            break;
        case ImageId::synthLayout:
            paintSynthLayout (image);
            break;
        default:
            break;
    }
}
