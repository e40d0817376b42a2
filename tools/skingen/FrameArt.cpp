// Editor frame: the logo, the window tools and the About picture. No
// lettering anywhere: the generator is font-free, so the logo is an emblem.

#include "ArtFamilies.h"
#include "ArtHelpers.h"

#include <cmath>

using SkinGeometry::ImageId;

namespace
{
// darkMetal serves as the logo plate and as the About panel, and silver serves as the rosette and
// the knob pointers.
const juce::Colour darkMetal { 0xff3b3e44 };
const juce::Colour engraveDark { 0xff0d0e10 };
const juce::Colour engraveLight { 0x66ffffff };
const juce::Colour silver { 0xffc9ccd2 };

/** A path cut into the metal: a dark groove with a light edge below it. */
void engrave (juce::Graphics& g, const juce::Path& path, float thickness)
{
    // The light stroke goes first, shifted 1 px down, and the dark stroke is then laid over it at
    // the path's own position. Only the light stroke's lower edge stays visible, which reads as a
    // groove cut into the metal. Drawing them the other way round would cover the groove.
    g.setColour (engraveLight);
    g.strokePath (path, juce::PathStrokeType (thickness), juce::AffineTransform::translation (0.0f, 1.0f));
    g.setColour (engraveDark);
    g.strokePath (path, juce::PathStrokeType (thickness));
}

void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    // A dark ring 0.8 px wider than the head frames it. The head is shaded diagonally, light at
    // the top left and dark at the bottom right.
    const juce::Rectangle<float> head (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.fillEllipse (head.expanded (0.8f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffa8abb2), head.getX(), head.getY(),
                                             juce::Colour (0xff2a2c30), head.getRight(), head.getBottom(), false));
    g.fillEllipse (head);
    juce::Path slot;
    // The slot is tilted rather than horizontal. For radius 4 it runs from (-2.8, +1.4) to (+2.8,
    // -1.4) around the centre.
    slot.startNewSubPath (centre.x - radius * 0.7f, centre.y + radius * 0.35f);
    slot.lineTo (centre.x + radius * 0.7f, centre.y - radius * 0.35f);
    g.setColour (juce::Colour (0xff141517));
    g.strokePath (slot, juce::PathStrokeType (1.0f));
}

/** Eight pointed petals around a centre: the emblem's rosette. */
juce::Path rosette (juce::Point<float> centre, float outer, float inner, int petals)
{
    juce::Path p;
    // The path has 2 x petals points, alternating between the outer and inner radius, with pi /
    // petals between them. It starts at -pi/2, straight up in screen coordinates. With 8 petals
    // that makes 16 points 22.5 degrees apart, with the tips at the even indices.
    for (int i = 0; i < petals * 2; ++i)
    {
        const float angle = juce::MathConstants<float>::pi * (float) i / (float) petals - juce::MathConstants<float>::halfPi;
        const float r = (i % 2 == 0) ? outer : inner;
        const juce::Point<float> at (centre.x + r * std::cos (angle), centre.y + r * std::sin (angle));
        if (i == 0)
            p.startNewSubPath (at);
        else
            p.lineTo (at);
    }
    p.closeSubPath();
    return p;
}

/** One wing of the ornament, running from the medallion outwards
    (direction +1 right, -1 left): a tapering wave and two sweeping lines. */
void drawWing (juce::Graphics& g, float startX, float centreY, float length, float direction)
{
    juce::Path wave;
    // The wave has 161 points, so it stays smooth over a 200 px wing.
    const int steps = 160;
    for (int i = 0; i <= steps; ++i)
    {
        const float t = (float) i / (float) steps;
        const float x = startX + direction * t * length;
        // The amplitude falls off with the square of t: 10 px next to the medallion, 1 px at the
        // far end. sin(t * 26) gives about 4.1 waves over the length, or roughly 48 px each for
        // length 200.
        const float amplitude = 9.0f * (1.0f - t) * (1.0f - t) + 1.0f;
        const float y = centreY + amplitude * std::sin (t * 26.0f);
        if (i == 0)
            wave.startNewSubPath (x, y);
        else
            wave.lineTo (x, y);
    }
    engrave (g, wave, 1.2f);

    for (const float side : { -1.0f, 1.0f })
    {
        juce::Path sweep;
        // The two sweeps mirror each other above and below the wave. Each starts 15 px off the
        // centre line, has control points at 19 and 8 px, and ends 4 px off at the wing's tip.
        sweep.startNewSubPath (startX, centreY + side * 15.0f);
        sweep.cubicTo (startX + direction * length * 0.3f, centreY + side * 19.0f,
                       startX + direction * length * 0.6f, centreY + side * 8.0f,
                       startX + direction * length, centreY + side * 4.0f);
        engrave (g, sweep, 1.0f);
    }
}

void paintLogo (juce::Image& image)
{
    const float w = (float) image.getWidth();
    const float h = (float) image.getHeight();
    // The plate leaves 1 px at the sides and 3 px at the top and bottom, room for the raised
    // metal's edge.
    const juce::Rectangle<float> plate (1.0f, 3.0f, w - 2.0f, h - 6.0f);

    {
        juce::Graphics g (image);
        // The Graphics closes before brushStreaks, which works on the pixels directly. A new
        // Graphics is opened after it for the engraving.
        Art::fillRaisedMetal (g, plate, 6.0f, darkMetal);
    }
    Art::brushStreaks (image, plate.reduced (2.0f).toNearestInt(), 0.06f, 0x10905u);

    juce::Graphics g (image);
    const juce::Point<float> centre (w * 0.5f, h * 0.5f);

    // The wings start 30 px from the centre. The medallion's dark ring reaches only 26 px, so a 4
    // px gap of plate shows between them.
    drawWing (g, centre.x - 30.0f, centre.y, 200.0f, -1.0f);
    drawWing (g, centre.x + 30.0f, centre.y, 200.0f, 1.0f);

    // The medallion: a recessed disc with a bevelled silver ring.
    const float ring = 25.0f;
    const juce::Rectangle<float> disc (centre.x - ring, centre.y - ring, ring * 2.0f, ring * 2.0f);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.fillEllipse (disc.expanded (1.0f));
    // The outer disc is lit at the top left and the inner well is dark there. These opposite
    // diagonals make a 4 px bevelled ring around a sunk floor.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe4e6ea), disc.getX(), disc.getY(),
                                             juce::Colour (0xff3a3c41), disc.getRight(), disc.getBottom(), false));
    g.fillEllipse (disc);
    const auto well = disc.reduced (4.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0c0d0f), well.getX(), well.getY(),
                                             juce::Colour (0xff33363b), well.getRight(), well.getBottom(), false));
    g.fillEllipse (well);

    // The rosette in silver, raised: shadow first, then the face.
    const auto star = rosette (centre, 18.0f, 7.0f, 8);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillPath (star, juce::AffineTransform::translation (1.0f, 1.5f));
    g.setGradientFill (juce::ColourGradient (silver.brighter (0.3f), centre.x - 12.0f, centre.y - 14.0f,
                                             silver.darker (0.6f), centre.x + 12.0f, centre.y + 14.0f, false));
    g.fillPath (star);
    // A smaller star, with tips at 11 px and rounded corners, is stroked dark on the face as an
    // inset line.
    const auto innerStar = rosette (centre, 11.0f, 5.0f, 8).createPathWithRoundedCorners (0.5f);
    g.setColour (juce::Colour (0xff2a2c31));
    g.strokePath (innerStar, juce::PathStrokeType (0.8f));

    // The red lamp at the centre covers the star's middle.
    Art::drawLamp (g, { centre.x - 4.0f, centre.y - 4.0f, 8.0f, 8.0f }, Art::litRed, true);

    // Lamps at the wings' ends and screws at the plate's ends.
    for (const float side : { -1.0f, 1.0f })
    {
        for (int i = 0; i < 3; ++i)
        {
            // The lamp centres sit 238, 249 and 260 px from the centre, just beyond the wing tips
            // at 230 px. Only the outermost lamp (i == 2) is unlit. These offsets are fixed, while
            // the screws follow the image width.
            const float x = centre.x + side * (238.0f + 11.0f * (float) i);
            Art::drawLamp (g, { x - 3.5f, centre.y - 3.0f, 7.0f, 6.0f }, Art::litRed, i != 2);
        }
        // The screws sit 12 px in from each image edge, on the centre line.
        drawScrew (g, { centre.x + side * (w * 0.5f - 12.0f), centre.y }, 4.0f);
    }
}

void paintCloseButton (juce::Graphics& g, juce::Rectangle<float> area, bool lit)
{
    g.setColour (juce::Colour (0xff050505));
    g.fillRoundedRectangle (area, 2.5f);
    const auto face = area.reduced (1.0f);
    // The lit state tints the face red. The rest of the button keeps its shape.
    g.setGradientFill (Art::verticalGradient (face, juce::Colour (lit ? 0xff5b3634 : 0xff4e5157), juce::Colour (lit ? 0xff22100f : 0xff1b1c1f)));
    g.fillRoundedRectangle (face, 2.0f);
    juce::ColourGradient rim (juce::Colours::white.withAlpha (0.4f), face.getX(), face.getY(),
                              juce::Colours::black.withAlpha (0.6f), face.getRight(), face.getBottom(), false);
    g.setGradientFill (rim);
    g.drawRoundedRectangle (face.reduced (0.5f), 1.5f, 1.0f);

    const auto c = face.getCentre();
    // An arm of 3.6 px makes the cross 7.2 px square around the face's centre.
    const float arm = 3.6f;
    juce::Path cross;
    cross.startNewSubPath (c.x - arm, c.y - arm);
    cross.lineTo (c.x + arm, c.y + arm);
    cross.startNewSubPath (c.x + arm, c.y - arm);
    cross.lineTo (c.x - arm, c.y + arm);

    if (lit)
    {
        // When lit, a 4 px stroke of 35% red goes under the 1.6 px cross as a glow, so the cross
        // is drawn twice.
        g.setColour (Art::litRed.withAlpha (0.35f));
        g.strokePath (cross, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (Art::litRed.brighter (0.5f));
    }
    else
    {
        g.setColour (juce::Colour (0xffb9bcc2));
    }
    g.strokePath (cross, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void paintGrip (juce::Graphics& g, juce::Rectangle<float> area, bool lit)
{
    Art::fillRaisedMetal (g, area, 2.5f, lit ? juce::Colour (0xff55585f) : juce::Colour (0xff3a3d42));

    // Raised dots in two rows: each a dark pit with a light rim.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 7; ++col)
        {
            // There are two rows of seven dots, 4 px apart, with rows 5 px apart. The second row
            // is shifted 2 px, so the dots are staggered, and together they need about 33 px of
            // width.
            const float x = area.getX() + 5.0f + 4.0f * (float) col + (row == 1 ? 2.0f : 0.0f);
            const float y = area.getY() + 5.0f + 5.0f * (float) row;
            // The light dot is drawn 0.8 px lower and the dark pit over it, so only a light rim
            // shows below each pit. This is the same trick engrave uses.
            g.setColour (juce::Colours::white.withAlpha (lit ? 0.7f : 0.4f));
            g.fillEllipse (x, y + 0.8f, 2.0f, 2.0f);
            g.setColour (juce::Colour (0xff0b0c0e));
            g.fillEllipse (x, y, 2.0f, 2.0f);
        }
}

void paintWindowTools (juce::Image& image, bool lit)
{
    juce::Graphics g (image);
    // The close button takes the left windowToolCloseWidth pixels at full height. The grip starts
    // 2 px to its right and is inset 0.5 px at the top, bottom and right, so its right edge lands
    // at width - 0.5.
    const float closeWidth = (float) SkinGeometry::windowToolCloseWidth;
    const float h = (float) image.getHeight();
    paintCloseButton (g, { 0.0f, 0.0f, closeWidth, h }, lit);
    paintGrip (g, { closeWidth + 2.0f, 0.5f, (float) image.getWidth() - closeWidth - 2.5f, h - 1.0f }, lit);
}

/** A keyboard instrument seen from the front on a dark stage, lamps lit. */
void paintAboutPicture (juce::Image& image)
{
    // The layers go from back to front: sky, halo, floor, the wood and metal body, knobs, lamps,
    // keys, reflection and, last, the vignette over everything. Each Graphics closes before
    // paintWood or brushStreaks works on the pixels.
    const float w = (float) image.getWidth();
    const float h = (float) image.getHeight();

    {
        juce::Graphics g (image);
        g.setGradientFill (Art::verticalGradient ({ 0.0f, 0.0f, w, h }, juce::Colour (0xff1a1f27), juce::Colour (0xff07080a)));
        g.fillAll();

        // A soft light from above, behind the instrument.
        juce::ColourGradient halo (juce::Colour (0x553f5a80), w * 0.5f, h * 0.34f,
                                   juce::Colour (0x003f5a80), w * 0.5f + 240.0f, h * 0.34f, true);
        // The halo is radial around (w / 2, 0.34 h) with a 240 px radius. It is filled in a 520 x
        // 300 ellipse, which cuts the glow short above and below.
        g.setGradientFill (halo);
        g.fillEllipse (w * 0.5f - 260.0f, h * 0.34f - 150.0f, 520.0f, 300.0f);

        // The floor: a faint horizon and its sheen.
        g.setGradientFill (Art::verticalGradient ({ 0.0f, 268.0f, w, h - 268.0f }, juce::Colour (0xff15181d), juce::Colour (0xff050607)));
        g.fillRect (0.0f, 268.0f, w, h - 268.0f);
        g.setColour (juce::Colour (0x223f5a80));
        g.fillRect (0.0f, 268.0f, w, 1.0f);
    }

    // The instrument's body: wood cheeks around a brushed metal panel.
    const juce::Rectangle<int> body (50, 130, 400, 132);
    const juce::Rectangle<int> panel (64, 134, 372, 60);
    Art::paintWood (image, { body.getX(), body.getY(), 14, body.getHeight() }, true, 0xa11u);
    Art::paintWood (image, { body.getRight() - 14, body.getY(), 14, body.getHeight() }, true, 0xa12u);
    {
        juce::Graphics g (image);
        Art::fillRaisedMetal (g, panel.toFloat(), 3.0f, darkMetal);
    }
    Art::brushStreaks (image, panel.reduced (2), 0.07f, 0xab0u);

    juce::Graphics g (image);

    // Knobs along the panel, pointers at calm settings.
    for (int i = 0; i < 8; ++i)
    {
        // The knob centres run from x 100 to 380 in steps of 40, at y 157 inside the panel (y 134
        // to 194).
        const juce::Point<float> c (100.0f + 40.0f * (float) i, 157.0f);
        const float r = 10.0f;
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillEllipse (c.x - r + 1.0f, c.y - r + 2.0f, r * 2.0f, r * 2.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6b6e75), c.x - r, c.y - r, juce::Colour (0xff141518), c.x + r, c.y + r, false));
        g.fillEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2e3035), c.x, c.y - r, juce::Colour (0xff1c1d21), c.x, c.y + r, false));
        g.fillEllipse (c.x - r + 2.5f, c.y - r + 2.5f, r * 2.0f - 5.0f, r * 2.0f - 5.0f);
        // (i * 5) % 8 visits each of 0 to 7 once (0, 5, 2, 7, 4, 1, 6, 3), so no two knobs share a
        // pointer angle. The angles span -2.2 to 1.65 radians. With sin for x and -cos for y,
        // angle 0 points straight up and negative angles lean left.
        const float angle = -2.2f + 0.55f * (float) ((i * 5) % 8);
        juce::Path pointer;
        pointer.startNewSubPath (c.x + 2.5f * std::sin (angle), c.y - 2.5f * std::cos (angle));
        pointer.lineTo (c.x + 7.0f * std::sin (angle), c.y - 7.0f * std::cos (angle));
        g.setColour (silver);
        g.strokePath (pointer, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // A row of lamps under the knobs, some lit.
    for (int i = 0; i < 8; ++i)
        Art::drawLamp (g, { 95.0f + 40.0f * (float) i, 179.0f, 10.0f, 6.0f }, Art::litRed, i % 3 != 1);

    // The keys.
    const juce::Rectangle<float> keys (64.0f, 198.0f, 372.0f, 60.0f);
    g.setColour (juce::Colour (0xff0a0a0b));
    // The dark backing extends 2 px above and below the keys and shows through the gaps between
    // them.
    g.fillRect (keys.expanded (0.0f, 2.0f));
    const int whiteCount = 29;
    // 372 px across 29 white keys gives about 12.83 px a key. Each key is inset 0.5 px and drawn 1
    // px narrower, leaving a dark 1 px gap.
    const float keyWidth = keys.getWidth() / (float) whiteCount;
    for (int k = 0; k < whiteCount; ++k)
    {
        const juce::Rectangle<float> key (keys.getX() + keyWidth * (float) k + 0.5f, keys.getY(), keyWidth - 1.0f, keys.getHeight());
        g.setGradientFill (Art::verticalGradient (key, juce::Colour (0xffd8d6d0), juce::Colour (0xffa9a7a2)));
        g.fillRoundedRectangle (key, 1.0f);
    }
    for (int k = 0; k < whiteCount - 1; ++k)
    {
        const int inOctave = k % 7;
        // White keys counted from index 0 have no black key after positions 2 and 6 of each seven,
        // which gives the groups of two and three. The loop stops one short, so no black key
        // follows the last white key.
        if (inOctave == 2 || inOctave == 6)
            continue;
        // The key starts at (k + 0.68) widths and is 0.64 widths wide, so its centre is at (k + 1)
        // widths, on the line between white keys k and k + 1. It is 60% of the key height, 36 px.
        const juce::Rectangle<float> key (keys.getX() + keyWidth * ((float) k + 0.68f), keys.getY(), keyWidth * 0.64f, keys.getHeight() * 0.6f);
        g.setGradientFill (Art::verticalGradient (key, juce::Colour (0xff2b2c2f), juce::Colour (0xff050506)));
        g.fillRoundedRectangle (key, 1.0f);
    }

    // The instrument's reflection on the floor, fading out.
    g.setGradientFill (Art::verticalGradient ({ 50.0f, 270.0f, 400.0f, 40.0f }, juce::Colour (0x18c9ccd2), juce::Colour (0x00c9ccd2)));
    // The reflection is as wide as the body (x 50 to 450). It starts at y 270, just below the
    // horizon at 268 and the body's foot at 262.
    g.fillRect (50.0f, 270.0f, 400.0f, 40.0f);

    // A vignette draws the eye to the middle.
    juce::ColourGradient vignette (juce::Colour (0x00000000), w * 0.5f, h * 0.45f,
                                   juce::Colour (0x99000000), w * 0.5f + w * 0.62f, h * 0.45f, true);
    g.setGradientFill (vignette);
    g.fillAll();
}
} // namespace

// Each painter draws into the image at the size it was given. Ids not listed leave the image
// untouched.
void paintFrameArt (ImageId id, juce::Image& image)
{
    switch (id)
    {
        case ImageId::logo:
            paintLogo (image);
            break;
        case ImageId::windowToolsNormal:
            paintWindowTools (image, false);
            break;
        case ImageId::windowToolsHighlighted:
            paintWindowTools (image, true);
            break;
        case ImageId::aboutPicture:
            paintAboutPicture (image);
            break;
        default:
            break;
    }
}
