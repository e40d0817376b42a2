/*
 * Checks the octave strip: a press or drag along its 188-pixel width picks one of octaves 0 to 6,
 * a pick inside the strip that moves the first note sends one change message while one outside
 * sends none, and painting dims the strip picture outside the span the keys reach. The fixture
 * places a strip at its default octave, listens to its change messages, and drives it with
 * synthetic mouse events at height 5.
 */
#include "editor/OctaveKeyClass.h"
#include "support/TestSkinImages.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using SkinGeometry::ImageId;

struct OctaveKeyClassTest : public ::testing::Test
{
    OctaveKeyClassTest()
    {
        strip.setBounds (404, 7, 188, 11);
        strip.addChangeListener (&changes);
    }

    void press (int x) { strip.mouseDown (WidgetEvents::mouseAt (strip, (float) x, 5.0f)); }
    void drag (int x) { strip.mouseDrag (WidgetEvents::mouseAt (strip, (float) x, 5.0f)); }

    int changeCount()
    {
        // Reset first so the count holds only what this dispatch delivers; change messages are
        // queued by the mouse call and arrive only when dispatched.
        changes.count = 0;
        strip.dispatchPendingMessages();
        return changes.count;
    }

    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    OctaveKeyClass strip;
    WidgetEvents::ChangeCounter changes;
};
} // namespace

TEST_F (OctaveKeyClassTest, StartsAtTheGivenOctaveClamped)
{
    // The default strip starts at octave 3, first note 36, twelve notes per octave; 9 and -2 clamp
    // into the range 0 to 6.
    EXPECT_EQ (strip.getFirstNote(), 36);
    EXPECT_EQ (OctaveKeyClass (0).getOctave(), 0);
    EXPECT_EQ (OctaveKeyClass (6).getFirstNote(), 72);
    EXPECT_EQ (OctaveKeyClass (9).getOctave(), 6);
    EXPECT_EQ (OctaveKeyClass (-2).getOctave(), 0);
    EXPECT_EQ (strip.stripWidth(), 188);
    // The strip reports a height of 12 though the fixture gave it bounds 11 high.
    EXPECT_EQ (strip.stripHeight(), 12);
    EXPECT_EQ (images.requestsFor (ImageId::octaveStrip), 0) << "nothing decoded before the first paint";
    EXPECT_TRUE (strip.getMouseCursor() == juce::MouseCursor::LeftRightResizeCursor);
}

TEST_F (OctaveKeyClassTest, APressOrDragChoosesTheOctaveUnderThePointer)
{
    const struct
    {
        bool isDrag;
        int x, firstNote;
        int changes;
    } cases[] = {
        { false, 10, 0, 1 },
        { false, 188, 72, 1 }, // the right end
        { true, 0, 0, 1 },
        { true, 50, 24, 1 }, // e 15.09: octave 2, white key 1
        { false, 100, 60, 1 }, // e 35.08: octave 5
        { true, 120, 72, 1 }, // e 43.08 gives 74: past the last octave
        { false, -1, 72, 0 }, // outside the strip: nothing
        { true, 189, 72, 0 },
    };

    // The cases share one strip and run in order, so each in-strip case lands on a different first
    // note from the one before and a count of 1 holds; the two outside cases keep the 72 left by
    // the case before them.
    for (const auto& c : cases)
    {
        c.isDrag ? drag (c.x) : press (c.x);
        EXPECT_EQ (strip.getFirstNote(), c.firstNote) << c.x;
        EXPECT_EQ (strip.getOctave(), c.firstNote / 12) << c.x;
        EXPECT_EQ (changeCount(), c.changes) << c.x;
    }
}

TEST_F (OctaveKeyClassTest, DimsThePictureOutsideTheKeysReach)
{
    const auto colour = TestSkinImages::colourOf (ImageId::octaveStrip);
    const auto dimmed = colour.overlaidWith (juce::Colour (0x66000000));

    const auto near = [] (juce::Colour a, juce::Colour b)
    { return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2 && std::abs (a.getBlue() - b.getBlue()) <= 2; };

    const struct
    {
        int octave, xL, xR; // dimmed left of xL and from xR on (none past 187)
    } cases[] = { { 3, 52, 142 }, { 0, 0, 90 }, { 6, 105, 195 } };

    for (const auto& c : cases)
    {
        OctaveKeyClass s (c.octave);
        s.setBounds (0, 0, 188, 11);
        const auto image = WidgetEvents::snapshot (s);

        if (c.xL > 0)
        {
            EXPECT_TRUE (near (image.getPixelAt (c.xL - 1, 5), dimmed)) << c.octave;
        }
        EXPECT_TRUE (near (image.getPixelAt (c.xL, 5), colour)) << c.octave;
        // For octave 6 the lit span runs past the strip, so the last bright pixel checked is 187
        // and no dimmed pixel follows; for octave 0 nothing lies left of x 0 to check.
        EXPECT_TRUE (near (image.getPixelAt (std::min (c.xR, 188) - 1, 5), colour)) << c.octave;
        if (c.xR < 188)
        {
            EXPECT_TRUE (near (image.getPixelAt (c.xR, 5), dimmed)) << c.octave;
        }
    }
}
