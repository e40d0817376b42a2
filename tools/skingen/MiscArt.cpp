// The selection grid's background and scroll thumb, the level meter's lamp
// bar, the zone strip's small keyboard, the wood of the cheeks and the
// MIXER page's program and category slots.

#include "ArtFamilies.h"
#include "ArtHelpers.h"

namespace
{
using SkinGeometry::ImageId;

void paintGridBackground (juce::Image& image)
{
    {
        // The Graphics lives in its own block so that it is gone before Art::brushStreaks is
        // handed the same image.
        juce::Graphics g (image);
        const auto area = image.getBounds().toFloat();
        auto fill = Art::verticalGradient (area, juce::Colour (0xff2a2d32), juce::Colour (0xff0f1012));
        // A stop at 8% gives a quick step from the top colour to a slightly darker one, then a
        // long fade to near black.
        fill.addColour (0.08, juce::Colour (0xff22252a));
        g.setGradientFill (fill);
        g.fillAll();
    }
    Art::brushStreaks (image, image.getBounds(), 0.03f, 0x6a1d0f3bu);
}

void paintGridThumb (juce::Image& image)
{
    juce::Graphics g (image);
    Art::fillRaisedMetal (g, { 1.0f, 1.0f, 23.0f, 41.0f }, 5.0f, juce::Colour (0xff6f737a));
    // Each grip line is a dark row with a light row under it, so it reads as a groove cut into the
    // metal.
    for (float y : { 15.0f, 20.0f, 25.0f })
    {
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.fillRect (6.0f, y, 13.0f, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.fillRect (6.0f, y + 1.0f, 13.0f, 1.0f);
    }
}

// Colour bands run from the top in fixed rows whatever the height: rows 0–17 red, 18–37 yellow,
// the rest green.
void paintMeterBar (juce::Image& image)
{
    // Lamps of three rows with a grey row between them, counted from the
    // bottom so the first lamp to light is whole.
    const int h = image.getHeight();
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < h; ++y)
    {
        const int fromBottom = h - 1 - y;
        juce::Colour colour = y < 18 ? juce::Colour (0xffff2e1f) : y < 38 ? juce::Colour (0xffffd21f)
                                                                          : juce::Colour (0xff2fe04a);
        // Rows with fromBottom 3, 7, 11, … turn grey, so lamps are rows 0–2, 4–6, … from the
        // bottom. The bottom row (fromBottom 0) always starts a whole lamp.
        if (fromBottom % 4 == 3)
            colour = juce::Colour (0xff3b3c3f);
        for (int x = 0; x < image.getWidth(); ++x)
            data.setPixelColour (x, y, x == 1 ? colour.brighter (0.25f) : colour.darker (0.25f));
    }
}

void paintZoneStrip (juce::Image& image)
{
    using namespace SkinGeometry;
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff0c0c0d));
    const int width = image.getWidth(), height = image.getHeight();
    // Integer division: an octave width that is not a multiple of 7 loses its remainder here.
    const int whiteWidth = zoneOctaveWidth / 7;

    // White keys are painted in a first pass so the black keys of the second pass land on top of
    // them. Keys whose x lies at or past the image width are skipped.
    for (int key = 0; key < 128; ++key)
    {
        const int x = zoneKeyX (key);
        if (x >= width || isBlackKey (key))
            continue;
        const juce::Rectangle<float> area ((float) x, 0.0f, (float) whiteWidth - 1.0f, (float) height - 0.5f);
        g.setGradientFill (Art::verticalGradient (area, juce::Colour (0xffd8d7d0), juce::Colour (0xfff4f3ee)));
        g.fillRoundedRectangle (area, 0.8f);
        g.setColour (juce::Colour (0xffa9a8a2));
        // The bottom 2 px of each white key get a darker band.
        g.fillRect (area.withTop (area.getBottom() - 2.0f));
    }

    for (int key = 0; key < 128; ++key)
    {
        const int x = zoneKeyX (key);
        if (x >= width || ! isBlackKey (key))
            continue;
        const juce::Rectangle<float> area ((float) x, 0.0f, 3.0f, (float) height * 0.62f);
        g.setColour (juce::Colour (0xff101012));
        g.fillRect (area);
        g.setColour (juce::Colour (0xff55575c));
        // A small light mark near the foot of each black key.
        g.fillRect (area.getX() + 1.0f, area.getBottom() - 2.0f, 1.0f, 1.5f);
    }
}

// A dark glass window sunk into the panel: the slot's texts sit on it.
void paintMixerSlot (juce::Image& image, juce::Colour glassTop, juce::Colour glassBottom)
{
    juce::Graphics g (image);
    const auto area = image.getBounds().toFloat();
    g.fillAll (juce::Colour (0xff1b1c1f));
    const auto glass = area.reduced (1.5f);
    auto fill = Art::verticalGradient (glass, glassTop, glassBottom);
    // A stop at 45% already 70% of the way to the bottom colour makes the glass darken quickly,
    // then level off.
    fill.addColour (0.45, glassTop.interpolatedWith (glassBottom, 0.7f));
    g.setGradientFill (fill);
    g.fillRoundedRectangle (glass, 2.0f);
    // Shadow along the top and left, light along the bottom and right.
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    // One-pixel lines: dark on the top and left, light on the bottom and right, so the glass looks
    // sunk into the panel.
    g.fillRect (1.0f, 1.0f, area.getWidth() - 2.0f, 1.0f);
    g.fillRect (1.0f, 1.0f, 1.0f, area.getHeight() - 2.0f);
    g.setColour (juce::Colours::white.withAlpha (0.16f));
    g.fillRect (1.0f, area.getHeight() - 2.0f, area.getWidth() - 2.0f, 1.0f);
    g.fillRect (area.getWidth() - 2.0f, 1.0f, 1.0f, area.getHeight() - 2.0f);
    // A faint reflection across the upper part of the glass.
    g.setGradientFill (Art::verticalGradient (glass.withHeight (glass.getHeight() * 0.4f), juce::Colours::white.withAlpha (0.07f), juce::Colours::transparentWhite));
    g.fillRect (glass.withHeight (glass.getHeight() * 0.4f));
}

void paintWoodCheek (juce::Image& image)
{
    Art::paintWood (image, image.getBounds(), true, 0x77a0d00du);
    // The Graphics is opened only after Art::paintWood has filled the image, so the varnish lands
    // on top of the wood.
    juce::Graphics g (image);
    const float w = (float) image.getWidth(), h = (float) image.getHeight();
    // Varnish: a soft sheen down the middle, rounded edges.
    juce::ColourGradient sheen (juce::Colours::black.withAlpha (0.35f), 0.0f, 0.0f, juce::Colours::black.withAlpha (0.45f), w, 0.0f, false);
    // Dark at both sides (35% left, 45% right), light at 35% across and clear from 60%. The
    // darkened edges make the cheek look rounded.
    sheen.addColour (0.35, juce::Colours::white.withAlpha (0.1f));
    sheen.addColour (0.6, juce::Colours::transparentBlack);
    g.setGradientFill (sheen);
    g.fillRect (0.0f, 0.0f, w, h);
}
} // namespace

void paintMiscArt (ImageId id, juce::Image& image)
{
    switch (id)
    {
        case ImageId::gridBackground:
            paintGridBackground (image);
            return;
        case ImageId::gridThumb:
            paintGridThumb (image);
            return;
        case ImageId::meterBar:
            paintMeterBar (image);
            return;
        case ImageId::zoneStrip:
            paintZoneStrip (image);
            return;
        case ImageId::mixerProgramSlot:
            paintMixerSlot (image, juce::Colour (0xff10263a), juce::Colour (0xff07111b));
            return;
        case ImageId::mixerCategorySlot:
            paintMixerSlot (image, juce::Colour (0xff1d2a22), juce::Colour (0xff0b110d));
            return;
        // Every id not named above gets the wood cheek.
        default:
            paintWoodCheek (image);
            return;
    }
}
