// The CONTROLS page: the caps of its CONTROL box and the parts of a channel
// strip (the picture, the fader thumb, the wheel marker and the LED bar).

#include "ArtFamilies.h"
#include "ArtHelpers.h"

namespace
{
using SkinGeometry::ImageId;

const juce::Colour capGrey { 0xffa8a8a8 };
const juce::Colour outlineGrey { 0xffb1b1b1 };

// A rounded top corner of the box's title bar with the box's side running
// down from it; the right cap is the left one mirrored.
void paintControlCap (juce::Image& image, bool right)
{
    juce::Graphics g (image);
    if (right)
        g.addTransform (juce::AffineTransform::scale (-1.0f, 1.0f).translated ((float) image.getWidth(), 0.0f));

    const float w = (float) image.getWidth(), h = (float) image.getHeight();
    juce::Path bar;
    bar.addRoundedRectangle (0.0f, 0.0f, w + 8.0f, 14.0f, 6.0f, 6.0f, true, false, false, false);
    g.setGradientFill (Art::verticalGradient ({ 0.0f, 0.0f, w, 14.0f }, capGrey.brighter (0.25f), capGrey.darker (0.15f)));
    g.fillPath (bar);

    g.setColour (juce::Colours::white.withAlpha (0.45f));
    g.fillRect (4.0f, 0.5f, w - 4.0f, 1.0f);

    juce::ColourGradient side (outlineGrey, 0.0f, 14.0f, outlineGrey.withAlpha (0.0f), 0.0f, h, false);
    g.setGradientFill (side);
    g.fillRect (0.0f, 14.0f, 1.9f, h - 14.0f);
}

// Two wheel slots at the left, five fader grooves in the middle, a 4 x 4
// block of small keys at the right, over dark brushed metal.
void paintStripBackground (juce::Image& image)
{
    using namespace SkinGeometry;
    {
        juce::Graphics g (image);
        const auto area = image.getBounds().toFloat();
        g.setGradientFill (Art::verticalGradient (area, juce::Colour (0xff34373c), juce::Colour (0xff17181b)));
        g.fillAll();
    }
    Art::brushStreaks (image, image.getBounds(), 0.05f, 0x5c1a7e21u);

    juce::Graphics g (image);
    const float w = (float) image.getWidth(), h = (float) image.getHeight();
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.drawRect (0.0f, 0.0f, w, h, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.drawLine (1.0f, 1.5f, w - 1.0f, 1.5f, 1.0f);

    // Wheel slots, where the markers run (x 15 and 30, y 30 to 68 at half size).
    for (float x : { 12.0f, 27.0f })
    {
        const juce::Rectangle<float> well (x, 26.0f, 12.0f, 46.0f);
        g.setColour (juce::Colour (0xff08080a));
        g.fillRoundedRectangle (well, 2.5f);
        g.setGradientFill (Art::verticalGradient (well.reduced (2.0f), juce::Colour (0xff2b2d31), juce::Colour (0xff45484e)));
        g.fillRoundedRectangle (well.reduced (2.0f), 1.5f);
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.drawLine (x + 1.0f, well.getBottom() + 0.5f, x + 11.0f, well.getBottom() + 0.5f, 1.0f);
    }

    // Fader grooves under the thumbs, LED windows beside them.
    for (float x : { 74.0f, 88.0f, 102.0f, 116.0f, 130.0f })
    {
        g.setColour (juce::Colour (0xff060607));
        g.fillRoundedRectangle (x + 2.0f, 20.0f, 2.0f, 44.0f, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.15f));
        g.fillRect (x + 4.0f, 21.0f, 0.8f, 43.0f);
        g.setColour (juce::Colour (0xff0b0b0c));
        g.fillRect (x + 6.0f, 17.0f, 5.0f, 44.0f);
        for (int tick = 0; tick <= 4; ++tick)
        {
            g.setColour (juce::Colours::white.withAlpha (0.22f));
            g.fillRect (x - 2.0f, 24.0f + (float) tick * 10.0f, 2.0f, 1.0f);
        }
    }
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawLine (145.5f, 8.0f, 145.5f, h - 8.0f, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.1f));
    g.drawLine (146.5f, 8.0f, 146.5f, h - 8.0f, 1.0f);

    // The 4 x 4 channel keys.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            Art::drawSmallButton (g, { 154.0f + 18.0f * (float) column, 6.0f + 18.0f * (float) row, 14.0f, 14.0f }, false);
}

void paintFaderThumb (juce::Image& image)
{
    juce::Graphics g (image);
    Art::fillRaisedMetal (g, { 0.0f, 0.0f, (float) image.getWidth(), (float) image.getHeight() }, 1.0f, juce::Colour (0xffc9ccd1));
    g.setColour (juce::Colour (0xff17181a));
    g.fillRect (0.0f, 7.0f, (float) image.getWidth(), 1.0f);
}

// A downward arrow head drawn at a third of its size, so it stays sharp.
void paintWheelMarker (juce::Image& image)
{
    juce::Graphics g (image);
    const float w = (float) image.getWidth(), h = (float) image.getHeight();
    juce::Path marker;
    marker.addRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 3.0f);
    g.setGradientFill (Art::verticalGradient ({ 0.0f, 0.0f, w, h }, juce::Colour (0xffffd27a), juce::Colour (0xffe0801a)));
    g.fillPath (marker);
    g.setColour (juce::Colour (0xff3a1c00));
    g.strokePath (marker, juce::PathStrokeType (1.0f));
    g.setColour (juce::Colours::white.withAlpha (0.6f));
    g.fillRect (2.0f, h * 0.5f - 1.0f, w - 4.0f, 2.0f);
}

void paintLedBar (juce::Image& image)
{
    using namespace SkinGeometry;
    const int segments = stripLedFrames - 1;
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int frame = 0; frame < stripLedFrames; ++frame)
        for (int segment = 0; segment < segments; ++segment)
        {
            const bool lit = segment < frame;
            const auto hue = segment < 7 ? juce::Colour (0xff34e05a) : segment < 9 ? juce::Colour (0xffffd21f)
                                                                                   : juce::Colour (0xffff3a24);
            const auto colour = lit ? hue : hue.withMultipliedBrightness (0.22f);
            const int bottom = stripLedFrameHeight - stripLedSegmentPitch * segment;
            for (int y = bottom - stripLedSegmentHeight; y < bottom; ++y)
                for (int x = 0; x < stripLedFrameWidth; ++x)
                    data.setPixelColour (frame * stripLedFrameWidth + x, y, x == 1 ? colour.brighter (0.2f) : colour);
        }
}
} // namespace

void paintControlsArt (ImageId id, juce::Image& image)
{
    switch (id)
    {
        case ImageId::controlCapLeft:
        case ImageId::controlCapRight:
            paintControlCap (image, id == ImageId::controlCapRight);
            return;
        case ImageId::stripBackground:
            paintStripBackground (image);
            return;
        case ImageId::stripFaderThumb:
            paintFaderThumb (image);
            return;
        case ImageId::stripWheelMarker:
            paintWheelMarker (image);
            return;
        default:
            paintLedBar (image);
            return;
    }
}
