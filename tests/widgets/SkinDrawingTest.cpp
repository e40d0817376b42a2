/*
 * Paints the free skin drawing functions into an image through a PaintProbe and checks the pixels.
 * drawDisplayBackdrop fills an opaque black rectangle centred on a display area. drawTabLabel
 * draws unscaled caps, a grey fill, a rounded outline and black text. The tab test installs the
 * flat test skin so the caps have known colours.
 */
#include "widgets/SkinDrawing.h"
#include "tests/support/PaintProbe.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using SkinGeometry::ImageId;
using WidgetEvents::argbAt;

// Summed absolute RGB difference; alpha is ignored.
int skinColourDistance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}
} // namespace

TEST (SkinDrawing, BackdropIsCentredOnTheDisplayWithTruncatedHalves)
{
    // The backdrop's origin is the display origin plus (display size − backdrop size) / 2 in
    // integer division, which truncates toward zero. For the first case, x = 100 + (216 − 320) / 2
    // = 48 and y = 50 + (48 − 84) / 2 = 32.
    const struct
    {
        juce::Rectangle<int> display;
        int backdropW, backdropH;
        juce::Rectangle<int> filled;
    } cases[] = {
        { { 100, 50, 216, 48 }, 320, 84, { 48, 32, 320, 84 } },
        { { 10, 10, 5, 5 }, 8, 8, { 9, 9, 8, 8 } }, // (8 - 5) / 2 = 1
        { { 20, 20, 10, 10 }, 5, 5, { 22, 22, 5, 5 } }, // (5 - 10) / 2 = -2, toward zero
    };

    for (const auto& c : cases)
    {
        PaintProbe probe (400, 200, [&] (juce::Graphics& g)
                          { drawDisplayBackdrop (g, c.display.getX(), c.display.getY(), c.backdropW, c.backdropH, c.display.getWidth(), c.display.getHeight()); });
        const auto image = WidgetEvents::snapshot (probe);

        // Every pixel is either opaque black inside the expected rectangle or fully transparent
        // outside it.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ASSERT_EQ (argbAt (image, x, y), c.filled.contains (x, y) ? 0xff000000u : 0u) << c.display.toString() << " at " << x << "," << y;
    }
}

TEST (SkinDrawing, BackdropTakesOnlyTheCallersOpacity)
{
    PaintProbe probe (100, 100, [] (juce::Graphics& g)
                      {
                          // A half-transparent red: the backdrop keeps the alpha but not the hue,
                          // painting black at about half opacity.
                          g.setColour (juce::Colour (0x80ff0000));
                          drawDisplayBackdrop (g, 20, 20, 40, 40, 40, 40); });
    const auto pixel = juce::Colour (argbAt (WidgetEvents::snapshot (probe), 40, 40));

    EXPECT_NEAR (pixel.getAlpha(), 0x80, 1);
    EXPECT_EQ (pixel.getRed(), 0);
    EXPECT_EQ (pixel.getGreen(), 0);
    EXPECT_EQ (pixel.getBlue(), 0);
}

TEST (SkinDrawing, TabLabelHasCapsFillOutlineAndText)
{
    TestSkinImages images;
    SkinImages::ScopedOverride use (images);

    const int x = 20, y = 10, w = 200;
    PaintProbe probe (260, 240, [&] (juce::Graphics& g)
                      {
                          // A low caller opacity; the checks below expect opaque caps and fill
                          // regardless.
                          g.setOpacity (0.25f);
                          drawTabLabel (g, x, y, w, "BANK"); });
    const auto image = WidgetEvents::snapshot (probe);

    // Caps unscaled at x and x + w - 12, fully opaque whatever the caller's
    // opacity; the fill between them.
    EXPECT_EQ (argbAt (image, 25, 30), TestSkinImages::colourOf (ImageId::tabCapLeft).getARGB());
    // Caps are 12 px wide: the left spans x 20..31 and the right 208..219 (x + w − 12), each
    // sampled near both ends.
    EXPECT_EQ (argbAt (image, 31, 35), TestSkinImages::colourOf (ImageId::tabCapLeft).getARGB());
    EXPECT_EQ (argbAt (image, 208, 30), TestSkinImages::colourOf (ImageId::tabCapRight).getARGB());
    EXPECT_EQ (argbAt (image, 214, 35), TestSkinImages::colourOf (ImageId::tabCapRight).getARGB());
    // The fill starts at y 10 and is 14 rows high, so row 24 is already clear.
    EXPECT_EQ (argbAt (image, 40, 18), 0xffa8a8a8u);
    EXPECT_EQ (argbAt (image, 200, 18), 0xffa8a8a8u);
    EXPECT_EQ (argbAt (image, 40, 24), 0u) << "the fill is 14 px high";

    // The outline: a rounded rectangle 210 px high, nothing inside or below.
    for (const auto& p : { juce::Point<int> (20, 120), juce::Point<int> (220, 120), juce::Point<int> (120, 220) })
    {
        // The sample points sit on the outline's left edge at x 20, its right edge at x 220, and
        // its bottom at y 220, 210 px below the top.
        const auto pixel = juce::Colour (argbAt (image, p.x, p.y));
        EXPECT_GT (pixel.getAlpha(), 200) << p.x << "," << p.y;
        EXPECT_LT (skinColourDistance (pixel, juce::Colour (0xffb1b1b1)), 6) << p.x << "," << p.y;
    }
    // Inside the outline, below it, left of it, and at (20, 222) by the bottom-left corner, all
    // stay transparent.
    for (const auto& p : { juce::Point<int> (120, 120), juce::Point<int> (120, 223), juce::Point<int> (17, 120), juce::Point<int> (20, 12 + 210) })
        EXPECT_EQ (argbAt (image, p.x, p.y), 0u) << p.x << "," << p.y;

    // Black text in the tab.
    int ink = 0;
    // Counts near-black pixels between the caps within the 14-px fill band.
    for (int ty = y; ty < y + 14; ++ty)
        for (int tx = x + 12; tx < x + w - 12; ++tx)
            ink += skinColourDistance (image.getPixelAt (tx, ty), juce::Colours::black) < 120 ? 1 : 0;
    EXPECT_GT (ink, 30);
}
