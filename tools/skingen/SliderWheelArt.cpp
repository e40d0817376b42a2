// The delay slider (two buttons around a wooden track) and the performance
// wheel's filmstrip.

#include "ArtFamilies.h"
#include "ArtHelpers.h"

#include <cmath>

namespace
{
using SkinGeometry::ImageId;

void paintSlider (juce::Image& image, bool lit)
{
    using namespace SkinGeometry;
    const juce::Rectangle<int> track (sliderTrackStart, 1, sliderTrackEnd - sliderTrackStart, 16);
    Art::paintWood (image, track, false, 0x0dd1e5u);

    juce::Graphics g (image);
    // The track lies sunk between the buttons.
    g.setGradientFill (Art::verticalGradient (track.toFloat(), juce::Colours::black.withAlpha (0.55f), juce::Colours::transparentBlack));
    g.fillRect (track.withHeight (4));
    g.setColour (juce::Colours::black);
    g.fillRect (track.getX(), 0, track.getWidth(), 1);
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    g.fillRect (track.getX(), 17, track.getWidth(), 1);

    const float size = (float) sliderButton;
    Art::drawSmallButton (g, { 0.5f, 0.5f, size - 1.0f, size - 1.0f }, lit);
    Art::drawSmallButton (g, { (float) sliderTrackEnd + 0.5f, 0.5f, size - 1.0f, size - 1.0f }, lit);

    // The glyphs, drawn as bars, with a dark shadow for depth.
    const auto glyph = lit ? juce::Colours::white : juce::Colour (0xffd9dce0);
    const float mid = size * 0.5f;
    const float plus = (float) sliderTrackEnd + mid;
    const juce::Rectangle<float> bars[] = { { mid - 4.0f, mid - 1.0f, 8.0f, 2.0f },
                                            { plus - 4.0f, mid - 1.0f, 8.0f, 2.0f },
                                            { plus - 1.0f, mid - 4.0f, 2.0f, 8.0f } };
    for (const auto& bar : bars)
    {
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillRect (bar.translated (0.5f, 0.75f));
    }
    g.setColour (glyph);
    for (const auto& bar : bars)
        g.fillRect (bar);
}

/** One frame of the wheel: a ridged cylinder in a dark slot, turned so that
    its centre mark sits `turn` radians from the front (negative is down). */
void paintWheelFrame (juce::Image::BitmapData& data, int left, float turn)
{
    using namespace SkinGeometry;
    const int w = wheelFrameWidth, h = wheelFrameHeight;
    const float centreY = (float) h * 0.5f, radius = 121.0f;
    const float wheelLeft = 13.0f, wheelRight = 52.0f;
    const float ridge = juce::degreesToRadians (6.0f);
    const float markHalf = juce::degreesToRadians (2.2f);
    constexpr int sub = 4;

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float fx = (float) x + 0.5f;
            // The slot: a rounded black well with a lit lower lip.
            const float slotInset = 4.0f;
            const bool inSlot = fx > slotInset && fx < (float) w - slotInset && y >= 5 && y < h - 5;
            if (! inSlot)
            {
                const bool rim = fx > 2.0f && fx < (float) w - 2.0f && y >= 3 && y < h - 3;
                if (rim)
                    data.setPixelColour (left + x, y, juce::Colour (0xff1c1d20).interpolatedWith (juce::Colour (0xff4e5157), (float) y / (float) h));
                continue;
            }

            if (fx < wheelLeft || fx > wheelRight)
            {
                // The slot's walls, darker deeper in.
                const float wall = juce::jmin (std::abs (fx - wheelLeft), std::abs (fx - wheelRight));
                data.setPixelColour (left + x, y, juce::Colour (0xff0b0b0c).brighter (0.05f * juce::jmax (0.0f, 3.0f - wall)));
                continue;
            }

            float r = 0, gr = 0, b = 0;
            for (int s = 0; s < sub; ++s)
            {
                const float fy = (float) y + ((float) s + 0.5f) / sub;
                const float sine = (fy - centreY) / radius;
                if (std::abs (sine) >= 1.0f)
                    continue;
                const float theta = std::asin (sine);
                const float surface = theta + turn; // the angle on the wheel itself
                const float facing = std::cos (theta);

                // Across the tyre: rounded sides and a sheen left of the middle.
                const float across = (fx - wheelLeft) / (wheelRight - wheelLeft);
                const float round = std::sin (across * juce::MathConstants<float>::pi);
                float light = (0.25f + 0.75f * facing) * (0.55f + 0.45f * std::sqrt (round)) * (1.0f - 0.3f * sine);
                light += 0.25f * std::exp (-std::pow ((across - 0.35f) / 0.12f, 2.0f)) * facing;

                juce::Colour base (0xff5f6268);
                const float phase = surface / ridge - std::floor (surface / ridge);
                if (phase < 0.28f)
                    light *= 0.35f; // the groove
                else if (phase < 0.4f)
                    light *= 1.45f; // the lit lip above the groove

                if (std::abs (surface) < markHalf)
                {
                    base = juce::Colour (0xfff2f4f7);
                    light = juce::jmax (light, 0.75f); // the mark stays readable near the slot's ends
                }

                const auto c = base.withMultipliedBrightness (juce::jlimit (0.0f, 1.6f, light));
                r += c.getFloatRed();
                gr += c.getFloatGreen();
                b += c.getFloatBlue();
            }
            data.setPixelColour (left + x, y, juce::Colour::fromFloatRGBA (r / sub, gr / sub, b / sub, 1.0f));
        }
}

void paintWheelStrip (juce::Image& image)
{
    using namespace SkinGeometry;
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    const int middle = (wheelFrames - 1) / 2;
    for (int k = 0; k < wheelFrames; ++k)
        paintWheelFrame (data, wheelFramePitch * k + wheelFrameOffset, juce::degreesToRadians (4.0f * (float) (k - middle)));
}
} // namespace

void paintSliderArt (ImageId id, juce::Image& image)
{
    switch (id)
    {
        case ImageId::sliderPlain:
        case ImageId::sliderLit:
            paintSlider (image, id == ImageId::sliderLit);
            return;
        default:
            paintWheelStrip (image);
            return;
    }
}
