#include "widgets/WheelCnt.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using SkinGeometry::ImageId;
using WidgetEvents::argbAt;
using WidgetEvents::mouseAt;

constexpr juce::uint32 wheelCntFill = 0xff0e0d0d;

/** The strip column a pixel of a column-coded filmstrip came from. */
int wheelCntSourceColumn (const juce::Image& image, int x, int y)
{
    const auto c = image.getPixelAt (x, y);
    return c.getRed() + 256 * c.getGreen();
}

/** A wheel with a listener; changes() delivers the change messages sent
    since the last call and tells how many arrived (0 or 1). The wheels live
    in the test bodies and are gone before the fixture: the counter outlives
    them, so nothing needs removing. */
struct WheelCntFixture : public ::testing::Test
{
    void listenTo (WheelCnt& wheel)
    {
        listened = &wheel;
        wheel.addChangeListener (&counter);
    }

    int changes()
    {
        counter.count = 0;
        listened->dispatchPendingMessages();
        return counter.count;
    }

    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    WidgetEvents::ChangeCounter counter;
    WheelCnt* listened = nullptr;
};
} // namespace

TEST_F (WheelCntFixture, StartsAtItsCentreClampedAndDecodesNothingBeforeItsFirstPaint)
{
    const struct
    {
        int centre;
        bool springBack;
        float value;
    } cases[] = { { 64, true, 64.0f }, { 0, false, 0.0f }, { 200, true, 127.0f }, { -5, false, 0.0f } };

    for (const auto& c : cases)
    {
        WheelCnt wheel (c.centre, c.springBack);
        EXPECT_EQ (wheel.value, c.value) << c.centre;
        EXPECT_TRUE (wheel.isOpaque());
        EXPECT_EQ (wheel.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    }

    EXPECT_EQ (images.requestsFor (ImageId::wheelStrip), 0);
    WheelCnt wheel (64, true);
    wheel.setSize (65, 260);
    WidgetEvents::snapshot (wheel);
    WidgetEvents::snapshot (wheel);
    EXPECT_EQ (images.requestsFor (ImageId::wheelStrip), 1);
}

TEST_F (WheelCntFixture, ShowsTheFrameOfItsValueFromTheFilmstrip)
{
    images.set (ImageId::wheelStrip, columnCodedImage (2378, 260));

    const struct
    {
        float value;
        int frame;
    } cases[] = {
        { 0.0f, 0 },
        { 3.0f, 0 },
        { 4.0f, 1 },
        { 63.0f, 16 },
        { 64.0f, 17 },
        { 126.0f, 33 },
        { 127.0f, 34 },
    };

    WheelCnt wheel (0, false);
    wheel.setSize (70, 264);
    listenTo (wheel);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("value ") + juce::String (c.value));
        wheel.showValue (c.value);
        const auto image = WidgetEvents::snapshot (wheel);
        const int left = 68 * c.frame + 1;

        EXPECT_EQ (wheelCntSourceColumn (image, 0, 0), left);
        EXPECT_EQ (wheelCntSourceColumn (image, 32, 130), left + 32);
        EXPECT_EQ (wheelCntSourceColumn (image, 64, 259), left + 64);
        EXPECT_EQ (image.getPixelAt (64, 259).getBlue(), 259 & 0xff);

        // Outside the drawing size, the fill.
        EXPECT_EQ (argbAt (image, 65, 100), wheelCntFill);
        EXPECT_EQ (argbAt (image, 30, 260), wheelCntFill);
    }

    // The pitch wheel shows its centre frame from the start.
    WheelCnt pitch (64, true);
    pitch.setSize (65, 260);
    EXPECT_EQ (wheelCntSourceColumn (WidgetEvents::snapshot (pitch), 0, 0), 68 * 17 + 1);
}

TEST_F (WheelCntFixture, ScalesTheFrameIntoTheOwnersDrawingSize)
{
    WheelCnt wheel (64, true);
    wheel.setSize (40, 120);
    wheel.drawWidth = 31;
    wheel.drawHeight = 112;

    const auto image = WidgetEvents::snapshot (wheel);
    const auto strip = TestSkinImages::colourOf (ImageId::wheelStrip).getARGB();
    EXPECT_EQ (argbAt (image, 15, 56), strip);
    EXPECT_EQ (argbAt (image, 29, 110), strip);
    EXPECT_EQ (argbAt (image, 32, 56), wheelCntFill);
    EXPECT_EQ (argbAt (image, 15, 113), wheelCntFill);
}

TEST_F (WheelCntFixture, VerticalDragStepsOnePerPixelAndStopsAtTheEnds)
{
    WheelCnt wheel (0, false);
    listenTo (wheel);
    wheel.showValue (10.7f); // the drag starts from the whole part
    ASSERT_EQ (changes(), 0);

    wheel.mouseDown (mouseAt (wheel, 20.0f, 200.0f));

    const struct
    {
        float y;
        float value;
        int changes;
    } steps[] = {
        { 200.0f, 10.0f, 1 }, // back at the press: the whole part it started from
        { 199.0f, 11.0f, 1 },
        { 190.0f, 20.0f, 1 },
        { 190.0f, 20.0f, 0 },
        { 215.0f, 0.0f, 1 },
        { 300.0f, 0.0f, 0 }, // past the bottom: nothing more
        { 80.0f, 127.0f, 1 },
        { -50.0f, 127.0f, 0 }, // past the top: nothing more
        { 84.0f, 126.0f, 1 },
    };

    for (const auto& s : steps)
    {
        wheel.mouseDrag (mouseAt (wheel, 20.0f, s.y, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), { 20.0f, 200.0f }));
        EXPECT_EQ (wheel.value, s.value) << "y " << s.y;
        EXPECT_EQ (changes(), s.changes) << "y " << s.y;
    }

    // The modulation wheel stays where it is released.
    wheel.mouseUp (mouseAt (wheel, 20.0f, 84.0f));
    EXPECT_EQ (wheel.value, 126.0f);
    EXPECT_EQ (changes(), 0);
}

TEST_F (WheelCntFixture, PitchWheelSpringsBackOnceOnRelease)
{
    WheelCnt wheel (64, true);
    listenTo (wheel);

    // Moved up, released: back to 64 with one change message.
    wheel.mouseDown (mouseAt (wheel, 20.0f, 100.0f));
    wheel.mouseDrag (mouseAt (wheel, 20.0f, 80.0f));
    ASSERT_EQ (wheel.value, 84.0f);
    ASSERT_EQ (changes(), 1);
    wheel.mouseUp (mouseAt (wheel, 20.0f, 80.0f));
    EXPECT_EQ (wheel.value, 64.0f);
    EXPECT_EQ (changes(), 1);

    // Pressed and released at the centre: nothing to report.
    wheel.mouseDown (mouseAt (wheel, 20.0f, 100.0f));
    wheel.mouseUp (mouseAt (wheel, 20.0f, 100.0f));
    EXPECT_EQ (changes(), 0);

    // Shown away from the centre by the instrument, then clicked: it returns
    // and reports the return.
    wheel.showValue (100.0f);
    ASSERT_EQ (changes(), 0);
    wheel.mouseDown (mouseAt (wheel, 20.0f, 100.0f));
    wheel.mouseUp (mouseAt (wheel, 20.0f, 100.0f));
    EXPECT_EQ (wheel.value, 64.0f);
    EXPECT_EQ (changes(), 1);
}

TEST_F (WheelCntFixture, MouseWheelStepsByOneAndDoesNotSpringBack)
{
    WheelCnt wheel (64, true);
    listenTo (wheel);

    const struct
    {
        float start, delta, value;
        int changes;
    } cases[] = {
        { 64.0f, 0.25f, 65.0f, 1 },
        { 64.0f, 3.0f, 65.0f, 1 }, // one step however large the delta
        { 64.0f, -0.1f, 63.0f, 1 },
        { 64.0f, 0.0f, 64.0f, 0 },
        { 127.0f, 1.0f, 127.0f, 0 },
        { 0.0f, -1.0f, 0.0f, 0 },
        { 0.0f, 1.0f, 1.0f, 1 },
    };

    for (const auto& c : cases)
    {
        wheel.showValue (c.start);
        changes();
        wheel.mouseWheelMove (mouseAt (wheel, 20.0f, 50.0f), WidgetEvents::wheel (c.delta));
        EXPECT_EQ (wheel.value, c.value) << c.start << " by " << c.delta;
        EXPECT_EQ (changes(), c.changes) << c.start << " by " << c.delta;
    }
}

TEST_F (WheelCntFixture, ShowValueClampsAndReportsNothing)
{
    WheelCnt wheel (64, true);
    listenTo (wheel);

    const struct
    {
        float shown, value;
    } cases[] = { { 90.0f, 90.0f }, { 90.0f, 90.0f }, { 500.0f, 127.0f }, { -3.0f, 0.0f }, { 64.0f, 64.0f } };

    for (const auto& c : cases)
    {
        wheel.showValue (c.shown);
        EXPECT_EQ (wheel.value, c.value) << c.shown;
        EXPECT_EQ (changes(), 0) << c.shown;
    }
}
