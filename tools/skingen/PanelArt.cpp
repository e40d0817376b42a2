// The page skin: brushed panel texture and its shade, the bevelled panel
// frame, the thin picture border, the tab caps and the framed box.

#include "ArtFamilies.h"
#include "ArtHelpers.h"

#include <cmath>

namespace
{
using SkinGeometry::ImageId;

/** Colour of a frame pixel from how deep it lies inside the outer boundary
    (0 = on it) and how much its side faces the light (1 top-left, -1
    bottom-right). */
using RingShader = juce::Colour (*) (float depth, float facing);

/** Paints a frame of the given thickness around the whole image, with
    rounded outer corners, supersampled. The edge and corner images are cut
    from one such canvas, so they meet without a seam. */
void paintRing (juce::Image& image, int thickness, float outerRadius, RingShader shader)
{
    const int w = image.getWidth(), h = image.getHeight();
    // 4 × 4 = 16 samples per pixel, at the centres of a regular grid.
    constexpr int grid = 4;
    // Unit vector pointing to the top-left, where the light comes from.
    const float lightX = -0.70710678f, lightY = -0.70710678f;
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float a = 0, r = 0, gr = 0, b = 0;
            for (int sy = 0; sy < grid; ++sy)
                for (int sx = 0; sx < grid; ++sx)
                {
                    const float px = (float) x + ((float) sx + 0.5f) / grid;
                    const float py = (float) y + ((float) sy + 0.5f) / grid;

                    // Outward normal and depth below the rounded outer edge.
                    const float cx = juce::jlimit (outerRadius, (float) w - outerRadius, px);
                    const float cy = juce::jlimit (outerRadius, (float) h - outerRadius, py);
                    float nx = 0, ny = 0, depth = 0;
                    if (cx != px && cy != py)
                    {
                        const float dx = px - cx, dy = py - cy;
                        const float d = std::sqrt (dx * dx + dy * dy);
                        // Depth is negative outside the rounded corner, and such samples are
                        // dropped below. With w = 64 and radius 3, the sample (0.125, 0.125) has d
                        // ≈ 4.07 and depth ≈ −1.07.
                        depth = outerRadius - d;
                        nx = dx / juce::jmax (d, 1.0e-4f);
                        ny = dy / juce::jmax (d, 1.0e-4f);
                    }
                    else
                    {
                        // On a straight stretch, depth is the distance to the nearest side, and
                        // the normal is that side's outward direction. For the sample (0.125, 32)
                        // on a 64-wide canvas, the left side wins with depth 0.125.
                        const float edges[] = { px, py, (float) w - px, (float) h - py };
                        const float normals[][2] = { { -1, 0 }, { 0, -1 }, { 1, 0 }, { 0, 1 } };
                        int nearest = 0;
                        for (int e = 1; e < 4; ++e)
                            if (edges[e] < edges[nearest])
                                nearest = e;
                        depth = edges[nearest];
                        nx = normals[nearest][0];
                        ny = normals[nearest][1];
                    }

                    // Thickness is measured from the square bounds rather than the rounded edge,
                    // so the frame's inner boundary stays square.
                    const float squareDepth = juce::jmin (juce::jmin (px, py), juce::jmin ((float) w - px, (float) h - py));
                    if (depth < 0.0f || squareDepth >= (float) thickness)
                        continue;

                    // Scaled so straight sides give exactly ±1: top and left +1, bottom and right
                    // −1. On a corner's 45° diagonal it reaches about ±1.41.
                    const auto c = shader (depth, (nx * lightX + ny * lightY) * 1.41421356f);
                    const float alpha = c.getFloatAlpha();
                    // Colours are summed weighted by their alpha, so dividing by a below gives
                    // their alpha-weighted mean. a / 16 is the fraction of the pixel covered,
                    // which smooths the edges.
                    a += alpha;
                    r += c.getFloatRed() * alpha;
                    gr += c.getFloatGreen() * alpha;
                    b += c.getFloatBlue() * alpha;
                }

            constexpr float n = grid * grid;
            // Pixels with no covered sample are not written at all.
            if (a > 0.0f)
                data.setPixelColour (x, y, juce::Colour::fromFloatRGBA (r / a, gr / a, b / a, a / n));
        }
}

juce::Colour facingMix (juce::Colour mid, juce::Colour light, juce::Colour dark, float facing)
{
    // The size of facing is the blend amount: +0.5 goes halfway from mid towards light, −0.5
    // halfway towards dark.
    return facing >= 0.0f ? mid.interpolatedWith (light, facing) : mid.interpolatedWith (dark, -facing);
}

juce::Colour panelFrameShader (float depth, float facing)
{
    // The outermost pixel of depth is a near-black outline.
    if (depth < 1.0f)
        return juce::Colour (0xff050506);
    const auto bevel = facingMix (juce::Colour (0xff45484e), juce::Colour (0xffb4b8bf), juce::Colour (0xff101114), facing);
    // The bevel fades into the panel towards its inside.
    return bevel.interpolatedWith (juce::Colour (0xff3b3e43), juce::jlimit (0.0f, 1.0f, (depth - 1.0f) / 7.0f) * 0.45f);
}

juce::Colour borderShader (float depth, float facing)
{
    // Bands by depth: a black outline, a bright bevel, a dimmer bevel, then a flat dark inner
    // colour for depth 3 and beyond.
    if (depth < 1.0f)
        return juce::Colour (0xff070708);
    if (depth < 2.0f)
        return facingMix (juce::Colour (0xff707379), juce::Colour (0xffc9ccd2), juce::Colour (0xff44474c), facing);
    if (depth < 3.0f)
        return facingMix (juce::Colour (0xff3a3d42), juce::Colour (0xff50535a), juce::Colour (0xff2a2c30), facing);
    return juce::Colour (0xff151618);
}

juce::Colour boxShader (float depth, float facing)
{
    const juce::Colour metal (0xff3c3f45);
    if (depth < 1.0f)
        return juce::Colour (0xff030304);
    if (depth < 4.0f) // outer slope
        return facingMix (metal, juce::Colour (0xffa9adb4), juce::Colour (0xff121316), facing).interpolatedWith (metal, (depth - 1.0f) / 6.0f);
    if (depth < 11.0f) // flat top, a little lighter where it faces the light
        return metal.brighter (0.12f * facing + 0.05f * std::sin (depth * 1.3f));
    if (depth < 14.0f) // inner slope faces the other way
        return facingMix (metal, juce::Colour (0xff0e0f11), juce::Colour (0xff8d9198), facing);
    if (depth < 15.0f)
        return juce::Colour (0xff050506);
    return juce::Colours::black.withAlpha (0.45f); // a soft shadow onto the box
}

void paintPanelTexture (juce::Image& image)
{
    {
        juce::Graphics g (image);
        // A slow sideways sheen only: a vertical change would show a seam
        // where the rows repeat.
        juce::ColourGradient sheen (juce::Colour (0xff44474d), 0.0f, 0.0f, juce::Colour (0xff33363b), (float) image.getWidth(), 0.0f, false);
        sheen.addColour (0.35, juce::Colour (0xff4a4d53));
        sheen.addColour (0.7, juce::Colour (0xff383b40));
        g.setGradientFill (sheen);
        g.fillAll();
    }
    Art::brushStreaks (image, image.getBounds(), 0.075f, 0x51a7e001u);
}

void paintPanelShade (juce::Image& image)
{
    const int w = image.getWidth(), h = image.getHeight();
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // u and v run from −1 to 1 across the image, sampled at pixel centres.
            const float u = ((float) x + 0.5f) / (float) w * 2.0f - 1.0f;
            const float v = ((float) y + 0.5f) / (float) h * 2.0f - 1.0f;
            const float d = std::sqrt (u * u * 0.8f + v * v * 0.9f);
            // An elliptical vignette. Alpha ramps from d = 0.35 to d = 1.3 along a smooth S-curve
            // and is scaled by 0.8. The lower half adds up to 0.18 more, capped at 0.9. At a
            // bottom corner, d ≈ 1.30 gives 0.8 + 0.18 = 0.98, which is capped to 0.9. The centre
            // gets 0.
            float alpha = juce::jlimit (0.0f, 1.0f, (d - 0.35f) / 0.95f);
            alpha = alpha * alpha * (3.0f - 2.0f * alpha) * 0.8f;
            alpha += juce::jmax (0.0f, v) * 0.18f; // heavier towards the floor
            data.setPixelColour (x, y, juce::Colours::black.withAlpha (juce::jlimit (0.0f, 0.9f, alpha)));
        }
}

struct Cut
{
    // The piece's top-left position in the canvas. Its size is taken from the image it replaces.
    ImageId id;
    int x, y;
};

void cutFromCanvas (ImageId id, juce::Image& image, const juce::Image& canvas, const Cut* cuts, int count)
{
    // The loop does not stop at a match, so with duplicate ids the last one wins. With no match
    // the image is left as it was.
    for (int i = 0; i < count; ++i)
        if (cuts[i].id == id)
        {
            const auto piece = Art::crop (canvas, { cuts[i].x, cuts[i].y, image.getWidth(), image.getHeight() });
            image = piece;
        }
}

// Only a 12 × 14 corner of a 41 × 40 rounded rectangle (radius 12) shows through the clip. The
// right cap's rectangle ends at −29.95 + 41 = 11.05, so its top-right corner falls inside the
// clip.
void paintTabCap (juce::Image& image, bool left)
{
    juce::Graphics g (image);
    g.reduceClipRegion (0, 0, 12, 14);
    const float x = left ? 0.95f : -29.95f;
    g.setColour (juce::Colour (0xffa8a8a8));
    g.fillRoundedRectangle (x, 0.95f, 41.0f, 40.0f, 12.0f);
}
} // namespace

void paintPanelArt (ImageId id, juce::Image& image)
{
    switch (id)
    {
        case ImageId::panelTexture:
            paintPanelTexture (image);
            return;
        case ImageId::panelShade:
            paintPanelShade (image);
            return;
        case ImageId::panelEdgeTop:
        case ImageId::panelEdgeBottom:
        case ImageId::panelEdgeLeft:
        case ImageId::panelEdgeRight:
        case ImageId::panelCornerTopLeft:
        case ImageId::panelCornerTopRight:
        case ImageId::panelCornerBottomLeft:
        case ImageId::panelCornerBottomRight:
        {
            auto canvas = Art::makeImage (64, 64, false);
            paintRing (canvas, SkinGeometry::panelFrame, 3.0f, panelFrameShader);
            // Offsets 7 and 57 (64 − 7) place pieces at the canvas's sides, so edges start where
            // the 7-px corners end.
            const Cut cuts[] = {
                { ImageId::panelEdgeTop, 7, 0 },
                { ImageId::panelEdgeBottom, 7, 57 },
                { ImageId::panelEdgeLeft, 0, 7 },
                { ImageId::panelEdgeRight, 57, 7 },
                { ImageId::panelCornerTopLeft, 0, 0 },
                { ImageId::panelCornerTopRight, 57, 0 },
                { ImageId::panelCornerBottomLeft, 0, 57 },
                { ImageId::panelCornerBottomRight, 57, 57 },
            };
            cutFromCanvas (id, image, canvas, cuts, (int) std::size (cuts));
            return;
        }
        case ImageId::borderCornerTopLeft:
        case ImageId::borderCornerTopRight:
        case ImageId::borderCornerBottomRight:
        case ImageId::borderCornerBottomLeft:
        case ImageId::borderEdgeLeft:
        case ImageId::borderEdgeRight:
        case ImageId::borderEdgeTop:
        case ImageId::borderEdgeBottom:
        {
            // The edges lie 2 px away from the rectangle, the corners reach
            // 4 px into it: a 4-px frame around a canvas gives both.
            auto canvas = Art::makeImage (277, 435, false);
            paintRing (canvas, 4, 4.0f, borderShader);
            // 267 = 277 − 10 and 425 = 435 − 10 put 10-px corners flush with the far sides. 273 =
            // 277 − 4 and 431 = 435 − 4 do the same for 4-px edges.
            const Cut cuts[] = {
                { ImageId::borderCornerTopLeft, 0, 0 },
                { ImageId::borderCornerTopRight, 267, 0 },
                { ImageId::borderCornerBottomRight, 267, 425 },
                { ImageId::borderCornerBottomLeft, 0, 425 },
                { ImageId::borderEdgeLeft, 0, 5 },
                { ImageId::borderEdgeRight, 273, 5 },
                { ImageId::borderEdgeTop, 5, 0 },
                { ImageId::borderEdgeBottom, 5, 431 },
            };
            cutFromCanvas (id, image, canvas, cuts, (int) std::size (cuts));
            return;
        }
        case ImageId::tabCapLeft:
            paintTabCap (image, true);
            return;
        case ImageId::tabCapRight:
            paintTabCap (image, false);
            return;
        // Every id not named above lands here. An id missing from these cuts leaves the image
        // unchanged.
        default:
        {
            constexpr int c = SkinGeometry::framedBoxCorner;
            auto canvas = Art::makeImage (2 * c + 64, 2 * c + 64, false);
            paintRing (canvas, c, 8.0f, boxShader);
            // The canvas is c + 64 + c wide: corners take c at each end, so the far pieces start
            // at c + 64.
            const int far = c + 64;
            const Cut cuts[] = {
                { ImageId::framedBoxCornerTopLeft, 0, 0 },
                { ImageId::framedBoxCornerTopRight, far, 0 },
                { ImageId::framedBoxCornerBottomLeft, 0, far },
                { ImageId::framedBoxCornerBottomRight, far, far },
                { ImageId::framedBoxEdgeTop, c, 0 },
                { ImageId::framedBoxEdgeBottom, c, far },
                { ImageId::framedBoxEdgeLeft, 0, c },
                { ImageId::framedBoxEdgeRight, far, c },
            };
            cutFromCanvas (id, image, canvas, cuts, (int) std::size (cuts));
            return;
        }
    }
}
