/*
 * Tests FeelAndLook's skin drawing. drawPanel fills the inside of a frame of edges and corners
 * with rows of a texture and can lay a shade overlay on top. drawBorder puts a band of images
 * around a rectangle, and drawFramedBox draws corners with stretched edges between them. The panel
 * texture is replaced by a column-coded image, so each drawn pixel names its source column and
 * row. Other images are recognised by the colour TestSkinImages gives each one, and its request
 * counts show that each image set is fetched once, on its first draw.
 */
#include "widgets/FeelAndLook.h"
#include "plugin/VanticAudioProcessor.h"
#include "tests/support/PaintProbe.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using SkinGeometry::ImageId;
using WidgetEvents::argbAt;

// Expected value wherever nothing was drawn; untouched snapshot pixels read as ARGB 0.
constexpr juce::uint32 panelUntouched = 0;

// Draws one w x h panel with the given shade through a PaintProbe and returns the resulting
// pixels.
juce::Image panelSnapshot (FeelAndLook& skin, int w, int h, juce::Colour shade)
{
    PaintProbe probe (w, h, [&] (juce::Graphics& g)
                      { skin.drawPanel (g, w, h, shade); });
    return WidgetEvents::snapshot (probe);
}

/** The pixel of a column-coded image drawn unscaled. */
juce::uint32 panelCode (int column, int row)
{
    // Opaque colour with the column's low byte in red, its high byte in green and the row's low
    // byte in blue. For example, column 300 gives red 44 and green 1.
    return juce::Colour (static_cast<juce::uint8> (column & 0xff), static_cast<juce::uint8> (column >> 8), static_cast<juce::uint8> (row & 0xff)).getARGB();
}

/** The source column a stretched column-coded pixel came from. */
int panelColumnOf (juce::uint32 argb)
{
    // Inverse of panelCode's column coding; rows are read from blue separately. Red 44 and green 1
    // give 44 + 256 = 300.
    const juce::Colour c (argb);
    return c.getRed() + 256 * c.getGreen();
}

struct FeelAndLookFixture : public ::testing::Test
{
    FeelAndLookFixture()
    {
        // A 1009 x 114 column-coded texture, so each panel pixel names the texture column and row
        // it came from.
        images.set (ImageId::panelTexture, columnCodedImage (1009, 114, true));
    }

    TestSkinImages images;
    // Declared between images and skin, so the override exists before skin is built and outlives
    // it.
    SkinImages::ScopedOverride use { images };
    FeelAndLook skin;
};
} // namespace

TEST_F (FeelAndLookFixture, TextureRowsFollowThePanelHeight)
{
    struct Block
    {
        int y, height;
    };
    // Each block is a run of texture rows starting at y, with the texture's row 0 on its first
    // line. At height 242 the 4 rows left after two blocks are not drawn, while at 243 five rows
    // make a third block. At 1300 only ten blocks appear, leaving rows from 1145 empty.
    const struct
    {
        int h;
        std::vector<Block> blocks;
    } cases[] = {
        { 100, { { 5, 90 } } },
        { 200, { { 5, 114 }, { 119, 76 } } },
        { 242, { { 5, 114 }, { 119, 114 } } }, // a partial row of 118: only the texture's 114 rows
        { 243, { { 5, 114 }, { 119, 114 }, { 233, 5 } } },
        { 1200, { { 5, 114 }, { 119, 114 }, { 233, 114 }, { 347, 114 }, { 461, 114 }, { 575, 114 }, { 689, 114 }, { 803, 114 }, { 917, 114 }, { 1031, 114 }, { 1145, 50 } } },
        { 1300, { { 5, 114 }, { 119, 114 }, { 233, 114 }, { 347, 114 }, { 461, 114 }, { 575, 114 }, { 689, 114 }, { 803, 114 }, { 917, 114 }, { 1031, 114 } } },
    };

    // Column 200 lies inside the 5-px frame, so it shows texture column 195.
    const int w = 400;
    const int x = 200;
    for (const auto& c : cases)
    {
        const auto image = panelSnapshot (skin, w, c.h, juce::Colour (0x00000000));

        // Inside the frame: texture where a block lies, nothing elsewhere.
        for (int y = 5; y < c.h - 5; ++y)
        {
            auto expected = panelUntouched;
            for (const auto& b : c.blocks)
                if (y >= b.y && y < b.y + b.height)
                    expected = panelCode (x - 5, y - b.y);

            // Rows within 7 px of the top or bottom are skipped when no texture covers them,
            // because the frame edges reach that far in.
            if (expected == panelUntouched && (y < 7 || y >= c.h - 7))
                continue; // the frame's edge shows where no texture covers it

            // ASSERT stops the test at the first wrong pixel, so one bad height does not report a
            // failure for every row.
            ASSERT_EQ (argbAt (image, x, y), expected) << "h " << c.h << " y " << y;
        }

        // The texture covers the inner 2 px of the top edge only.
        EXPECT_EQ (argbAt (image, x, 4), TestSkinImages::colourOf (ImageId::panelEdgeTop).getARGB()) << c.h;
    }
}

TEST_F (FeelAndLookFixture, TextureWidthIsCutBelowItsOwnWidthAndStretchedAbove)
{
    // 800 wide: the texture's left 790 columns, unscaled.
    {
        // The inner width of 790 is below the texture's 1009 columns, so columns are copied one
        // for one and the rest are cut off; row 45 is y 50 minus the 5-px frame.
        const auto image = panelSnapshot (skin, 800, 100, juce::Colour (0x00000000));
        for (const int column : { 0, 300, 789 })
            EXPECT_EQ (argbAt (image, 5 + column, 50), panelCode (column, 45)) << column;
        EXPECT_EQ (argbAt (image, 795, 50), TestSkinImages::colourOf (ImageId::panelEdgeRight).getARGB());
        EXPECT_EQ (argbAt (image, 4, 50), TestSkinImages::colourOf (ImageId::panelEdgeLeft).getARGB());
    }

    // 1200 wide: all 1009 columns stretched to 1190 from x 5.
    {
        // 1190 inner pixels over 1009 columns is a factor of about 1.18. x 600 is 595 px in, and
        // 595 × 1009 / 1190 ≈ 504.
        const auto image = panelSnapshot (skin, 1200, 100, juce::Colour (0x00000000));
        const struct
        {
            int x, column;
        } samples[] = { { 5, 0 }, { 600, 504 }, { 1194, 1008 } };

        for (const auto& s : samples)
        {
            EXPECT_NEAR (panelColumnOf (argbAt (image, s.x, 50)), s.column, 2) << s.x;
            // Blue stays 45, so only the width is stretched and rows keep their one-to-one
            // mapping.
            EXPECT_EQ (juce::Colour (argbAt (image, s.x, 50)).getBlue(), 45) << s.x;
        }
        // The right edge still starts 5 px from the panel's right side, as it did at 800 wide.
        EXPECT_EQ (argbAt (image, 1195, 50), TestSkinImages::colourOf (ImageId::panelEdgeRight).getARGB());
    }
}

TEST_F (FeelAndLookFixture, OnlyTheShadeAlphaSetsTheOverlayStrength)
{
    // An opaque shade covers every sampled pixel with the overlay colour, whether texture, corner
    // or edge, whatever its RGB. A shade of alpha 0 shows no overlay, even if it is red.
    const auto overlay = TestSkinImages::colourOf (ImageId::panelShade).getARGB();
    const struct
    {
        juce::uint32 shade;
        bool overlayShows;
    } cases[] = {
        { 0x00000000, false },
        { 0x00ff0000, false },
        { 0xff000000, true },
        { 0xffff0000, true },
        { 0xff00ff00, true },
    };

    for (const auto& c : cases)
    {
        const auto image = panelSnapshot (skin, 300, 150, juce::Colour (c.shade));
        // A texture pixel (column 145, row 55), a top-left corner pixel and a bottom-edge pixel,
        // each with what it shows when no overlay is drawn.
        const struct
        {
            int x, y;
            juce::uint32 without;
        } points[] = {
            { 150, 60, panelCode (145, 55) },
            { 1, 1, TestSkinImages::colourOf (ImageId::panelCornerTopLeft).getARGB() },
            { 150, 147, TestSkinImages::colourOf (ImageId::panelEdgeBottom).getARGB() },
        };

        for (const auto& p : points)
            EXPECT_EQ (argbAt (image, p.x, p.y), c.overlayShows ? overlay : p.without) << std::hex << c.shade << std::dec << " at " << p.x << "," << p.y;
    }

    // A light shade mixes the overlay in.
    const auto light = juce::Colour (argbAt (panelSnapshot (skin, 300, 150, juce::Colour (0x44000000)), 150, 60));
    // With alpha 0x44 the texture moves 0x44 / 255, about 27 %, toward the overlay colour and
    // stays fully opaque.
    const auto texture = juce::Colour (panelCode (145, 55));
    const auto shade = juce::Colour (overlay);
    const auto expected = texture.interpolatedWith (shade, 0x44 / 255.0f);
    EXPECT_NEAR (light.getRed(), expected.getRed(), 2);
    EXPECT_NEAR (light.getGreen(), expected.getGreen(), 2);
    EXPECT_NEAR (light.getBlue(), expected.getBlue(), 2);
    EXPECT_EQ (light.getAlpha(), 0xff);
}

TEST_F (FeelAndLookFixture, PanelDrawnAgainEqualsAFreshlyComposedOne)
{
    // Pixel-by-pixel comparison; images of different sizes count as different.
    const auto samePixels = [] (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };
    // Each reference draw uses a newly built FeelAndLook, so it carries no state from earlier
    // draws.
    const auto fresh = [] (int w, int h, juce::Colour shade)
    {
        FeelAndLook other;
        return panelSnapshot (other, w, h, shade);
    };

    // Enough other panels in between to push the first one out and back.
    const struct
    {
        int w, h;
        juce::uint32 shade;
    } sequence[] = {
        { 300, 150, 0x44000000 },
        { 300, 150, 0x44000000 },
        { 300, 150, 0x44ff0000 },
        { 300, 150, 0xff000000 },
        { 120, 300, 0x44000000 },
        { 200, 200, 0x44000000 },
        { 250, 100, 0x00000000 },
        { 300, 150, 0x44000000 },
        { 120, 300, 0x44000000 },
        { 300, 150, 0x44000000 },
    };

    // The long-lived skin must match a fresh one at every step, including sizes and shades that
    // come back after several other panels.
    for (const auto& step : sequence)
        EXPECT_TRUE (samePixels (panelSnapshot (skin, step.w, step.h, juce::Colour (step.shade)), fresh (step.w, step.h, juce::Colour (step.shade))))
            << step.w << "x" << step.h << " shade " << std::hex << step.shade;
}

TEST_F (FeelAndLookFixture, FrameEdgesAndCornersSitAtThePanelSides)
{
    const int w = 300, h = 150;
    // The points sample opposite ends of each corner, for example the top right from (w - 7, 0) to
    // (w - 1, 6), a 7-px square.
    const auto image = panelSnapshot (skin, w, h, juce::Colour (0x00000000));
    const struct
    {
        int x, y;
        ImageId id;
    } points[] = {
        { 150, 0, ImageId::panelEdgeTop },
        { 150, 4, ImageId::panelEdgeTop },
        { 150, h - 1, ImageId::panelEdgeBottom },
        { 0, 75, ImageId::panelEdgeLeft },
        { w - 3, 75, ImageId::panelEdgeRight },
        { 0, 0, ImageId::panelCornerTopLeft },
        { 4, 4, ImageId::panelCornerTopLeft },
        { w - 7, 0, ImageId::panelCornerTopRight },
        { w - 1, 6, ImageId::panelCornerTopRight },
        { 0, h - 7, ImageId::panelCornerBottomLeft },
        { w - 5, h - 5, ImageId::panelCornerBottomRight },
        { w - 1, h - 1, ImageId::panelCornerBottomRight },
    };

    for (const auto& p : points)
        EXPECT_EQ (argbAt (image, p.x, p.y), TestSkinImages::colourOf (p.id).getARGB()) << p.x << "," << p.y;
}

TEST_F (FeelAndLookFixture, EveryCornerIsPlacedByTheTopLeftCornersWidth)
{
    // A 9 x 9 top-left corner, two pixels wider than the others, in its own colour.
    juce::Image wideCorner (juce::Image::ARGB, 9, 9, false);
    wideCorner.clear (wideCorner.getBounds(), juce::Colour (0xff123456));
    images.set (ImageId::panelCornerTopLeft, wideCorner);

    const int w = 300, h = 150;
    const auto image = panelSnapshot (skin, w, h, juce::Colour (0x00000000));

    // The 7-px corners on the right and at the bottom start 9 px in from
    // the far side (the texture covers their inner corners).
    const struct
    {
        int x, y;
        ImageId id;
        bool inside;
    } points[] = {
        { w - 9, 0, ImageId::panelCornerTopRight, true },
        { w - 3, 6, ImageId::panelCornerTopRight, true },
        { w - 10, 3, ImageId::panelCornerTopRight, false },
        { w - 2, 3, ImageId::panelCornerTopRight, false },
        { 0, h - 9, ImageId::panelCornerBottomLeft, true },
        { 6, h - 3, ImageId::panelCornerBottomLeft, true },
        { 0, h - 10, ImageId::panelCornerBottomLeft, false },
        { 0, h - 2, ImageId::panelCornerBottomLeft, false },
        { 7, h - 3, ImageId::panelCornerBottomLeft, false },
        { w - 5, h - 4, ImageId::panelCornerBottomRight, true },
        { w - 3, h - 3, ImageId::panelCornerBottomRight, true },
        { w - 2, h - 3, ImageId::panelCornerBottomRight, false },
        { w - 3, h - 2, ImageId::panelCornerBottomRight, false },
    };
    // Each corner is checked for where it should be and where it should not be, so a one-pixel
    // shift fails. The top right spans x w - 9 to w - 3, so w - 10 and w - 2 must show something
    // else.
    for (const auto& p : points)
        EXPECT_EQ (argbAt (image, p.x, p.y) == TestSkinImages::colourOf (p.id).getARGB(), p.inside) << p.x << "," << p.y;
}

TEST_F (FeelAndLookFixture, EachImageSetIsFetchedOnceAtItsFirstDraw)
{
    // Each set is a contiguous range of ImageId values, first to last inclusive, which
    // requestsOfSet walks by casting to int.
    const struct
    {
        ImageId first, last;
    } sets[] = {
        { ImageId::panelTexture, ImageId::panelCornerBottomRight },
        { ImageId::borderCornerTopLeft, ImageId::borderEdgeBottom },
        { ImageId::framedBoxCornerTopLeft, ImageId::framedBoxEdgeRight },
    };
    const auto requestsOfSet = [&] (int set, int expected)
    {
        for (auto id = static_cast<int> (sets[set].first); id <= static_cast<int> (sets[set].last); ++id)
            EXPECT_EQ (images.requestsFor (static_cast<ImageId> (id)), expected) << "set " << set << " image " << id;
    };

    FeelAndLook fresh;
    for (int set = 0; set < 3; ++set)
        requestsOfSet (set, 0);

    juce::Image target (juce::Image::ARGB, 400, 300, true);
    juce::Graphics g (target);

    // Each kind is drawn twice. The counts stay at 1, so the second draw fetches nothing, and each
    // kind fetches only its own set.
    for (int round = 0; round < 2; ++round)
        fresh.drawPanel (g, 200, 100, juce::Colour (0xff000000));
    requestsOfSet (0, 1);
    requestsOfSet (1, 0);
    requestsOfSet (2, 0);

    for (int round = 0; round < 2; ++round)
        fresh.drawBorder (g, 50, 50, 100, 50);
    requestsOfSet (1, 1);
    requestsOfSet (2, 0);

    for (int round = 0; round < 2; ++round)
        fresh.drawFramedBox (g, 10, 10, 200, 100);
    // The panel and border sets are still at 1 after the framed boxes, so a set is never fetched
    // again once it is loaded.
    requestsOfSet (0, 1);
    requestsOfSet (1, 1);
    requestsOfSet (2, 1);
}

TEST_F (FeelAndLookFixture, BorderCoversItsBandAroundTheRectangleOpaquely)
{
    // Opacity 0.3 is set before drawing, yet the points below expect exact image colours, so the
    // border is drawn opaque regardless.
    PaintProbe probe (400, 300, [&] (juce::Graphics& g)
                      {
                          g.setOpacity (0.3f);
                          skin.drawBorder (g, 100, 100, 200, 50); });
    const auto image = WidgetEvents::snapshot (probe);

    // The band is 6 px wide on every side: 100 - 6 = 94, 200 + 12 = 212 wide and 50 + 12 = 62
    // high.
    const juce::Rectangle<int> outer (94, 94, 212, 62);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            if (! outer.contains (x, y))
            {
                ASSERT_EQ (argbAt (image, x, y), 0u) << x << "," << y;
            }
        }

    const struct
    {
        int x, y;
        ImageId id;
    } points[] = {
        { 94, 94, ImageId::borderCornerTopLeft },
        { 103, 103, ImageId::borderCornerTopLeft },
        { 296, 94, ImageId::borderCornerTopRight },
        { 305, 103, ImageId::borderCornerTopRight },
        { 305, 155, ImageId::borderCornerBottomRight },
        { 296, 146, ImageId::borderCornerBottomRight },
        { 94, 155, ImageId::borderCornerBottomLeft },
        { 94, 125, ImageId::borderEdgeLeft },
        { 97, 125, ImageId::borderEdgeLeft },
        { 302, 125, ImageId::borderEdgeRight },
        { 305, 125, ImageId::borderEdgeRight },
        { 200, 94, ImageId::borderEdgeTop },
        { 200, 97, ImageId::borderEdgeTop },
        { 200, 152, ImageId::borderEdgeBottom },
        { 200, 155, ImageId::borderEdgeBottom },
    };
    // The edges fill the outer 4 px of the band (94 to 97, 302 to 305), leaving a 2-px gap before
    // the rectangle; the corners are 10 px square.
    for (const auto& p : points)
        EXPECT_EQ (argbAt (image, p.x, p.y), TestSkinImages::colourOf (p.id).getARGB()) << p.x << "," << p.y;

    // Between the frame and the rectangle, and inside it: nothing.
    for (const auto& p : { juce::Point<int> (98, 125), juce::Point<int> (104, 104), juce::Point<int> (200, 125), juce::Point<int> (301, 125), juce::Point<int> (200, 98), juce::Point<int> (200, 151) })
        EXPECT_EQ (argbAt (image, p.x, p.y), 0u) << p.x << "," << p.y;
}

TEST_F (FeelAndLookFixture, FramedBoxHasCornersAtItsCornersAndStretchedEdges)
{
    // Column-coded edges let the test read which source column or row each stretched pixel came
    // from.
    images.set (ImageId::framedBoxEdgeTop, columnCodedImage (64, 16));
    images.set (ImageId::framedBoxEdgeLeft, columnCodedImage (16, 64));

    PaintProbe probe (400, 300, [&] (juce::Graphics& g)
                      { skin.drawFramedBox (g, 20, 10, 300, 200); });
    const auto image = WidgetEvents::snapshot (probe);

    const struct
    {
        int x, y;
        ImageId id;
    } corners[] = {
        { 20, 10, ImageId::framedBoxCornerTopLeft },
        { 35, 25, ImageId::framedBoxCornerTopLeft },
        { 304, 10, ImageId::framedBoxCornerTopRight },
        { 319, 25, ImageId::framedBoxCornerTopRight },
        { 20, 194, ImageId::framedBoxCornerBottomLeft },
        { 35, 209, ImageId::framedBoxCornerBottomLeft },
        { 304, 194, ImageId::framedBoxCornerBottomRight },
        { 319, 209, ImageId::framedBoxCornerBottomRight },
        { 170, 194, ImageId::framedBoxEdgeBottom },
        { 170, 209, ImageId::framedBoxEdgeBottom },
        { 304, 110, ImageId::framedBoxEdgeRight },
        { 319, 110, ImageId::framedBoxEdgeRight },
    };
    for (const auto& c : corners)
        EXPECT_EQ (argbAt (image, c.x, c.y), TestSkinImages::colourOf (c.id).getARGB()) << c.x << "," << c.y;

    // The 64-px top edge spans the 268 px between the corners: its first
    // column at x 36, its last at x 303, its rows unscaled.
    EXPECT_NEAR (panelColumnOf (argbAt (image, 36, 12)), 0, 1);
    EXPECT_NEAR (panelColumnOf (argbAt (image, 303, 12)), 63, 1);
    EXPECT_NEAR (panelColumnOf (argbAt (image, 170, 12)), 32, 1);
    // Blue 2 at y 12 is row 12 - 10, so the top edge's rows are not stretched.
    EXPECT_EQ (juce::Colour (argbAt (image, 170, 12)).getBlue(), 2);
    // The left edge: columns unscaled, its 64 rows over the 168 px.
    EXPECT_EQ (panelColumnOf (argbAt (image, 25, 110)), 5);
    EXPECT_NEAR (juce::Colour (argbAt (image, 25, 26)).getBlue(), 0, 1);
    EXPECT_NEAR (juce::Colour (argbAt (image, 25, 193)).getBlue(), 63, 1);

    // Inside and outside the box: untouched.
    for (const auto& p : { juce::Point<int> (36, 26), juce::Point<int> (170, 110), juce::Point<int> (303, 193), juce::Point<int> (19, 10), juce::Point<int> (320, 10), juce::Point<int> (20, 210), juce::Point<int> (20, 9) })
        EXPECT_EQ (argbAt (image, p.x, p.y), 0u) << p.x << "," << p.y;
}

TEST (FeelAndLookEngine, OneSkinPerEngineMadeOnlyWhenAsked)
{
    TestSkinImages images;
    SkinImages::ScopedOverride use (images);

    ProcessorHarness harness;
    auto& engine = harness.create().engine;
    EXPECT_EQ (engine.feelAndLook, nullptr) << "a processor alone makes no skin";

    // of() creates the skin in engine.feelAndLook on the first call and returns the same object
    // afterwards.
    auto& skin = FeelAndLook::of (engine);
    EXPECT_EQ (&FeelAndLook::of (engine), &skin);
    EXPECT_EQ (engine.feelAndLook.get(), &skin);

    // Creating the skin fetches no image; images wait for the first draw.
    for (std::size_t id = 0; id < SkinGeometry::imageCount; ++id)
        EXPECT_EQ (images.requestsFor (static_cast<ImageId> (id)), 0) << "image " << id;

    ProcessorHarness other;
    // A second engine gets a skin of its own.
    EXPECT_NE (&FeelAndLook::of (other.create().engine), &skin);
}
