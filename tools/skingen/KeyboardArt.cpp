// On-screen keyboard: the top strip, the wheel well, the octave strip and the velocity label.

#include "ArtFamilies.h"
#include "ArtHelpers.h"

using SkinGeometry::ImageId;

namespace
{
// Dark brushed metal with a lit top edge and a shadow at its foot, where the
// keys go in under it. A small sunk square near the left end, and a screw at
// each end of the part the panel shows (the left 1024 pixels).
void paintKeyboardStrip (juce::Image& image)
{
    const auto area = image.getBounds().toFloat();
    {
        juce::Graphics g (image);
        g.setGradientFill (Art::verticalGradient (area, juce::Colour (0xff3a3e44), juce::Colour (0xff1c1e22)));
        g.fillAll();
    }

    Art::brushStreaks (image, image.getBounds(), 0.07f, 0x6b3d2a11u);

    juce::Graphics g (image);
    g.setColour (juce::Colour (0x66ffffff));
    g.fillRect (0.0f, 0.0f, area.getWidth(), 1.0f);
    g.setColour (juce::Colour (0x22ffffff));
    g.fillRect (0.0f, 1.0f, area.getWidth(), 1.0f);
    g.setGradientFill (Art::verticalGradient ({ 0.0f, 19.0f, area.getWidth(), 5.0f }, juce::Colour (0x00000000), juce::Colour (0xcc000000)));
    g.fillRect (0.0f, 19.0f, area.getWidth(), 5.0f);

    // The sunk square: dark inside, lit on its lower right edge.
    const juce::Rectangle<float> square (11.0f, 9.0f, 8.0f, 9.0f);
    g.setColour (juce::Colour (0xff0b0c0e));
    g.fillRoundedRectangle (square, 1.5f);
    g.setColour (juce::Colour (0x55ffffff));
    g.drawLine (square.getX() + 1.0f, square.getBottom(), square.getRight(), square.getBottom(), 1.0f);
    g.drawLine (square.getRight(), square.getY() + 1.0f, square.getRight(), square.getBottom(), 1.0f);

    for (const float x : { 1004.0f, 1198.0f })
    {
        const juce::Rectangle<float> screw (x, 7.0f, 9.0f, 9.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff8a8f96), screw.getX(), screw.getY(), juce::Colour (0xff2a2c30), screw.getRight(), screw.getBottom(), false));
        g.fillEllipse (screw);
        g.setColour (juce::Colour (0xff121315));
        g.drawEllipse (screw, 0.8f);
        g.drawLine (screw.getX() + 2.0f, screw.getBottom() - 2.0f, screw.getRight() - 2.0f, screw.getY() + 2.0f, 1.2f);
    }
}

// A slot sunk into the panel for a wheel: dark walls lit from the top left
// (so the far walls catch the light), a black floor, and a scale of ticks on
// the right beside the wheel.
void paintWheelWell (juce::Image& image)
{
    juce::Graphics g (image);
    const auto area = image.getBounds().toFloat();

    g.setColour (juce::Colour (0xff111111));
    g.fillAll();

    const auto rim = area.reduced (1.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff050505), rim.getX(), rim.getY(), juce::Colour (0xff4a4e55), rim.getRight(), rim.getBottom(), false));
    g.fillRoundedRectangle (rim, 6.0f);

    const auto wall = rim.reduced (3.0f);
    g.setGradientFill (Art::verticalGradient (wall, juce::Colour (0xff0a0a0b), juce::Colour (0xff22252a)));
    g.fillRoundedRectangle (wall, 5.0f);

    // The floor, where the wheel turns (the wheel covers the left of it).
    const juce::Rectangle<float> floor (6.0f, 8.0f, 54.0f, 190.0f);
    g.setGradientFill (Art::verticalGradient (floor, juce::Colour (0xff000000), juce::Colour (0xff0d0e10)));
    g.fillRoundedRectangle (floor, 4.0f);
    g.setColour (juce::Colour (0x33ffffff));
    g.drawLine (floor.getX() + 4.0f, floor.getBottom() + 0.5f, floor.getRight() - 4.0f, floor.getBottom() + 0.5f, 1.0f);

    // Ticks: a long one at the middle and at both ends.
    for (int i = 0; i <= 16; ++i)
    {
        const float y = 14.0f + (float) i * 11.0f;
        const bool major = i == 0 || i == 8 || i == 16;
        g.setColour (major ? juce::Colour (0xff9aa3ab) : juce::Colour (0xff5c636a));
        g.fillRect (major ? 63.0f : 67.0f, y, major ? 12.0f : 8.0f, major ? 3.0f : 2.0f);
    }
}

// A keyboard of all 128 notes at 25 pixels an octave, in a dark frame.
void paintOctaveStrip (juce::Image& image)
{
    juce::Graphics g (image);
    const float height = (float) image.getHeight();
    constexpr float octave = 25.0f;
    constexpr float whiteKey = octave / 7.0f;

    g.setColour (juce::Colour (0xff141517));
    g.fillAll();

    for (int note = 0, white = 0; note < 128; ++note)
    {
        if (SkinGeometry::isBlackKey (note))
            continue;

        const juce::Rectangle<float> key ((float) white * whiteKey + 0.5f, 1.0f, whiteKey - 0.6f, height - 2.0f);
        g.setGradientFill (Art::verticalGradient (key, juce::Colour (0xffd9dcdf), juce::Colour (0xfff7f7f5)));
        g.fillRect (key);
        ++white;
    }

    // Black keys sit on the line between their white neighbours.
    constexpr float blackCentres[12] = { 0, 1.0f, 0, 2.0f, 0, 0, 4.0f, 0, 5.0f, 0, 6.0f, 0 };
    for (int note = 0; note < 128; ++note)
    {
        if (! SkinGeometry::isBlackKey (note))
            continue;

        const float centre = (float) (note / 12) * octave + blackCentres[note % 12] * whiteKey;
        const juce::Rectangle<float> key (centre - 1.1f, 1.0f, 2.2f, height * 0.58f);
        g.setColour (juce::Colour (0xff0e0f10));
        g.fillRect (key);
    }

    g.setColour (juce::Colour (0xff3d4147));
    g.drawRect (image.getBounds().toFloat(), 1.0f);
}

// The plate the indicator writes its value on: a small sunk window with a
// faint blue-green glass.
void paintVelocityLabel (juce::Image& image)
{
    juce::Graphics g (image);
    const auto area = image.getBounds().toFloat();

    g.setColour (juce::Colour (0xff2e3236));
    g.fillRoundedRectangle (area, 2.5f);
    g.setColour (juce::Colour (0xff07090a));
    g.fillRoundedRectangle (area.reduced (1.0f), 2.0f);

    const auto glass = area.reduced (1.5f);
    g.setGradientFill (Art::verticalGradient (glass, juce::Colour (0xff0d1a1f), juce::Colour (0xff14272e)));
    g.fillRoundedRectangle (glass, 1.5f);
    g.setColour (juce::Colour (0x40000000));
    g.fillRect (glass.withHeight (1.5f));
    g.setColour (juce::Colour (0x30ffffff));
    g.drawLine (area.getX() + 2.0f, area.getBottom() - 0.5f, area.getRight() - 2.0f, area.getBottom() - 0.5f, 1.0f);
}
} // namespace

void paintKeyboardArt (ImageId id, juce::Image& image)
{
    switch (id)
    {
        case ImageId::keyboardStrip:
            paintKeyboardStrip (image);
            break;
        case ImageId::wheelWell:
            paintWheelWell (image);
            break;
        case ImageId::octaveStrip:
            paintOctaveStrip (image);
            break;
        case ImageId::velocityLabel:
            paintVelocityLabel (image);
            break;
        default:
            break;
    }
}
