/*
 * Tests the per-channel controller strip widget at half scale, 230 by 80. It checks that elements
 * store values as signed bytes and that the pitch-wheel element rests at 64. It also checks the
 * value-to-y mapping of fader thumbs and wheel markers, the choice of LED frame, the repaint area
 * of each element, clipping of those areas, painting from skin images, and a change message on any
 * press.
 */
#include "pages/ChannelCntrClass.h"

#include "support/RepaintRecorder.h"
#include "support/TestSkinImages.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

using WidgetEvents::argbAt;
using WidgetEvents::snapshot;

namespace
{
using SkinGeometry::ImageId;

/** A strip as the page places it: half scale, 230 x 80. */
struct ChannelStripFixture
{
    explicit ChannelStripFixture (int channel = 0)
        : strip (channel)
    {
        // The scale is set before the bounds, so placement uses half-scale geometry.
        strip.setScale (0.5f);
        strip.setBounds (0, 0, 230, 80);
        strip.setVisible (true);
    }

    ChannelCntrClass strip;
};
} // namespace

TEST (ChannelCntrClass, ANewStripRestsThePitchMarkerAtTheCentreAndEverythingElseAtZero)
{
    ChannelStripFixture f;
    for (int e = 0; e < ChannelCntrClass::numElements; ++e)
        EXPECT_EQ (f.strip.getValue (e), e == ChannelCntrClass::pitchWheelElement ? 64 : 0) << "element " << e;
}

TEST (ChannelCntrClass, ThumbsAndMarkersTravelOverTheirRowsAtHalfScale)
{
    ChannelStripFixture f;
    const struct
    {
        // At half scale the thumb travels from y 51 at 0 up to 17, and the marker from 60 up to
        // 30. Values 126 and 127 land on the same spot.
        int value, thumbY, markerY;
    } cases[] = {
        { 0, 51, 60 },
        { 1, 50, 60 }, // 51 - 0.268 and 60.5 - 0.236, truncated
        { 64, 33, 45 }, // the pitch marker's rest
        { 126, 17, 30 },
        { 127, 17, 30 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (f.strip.thumbY (c.value), c.thumbY) << "value " << c.value;
        EXPECT_EQ (f.strip.markerY (c.value), c.markerY) << "value " << c.value;
    }
}

TEST (ChannelCntrClass, TheLedFrameCountsFourteenStepsOfTheValueReadAsASignedByte)
{
    const struct
    {
        // Negative bytes give frame 0: -1, 255 and 128 + 127 are all -1. Values wrap mod 256, so
        // 256 + 15 acts as 15 and gives frame 2.
        int value, frame;
    } cases[] = { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 14, 1 }, { 15, 2 }, { 28, 2 }, { 29, 3 }, { 112, 8 }, { 113, 9 }, { 126, 9 }, { 127, 10 }, { -1, 0 }, { 255, 0 }, { 128 + 127, 0 }, { 256 + 15, 2 } };
    for (const auto& c : cases)
        EXPECT_EQ (ChannelCntrClass::ledFrameFor (c.value), c.frame) << "value " << c.value;
}

TEST (ChannelCntrClass, AValueIsStoredAsASignedByte)
{
    ChannelStripFixture f;
    const struct
    {
        int value, stored;
    } cases[] = { { 100, 100 }, { 200, -56 }, { -1, -1 }, { 256 + 7, 7 } };
    for (const auto& c : cases)
    {
        f.strip.setValue (5, c.value);
        EXPECT_EQ (f.strip.getValue (5), c.stored) << "value " << c.value;
    }
}

TEST (ChannelCntrClass, AValueChangeRepaintsOnlyItsElementInsideTheStrip)
{
    ChannelStripFixture f;
    auto& recorder = RepaintRecorder::attachTo (f.strip);
    const juce::Rectangle<int> nothing;
    const struct
    {
        int element;
        juce::Rectangle<int> area;
    } cases[] = {
        { 0, nothing }, // drawn at x -1000
        { 3, nothing },
        { 4, { 74, 17, 10, 52 } },
        { 8, { 130, 17, 10, 52 } },
        { 9, nothing },
        { 10, nothing },
        // Down to the marker's bottom at value 0 (60 + 8).
        { 11, { 15, 30, 7, 38 } },
        { 12, { 30, 30, 7, 38 } },
        { 13, nothing },
        { -1, nothing },
    };
    for (const auto& c : cases)
    {
        recorder.areas.clear();
        f.strip.setValue (c.element, 99);
        std::vector<juce::Rectangle<int>> expected;
        if (! c.area.isEmpty())
            expected.push_back (c.area);
        EXPECT_EQ (recorder.areas, expected) << "element " << c.element;
    }
}

TEST (ChannelCntrClass, AnAreaReachingPastTheStripIsClippedToIt)
{
    ChannelStripFixture f;
    f.strip.setBounds (0, 0, 136, 40);
    // On a 136 by 40 strip, element 8's 10 by 52 box starting at (130, 17) is cut to 6 by 23.
    EXPECT_EQ (f.strip.elementArea (8), juce::Rectangle<int> (130, 17, 6, 23));
    EXPECT_TRUE (f.strip.elementArea (0).isEmpty());
}

TEST (ChannelCntrClass, PaintsBackgroundThumbLedFrameAndMarkers)
{
    TestSkinImages skin;
    // The LED bar image is column-coded, so a pixel's red channel tells which source column was
    // drawn.
    skin.set (ImageId::stripLedBar, columnCodedImage (33, 42));
    const SkinImages::ScopedOverride useSkin (skin);
    ChannelStripFixture f (4);

    const struct
    {
        int value, thumbY, ledFrame;
    } cases[] = { { 0, 51, 0 }, { 15, 42, 2 }, { 127, 17, 10 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        f.strip.setValue (6, c.value);
        // Fader 6 and the mod wheel get the same value, so one snapshot checks the thumb, the LED
        // frame and the marker together.
        f.strip.setValue (ChannelCntrClass::modWheelElement, c.value);
        const auto image = snapshot (f.strip);
        const int x = ChannelCntrClass::faderX[6];
        EXPECT_EQ (argbAt (image, x + 3, c.thumbY + 7), TestSkinImages::colourOf (ImageId::stripFaderThumb).getARGB());
        EXPECT_EQ (argbAt (image, x + 3, c.thumbY - 1), TestSkinImages::colourOf (ImageId::stripBackground).getARGB());
        // The LED frame, unscaled at (x + 7, 18): source column 3 f + 1.
        EXPECT_EQ (image.getPixelAt (x + 8, 30).getRed(), 3 * c.ledFrame + 1);
        EXPECT_EQ (argbAt (image, 32, f.strip.markerY (c.value) + 4), TestSkinImages::colourOf (ImageId::stripWheelMarker).getARGB());
    }
    const auto image = snapshot (f.strip);
    EXPECT_EQ (argbAt (image, 17, 49), TestSkinImages::colourOf (ImageId::stripWheelMarker).getARGB()) << "pitch marker at rest, y 45";
    // Just above the pitch marker's resting top (y 45) the background shows through.
    EXPECT_EQ (argbAt (image, 17, 44), TestSkinImages::colourOf (ImageId::stripBackground).getARGB());
    EXPECT_EQ (argbAt (image, 225, 75), TestSkinImages::colourOf (ImageId::stripBackground).getARGB());
}

TEST (ChannelCntrClass, APressAnywhereSendsAChangeMessage)
{
    ChannelStripFixture f;
    WidgetEvents::ChangeCounter counter;
    f.strip.addChangeListener (&counter);
    // A press near the bottom-right corner, away from any element, still triggers the message.
    f.strip.mouseDown (WidgetEvents::mouseAt (f.strip, 200.0f, 70.0f));
    // Delivers the pending change message at once, so the count can be checked without a message
    // loop.
    f.strip.dispatchPendingMessages();
    EXPECT_EQ (counter.count, 1);
    f.strip.removeChangeListener (&counter);
}
