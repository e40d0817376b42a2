#pragma once

#include <juce_graphics/juce_graphics.h>

// Small drawing tools shared by the skin's image families. Everything here is
// a pure function of its arguments: the noise comes from a seeded xorshift, so
// two runs give the same pixels.
namespace Art
{
/** xorshift32: tiny, fast and the same on every platform. */
class Random
{
public:
    explicit Random (juce::uint32 seed)
        : state (seed != 0 ? seed : 0x9e3779b9u)
    {
    }

    juce::uint32 next() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }

    /** 0 .. 1 */
    float unit() noexcept { return (float) (next() >> 8) * (1.0f / 16777216.0f); }

    /** -1 .. 1 */
    float centred() noexcept { return unit() * 2.0f - 1.0f; }

private:
    juce::uint32 state;
};

juce::Image makeImage (int width, int height, bool opaque);

/** A copy (not a shared view) of part of an image. */
juce::Image crop (const juce::Image& source, juce::Rectangle<int> area);

/** Brightens or darkens every pixel of the area by fine horizontal streaks,
    the look of brushed metal. Each row is its own noise, so the pattern has
    no seam when the area is tiled vertically. */
void brushStreaks (juce::Image& image, juce::Rectangle<int> area, float strength, juce::uint32 seed);

/** Scales the brightness of one pixel (alpha kept). */
void scalePixel (juce::Image::BitmapData& data, int x, int y, float factor);

juce::ColourGradient verticalGradient (juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom);

/** A raised metal surface: vertical gradient, a light line along the top and
    left and a dark one along the bottom and right (light from the top-left). */
void fillRaisedMetal (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour base);

/** A lamp: a rounded glass body of the given colour; lit lamps get a glow
    around them and a hot centre. */
void drawLamp (juce::Graphics& g, juce::Rectangle<float> body, juce::Colour colour, bool lit);

/** A dark square push button with a bevel; lit buttons glow blue. */
void drawSmallButton (juce::Graphics& g, juce::Rectangle<float> area, bool lit);

/** Vertical or horizontal wood grain over the area (pixel work). */
void paintWood (juce::Image& image, juce::Rectangle<int> area, bool vertical, juce::uint32 seed);

inline const juce::Colour litRed { 0xffff2a1a };
inline const juce::Colour litBlue { 0xff2f8cff };
} // namespace Art
