#include "widgets/BigKnob.h"
#include "tests/support/MessagePump.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using SkinGeometry::ImageId;

juce::MouseWheelDetails bigKnobNotch (float deltaY, bool reversed = false)
{
    auto details = WidgetEvents::wheel (deltaY);
    details.isReversed = reversed;
    return details;
}

/** A clear face with one red mark on its pointer's line, straight up. */
juce::Image bigKnobMarkedFace()
{
    juce::Image face (juce::Image::ARGB, 120, 120, true, juce::SoftwareImageType());
    face.clear ({ 55, 6, 10, 16 }, juce::Colour (0xffff0000));
    return face;
}

/** Centre of the red pixels of the image. */
juce::Point<float> bigKnobMarkCentre (const juce::Image& image)
{
    double sumX = 0, sumY = 0, count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (c.getAlpha() > 128 && c.getRed() > 128)
            {
                sumX += x + 0.5;
                sumY += y + 0.5;
                ++count;
            }
        }

    return count == 0 ? juce::Point<float> (-1.0f, -1.0f) : juce::Point<float> ((float) (sumX / count), (float) (sumY / count));
}
} // namespace

TEST (BigKnob, EachWheelEventIsOneStep)
{
    struct Case
    {
        float deltaY;
        bool reversed;
        int step;
    };

    const Case cases[] = {
        { 0.2f, false, 1 }, // up: forwards
        { -0.2f, false, -1 }, // down: back
        { 0.01f, false, 1 }, // a small notch is still one
        { 3.0f, false, 1 }, // a large one is only one
        { 0.2f, true, -1 }, // a reversed wheel turns the other way
        { -0.2f, true, 1 },
        { 0.0f, false, 0 }, // a sideways wheel does nothing
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.deltaY) + (c.reversed ? " reversed" : ""));
        BigKnob knob;
        knob.mouseWheelMove (WidgetEvents::mouseAt (knob, 60, 60), bigKnobNotch (c.deltaY, c.reversed));
        EXPECT_EQ (knob.step, c.step);
        EXPECT_EQ (knob.getTurns(), c.step);
    }
}

TEST (BigKnob, EveryEightPixelsOfVerticalDragIsOneStep)
{
    struct Move
    {
        float y; // pointer position; the press was at y 60
        int step, turns; // after the move
    };

    const Move path[] = {
        { 53, 0, 0 }, // 7 px up: not yet
        { 52, 1, 1 }, // 8 px
        { 45, 1, 1 },
        { 36, 1, 3 }, // 24 px in one move: two more steps
        { 44, -1, 2 }, // back down 8
        { 60, -1, 0 }, // at the press again
        { 67, -1, 0 }, // 7 px below
        { 68, -1, -1 },
        { 84, -1, -3 },
    };

    BigKnob knob;
    knob.mouseDown (WidgetEvents::mouseAt (knob, 60, 60));
    for (const auto& move : path)
    {
        SCOPED_TRACE (move.y);
        // Sideways movement is ignored.
        knob.mouseDrag (WidgetEvents::mouseAt (knob, 60 + move.y, move.y, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), { 60, 60 }));
        EXPECT_EQ (knob.getTurns(), move.turns);
        if (move.turns != 0 || move.step != 0)
        {
            EXPECT_EQ (knob.step, move.step);
        }
    }

    // A new drag counts from its own press.
    knob.mouseDown (WidgetEvents::mouseAt (knob, 60, 30));
    knob.mouseDrag (WidgetEvents::mouseAt (knob, 60, 22, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), { 60, 30 }));
    EXPECT_EQ (knob.getTurns(), -2);
    EXPECT_EQ (knob.step, 1);
}

TEST (BigKnob, AStepSendsAChangeMessage)
{
    BigKnob knob;
    WidgetEvents::ChangeCounter counter;
    knob.addChangeListener (&counter);

    knob.mouseWheelMove (WidgetEvents::mouseAt (knob, 60, 60), bigKnobNotch (-0.2f));
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return counter.count > 0; }));
    EXPECT_EQ (knob.step, -1);

    // A press, or a drag shorter than a step, sends nothing.
    knob.mouseDown (WidgetEvents::mouseAt (knob, 60, 60));
    knob.mouseDrag (WidgetEvents::mouseAt (knob, 60, 55, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), { 60, 60 }));
    knob.mouseWheelMove (WidgetEvents::mouseAt (knob, 60, 60), bigKnobNotch (0.0f));
    pumpMessages (50);
    EXPECT_EQ (counter.count, 1);

    knob.removeChangeListener (&counter);
}

TEST (BigKnob, ThePointerTurnsFifteenDegreesPerStep)
{
    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    images.set (ImageId::bigKnob, bigKnobMarkedFace());

    BigKnob knob;
    EXPECT_EQ (knob.getWidth(), 120);
    EXPECT_EQ (knob.getHeight(), 120);
    EXPECT_EQ (images.requestsFor (ImageId::bigKnob), 0);

    // The mark's centre lies 46 px above the knob's centre at rest.
    for (const int steps : { 0, 1, 2, 6, -1, -6, 12, 23, 24, 25, -30 })
    {
        SCOPED_TRACE (steps);
        BigKnob turned;
        for (int i = 0; i < std::abs (steps); ++i)
            turned.mouseWheelMove (WidgetEvents::mouseAt (turned, 60, 60), bigKnobNotch (steps > 0 ? 0.2f : -0.2f));

        const auto angle = juce::degreesToRadians (15.0f * (float) steps);
        const auto mark = bigKnobMarkCentre (WidgetEvents::snapshot (turned));
        EXPECT_NEAR (mark.x, 60.0f + 46.0f * std::sin (angle), 1.0f);
        EXPECT_NEAR (mark.y, 60.0f - 46.0f * std::cos (angle), 1.0f);
    }

    EXPECT_EQ (images.requestsFor (ImageId::bigKnob), 11);
}
