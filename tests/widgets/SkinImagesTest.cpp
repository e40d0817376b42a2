/*
 * Checks the real embedded skin images, fetched through SkinImages::embedded() without the test
 * override. Every entry of SkinGeometry::imageSpecs decodes at its stated size and is not a single
 * colour. Filmstrip frames differ from their neighbours, and repeated fetches share one decoded
 * buffer. Several images have specific content: dark opaque mixer slots, the LED bar's frames,
 * mirrored control caps and the category atlas cells. Both helpers read pixels through read-only
 * BitmapData.
 */
#include "widgets/SkinImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{
using SkinGeometry::ImageId;

// True when every pixel equals the one at (0, 0); an image that decoded to a single colour counts
// as not drawn.
bool skinTestIsFlat (const juce::Image& image)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    const auto first = data.getPixelColour (0, 0);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (data.getPixelColour (x, y) != first)
                return false;
    return true;
}

/** True when two same-sized areas of one image differ in at least one pixel. */
bool skinTestAreasDiffer (const juce::Image& image, int xA, int xB, int width, int height)
{
    // Both areas start at row 0 and must lie inside the image; callers comparing lower rows clip
    // the image first.
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (data.getPixelColour (xA + x, y) != data.getPixelColour (xB + x, y))
                return true;
    return false;
}
} // namespace

TEST (SkinImages, EveryEmbeddedImageDecodesAtItsSizeAndIsDrawn)
{
    for (const auto& spec : SkinGeometry::imageSpecs)
    {
        SCOPED_TRACE (spec.fileName);
        const auto image = SkinImages::embedded().get (spec.id);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), spec.width);
        EXPECT_EQ (image.getHeight(), spec.height);
        if (spec.opaque)
        {
            // An opaque spec decodes without an alpha channel.
            EXPECT_EQ (image.getFormat(), juce::Image::RGB);
        }
        EXPECT_FALSE (skinTestIsFlat (image));
    }
}

TEST (SkinImages, AdjacentFilmstripFramesDiffer)
{
    using namespace SkinGeometry;
    for (const auto id : { ImageId::knobStrip, ImageId::knobStripAlternate })
    {
        const auto strip = SkinImages::embedded().get (id);
        ASSERT_TRUE (strip.isValid());
        // Frame k starts at knobFramePitch × k; each neighbouring pair of square frames is
        // compared.
        for (int k = 0; k + 1 < knobFrames; ++k)
            EXPECT_TRUE (skinTestAreasDiffer (strip, knobFramePitch * k, knobFramePitch * (k + 1), knobFrameSize, knobFrameSize))
                << specOf (id).fileName << " frames " << k << " and " << k + 1;
    }

    const auto wheel = SkinImages::embedded().get (ImageId::wheelStrip);
    ASSERT_TRUE (wheel.isValid());
    // Wheel frames sit wheelFrameOffset px into each pitch.
    for (int k = 0; k + 1 < wheelFrames; ++k)
        EXPECT_TRUE (skinTestAreasDiffer (wheel, wheelFramePitch * k + wheelFrameOffset, wheelFramePitch * (k + 1) + wheelFrameOffset, wheelFrameWidth, wheelFrameHeight))
            << "wheel frames " << k << " and " << k + 1;
}

TEST (SkinImages, TwoUsersShareOneDecodedImage)
{
    const auto first = SkinImages::embedded().get (ImageId::knobBase);
    const auto second = SkinImages::embedded().get (ImageId::knobBase);
    ASSERT_TRUE (first.isValid());

    const juce::Image::BitmapData a (first, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (second, juce::Image::BitmapData::readOnly);
    // Equal pixel pointers mean the second fetch returned the same decoded buffer rather than
    // decoding or copying again.
    EXPECT_EQ (a.data, b.data);
}

TEST (SkinImages, AnIdOutsideTheTableGivesAnInvalidImage)
{
    // ImageId::count is one past the last id in the table.
    EXPECT_FALSE (SkinImages::embedded().get (ImageId::count).isValid());
}

TEST (SkinImages, MixerSlotsAreOpaqueAndDarkUnderTheirLightTexts)
{
    // The slots draw their texts in white and pale cyan straight on the
    // image, and are opaque components: every pixel must be covered and
    // dark enough for the texts to read.
    for (const auto id : { ImageId::mixerProgramSlot, ImageId::mixerCategorySlot })
    {
        SCOPED_TRACE (SkinGeometry::specOf (id).fileName);
        const auto image = SkinImages::embedded().get (id);
        ASSERT_TRUE (image.isValid());

        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        float brightest = 0.0f;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = data.getPixelColour (x, y);
                // Every pixel is fully opaque, since the slots are opaque components.
                ASSERT_EQ (pixel.getAlpha(), 0xff) << x << ", " << y;
                brightest = juce::jmax (brightest, pixel.getPerceivedBrightness());
            }
        EXPECT_LT (brightest, 0.4f);
    }
}

TEST (SkinImages, StripLedFrameKLightsItsKLowestSegments)
{
    using namespace SkinGeometry;
    const auto bar = SkinImages::embedded().get (ImageId::stripLedBar);
    ASSERT_TRUE (bar.isValid());
    ASSERT_EQ (bar.getWidth(), stripLedFrames * stripLedFrameWidth);

    // Frame 0 lights nothing and each later frame lights one more segment, so there is one segment
    // fewer than frames.
    const int segments = stripLedFrames - 1;
    for (int frame = 0; frame < stripLedFrames; ++frame)
        for (int segment = 0; segment < segments; ++segment)
        {
            // Samples each segment two rows above its bottom, counting segments upward from the
            // bar's bottom, one column inside the frame's left edge. Brightness above 0.5 counts
            // as lit, so frame k must light exactly segments 0..k−1.
            const int y = stripLedFrameHeight - stripLedSegmentPitch * segment - 2;
            const auto colour = bar.getPixelAt (frame * stripLedFrameWidth + 1, y);
            EXPECT_EQ (colour.getBrightness() > 0.5f, segment < frame) << "frame " << frame << " segment " << segment;
        }
}

TEST (SkinImages, ControlCapsAreMirrorImages)
{
    const auto left = SkinImages::embedded().get (ImageId::controlCapLeft);
    const auto right = SkinImages::embedded().get (ImageId::controlCapRight);
    ASSERT_TRUE (left.isValid() && right.isValid());
    int different = 0;
    for (int y = 0; y < left.getHeight(); ++y)
        for (int x = 0; x < left.getWidth(); ++x)
        {
            // Pixel (x, y) of the left cap is matched with (w − 1 − x, y) of the right, comparing
            // alpha within 8 and brightness within 0.05 but not hue; the right cap is read at the
            // left cap's size.
            const auto a = left.getPixelAt (x, y), b = right.getPixelAt (left.getWidth() - 1 - x, y);
            if (std::abs (a.getAlpha() - b.getAlpha()) > 8 || std::abs (a.getBrightness() - b.getBrightness()) > 0.05f)
                ++different;
        }
    EXPECT_EQ (different, 0);
}

TEST (SkinImages, EveryCategoryPictureIsDrawnAndColumnsDiffer)
{
    using namespace SkinGeometry;
    const auto atlas = SkinImages::embedded().get (ImageId::categoryAtlas);
    ASSERT_TRUE (atlas.isValid());

    for (int row = 0; row < categoryRows; ++row)
        for (int column = 0; column < categoryColumns; ++column)
        {
            SCOPED_TRACE (testing::Message() << "cell " << column << ", " << row);
            const auto cell = atlas.getClippedImage ({ categoryPitchX * column, categoryPitchY * row, categoryCellWidth, categoryCellHeight });
            EXPECT_FALSE (skinTestIsFlat (cell));

            if (column > 0)
            {
                // The row is clipped out first because skinTestAreasDiffer reads from row 0; each
                // cell is then compared with the one to its left.
                EXPECT_TRUE (skinTestAreasDiffer (atlas.getClippedImage ({ 0, categoryPitchY * row, atlas.getWidth(), categoryCellHeight }),
                                                  categoryPitchX * (column - 1), categoryPitchX * column, categoryCellWidth, categoryCellHeight));
            }
        }
}
