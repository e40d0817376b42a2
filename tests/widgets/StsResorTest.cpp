/*
 * Checks where the artwork holder draws a knob, which strip each flag selects, and when the holder
 * fetches its images. The fixture installs TestSkinImages through a scoped override before it
 * constructs its StsResor, so every image the holder requests is served and counted by the test
 * source. knobSnapshot paints a single drawKnob call into a 120 x 120 probe and snapshots it.
 * Positions are checked pixel by pixel, with column-coded strips where the source column must be
 * identified. Request counts show that each image is fetched lazily and only once.
 */
#include "widgets/StsResor.h"
#include "plugin/VanticAudioProcessor.h"
#include "tests/support/PaintProbe.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using SkinGeometry::ImageId;
using WidgetEvents::argbAt;

// Packs a strip coordinate into an opaque colour: red is the low byte of the column, green the
// high byte and blue the row, so column 799 (47 x 17) at row 0 becomes (31, 3, 0).
juce::Colour knobCode (int column, int row)
{
    return juce::Colour (static_cast<juce::uint8> (column & 0xff), static_cast<juce::uint8> (column >> 8), static_cast<juce::uint8> (row & 0xff));
}

struct StsResorFixture : public ::testing::Test
{
    juce::Image knobSnapshot (int x, int y, int frame, bool alternate, float scale)
    {
        PaintProbe probe (120, 120, [&] (juce::Graphics& g)
                          { resor.drawKnob (g, x, y, frame, alternate, scale); });
        return WidgetEvents::snapshot (probe);
    }

    // Members are constructed in declaration order, so the override is in force before the holder
    // exists and is still in force when the holder is destroyed.
    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    StsResor resor;
};
} // namespace

TEST_F (StsResorFixture, KnobFrameSitsAboveAndLeftOfItsBase)
{
    // The strip is 2584 columns by 46 rows, and frame 17 begins at column 799.
    images.set (ImageId::knobStrip, columnCodedImage (2584, 46));
    // The base's last row and column are not drawn: mark them.
    juce::Image base (juce::Image::ARGB, 48, 48, false);
    base.clear (base.getBounds(), juce::Colour (0xff0000ff));
    base.clear ({ 47, 0, 1, 48 }, juce::Colour (0xffff0000));
    base.clear ({ 0, 47, 48, 1 }, juce::Colour (0xffff0000));
    images.set (ImageId::knobBase, base);

    // For a knob at (20, 40), the frame's top-left lands 14 px higher at (20, 26) and the base's
    // lands at (30, 40), 10 px to the right.
    const auto image = knobSnapshot (20, 40, 17, false, 1.0f);
    const int source = 47 * 17;

    // The frame: 46 x 46 at (20, 26), from column 47 * frame of the strip.
    EXPECT_EQ (argbAt (image, 20, 26), knobCode (source, 0).getARGB());
    EXPECT_EQ (argbAt (image, 65, 71), knobCode (source + 45, 45).getARGB());
    // (40, 50) lies inside both frame and base and shows the frame's colour, so the frame is
    // painted over the base; the point maps to strip column 799 + 20 and row 50 - 26 = 24.
    EXPECT_EQ (argbAt (image, 40, 50), knobCode (source + 20, 24).getARGB());
    EXPECT_EQ (argbAt (image, 19, 30), 0u);
    EXPECT_EQ (argbAt (image, 20, 25), 0u);

    // The base: 47 x 47 at (30, 40), under the frame.
    EXPECT_EQ (argbAt (image, 66, 40), 0xff0000ffu);
    // (66, 40) and (30, 72) are inside the base but just past the frame's last column 65 and last
    // row 71.
    EXPECT_EQ (argbAt (image, 30, 72), 0xff0000ffu);
    // (76, 86) is the base's last drawn pixel and is still blue; (77, 60) and (50, 87) fall where
    // the red last column and row would be, and they are empty.
    EXPECT_EQ (argbAt (image, 76, 86), 0xff0000ffu);
    EXPECT_EQ (argbAt (image, 77, 60), 0u);
    EXPECT_EQ (argbAt (image, 50, 87), 0u);
    EXPECT_EQ (argbAt (image, 29, 80), 0u);
    EXPECT_EQ (argbAt (image, 70, 39), 0u);
}

TEST_F (StsResorFixture, AlternateFlagChoosesTheStrip)
{
    const struct
    {
        bool alternate;
        ImageId strip;
    } cases[] = { { false, ImageId::knobStrip }, { true, ImageId::knobStripAlternate } };

    // At (40, 50) frame and base overlap, and each strip has its own uniform test colour there, so
    // the colour shows which strip was used.
    for (const auto& c : cases)
        EXPECT_EQ (argbAt (knobSnapshot (20, 40, 3, c.alternate, 1.0f), 40, 50), TestSkinImages::colourOf (c.strip).getARGB()) << c.alternate;
}

TEST_F (StsResorFixture, ScaledKnobTruncatesEveryCoordinateAndSize)
{
    // Scale 0.5 at (21, 41): base at (15.5, 20.5) of 23.5 -> (15, 20) of 23;
    // frame at (10.5, 13.5) of 23 -> (10, 13) of 23.
    const auto image = knobSnapshot (21, 41, 0, false, 0.5f);
    const auto frame = TestSkinImages::colourOf (ImageId::knobStrip).getARGB();
    const auto base = TestSkinImages::colourOf (ImageId::knobBase).getARGB();

    // Each point probes one pixel past an edge: the frame spans columns 10 to 32 and rows 13 to
    // 35, the base columns 15 to 37 and rows 20 to 42. Rounding instead of truncating would have
    // put the base at (16, 21).
    const struct
    {
        int x, y;
        juce::uint32 expected;
    } points[] = {
        { 10, 13, frame },
        { 32, 35, frame },
        { 9, 13, 0 },
        { 10, 12, 0 },
        { 33, 19, 0 },
        { 33, 20, base },
        { 37, 42, base },
        { 38, 42, 0 },
        { 37, 43, 0 },
        { 14, 36, 0 },
        { 15, 36, base },
    };
    for (const auto& p : points)
        EXPECT_EQ (argbAt (image, p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST_F (StsResorFixture, ImagesAreFetchedOnceAtFirstUse)
{
    // fresh is built while the fixture's override holds, and neither it nor the fixture's holder
    // has fetched anything on construction.
    StsResor fresh;
    for (std::size_t id = 0; id < SkinGeometry::imageCount; ++id)
        EXPECT_EQ (images.requestsFor (static_cast<ImageId> (id)), 0);

    juce::Image target (juce::Image::ARGB, 100, 100, true);
    juce::Graphics g (target);
    // Two draws of different frames fetch the strip and the base once each, and nothing for the
    // alternate strip or the fader cap.
    fresh.drawKnob (g, 10, 20, 5, false, 1.0f);
    fresh.drawKnob (g, 10, 20, 6, false, 1.0f);
    EXPECT_EQ (images.requestsFor (ImageId::knobStrip), 1);
    EXPECT_EQ (images.requestsFor (ImageId::knobBase), 1);
    EXPECT_EQ (images.requestsFor (ImageId::knobStripAlternate), 0);
    EXPECT_EQ (images.requestsFor (ImageId::faderCap), 0);

    const struct
    {
        // A pointer to member lets one loop cover both key getters in both pressed states.
        const juce::Image& (StsResor::*get) (bool);
        bool pressed;
        ImageId id;
    } keys[] = {
        { &StsResor::getWhiteKey, false, ImageId::whiteKeyUp },
        { &StsResor::getWhiteKey, true, ImageId::whiteKeyDown },
        { &StsResor::getBlackKey, false, ImageId::blackKeyUp },
        { &StsResor::getBlackKey, true, ImageId::blackKeyDown },
    };
    for (const auto& k : keys)
    {
        // In each of two rounds the getter returns an image of the spec's size carrying the key's
        // test colour; the second round fetches nothing more.
        for (int round = 0; round < 2; ++round)
        {
            const auto& key = (fresh.*k.get) (k.pressed);
            EXPECT_EQ (key.getWidth(), SkinGeometry::specOf (k.id).width);
            EXPECT_EQ (key.getHeight(), SkinGeometry::specOf (k.id).height);
            EXPECT_EQ (key.getPixelAt (3, 3), TestSkinImages::colourOf (k.id));
        }
        EXPECT_EQ (images.requestsFor (k.id), 1);
    }

    EXPECT_EQ (fresh.getFaderCap().getBounds(), juce::Rectangle<int> (0, 0, 36, 13));
    // The same address on two calls shows that getFaderCap returns a reference to one kept 36 x 13
    // image.
    EXPECT_EQ (&fresh.getFaderCap(), &fresh.getFaderCap());
    EXPECT_EQ (images.requestsFor (ImageId::faderCap), 1);
}

TEST (StsResorEngine, OneHolderPerEngineMadeOnlyWhenAsked)
{
    TestSkinImages images;
    SkinImages::ScopedOverride use (images);

    ProcessorHarness harness;
    auto& engine = harness.create().engine;
    EXPECT_EQ (engine.stsResor, nullptr) << "a processor alone makes no holder";

    // of creates the holder on its first call and stores it in engine.stsResor; later calls return
    // that same object.
    auto& resor = StsResor::of (engine);
    EXPECT_EQ (&StsResor::of (engine), &resor);
    EXPECT_EQ (engine.stsResor.get(), &resor);

    // Creating the holder fetches no image.
    for (std::size_t id = 0; id < SkinGeometry::imageCount; ++id)
        EXPECT_EQ (images.requestsFor (static_cast<ImageId> (id)), 0) << "image " << id;
}
