/*
 * Tests how Check_But toggles and how it draws. A press flips checked and sets pressed, a release
 * clears pressed, and each click posts exactly one change message, and only when a listener is
 * attached. Skin images come from a TestSkinImages override, so each lamp is recognised by its
 * colour and image fetches can be counted. The caption is drawn by a parent calling paintCaption,
 * which PaintProbe stands in for.
 */
#include "widgets/Check_But.h"
#include "tests/support/MessagePump.h"
#include "tests/support/PaintProbe.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using SkinGeometry::ImageId;
using WidgetEvents::argbAt;

// Fixture that routes every skin image lookup to a TestSkinImages for the test's lifetime.
struct CheckButImages : public ::testing::Test
{
    TestSkinImages images;
    // Declared after images, so the override is built after the images it refers to and destroyed
    // before them.
    SkinImages::ScopedOverride use { images };
};

// One full click at the same point inside the box; the toggle itself happens on the press, as the
// first test shows.
void checkButPressAndRelease (Check_But& box)
{
    box.mouseDown (WidgetEvents::mouseAt (box, 10, 6));
    box.mouseUp (WidgetEvents::mouseAt (box, 10, 6));
}

/** Bounds of the pixels of the area that are not clear. */
juce::Rectangle<int> checkButInkBounds (const juce::Image& image, juce::Rectangle<int> area)
{
    // Starts with an inverted box (left past right, top past bottom), so an area with no ink keeps
    // right < left. Pixels of alpha 40 or less count as clear.
    int left = area.getRight(), right = area.getX() - 1, top = area.getBottom(), bottom = area.getY() - 1;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 40)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }

    // An area with no ink gives an empty rectangle; otherwise right and bottom are inclusive,
    // hence the + 1.
    return right < left ? juce::Rectangle<int>() : juce::Rectangle<int> (left, top, right - left + 1, bottom - top + 1);
}
} // namespace

TEST (Check_But, APressAndReleaseTogglesOnceAndSendsOneMessage)
{
    Check_But box;
    WidgetEvents::ChangeCounter counter;
    box.addChangeListener (&counter);

    // The toggle happens on the press: checked is already true while pressed is still set.
    box.mouseDown (WidgetEvents::mouseAt (box, 10, 6));
    EXPECT_TRUE (box.checked);
    EXPECT_TRUE (box.pressed);
    box.mouseUp (WidgetEvents::mouseAt (box, 10, 6));
    EXPECT_TRUE (box.checked);
    EXPECT_FALSE (box.pressed);

    // The message arrives through the message loop, so the loop is pumped until it comes, then
    // pumped further to show that no second message follows.
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return counter.count > 0; }));
    pumpMessages (50);
    EXPECT_EQ (counter.count, 1);

    checkButPressAndRelease (box);
    EXPECT_FALSE (box.checked);
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return counter.count > 1; }));
    pumpMessages (50);
    EXPECT_EQ (counter.count, 2);

    box.removeChangeListener (&counter);
}

TEST (Check_But, WithoutListenersItTogglesSilently)
{
    Check_But box;
    checkButPressAndRelease (box);
    EXPECT_TRUE (box.checked);

    // Nothing was posted that a listener added now could receive.
    WidgetEvents::ChangeCounter counter;
    // A listener attached after the click still receives nothing, so the silent toggle queued no
    // message.
    box.addChangeListener (&counter);
    pumpMessages (50);
    EXPECT_EQ (counter.count, 0);
    box.removeChangeListener (&counter);
}

TEST_F (CheckButImages, DrawsThePressedLampFirstThenTheLitOrGreyOne)
{
    struct Case
    {
        bool pressed, checked;
        ImageId lamp;
    };

    // Pressed wins over checked: both pressed rows expect checkLampPressed, whatever checked is.
    const Case cases[] = {
        { false, false, ImageId::checkLampGrey },
        { false, true, ImageId::checkLampLit },
        { true, false, ImageId::checkLampPressed },
        { true, true, ImageId::checkLampPressed },
    };

    Check_But box;
    EXPECT_EQ (box.getWidth(), 30);
    EXPECT_EQ (box.getHeight(), 30);
    // Nothing is fetched at construction; the single request after the loop shows the lit lamp is
    // fetched only when a paint first needs it.
    EXPECT_EQ (images.requestsFor (ImageId::checkLampLit), 0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.pressed ? "pressed" : "released") + (c.checked ? " checked" : " unchecked"));
        box.pressed = c.pressed;
        box.checked = c.checked;

        const auto image = WidgetEvents::snapshot (box);
        const auto colour = TestSkinImages::colourOf (c.lamp).getARGB();

        // The whole 20 x 11 lamp at (2, 2), nothing around it.
        EXPECT_EQ (argbAt (image, 2, 2), colour);
        // (21, 12) is the last pixel of a 20 x 11 lamp placed at (2, 2): 2 + 20 - 1 and 2 + 11 -
        // 1.
        EXPECT_EQ (argbAt (image, 21, 12), colour);
        EXPECT_EQ (argbAt (image, 11, 7), colour);
        EXPECT_EQ (checkButInkBounds (image, box.getLocalBounds()), juce::Rectangle<int> (2, 2, 20, 11));
    }

    EXPECT_EQ (images.requestsFor (ImageId::checkLampLit), 1);
}

TEST_F (CheckButImages, TheParentPaintsTheCaptionBesideTheBox)
{
    Check_But box;
    box.setBounds (10, 20, 300, 18);
    box.caption = "Send program changes";
    box.captionColour = juce::Colour (0xffffffff);

    Check_But longBox;
    longBox.setBounds (10, 60, 300, 18);
    longBox.caption = juce::String::repeatedString ("a very long caption ", 20);
    longBox.captionColour = juce::Colour (0xffffffff);

    // PaintProbe plays the parent and calls each box's paintCaption, so the captions land in
    // parent coordinates, offset by each box's bounds.
    PaintProbe parent (400, 100, [&] (juce::Graphics& g)
                       {
        box.paintCaption (g);
        longBox.paintCaption (g); });
    const auto image = WidgetEvents::snapshot (parent);

    // Left-justified in (x + 30, y, 300, 15), vertically centred in it.
    const auto ink = checkButInkBounds (image, { 0, 0, 400, 50 });
    // The box sits at x 10 and is 30 px wide, so the caption starts near x 40; its 15-px line
    // starting at y 20 centres near y 27.
    EXPECT_NEAR (ink.getX(), 40, 2);
    EXPECT_GE (ink.getY(), 20);
    EXPECT_LE (ink.getBottom(), 36); // a descender may touch the line below
    EXPECT_NEAR ((ink.getY() + ink.getBottom()) / 2, 27, 2);
    EXPECT_LT (ink.getRight(), 340);

    // A caption too long for 300 px is cut with an ellipsis, inside the area.
    const auto cut = checkButInkBounds (image, { 0, 50, 400, 50 });
    EXPECT_NEAR (cut.getX(), 40, 2);
    EXPECT_LE (cut.getRight(), 340);
    // The cut caption's ink ends past x 320 and inside 340, so the ellipsis fills the width rather
    // than stopping well short of it.
    EXPECT_GT (cut.getRight(), 320);

    // An empty caption draws nothing.
    Check_But bare;
    bare.setBounds (10, 20, 300, 18);
    PaintProbe other (400, 50, [&] (juce::Graphics& g)
                      { bare.paintCaption (g); });
    EXPECT_TRUE (checkButInkBounds (WidgetEvents::snapshot (other), { 0, 0, 400, 50 }).isEmpty());
}
