// The program display's picture atlas: one stylised picture per category
// column, its rows varying the subtype, on a dark LCD-like ground. Shapes and
// gradients only, so the large image stays small as a PNG.

#include "ArtHelpers.h"
#include "SkinArt.h"

#include <cmath>

namespace
{
using Rect = juce::Rectangle<float>;

// Selects which paint function paintPicture calls for a column; abstract is also the fallback for
// anything unmatched.
enum class Motif
{
    abstract,
    grandPiano,
    tines,
    clavier,
    drawbars,
    wave,
    violin,
    pad,
    drums,
    horn,
    ensemble,
    guitar,
    hybrid
};

struct ColumnLook
{
    Motif motif;
    float hue; // of the picture's main colour
};

// By atlas column (the program display maps categories and subtypes to
// these cells).
constexpr ColumnLook columns[] = {
    { Motif::abstract, 0.11f }, // 0: none; rows 1 and 2 are the multi and chain pictures
    { Motif::grandPiano, 0.12f },
    { Motif::tines, 0.08f },
    { Motif::clavier, 0.14f },
    { Motif::drawbars, 0.05f },
    { Motif::wave, 0.55f },
    { Motif::violin, 0.07f },
    { Motif::wave, 0.5f },
    { Motif::wave, 0.6f },
    { Motif::violin, 0.09f },
    { Motif::pad, 0.72f },
    { Motif::pad, 0.62f },
    { Motif::drums, 0.02f },
    { Motif::horn, 0.13f },
    { Motif::horn, 0.1f },
    { Motif::ensemble, 0.08f },
    { Motif::ensemble, 0.52f },
    { Motif::guitar, 0.06f },
    { Motif::abstract, 0.45f },
    { Motif::abstract, 0.85f },
    { Motif::hybrid, 0.32f },
};
// columns is indexed directly by atlas column, so its length must match
// SkinGeometry::atlasColumns. A new column without a look fails to build instead of reading past
// the table.
static_assert (std::size (columns) == SkinGeometry::atlasColumns, "one look per atlas column");

// The fixed accent colour that most motifs set against the column's main colour.
const juce::Colour amber (0xffd0a304);

// Each row turns the hue by 0.035 while saturation and brightness stay fixed, and fmod wraps the
// result. Hue 0.72 at row 2 gives 0.79; hue 0.85 at row 5 gives 1.025, which wraps to 0.025.
juce::Colour mainColour (float hue, int row)
{
    return juce::Colour::fromHSV (std::fmod (hue + 0.035f * (float) row, 1.0f), 0.72f, 0.95f, 1.0f);
}

// A radial gradient runs from the given alpha to transparent at radius and fills a circle of that
// radius, so the glow fades to nothing at its edge.
void glow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour, float strength)
{
    juce::ColourGradient fill (colour.withAlpha (strength), centre.x, centre.y, colour.withAlpha (0.0f), centre.x + radius, centre.y, true);
    g.setGradientFill (fill);
    g.fillEllipse (Rect (2 * radius, 2 * radius).withCentre (centre));
}

// Order matters. The dark gradient goes down first, then a glow of the main colour that moves 6%
// of the cell width to the right per row. Last come the one-pixel dark lines every 3 px, which
// also fall across the glow.
void paintGround (juce::Graphics& g, const Rect& cell, juce::Colour colour, int row)
{
    g.setGradientFill (Art::verticalGradient (cell, juce::Colour (0xff101a24), juce::Colour (0xff04070a)));
    g.fillRect (cell);
    glow (g, { cell.getX() + cell.getWidth() * (0.55f + 0.06f * (float) row), cell.getCentreY() + 6.0f }, 95.0f, colour, 0.22f);
    // The faint lines of an LCD.
    g.setColour (juce::Colours::black.withAlpha (0.18f));
    for (float y = cell.getY() + 1.0f; y < cell.getBottom(); y += 3.0f)
        g.fillRect (cell.getX(), y, cell.getWidth(), 1.0f);
}

// A wider stroke at quarter alpha goes down first, so the full-strength line sits on a soft halo
// that reaches 1.5 px beyond it on each side.
void stroke (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width)
{
    g.setColour (colour.withAlpha (0.25f));
    g.strokePath (path, juce::PathStrokeType (width + 3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void keyboard (juce::Graphics& g, Rect area, juce::Colour colour, int octaves)
{
    const int whites = octaves * 7 + 1;
    const float kw = area.getWidth() / (float) whites;
    g.setGradientFill (Art::verticalGradient (area, colour.withAlpha (0.85f), colour.withAlpha (0.45f)));
    for (int i = 0; i < whites; ++i)
        g.fillRect (area.getX() + (float) i * kw + 0.5f, area.getY(), kw - 1.0f, area.getHeight());
    g.setColour (juce::Colour (0xff05080c));
    for (int i = 0; i < whites - 1; ++i)
    {
        const int note = i % 7;
        if (note == 2 || note == 6)
            continue;
        g.fillRect (area.getX() + ((float) i + 0.68f) * kw, area.getY(), kw * 0.64f, area.getHeight() * 0.6f);
    }
}

// Draws 5 + row elliptical arcs, each 9 px wider than the last and 4.2 radians long. They are
// tilted by 0.3 rad per row and each ring starts 0.4 rad later. Colours alternate with amber, and
// each ring is 0.1 more transparent.
void paintAbstract (juce::Graphics& g, Rect cell, juce::Colour colour, int row)
{
    const auto c = cell.getCentre().translated (30.0f, 8.0f);
    for (int i = 0; i < 5 + row; ++i)
    {
        const float r = 10.0f + 9.0f * (float) i;
        juce::Path ring;
        ring.addCentredArc (c.x, c.y, r, r * 0.55f, 0.3f * (float) row, 0.4f * (float) i, 0.4f * (float) i + 4.2f, true);
        stroke (g, ring, (i % 2 == 0 ? colour : amber).withAlpha (0.9f - 0.1f * (float) i), 1.4f);
    }
}

// Four three-octave boards, each 14 px right of and 17 px lower than the one before. They are
// drawn from the lowest up, so higher boards overlap lower ones. Each has a 60 px zone bar 3 px
// above it, shifted 25 px further right per board.
void paintMulti (juce::Graphics& g, Rect cell, juce::Colour colour)
{
    // Keyboards stacked in depth, each with its zone lit.
    const juce::Colour zones[] = { colour, amber, juce::Colour (0xff4fd2e0), juce::Colour (0xffe05a8a) };
    for (int i = 3; i >= 0; --i)
    {
        const Rect board (cell.getX() + 40.0f + 14.0f * (float) i, cell.getY() + 22.0f + 17.0f * (float) i, 150.0f, 18.0f);
        keyboard (g, board, juce::Colour (0xffa9b4c2).withMultipliedBrightness (0.6f + 0.1f * (float) i), 3);
        g.setColour (zones[i].withAlpha (0.8f));
        g.fillRect (board.getX() + 10.0f + 25.0f * (float) i, board.getY() - 3.0f, 60.0f, 2.5f);
    }
}

// The cable path starts a subpath at box 0's right edge and ends it at the next box's left edge.
// Except after the last box, it starts again at that box's right edge, so cables join neighbours
// without crossing boxes. The path is stroked once after all boxes, so the cables lie on top of
// them.
void paintChain (juce::Graphics& g, Rect cell, juce::Colour colour)
{
    // Effect blocks joined by cables.
    const juce::Colour blocks[] = { colour, amber, juce::Colour (0xff4fd2e0), juce::Colour (0xffe05a8a) };
    juce::Path cable;
    for (int i = 0; i < 4; ++i)
    {
        const Rect box (cell.getX() + 14.0f + 49.0f * (float) i, cell.getY() + 56.0f - 10.0f * (float) (i % 2), 36.0f, 28.0f);
        g.setGradientFill (Art::verticalGradient (box, blocks[i].withAlpha (0.85f), blocks[i].withAlpha (0.35f)));
        g.fillRoundedRectangle (box, 4.0f);
        g.setColour (blocks[i]);
        g.drawRoundedRectangle (box, 4.0f, 1.2f);
        g.setColour (juce::Colour (0xff05080c).withAlpha (0.7f));
        g.fillEllipse (Rect (9.0f, 9.0f).withCentre (box.getCentre()));
        if (i == 0)
            cable.startNewSubPath (box.getRight(), box.getCentreY());
        else
        {
            cable.lineTo (box.getX(), box.getCentreY());
            if (i < 3)
                cable.startNewSubPath (box.getRight(), box.getCentreY());
        }
    }
    stroke (g, cable, juce::Colour (0xffe8e8e8), 1.5f);
}

// A closed grand outline shifted 4 px right per row. Its strings are 7 + row lines fanning up and
// to the right, with a two-octave keyboard below.
void paintGrandPiano (juce::Graphics& g, Rect cell, juce::Colour colour, int row)
{
    const float x = cell.getX() + 70.0f + 4.0f * (float) row, y = cell.getY() + 12.0f;
    juce::Path body;
    body.startNewSubPath (x, y + 80.0f);
    body.lineTo (x, y + 8.0f);
    body.lineTo (x + 50.0f, y + 8.0f);
    body.cubicTo (x + 70.0f, y + 8.0f, x + 72.0f, y + 38.0f, x + 100.0f, y + 44.0f);
    body.cubicTo (x + 128.0f, y + 50.0f, x + 130.0f, y + 80.0f, x + 110.0f, y + 80.0f);
    body.closeSubPath();
    g.setGradientFill (juce::ColourGradient (colour.withAlpha (0.45f), x, y, colour.withAlpha (0.08f), x + 120.0f, y + 80.0f, false));
    g.fillPath (body);
    stroke (g, body, colour, 1.6f);
    // Strings fanning out.
    g.setColour (amber.withAlpha (0.45f));
    for (int i = 0; i < 7 + row; ++i)
        g.drawLine (x + 6.0f + 6.0f * (float) i, y + 74.0f, x + 14.0f + 10.0f * (float) i, y + 14.0f + 3.0f * (float) i, 0.8f);
    keyboard (g, { x - 2.0f, y + 82.0f, 116.0f, 8.0f }, juce::Colour (0xffdfe6ee), 2);
}

// Sixteen tines 10 px apart, whose lengths follow a sine between 18 and 58 px. The row shifts the
// sine's phase by one radian, so rows show different contours.
void paintTines (juce::Graphics& g, Rect cell, juce::Colour colour, int row)
{
    const float base = cell.getY() + 80.0f;
    for (int i = 0; i < 16; ++i)
    {
        const float x = cell.getX() + 30.0f + 10.0f * (float) i;
        const float length = 18.0f + 40.0f * (0.5f + 0.5f * std::sin ((float) i * 0.5f + (float) row));
        g.setGradientFill (Art::verticalGradient ({ x, base - length, 3.0f, length }, colour, colour.withAlpha (0.25f)));
        g.fillRoundedRectangle (x, base - length, 3.0f, length, 1.5f);
        g.setColour (amber.withAlpha (0.8f));
        g.fillEllipse (x - 1.5f, base - length - 3.0f, 6.0f, 6.0f);
    }
    keyboard (g, { cell.getX() + 24.0f, base + 4.0f, 170.0f, 12.0f }, juce::Colour (0xffdfe6ee), 3);
}

// The case reaches 6 px beyond the keyboard on each side, 40 px above it and 6 px below it. The
// same rectangle is filled and then stroked through a path built in the lambda.
void paintClavier (juce::Graphics& g, Rect cell, juce::Colour colour, int row)
{
    const Rect board (cell.getX() + 30.0f, cell.getY() + 60.0f, 160.0f, 26.0f);
    g.setColour (colour.withAlpha (0.3f));
    g.fillRoundedRectangle (board.expanded (6.0f, 40.0f).withBottom (board.getBottom() + 6.0f), 5.0f);
    stroke (
        g, [&]
        { juce::Path p; p.addRoundedRectangle (board.expanded (6.0f, 40.0f).withBottom (board.getBottom() + 6.0f), 5.0f); return p; }(),
        colour, 1.4f);
    // Twelve strings spaced 2.5 px at their left ends and 3 + 0.4 * row px at their right ends;
    // the comma operator sets the colour on every pass.
    for (int i = 0; i < 12; ++i)
        g.setColour (amber.withAlpha (0.55f)), g.drawLine (board.getX(), board.getY() - 30.0f + 2.5f * (float) i, board.getRight(), board.getY() - 34.0f + (3.0f + 0.4f * (float) row) * (float) i, 0.8f);
    keyboard (g, board, juce::Colour (0xffdfe6ee), 3);
}

// pull is 12 + 5 * ((5i + 3row) mod 9), which lies between 12 and 52 px. Since 5 and 9 share no
// factor, the nine bars of any row get nine different pulls. Caps are tinted a quarter of the way
// toward the main colour. The two keyboards, 10 px apart, stand for two manuals.
void paintDrawbars (juce::Graphics& g, Rect cell, juce::Colour colour, int row)
{
    const juce::Colour caps[] = { juce::Colour (0xff8a4a2a), juce::Colour (0xff8a4a2a), juce::Colour (0xffe8e8e8), juce::Colour (0xffe8e8e8),
                                  juce::Colour (0xff202020), juce::Colour (0xffe8e8e8), juce::Colour (0xff202020), juce::Colour (0xff202020), juce::Colour (0xffe8e8e8) };
    for (int i = 0; i < 9; ++i)
    {
        const float pull = 12.0f + 5.0f * (float) ((i * 5 + row * 3) % 9);
        const float x = cell.getX() + 28.0f + 17.0f * (float) i;
        const float top = cell.getY() + 8.0f;
        g.setColour (colour.withAlpha (0.55f));
        g.fillRect (x + 3.0f, top, 6.0f, pull);
        g.setColour (caps[i].interpolatedWith (colour, 0.25f));
        g.fillRoundedRectangle (x, top + pull, 12.0f, 14.0f, 2.5f);
        g.setColour (juce::Colours::white.withAlpha (0.3f));
        g.fillRect (x + 2.0f, top + pull + 2.0f, 8.0f, 2.0f);
    }
    keyboard (g, { cell.getX() + 24.0f, cell.getY() + 76.0f, 170.0f, 10.0f }, juce::Colour (0xffdfe6ee), 3);
    keyboard (g, { cell.getX() + 34.0f, cell.getY() + 89.0f, 170.0f, 10.0f }, juce::Colour (0xffbfc8d2), 3);
}

// Three layers, each smaller (amplitude 28, 21 and 14 px) and thinner, sampled at 201 points over
// 200 px. p is the phase within a cycle, and the cycle count of 2..4 comes from row and layer.
// (shape + layer) mod 3 picks a sine, a falling ramp from 1 to -1, or a ±0.8 square. For example,
// column 7 starts on the ramp and the hybrid's shape 0 starts on the sine. The middle layer is
// amber.
void paintWave (juce::Graphics& g, Rect cell, juce::Colour colour, int row, int shape)
{
    for (int layer = 0; layer < 3; ++layer)
    {
        juce::Path wave;
        const float amplitude = 28.0f - 7.0f * (float) layer;
        const float cycles = 2.0f + (float) ((row + layer) % 3);
        for (int i = 0; i <= 200; ++i)
        {
            const float t = (float) i / 200.0f;
            const float p = t * cycles - std::floor (t * cycles);
            float v = 0.0f;
            switch ((shape + layer) % 3)
            {
                case 0:
                    v = std::sin (p * juce::MathConstants<float>::twoPi);
                    break;
                case 1:
                    v = 1.0f - 2.0f * p;
                    break;
                default:
                    v = p < 0.5f ? 0.8f : -0.8f;
                    break;
            }
            const juce::Point<float> point (cell.getX() + 6.0f + 200.0f * t, cell.getCentreY() + 10.0f - amplitude * v);
            if (i == 0)
                wave.startNewSubPath (point);
            else
                wave.lineTo (point);
        }
        stroke (g, wave, layer == 1 ? amber : colour.withMultipliedBrightness (1.0f - 0.25f * (float) layer), 1.8f - 0.4f * (float) layer);
    }
}

// x is the horizontal centre, chosen by the caller so that paintEnsemble can place several
// violins. The body is two ellipses joined by a waist rectangle and sits 2 px lower per row. It
// has a dark neck and four amber strings that splay apart downward.
void paintViolin (juce::Graphics& g, Rect cell, juce::Colour colour, int row, float x)
{
    const float y = cell.getY() + 8.0f + 2.0f * (float) row;
    juce::Path body;
    body.addEllipse (x - 24.0f, y + 48.0f, 48.0f, 40.0f);
    body.addEllipse (x - 19.0f, y + 18.0f, 38.0f, 34.0f);
    body.addRectangle (x - 13.0f, y + 42.0f, 26.0f, 12.0f);
    g.setGradientFill (juce::ColourGradient (colour.withAlpha (0.75f), x - 10.0f, y + 30.0f, colour.withAlpha (0.2f), x + 20.0f, y + 88.0f, false));
    g.fillPath (body);
    g.setColour (juce::Colour (0xff05080c));
    g.fillRoundedRectangle (x - 3.0f, y - 6.0f, 6.0f, 60.0f, 2.0f);
    g.setColour (amber);
    for (int s = 0; s < 4; ++s)
        g.drawLine (x - 2.0f + 1.3f * (float) s, y - 4.0f, x - 4.0f + 2.6f * (float) s, y + 76.0f, 0.6f);
}

// Six overlapping glows along a sine, alternating main colour and amber, with radii cycling
// through 34, 40 and 46. The row shifts both their positions and the sine's phase. A curve near
// the bottom gives a horizon.
void paintPad (juce::Graphics& g, Rect cell, juce::Colour colour, int row)
{
    for (int i = 0; i < 6; ++i)
    {
        const float x = cell.getX() + 30.0f + 30.0f * (float) i + 4.0f * (float) row;
        const float y = cell.getCentreY() + 14.0f * std::sin ((float) i * 1.7f + (float) row);
        glow (g, { x, y }, 34.0f + 6.0f * (float) (i % 3), i % 2 == 0 ? colour : amber, 0.45f);
    }
    juce::Path horizon;
    horizon.startNewSubPath (cell.getX(), cell.getBottom() - 20.0f);
    horizon.cubicTo (cell.getX() + 70.0f, cell.getBottom() - 40.0f, cell.getX() + 140.0f, cell.getBottom() - 5.0f, cell.getRight(), cell.getBottom() - 28.0f);
    stroke (g, horizon, colour.brighter (0.4f), 1.2f);
}

// Each drum fills its shell first and its head ellipse, the top 35% of its height, afterwards, so
// the head covers the shell's top. The two cymbals move 6 px closer to the centre per row, and
// each has a stand.
void paintDrums (juce::Graphics& g, Rect cell, juce::Colour colour, int row)
{
    const float x = cell.getX() + 106.0f, y = cell.getY() + 60.0f;
    auto drum = [&] (float cx, float cy, float w, float h)
    {
        const Rect top (cx - w * 0.5f, cy - h * 0.5f, w, h * 0.35f);
        g.setGradientFill (Art::verticalGradient ({ cx - w * 0.5f, cy, w, h }, colour.withAlpha (0.7f), colour.withAlpha (0.2f)));
        g.fillRect (top.getX(), top.getCentreY(), w, h * 0.6f);
        g.setColour (juce::Colour (0xffdfe6ee).withAlpha (0.85f));
        g.fillEllipse (top);
        g.setColour (amber);
        g.drawEllipse (top, 1.0f);
    };
    drum (x, y + 10.0f, 62.0f, 46.0f);
    drum (x - 52.0f, y + 4.0f, 34.0f, 30.0f);
    drum (x + 50.0f, y + 14.0f, 40.0f, 32.0f);
    for (int side : { -1, 1 })
    {
        const float cx = x + (float) side * (70.0f - 6.0f * (float) row);
        g.setColour (amber.withAlpha (0.85f));
        g.fillEllipse (cx - 26.0f, y - 42.0f, 52.0f, 8.0f);
        g.setColour (juce::Colour (0xffdfe6ee).withAlpha (0.5f));
        g.drawLine (cx, y - 34.0f, cx, y + 30.0f, 1.0f);
    }
}

// A closed outline of tube and bell flaring to ±34 px at the right, with its fill growing more
// opaque toward the bell. Three amber valves and a stroked loop follow, and everything sits 2 px
// lower per row.
void paintHorn (juce::Graphics& g, Rect cell, juce::Colour colour, int row)
{
    const float x = cell.getX() + 26.0f, y = cell.getCentreY() + 6.0f + 2.0f * (float) row;
    juce::Path horn;
    horn.startNewSubPath (x, y - 3.0f);
    horn.lineTo (x + 110.0f, y - 5.0f);
    horn.cubicTo (x + 140.0f, y - 8.0f, x + 155.0f, y - 30.0f, x + 165.0f, y - 34.0f);
    horn.lineTo (x + 165.0f, y + 34.0f);
    horn.cubicTo (x + 155.0f, y + 30.0f, x + 140.0f, y + 8.0f, x + 110.0f, y + 5.0f);
    horn.lineTo (x, y + 3.0f);
    horn.closeSubPath();
    g.setGradientFill (juce::ColourGradient (colour.withAlpha (0.2f), x, y, colour.withAlpha (0.8f), x + 165.0f, y, false));
    g.fillPath (horn);
    stroke (g, horn, colour.brighter (0.3f), 1.2f);
    for (int v = 0; v < 3; ++v)
    {
        g.setColour (amber);
        g.fillRoundedRectangle (x + 48.0f + 14.0f * (float) v, y - 22.0f, 7.0f, 18.0f, 2.0f);
    }
    juce::Path loop;
    loop.addRoundedRectangle (x + 40.0f, y - 4.0f, 70.0f, 24.0f, 10.0f);
    stroke (g, loop, colour, 1.4f);
}

// Four violins 44 px apart, each brighter than the one to its left.
void paintEnsemble (juce::Graphics& g, Rect cell, juce::Colour colour, int row)
{
    for (int i = 0; i < 4; ++i)
        paintViolin (g, cell, colour.withMultipliedBrightness (0.55f + 0.15f * (float) i), row, cell.getX() + 40.0f + 44.0f * (float) i);
}

// Two overlapping circles make the body. The neck grows 4 px per row, and six strings 1.2 px apart
// run along it.
void paintGuitar (juce::Graphics& g, Rect cell, juce::Colour colour, int row)
{
    const float x = cell.getX() + 50.0f, y = cell.getCentreY() + 8.0f;
    juce::Path body;
    body.addEllipse (x - 30.0f, y - 28.0f, 56.0f, 56.0f);
    body.addEllipse (x + 12.0f, y - 21.0f, 42.0f, 42.0f);
    g.setGradientFill (juce::ColourGradient (colour.withAlpha (0.85f), x, y - 20.0f, colour.withAlpha (0.25f), x + 40.0f, y + 28.0f, false));
    g.fillPath (body);
    g.setColour (juce::Colour (0xff05080c));
    g.fillEllipse (x + 2.0f, y - 10.0f, 20.0f, 20.0f);
    g.setColour (juce::Colour (0xff9a6a3a).interpolatedWith (colour, 0.3f));
    g.fillRect (x + 40.0f, y - 4.0f, 110.0f + 4.0f * (float) row, 8.0f);
    g.setColour (amber);
    for (int s = 0; s < 6; ++s)
        g.drawLine (x - 10.0f, y - 3.0f + 1.2f * (float) s, x + 152.0f, y - 3.0f + 1.2f * (float) s, 0.5f);
}

// Paints only the picture, in a cell at the origin, so the caller must translate and clip. column
// must index columns: paintProgramAtlasPicture checks this and paintProgramAtlas loops within
// range. Column 0 rows 1 and 2 are caught before the switch for the multi and chain pictures.
void paintPicture (juce::Graphics& g, int column, int row)
{
    const Rect cell (0.0f, 0.0f, (float) SkinGeometry::atlasCellWidth, (float) SkinGeometry::atlasCellHeight);
    const auto& look = columns[column];
    const auto colour = mainColour (look.hue, row);

    if (column == 0 && row == 1)
        return paintMulti (g, cell, colour);
    if (column == 0 && row == 2)
        return paintChain (g, cell, colour);

    switch (look.motif)
    {
        case Motif::grandPiano:
            paintGrandPiano (g, cell, colour, row);
            break;
        case Motif::tines:
            paintTines (g, cell, colour, row);
            break;
        case Motif::clavier:
            paintClavier (g, cell, colour, row);
            break;
        case Motif::drawbars:
            paintDrawbars (g, cell, colour, row);
            break;
        case Motif::wave:
            paintWave (g, cell, colour, row, column);
            break;
        case Motif::violin:
            paintViolin (g, cell, colour, row, cell.getCentreX() + 20.0f);
            break;
        case Motif::pad:
            paintPad (g, cell, colour, row);
            break;
        case Motif::drums:
            paintDrums (g, cell, colour, row);
            break;
        case Motif::horn:
            paintHorn (g, cell, colour, row);
            break;
        case Motif::ensemble:
            paintEnsemble (g, cell, colour, row);
            break;
        case Motif::guitar:
            paintGuitar (g, cell, colour, row);
            break;
        case Motif::hybrid:
            // The wave is squeezed into the top of the cell to leave room for a keyboard at fixed
            // coordinates, which rely on the cell starting at the origin.
            paintWave (g, cell.withTrimmedBottom (30.0f), colour, row, 0);
            keyboard (g, { 24.0f, 78.0f, 170.0f, 14.0f }, juce::Colour (0xffdfe6ee), 3);
            break;
        case Motif::abstract:
        default:
            paintAbstract (g, cell, colour, row);
            break;
    }
}
// The ground's glow uses the same colour as the picture.
void paintCell (juce::Graphics& g, int column, int row)
{
    const Rect cell (0.0f, 0.0f, (float) SkinGeometry::atlasCellWidth, (float) SkinGeometry::atlasCellHeight);
    paintGround (g, cell, mainColour (columns[column].hue, row), row);
    paintPicture (g, column, row);
}
} // namespace

// Clamps the column, so a column of 25 reads the last look, but not the row. mainColour's wrap
// handles any non-negative row.
juce::Colour programAtlasColour (int column, int row)
{
    return mainColour (columns[juce::jlimit (0, SkinGeometry::atlasColumns - 1, column)].hue, row);
}

// Out-of-range cells draw nothing. Only the picture is drawn, without the ground, at the origin of
// g's current transform.
void paintProgramAtlasPicture (juce::Graphics& g, int column, int row)
{
    if (column >= 0 && column < SkinGeometry::atlasColumns && row >= 0 && row < SkinGeometry::atlasRows)
        paintPicture (g, column, row);
}

// Cells are painted row by row. The translation is in unscaled cell units and scaled() scales it
// too, so cell (column, row) lands at (column * atlasCellWidth * scale, row * atlasCellHeight *
// scale) and its content is scaled by the same factor.
void paintProgramAtlas (juce::Graphics& g, float scale)
{
    using namespace SkinGeometry;
    for (int row = 0; row < atlasRows; ++row)
        for (int column = 0; column < atlasColumns; ++column)
        {
            // Restores the transform and clip after each cell; without it, each cell's translation
            // would stack on the previous ones.
            juce::Graphics::ScopedSaveState state (g);
            g.addTransform (juce::AffineTransform::translation ((float) (atlasCellWidth * column), (float) (atlasCellHeight * row)).scaled (scale));
            // The clip is in cell coordinates, so glows and lines that reach past a cell cannot
            // spill into its neighbours.
            g.reduceClipRegion (0, 0, atlasCellWidth, atlasCellHeight);
            paintCell (g, column, row);
        }
}
