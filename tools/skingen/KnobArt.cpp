// Knob strips, the knob's base, the big knob, the fader cap and the piano
// keys of the on-screen keyboard.

#include "ArtFamilies.h"
#include "ArtHelpers.h"

#include <cmath>

namespace
{
using SkinGeometry::ImageId;

struct KnobLook
{
    juce::Colour capLight, capMid, capEdge;
    juce::Colour pointer;
};

const KnobLook blueKnob { juce::Colour (0xff8cc4ff), juce::Colour (0xff1f63c9), juce::Colour (0xff0a2557), juce::Colour (0xfff4f8ff) };
const KnobLook steelKnob { juce::Colour (0xffeef0f3), juce::Colour (0xff9a9fa7), juce::Colour (0xff3f434a), juce::Colour (0xffff8a1c) };

juce::Point<float> polar (juce::Point<float> centre, float radius, float angle)
{
    // Angle 0 points up, positive turns clockwise.
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

/** A knob: knurled dark skirt, chamfer, coloured cap with a pointer line at
    `angle`. The knurls turn with the pointer; the light stays top-left. */
void drawKnob (juce::Graphics& g, juce::Point<float> c, float radius, float angle, const KnobLook& look, bool lightFollowsPointer)
{
    const float skirt = radius, chamfer = radius * 0.82f, cap = radius * 0.72f;

    g.setColour (juce::Colour (0xff050506));
    g.fillEllipse (juce::Rectangle<float> (2 * skirt, 2 * skirt).withCentre (c));

    const auto skirtArea = juce::Rectangle<float> (2 * skirt - 2, 2 * skirt - 2).withCentre (c);
    juce::ColourGradient skirtFill (juce::Colour (0xff5a5d63), skirtArea.getX(), skirtArea.getY(),
                                    juce::Colour (0xff111214), skirtArea.getRight(), skirtArea.getBottom(), false);
    g.setGradientFill (skirtFill);
    g.fillEllipse (skirtArea);

    // Knurls: short radial grooves round the skirt, turning with the knob.
    const int knurls = radius > 30.0f ? 60 : 30;
    for (int i = 0; i < knurls; ++i)
    {
        const float a = angle + juce::MathConstants<float>::twoPi * (float) i / (float) knurls;
        const float facing = -std::sin (a) * 0.7071f + std::cos (a) * 0.7071f; // towards the top-left
        juce::Path groove;
        groove.startNewSubPath (polar (c, chamfer + 0.6f, a));
        groove.lineTo (polar (c, skirt - 1.2f, a));
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.strokePath (groove, juce::PathStrokeType (radius > 30.0f ? 1.6f : 1.0f));
        juce::Path ridge;
        const float next = a + juce::MathConstants<float>::pi / (float) knurls;
        ridge.startNewSubPath (polar (c, chamfer + 0.6f, next));
        ridge.lineTo (polar (c, skirt - 1.2f, next));
        g.setColour (juce::Colours::white.withAlpha (0.08f + 0.14f * juce::jmax (0.0f, facing)));
        g.strokePath (ridge, juce::PathStrokeType (radius > 30.0f ? 1.2f : 0.8f));
    }

    // Chamfer between skirt and cap: lit at the top-left.
    const auto chamferArea = juce::Rectangle<float> (2 * chamfer, 2 * chamfer).withCentre (c);
    juce::ColourGradient chamferFill (juce::Colour (0xffd9dde3), chamferArea.getX(), chamferArea.getY(),
                                      juce::Colour (0xff1b1c1f), chamferArea.getRight(), chamferArea.getBottom(), false);
    g.setGradientFill (chamferFill);
    g.fillEllipse (chamferArea);

    // The cap, its hot spot up-left (or in the middle for a face that the
    // widget turns as a whole).
    const auto capArea = juce::Rectangle<float> (2 * cap, 2 * cap).withCentre (c);
    const auto spot = lightFollowsPointer ? c : c.translated (-cap * 0.35f, -cap * 0.45f);
    juce::ColourGradient capFill (look.capLight, spot.x, spot.y, look.capEdge, c.x + cap * 1.1f, c.y + cap * 1.1f, true);
    capFill.addColour (0.45, look.capMid);
    g.setGradientFill (capFill);
    g.fillEllipse (capArea);

    // Machined rings on the cap.
    for (float r = cap * 0.25f; r < cap - 1.0f; r += juce::jmax (1.5f, cap * 0.12f))
    {
        g.setColour (juce::Colours::white.withAlpha (0.05f));
        g.drawEllipse (juce::Rectangle<float> (2 * r, 2 * r).withCentre (c), 0.6f);
    }
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawEllipse (capArea, radius > 30.0f ? 1.5f : 0.8f);

    // Pointer: a bright line from near the centre to the rim, with a shadow,
    // and a dot on the skirt.
    const float width = radius > 30.0f ? 5.0f : 2.6f;
    juce::Path pointer;
    pointer.startNewSubPath (polar (c, cap * 0.3f, angle));
    pointer.lineTo (polar (c, cap * 0.92f, angle));
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.strokePath (pointer, juce::PathStrokeType (width + 1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                  juce::AffineTransform::translation (0.6f, 0.8f));
    g.setColour (look.pointer);
    g.strokePath (pointer, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const float dot = radius > 30.0f ? 2.6f : 1.3f;
    g.setColour (look.pointer.withAlpha (0.9f));
    g.fillEllipse (juce::Rectangle<float> (2 * dot, 2 * dot).withCentre (polar (c, (chamfer + skirt) * 0.5f, angle)));
}

void paintKnobStrip (juce::Image& image, const KnobLook& look)
{
    juce::Graphics g (image);
    const float half = SkinGeometry::knobFrameSize * 0.5f;
    for (int k = 0; k < SkinGeometry::knobFrames; ++k)
    {
        const float degrees = -135.0f + 270.0f * (float) k / (float) (SkinGeometry::knobFrames - 1);
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (SkinGeometry::knobFramePitch * k, 0, SkinGeometry::knobFrameSize, SkinGeometry::knobFrameSize);
        drawKnob (g, { (float) (SkinGeometry::knobFramePitch * k) + half, half }, 20.5f, juce::degreesToRadians (degrees), look, false);
    }
}

void paintKnobBase (juce::Image& image)
{
    // The knob's centre lies at (13, 9) of the base: a soft shadow thrown
    // down and to the right, fading out before the base's top and left
    // edges, where the base would otherwise cut it.
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    const int size = SkinGeometry::knobBaseSource;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float dx = (float) x + 0.5f - 17.0f, dy = (float) y + 0.5f - 14.0f;
            const float d = std::sqrt (dx * dx + dy * dy);
            float alpha = juce::jlimit (0.0f, 1.0f, (26.0f - d) / 10.0f);
            alpha *= juce::jlimit (0.0f, 1.0f, (float) x / 8.0f) * juce::jlimit (0.0f, 1.0f, (float) y / 8.0f);
            alpha *= juce::jlimit (0.0f, 1.0f, ((float) (size - 1 - x)) / 3.0f) * juce::jlimit (0.0f, 1.0f, ((float) (size - 1 - y)) / 3.0f);
            data.setPixelColour (x, y, juce::Colours::black.withAlpha (alpha * 0.75f));
        }
}

void paintBigKnob (juce::Image& image)
{
    juce::Graphics g (image);
    const float half = SkinGeometry::bigKnobSize * 0.5f;
    drawKnob (g, { half, half }, half - 1.5f, 0.0f, blueKnob, true);
}

void paintFaderCap (juce::Image& image)
{
    juce::Graphics g (image);
    const juce::Rectangle<float> body (0.5f, 0.5f, 35.0f, 12.0f);
    g.setColour (juce::Colour (0xff050505));
    g.fillRoundedRectangle (body, 2.5f);
    const auto face = body.reduced (1.0f);
    auto fill = Art::verticalGradient (face, juce::Colour (0xffe6e9ed), juce::Colour (0xff50545a));
    fill.addColour (0.45, juce::Colour (0xffa9adb3));
    fill.addColour (0.55, juce::Colour (0xff8b8f96));
    g.setGradientFill (fill);
    g.fillRoundedRectangle (face, 2.0f);

    // Grip grooves above and below the centre line.
    for (float y : { 3.0f, 9.0f })
    {
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        g.fillRect (3.0f, y, 30.0f, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.fillRect (3.0f, y + 1.0f, 30.0f, 0.6f);
    }
    g.setColour (juce::Colour (0xff101010));
    g.fillRect (1.5f, 5.5f, 33.0f, 2.0f);
    g.setColour (juce::Colours::white);
    g.fillRect (2.0f, 6.0f, 32.0f, 1.0f);
}

void paintWhiteKey (juce::Image& image, bool down)
{
    juce::Graphics g (image);
    const float w = (float) image.getWidth(), h = (float) image.getHeight();
    const juce::Rectangle<float> body (0.0f, -4.0f, w - 1.0f, h + 4.0f - 0.5f);

    juce::ColourGradient ivory (down ? juce::Colour (0xffe2ded3) : juce::Colour (0xfffbf9f2), 0.0f, 0.0f,
                                down ? juce::Colour (0xffc6c2b7) : juce::Colour (0xffdedad0), w, 0.0f, false);
    g.setGradientFill (ivory);
    g.fillRoundedRectangle (body, 3.0f);

    // The case throws a shadow onto the top of the keys; a pressed key sinks
    // deeper into it.
    const float shadow = down ? 14.0f : 7.0f;
    g.setGradientFill (Art::verticalGradient ({ 0.0f, 0.0f, w, shadow }, juce::Colours::black.withAlpha (down ? 0.5f : 0.35f), juce::Colours::transparentBlack));
    g.fillRect (0.0f, 0.0f, w - 1.0f, shadow);

    // The front lip: a lighter band with a dark line above it.
    const float lip = down ? 4.0f : 9.0f;
    const juce::Rectangle<float> lipArea (0.5f, h - lip - 0.5f, w - 2.0f, lip);
    g.setColour (juce::Colours::black.withAlpha (0.22f));
    g.fillRect (lipArea.getX(), lipArea.getY() - 1.0f, lipArea.getWidth(), 1.0f);
    g.setGradientFill (Art::verticalGradient (lipArea, juce::Colour (down ? 0xffd8d4ca : 0xffffffff), juce::Colour (down ? 0xffa9a59b : 0xffc9c5bb)));
    g.fillRoundedRectangle (lipArea, 2.5f);

    // Left edge catches the light, right edge is the gap to the next key.
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.fillRect (0.0f, 0.0f, 1.0f, h - 3.0f);
    g.setColour (juce::Colour (0xff6e6b64));
    g.fillRect (w - 1.0f, 0.0f, 1.0f, h);
}

void paintBlackKey (juce::Image& image, bool down)
{
    juce::Graphics g (image);
    const float w = (float) image.getWidth(), h = (float) image.getHeight();
    const juce::Rectangle<float> body (0.0f, -3.0f, w, h + 3.0f);
    g.setColour (juce::Colour (0xff050506));
    g.fillRoundedRectangle (body, 2.0f);

    // Sloped sides, lit on the left.
    g.setColour (juce::Colour (0xff3c3e42));
    g.fillRect (1.0f, 0.0f, 2.0f, h - 2.0f);
    g.setColour (juce::Colour (0xff1c1d20));
    g.fillRect (w - 3.0f, 0.0f, 2.0f, h - 2.0f);

    const float lip = down ? 5.0f : 11.0f;
    const juce::Rectangle<float> top (3.0f, 0.0f, w - 6.0f, h - lip - 2.0f);
    g.setGradientFill (Art::verticalGradient (top, juce::Colour (down ? 0xff141518 : 0xff202226), juce::Colour (down ? 0xff222428 : 0xff383a3f)));
    g.fillRect (top);
    // A glossy streak along the top face.
    g.setGradientFill (Art::verticalGradient (top, juce::Colours::white.withAlpha (0.0f), juce::Colours::white.withAlpha (down ? 0.1f : 0.22f)));
    g.fillRect (top.getX() + 1.0f, top.getY(), 2.0f, top.getHeight());

    const juce::Rectangle<float> front (1.0f, h - lip - 2.0f, w - 2.0f, lip);
    g.setGradientFill (Art::verticalGradient (front, juce::Colour (down ? 0xff3a3c40 : 0xff5d6066), juce::Colour (0xff17181a)));
    g.fillRoundedRectangle (front, 1.5f);
}
} // namespace

void paintKnobArt (ImageId id, juce::Image& image)
{
    switch (id)
    {
        case ImageId::knobStrip:
            paintKnobStrip (image, blueKnob);
            return;
        case ImageId::knobStripAlternate:
            paintKnobStrip (image, steelKnob);
            return;
        case ImageId::knobBase:
            paintKnobBase (image);
            return;
        case ImageId::faderCap:
            paintFaderCap (image);
            return;
        case ImageId::whiteKeyUp:
        case ImageId::whiteKeyDown:
            paintWhiteKey (image, id == ImageId::whiteKeyDown);
            return;
        case ImageId::blackKeyUp:
        case ImageId::blackKeyDown:
            paintBlackKey (image, id == ImageId::blackKeyDown);
            return;
        default:
            paintBigKnob (image);
            return;
    }
}
