/*
 * Shared helpers for the skin's image families. The pixel helpers (crop, brushStreaks, paintWood)
 * write through juce::Image::BitmapData, and brushStreaks does this by passing each pixel to
 * scalePixel. The vector helpers (fillRaisedMetal, drawLamp, drawSmallButton) stack rounded
 * rectangles and gradients built by verticalGradient. Noise is drawn from Art::Random in a fixed
 * order, so a given seed and area give the same pixels.
 */
#include "ArtHelpers.h"

#include <cmath>
#include <vector>

namespace Art
{
// A cleared software image, so BitmapData writes go straight to memory; opaque images use RGB and
// carry no alpha.
juce::Image makeImage (int width, int height, bool opaque)
{
    return juce::Image (opaque ? juce::Image::RGB : juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

// Copying each row with memcpy works because the output keeps the source's RGB or ARGB format, and
// so its pixel stride. The area must lie inside the source, since nothing clips it.
juce::Image crop (const juce::Image& source, juce::Rectangle<int> area)
{
    auto out = makeImage (area.getWidth(), area.getHeight(), source.getFormat() == juce::Image::RGB);
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (out, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < area.getHeight(); ++y)
        std::memcpy (to.getLinePointer (y), from.getPixelPointer (area.getX(), area.getY() + y), (size_t) (area.getWidth() * from.pixelStride));

    return out;
}

// Each of the three colour bytes is scaled and then kept at or below the pixel's alpha, because
// JUCE stores ARGB colour premultiplied; RGB images count as fully opaque. Example: byte 200,
// alpha 180 and factor 1.3 give 260, which is kept at 180.
void scalePixel (juce::Image::BitmapData& data, int x, int y, float factor)
{
    auto* p = data.getPixelPointer (x, y);
    const int alpha = data.pixelFormat == juce::Image::ARGB ? p[3] : 255;
    for (int c = 0; c < 3; ++c)
        p[c] = (juce::uint8) juce::jlimit (0, alpha, juce::roundToInt ((float) p[c] * factor));
}

// Each pixel is scaled by 1 + strength * n, where n adds a row offset, per-pixel noise, a smoothed
// copy of that noise and an optional scratch. With strength 0.1 and n of 0.5 the pixel is scaled
// by 1.05. The area must lie inside the image.
void brushStreaks (juce::Image& image, juce::Rectangle<int> area, float strength, juce::uint32 seed)
{
    Random random (seed);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    const int width = area.getWidth();
    std::vector<float> raw ((size_t) width), smooth ((size_t) width);

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        const float rowLevel = random.centred() * 0.45f;

        for (auto& v : raw)
            v = random.centred();

        // Smoothing along x only turns the noise into streaks that run with
        // the brush; a few long, faint scratches ride on top.
        float running = 0.0f;
        for (int x = 0; x < width; ++x)
        {
            // A one-pole low-pass that restarts at zero on every row. A constant input of 1
            // reaches 0.18 after one pixel and about 0.63 after five, so streaks fade in from the
            // area's left edge.
            running = running * 0.82f + raw[(size_t) x] * 0.18f;
            smooth[(size_t) x] = running;
        }

        // Start and length are drawn even on rows without a scratch, so every row takes width + 4
        // random values and its noise does not depend on whether earlier rows had scratches.
        const bool scratch = random.unit() < 0.06f;
        const int scratchStart = (int) (random.unit() * (float) width);
        const int scratchLength = 40 + (int) (random.unit() * 260.0f);

        for (int x = 0; x < width; ++x)
        {
            float n = rowLevel + smooth[(size_t) x] * 2.2f + raw[(size_t) x] * 0.25f;
            if (scratch && x >= scratchStart && x < scratchStart + scratchLength)
                n += 0.9f;
            scalePixel (data, area.getX() + x, y, 1.0f + strength * n);
        }
    }
}

juce::ColourGradient verticalGradient (juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom)
{
    return juce::ColourGradient (top, area.getX(), area.getY(), bottom, area.getX(), area.getBottom(), false);
}

// The near-black fill of the whole area stays visible as a one-pixel outline around the body. The
// body's corner shrinks by that same pixel so the curves stay concentric, and jmax stops it going
// negative. The rim is stroked half a pixel further in so its one-pixel line covers whole pixels.
void fillRaisedMetal (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour base)
{
    g.setColour (juce::Colours::black.withAlpha (0.85f));
    g.fillRoundedRectangle (area, corner);

    const auto inner = area.reduced (1.0f);
    g.setGradientFill (verticalGradient (inner, base.brighter (0.35f), base.darker (0.45f)));
    g.fillRoundedRectangle (inner, juce::jmax (0.0f, corner - 1.0f));

    // Light from the top-left: a bright rim on the upper half, a dark one on
    // the lower.
    juce::ColourGradient rim (juce::Colours::white.withAlpha (0.55f), inner.getX(), inner.getY(),
                              juce::Colours::black.withAlpha (0.5f), inner.getRight(), inner.getBottom(), false);
    g.setGradientFill (rim);
    g.drawRoundedRectangle (inner.reduced (0.5f), juce::jmax (0.0f, corner - 1.5f), 1.0f);
}

// Drawn back to front: the optional glow, a near-black case, the glass inset by one pixel, and a
// shine over the glass's top 45%. The corner is 45% of the height, so a 10 by 8 body gets corners
// of 3.6 and 2.6.
void drawLamp (juce::Graphics& g, juce::Rectangle<float> body, juce::Colour colour, bool lit)
{
    const auto centre = body.getCentre();

    if (lit)
    {
        juce::ColourGradient glow (colour.withAlpha (0.55f), centre.x, centre.y,
                                   colour.withAlpha (0.0f), centre.x + body.getWidth() * 0.5f + 3.0f, centre.y, true);
        g.setGradientFill (glow);
        g.fillEllipse (body.expanded (3.0f, 2.5f));
    }

    const float corner = body.getHeight() * 0.45f;
    g.setColour (juce::Colour (0xff0a0a0a));
    g.fillRoundedRectangle (body, corner);

    const auto glass = body.reduced (1.0f);
    juce::ColourGradient fill (lit ? colour.brighter (0.9f) : colour.brighter (0.15f), centre.x, centre.y - glass.getHeight() * 0.15f,
                               lit ? colour.darker (0.2f) : colour.darker (0.6f), glass.getRight(), glass.getBottom(), true);
    g.setGradientFill (fill);
    g.fillRoundedRectangle (glass, corner - 1.0f);

    // The glass catches the light at its top.
    const auto shine = glass.withTrimmedBottom (glass.getHeight() * 0.55f).reduced (glass.getWidth() * 0.18f, 0.3f);
    g.setGradientFill (verticalGradient (shine, juce::Colours::white.withAlpha (lit ? 0.7f : 0.45f), juce::Colours::white.withAlpha (0.0f)));
    g.fillRoundedRectangle (shine, shine.getHeight() * 0.5f);
}

// Layered like fillRaisedMetal but with fixed corners. When lit, the face is a radial blue instead
// of a grey top-to-bottom gradient, and the rim is brighter.
void drawSmallButton (juce::Graphics& g, juce::Rectangle<float> area, bool lit)
{
    g.setColour (juce::Colour (0xff050505));
    g.fillRoundedRectangle (area, 2.5f);

    const auto face = area.reduced (1.0f);
    if (lit)
    {
        juce::ColourGradient glow (juce::Colour (0xff6fb6ff), face.getCentreX(), face.getCentreY(),
                                   juce::Colour (0xff0a3f9a), face.getRight(), face.getBottom(), true);
        g.setGradientFill (glow);
    }
    else
    {
        g.setGradientFill (verticalGradient (face, juce::Colour (0xff5a5d62), juce::Colour (0xff1d1e21)));
    }
    g.fillRoundedRectangle (face, 2.0f);

    juce::ColourGradient rim (juce::Colours::white.withAlpha (lit ? 0.7f : 0.45f), face.getX(), face.getY(),
                              juce::Colours::black.withAlpha (0.6f), face.getRight(), face.getBottom(), false);
    g.setGradientFill (rim);
    g.drawRoundedRectangle (face.reduced (0.5f), 1.5f, 1.0f);
}

// across runs across the grain and along runs with it. Each grain line has its own random tone, a
// slowly drifting fibre value shades whole cross-lines, and two slow sines shift the lines
// sideways by at most 2.4 px. The area must lie inside the image.
void paintWood (juce::Image& image, juce::Rectangle<int> area, bool vertical, juce::uint32 seed)
{
    Random random (seed);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

    const int across = vertical ? area.getWidth() : area.getHeight();
    const int along = vertical ? area.getHeight() : area.getWidth();

    // Every line of grain has its own darkness and a slow sideways wander.
    std::vector<float> lineTone ((size_t) across + 8);
    for (auto& t : lineTone)
        t = random.unit();
    const float phaseA = random.unit() * 6.28f, phaseB = random.unit() * 6.28f;
    std::vector<float> fibre ((size_t) along);
    float running = 0.0f;
    for (auto& f : fibre)
    {
        running = running * 0.97f + random.centred() * 0.03f;
        f = running;
    }

    const juce::Colour light (0xffb0703a), dark (0xff5a2f14);

    for (int j = 0; j < along; ++j)
    {
        const float t = (float) j;
        const float wander = 1.6f * std::sin (t * 0.011f + phaseA) + 0.8f * std::sin (t * 0.037f + phaseB);

        for (int i = 0; i < across; ++i)
        {
            const float u = (float) i + wander;
            // Blend between neighbouring grain lines so the wander never
            // shows as a step.
            const float position = juce::jlimit (0.0f, (float) across + 6.0f, u + 4.0f);
            const int line = (int) position;
            const float blend = position - (float) line;
            const float lineShade = lineTone[(size_t) line] * (1.0f - blend) + lineTone[(size_t) line + 1] * blend;
            const float rings = 0.5f + 0.5f * std::sin (u * 1.9f + std::sin (t * 0.02f + (float) i) * 0.4f);
            // With a line shade of 0.5, rings of 1 and fibre of 0, the tone is 0.725. The fibre
            // term can push the sum outside 0..1, hence the clamp below.
            float tone = 0.55f * lineShade + 0.3f * rings + 0.15f + fibre[(size_t) j] * 0.6f;
            tone = juce::jlimit (0.0f, 1.0f, tone);

            const int x = area.getX() + (vertical ? i : j);
            const int y = area.getY() + (vertical ? j : i);
            data.setPixelColour (x, y, dark.interpolatedWith (light, tone));
        }
    }
}
} // namespace Art
