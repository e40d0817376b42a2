/*
 * Exercises the rate slider, a 200 × 18 widget whose value runs from 0 to 1000 ms. It has an 18-px
 * minus square at the left, a 164-px track from x 18 to 182, and a plus square at the right. A
 * fixture installs the flat test skin before the slider exists and counts its change messages
 * through a listener. Drags on the track set the value at once and report on every move, and a
 * held square steps the value once per tick of a 100 ms timer. The wheel is swallowed, and
 * painting fetches its two images at the first paint and draws wood up to the value.
 */
#include "widgets/RateSlider.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using SkinGeometry::ImageId;
using WidgetEvents::argbAt;
using WidgetEvents::mouseAt;

// Caption ink is found by closeness to this colour (summed RGB distance under 60), so anti-aliased
// glyph edges that blend into the background are not counted.
constexpr juce::uint32 rateSliderTextColour = 0xfffff2ff;

/** A slider with a listener; changes() delivers the change messages sent
    since the last call and tells how many arrived (0 or 1, as JUCE merges
    them). */
struct RateSliderFixture : public ::testing::Test
{
    // Listening from construction means every change message the slider queues during a test
    // reaches changes().
    RateSliderFixture() { slider.addChangeListener (&counter); }
    // Runs before any member is destroyed, so both the slider and the counter still exist when the
    // listener is removed.
    ~RateSliderFixture() override { slider.removeChangeListener (&counter); }

    // Resets the count, then delivers the slider's pending messages synchronously, so the result
    // covers only what was queued since the previous call; several changes before one call arrive
    // as a single message.
    int changes()
    {
        counter.count = 0;
        slider.dispatchPendingMessages();
        return counter.count;
    }

    // y 9 is the vertical middle of the 18-px slider; only x matters to the tests.
    void press (int x) { slider.mouseDown (mouseAt (slider, static_cast<float> (x), 9.0f)); }
    void dragTo (int x) { slider.mouseDrag (mouseAt (slider, static_cast<float> (x), 9.0f)); }
    void release (int x) { slider.mouseUp (mouseAt (slider, static_cast<float> (x), 9.0f)); }

    // Declared before the override and the slider, so the test skin is installed before the slider
    // is built and, by reverse destruction order, removed only after the slider is gone.
    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    RateSlider slider;
    WidgetEvents::ChangeCounter counter;
};

// Sum of absolute red, green and blue differences, 0 to 765; alpha is ignored.
int rateSliderDistance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}
} // namespace

TEST_F (RateSliderFixture, IsTheSizeOfItsImagesAndDecodesNothingBeforeItsFirstPaint)
{
    EXPECT_EQ (slider.getWidth(), 200);
    EXPECT_EQ (slider.getHeight(), 18);
    EXPECT_EQ (slider.value, 0.0f);
    EXPECT_EQ (images.requestsFor (ImageId::sliderPlain), 0);
    EXPECT_EQ (images.requestsFor (ImageId::sliderLit), 0);

    WidgetEvents::snapshot (slider);
    WidgetEvents::snapshot (slider);
    // Two paints but one request per image: the first paint fetches each image and later paints
    // reuse it.
    EXPECT_EQ (images.requestsFor (ImageId::sliderPlain), 1);
    EXPECT_EQ (images.requestsFor (ImageId::sliderLit), 1);
}

// The table follows value = (x − 18) / 0.164, truncated toward zero and clamped to 0..1000. x 19
// gives 6.1, shown as 6; x 181 gives 163 / 0.164 = 993.9, shown as 993; x 182 reaches 1000, and
// anything left of 18 gives 0. In single precision 82 / 0.164f comes out at 500 rather than just
// under it.
TEST_F (RateSliderFixture, DragMapsTrackPixelsToWholeMillisecondsInSinglePrecision)
{
    const struct
    {
        int x;
        float value;
    } cases[] = {
        { -40, 0.0f },
        { 17, 0.0f },
        { 18, 0.0f },
        { 19, 6.0f },
        { 20, 12.0f },
        { 100, 500.0f }, // 82 / 0.164f rounds to 500, not 499
        { 181, 993.0f },
        { 182, 1000.0f },
        { 183, 1000.0f },
        { 400, 1000.0f },
    };

    // This press starts the drag that every case below continues; on its own it reports nothing.
    press (100);
    EXPECT_EQ (changes(), 0) << "a press on the track changes nothing";

    for (const auto& c : cases)
    {
        // Reset before each move so the result cannot be left over from the previous case.
        slider.value = 250.0f;
        dragTo (c.x);
        EXPECT_EQ (slider.value, c.value) << "x " << c.x;
        // Each move queues exactly one message, including the clamped ones at both ends.
        EXPECT_EQ (changes(), 1) << "x " << c.x;
    }

    // Every move reports, even one that leaves the value as it was.
    dragTo (100);
    // Drops the report of the first move so the second is counted alone.
    changes();
    dragTo (100);
    EXPECT_EQ (slider.value, 500.0f);
    EXPECT_EQ (changes(), 1);
    // Dragging the track never starts the repeat timer used by the end squares.
    EXPECT_FALSE (slider.isTimerRunning());
}

TEST_F (RateSliderFixture, PressOnTheTrackLeavesTheValueAlone)
{
    // A press and release on the track without a drag keeps the value: only drags set it.
    slider.value = 321.0f;
    press (60);
    release (60);
    EXPECT_EQ (slider.value, 321.0f);
    EXPECT_EQ (changes(), 0);
}

// x 0 and 17 fall on the minus square (x < 18), 183 and 199 on the plus square (x > 182). Each
// tick moves the value by 1 within 0..1000 and reports even when already at an end, as the
// repeated 0 and 1000 entries show.
TEST_F (RateSliderFixture, HeldButtonStepsOnceEveryTickAndStillReportsAtItsEnd)
{
    const struct
    {
        int x;
        float start;
        std::vector<float> afterEachTick;
    } cases[] = {
        { 0, 3.0f, { 2.0f, 1.0f, 0.0f, 0.0f } },
        { 17, 500.0f, { 499.0f } },
        { 183, 500.0f, { 501.0f, 502.0f } },
        { 199, 998.0f, { 999.0f, 1000.0f, 1000.0f, 1000.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("press at ") + juce::String (c.x));
        slider.value = c.start;
        press (c.x);

        // The first step comes one interval after the press.
        EXPECT_TRUE (slider.isTimerRunning());
        EXPECT_EQ (slider.getTimerInterval(), 100);
        EXPECT_EQ (slider.value, c.start);
        EXPECT_EQ (changes(), 0);

        for (const auto expected : c.afterEachTick)
        {
            // Ticks are driven by calling the timer callback directly, so the test does not wait
            // on real time.
            slider.timerCallback();
            EXPECT_EQ (slider.value, expected);
            EXPECT_EQ (changes(), 1);
        }

        release (c.x);
        EXPECT_FALSE (slider.isTimerRunning());
    }
}

TEST_F (RateSliderFixture, ShortClickOnAButtonChangesNothing)
{
    // x 5 is on the minus square, 190 on the plus square; a release before the first tick leaves
    // no step behind.
    for (const int x : { 5, 190 })
    {
        slider.value = 400.0f;
        press (x);
        release (x);
        EXPECT_FALSE (slider.isTimerRunning()) << x;
        EXPECT_EQ (slider.value, 400.0f) << x;
        EXPECT_EQ (changes(), 0) << x;
    }
}

TEST_F (RateSliderFixture, DragAfterAButtonPressMovesNothing)
{
    // A track press, then a button press: the button's drag must not
    // reuse the earlier track drag.
    press (100);
    press (5);
    // Set after both presses so any movement by the drag would show.
    slider.value = 42.0f;
    dragTo (150);
    EXPECT_EQ (slider.value, 42.0f);
    EXPECT_EQ (changes(), 0);
    release (150);
}

// A plain JUCE component passes an unhandled wheel event up to its parent; the slider consumes it
// and ignores its direction.
TEST_F (RateSliderFixture, MouseWheelIsKeptFromTheParent)
{
    struct WheelCatcher : public juce::Component
    {
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
        int wheels = 0;
    };

    WheelCatcher parent;
    parent.setSize (300, 100);
    parent.addAndMakeVisible (slider);

    // A plain component hands the wheel up; the slider keeps it.
    juce::Component plain;
    plain.setSize (10, 10);
    parent.addAndMakeVisible (plain);
    plain.mouseWheelMove (mouseAt (plain, 5.0f, 5.0f), WidgetEvents::wheel (1.0f));
    // Proves the catcher does receive forwarded wheels, so the unchanged count below means the
    // slider forwarded nothing.
    ASSERT_EQ (parent.wheels, 1);

    slider.value = 10.0f;
    slider.mouseWheelMove (mouseAt (slider, 100.0f, 9.0f), WidgetEvents::wheel (1.0f));
    slider.mouseWheelMove (mouseAt (slider, 100.0f, 9.0f), WidgetEvents::wheel (-1.0f));
    EXPECT_EQ (parent.wheels, 1);
    EXPECT_EQ (slider.value, 10.0f);
    EXPECT_EQ (changes(), 0);

    // Detaches the fixture's slider, which outlives this local parent.
    parent.removeAllChildren();
}

// Held squares come from the lit image and others from the plain one. The track shows wood for
// value × 0.164 columns, truncated, and black beyond, while the frame rows stay plain. From the
// table: 6 gives 0.98, so 0 columns; 7 gives 1.15, so 1; 993 gives 162.9, so 162.
TEST_F (RateSliderFixture, PaintsLitSquaresOfTheHeldButtonAndWoodUpToTheValue)
{
    // The lit image is column-coded, so a lit square shows which source
    // columns it came from.
    images.set (ImageId::sliderLit, columnCodedImage (200, 18));
    // The plain test image is one flat colour, so every pixel drawn from it has this value.
    const auto plain = TestSkinImages::colourOf (ImageId::sliderPlain).getARGB();

    const struct
    {
        float value;
        int pressX; // -1: nothing held
        int wood; // track columns showing wood
    } cases[] = {
        { 0.0f, -1, 0 },
        { 6.0f, 3, 0 }, // 6 x 0.164 = 0.98
        { 7.0f, -1, 1 },
        { 500.0f, 190, 82 },
        { 993.0f, -1, 162 },
        { 1000.0f, 190, 164 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("value ") + juce::String (c.value) + " press " + juce::String (c.pressX));
        if (c.pressX >= 0)
            press (c.pressX);
        // Set after the press, which changes nothing until a tick.
        slider.value = c.value;

        const auto image = WidgetEvents::snapshot (slider);
        // x 3 holds the minus square and 190 the plus square; −1 holds neither.
        const bool minusLit = c.pressX >= 0 && c.pressX < 18;
        const bool plusLit = c.pressX > 182;

        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 18; ++x)
            {
                // Matched against the same columns of the column-coded image, which proves each
                // lit square is copied from its own place in the lit image without shifting.
                ASSERT_EQ (argbAt (image, x, y), minusLit ? columnCodedImage (200, 18).getPixelAt (x, y).getARGB() : plain) << x << "," << y;
                ASSERT_EQ (argbAt (image, 182 + x, y), plusLit ? columnCodedImage (200, 18).getPixelAt (182 + x, y).getARGB() : plain) << 182 + x << "," << y;
            }

        // The track's top and bottom rows, clear of the caption: wood up to
        // 18 + wood, black after it; the frame rows stay the plain image.
        for (int x = 18; x < 182; ++x)
        {
            // Wood is drawn from the plain image; the rest of the track is opaque black.
            const auto track = x < 18 + c.wood ? plain : 0xff000000u;
            ASSERT_EQ (argbAt (image, x, 1), track) << x;
            ASSERT_EQ (argbAt (image, x, 16), track) << x;
            ASSERT_EQ (argbAt (image, x, 0), plain) << x;
            ASSERT_EQ (argbAt (image, x, 17), plain) << x;
        }

        if (c.pressX >= 0)
            release (c.pressX);
        // After release the plus square is plain again, even in cases that held it.
        EXPECT_EQ (argbAt (WidgetEvents::snapshot (slider), 190, 9), plain) << "released";
    }
}

TEST_F (RateSliderFixture, CaptionIsCentredInTheTrackAndGrowsWithTheValue)
{
    // Returns the columns holding caption ink in rows 2..15, between the frame rows; an empty
    // range if no pixel matches.
    const auto inkExtent = [this] (float value)
    {
        slider.value = value;
        const auto image = WidgetEvents::snapshot (slider);
        juce::Range<int> columns;
        bool any = false;

        for (int x = 0; x < 200; ++x)
            for (int y = 2; y < 16; ++y)
                if (rateSliderDistance (image.getPixelAt (x, y), juce::Colour (rateSliderTextColour)) < 60)
                {
                    // The first hit starts the range and later hits widen it.
                    columns = any ? columns.getUnionWith (juce::Range<int> (x, x + 1)) : juce::Range<int> (x, x + 1);
                    any = true;
                }

        return columns;
    };

    const auto narrow = inkExtent (0.0f); // "0 ms", over black
    const auto wide = inkExtent (1000.0f); // "1000 ms", over wood

    for (const auto& extent : { narrow, wide })
    {
        EXPECT_GE (extent.getStart(), 28);
        EXPECT_LE (extent.getEnd(), 168);
        // Midpoint in whole pixels; the track runs from 18 to 182, centred on 100.
        EXPECT_NEAR ((extent.getStart() + extent.getEnd()) / 2, 98, 3);
    }
    EXPECT_GT (narrow.getLength(), 15);
    // The four-digit caption is at least 15 px wider than the one-digit one, so the caption's
    // width follows its text.
    EXPECT_GT (wide.getLength(), narrow.getLength() + 15);
}
