#include "widgets/Vu_Meter.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using SkinGeometry::ImageId;

/** A bar whose every pixel tells its row and column: red 200, green twice
    the row, blue 60 + 60 x the column. */
juce::Image vuMeterCodedBar()
{
    juce::Image bar (juce::Image::ARGB, 3, 107, false, juce::SoftwareImageType());
    for (int y = 0; y < 107; ++y)
        for (int x = 0; x < 3; ++x)
            bar.setPixelAt (x, y, juce::Colour (static_cast<juce::uint8> (200), static_cast<juce::uint8> (2 * y), static_cast<juce::uint8> (60 + 60 * x)));
    return bar;
}

/** The bar's pixel over black at the unlit rows' alpha (0x24). */
juce::Colour vuMeterFaint (juce::Colour lit)
{
    return juce::Colours::black.overlaidWith (lit.withAlpha (static_cast<juce::uint8> (0x24)));
}

bool vuMeterNear (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) <= 1 && std::abs (a.getGreen() - b.getGreen()) <= 1 && std::abs (a.getBlue() - b.getBlue()) <= 1;
}

struct VuMeterFixture : public ::testing::Test
{
    VuMeterFixture() { meter.setSize (5, 109); }

    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    Vu_Meter meter;
};
} // namespace

TEST_F (VuMeterFixture, DecaysEveryTickUntilItIsDown)
{
    const struct
    {
        int start;
        std::vector<int> afterEachTick; // the timer stops after the last
    } cases[] = {
        { 127, { 119, 111, 103, 95, 87, 79, 71, 63, 55, 47, 39, 31, 23, 15, 7, 0 } },
        { 13, { 5, 0 } },
        { 12, { 0 } },
        { 1, { 0 } },
        { 20, { 12, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("from ") + juce::String (c.start));
        meter.level = c.start;
        meter.startTimer (Vu_Meter::decayIntervalMs);

        for (std::size_t i = 0; i < c.afterEachTick.size(); ++i)
        {
            ASSERT_TRUE (meter.isTimerRunning()) << "before tick " << i + 1;
            meter.timerCallback();
            EXPECT_EQ (meter.level, c.afterEachTick[i]) << "tick " << i + 1;
        }
        EXPECT_FALSE (meter.isTimerRunning());
    }

    EXPECT_EQ (Vu_Meter::decayIntervalMs, 60);
}

TEST_F (VuMeterFixture, LightsTheBarFromTheBottomUpToTheLevel)
{
    images.set (ImageId::meterBar, vuMeterCodedBar());
    const auto bar = vuMeterCodedBar();

    const struct
    {
        int level;
        int unlitRows; // trunc(107 - 0.8359375 level)
    } cases[] = {
        { 0, 107 },
        { 1, 106 },
        { 11, 97 },
        { 12, 96 },
        { 13, 96 },
        { 64, 53 },
        { 126, 1 },
        { 127, 0 },
        // Written out of range by an owner: drawn as the nearest end.
        { 200, 0 },
        { -5, 107 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("level ") + juce::String (c.level));
        meter.level = c.level;
        const auto image = WidgetEvents::snapshot (meter);

        // Bar row r sits at y = r + 1 whether lit or not; columns 1 to 3.
        for (int row = 0; row < 107; ++row)
            for (int column = 0; column < 3; ++column)
            {
                const auto source = bar.getPixelAt (column, row);
                const auto expected = row < c.unlitRows ? vuMeterFaint (source) : source;
                ASSERT_TRUE (vuMeterNear (image.getPixelAt (column + 1, row + 1), expected))
                    << "row " << row << " column " << column << ": " << image.getPixelAt (column + 1, row + 1).toString() << " for " << expected.toString();
            }

        // Nothing of the bar above or below it.
        EXPECT_NE (image.getPixelAt (2, 0).getRed(), 200);
        EXPECT_NE (image.getPixelAt (2, 108).getRed(), 200);
    }
}

TEST_F (VuMeterFixture, IsOpaqueBlackWithAFrameAndDecodesNothingBeforeItsFirstPaint)
{
    EXPECT_TRUE (meter.isOpaque());
    EXPECT_EQ (images.requestsFor (ImageId::meterBar), 0);

    meter.level = 0;
    const auto image = WidgetEvents::snapshot (meter);
    EXPECT_EQ (images.requestsFor (ImageId::meterBar), 1);
    WidgetEvents::snapshot (meter);
    EXPECT_EQ (images.requestsFor (ImageId::meterBar), 1);

    // The frame's outline (0xff5a5058, one pixel on the bounds' edge) shows
    // half-covered along the middle of each side.
    const juce::Colour frame (0xff5a5058);
    for (const auto& point : { juce::Point<int> (2, 0), juce::Point<int> (2, 108), juce::Point<int> (0, 54), juce::Point<int> (4, 54) })
    {
        const auto pixel = image.getPixelAt (point.x, point.y);
        EXPECT_EQ (pixel.getAlpha(), 0xff) << point.toString();
        EXPECT_NEAR (pixel.getRed(), frame.getRed() / 2, 3) << point.toString();
        EXPECT_NEAR (pixel.getBlue(), frame.getBlue() / 2, 3) << point.toString();
    }
}
