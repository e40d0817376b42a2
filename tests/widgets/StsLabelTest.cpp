/*
 * Exercises the status label through its public fields and its mouse and paint entry points. A
 * press is fed straight to mouseDown, and its change message is awaited through the message pump
 * because it arrives asynchronously. Painting is checked on snapshots: exact pixels for the
 * background modes, and the span of text-coloured columns for justification.
 */
#include "widgets/StsLabel.h"
#include "tests/support/MessagePump.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using WidgetEvents::argbAt;

/** Leftmost and rightmost columns holding text of this colour (red
    dominant), or (-1, -1). */
std::pair<int, int> stsLabelInkColumns (const juce::Image& image)
{
    // Both start at -1, so an image with no qualifying pixel returns (-1, -1).
    int left = -1, right = -1;

    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
        {
            // Columns are scanned left to right, and one matching pixel in a column is enough.
            const auto c = image.getPixelAt (x, y);
            // Only red and green are tested, so the text colour 0xffff2020 (red 255, green 32)
            // qualifies.
            if (c.getRed() > 120 && c.getGreen() < 80)
            {
                // left keeps the first matching column, right is overwritten by each later one,
                // and the break skips the rest of the column.
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
        }

    return { left, right };
}
} // namespace

TEST (StsLabel, OnlyAPressStrictlyInsideSendsAMessage)
{
    struct Case
    {
        int x, y;
        bool sends;
    };

    // A 100 x 20 label.
    const Case cases[] = {
        { 0, 10, false }, // on the left edge line
        { 1, 10, true },
        { 50, 0, false }, // on the top edge line
        { 50, 1, true },
        { 99, 19, true },
        { 100, 10, false },
        { 50, 20, false },
        { -3, 10, false },
    };

    // Each case builds a fresh label and counter, so a message left over from one case cannot be
    // counted in the next.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));

        StsLabel label;
        label.setSize (100, 20);
        WidgetEvents::ChangeCounter counter;
        label.addChangeListener (&counter);

        // x 0 and y 0 send nothing while (99, 19) sends, so a press counts only off both zero
        // lines and within the 100 x 20 size.
        label.mouseDown (WidgetEvents::mouseAt (label, (float) c.x, (float) c.y));
        // A sending case waits until its message arrives; a silent case pumps 30 rounds instead,
        // so a late message would still be caught by the count check.
        if (c.sends)
            EXPECT_TRUE (pumpMessagesUntil ([&]
                                            { return counter.count > 0; }));
        else
            pumpMessages (30);

        EXPECT_EQ (counter.count, c.sends ? 1 : 0);
        // The counter is declared after the label and so is destroyed first; it is taken off the
        // label's list before that happens.
        label.removeChangeListener (&counter);
    }
}

TEST (StsLabel, ModeTwoFillsAndOutlinesOtherModesDrawOnlyText)
{
    StsLabel label;
    label.setSize (80, 20);
    label.backgroundColour = juce::Colour (0xff282828);
    label.outlineColour = juce::Colour (0xff575757);

    // In filledBackground mode the outermost ring of pixels, corners and edge midpoints alike,
    // takes the outline colour, and everything one pixel in takes the background colour.
    label.backgroundMode = StsLabel::filledBackground;
    auto image = WidgetEvents::snapshot (label);
    EXPECT_EQ (argbAt (image, 0, 0), 0xff575757u);
    EXPECT_EQ (argbAt (image, 79, 19), 0xff575757u);
    EXPECT_EQ (argbAt (image, 40, 0), 0xff575757u);
    EXPECT_EQ (argbAt (image, 1, 1), 0xff282828u);
    EXPECT_EQ (argbAt (image, 40, 10), 0xff282828u);

    // Modes 0 and 1 leave a corner and the middle fully transparent; no text is set, so any ink
    // there could only be a background.
    for (const int mode : { 0, 1 })
    {
        label.backgroundMode = mode;
        image = WidgetEvents::snapshot (label);
        EXPECT_EQ (argbAt (image, 0, 0), 0u) << mode;
        EXPECT_EQ (argbAt (image, 40, 10), 0u) << mode;
    }
}

TEST (StsLabel, DrawsItsTextWithItsJustificationColourAndFont)
{
    struct Case
    {
        int justification;
        int leftMin, leftMax, rightMin, rightMax;
    };

    // "MIDI" in 13-px Arial on a 200-px label is about 30 px wide.
    const Case cases[] = {
        { juce::Justification::centredLeft, 0, 3, 15, 50 },
        { juce::Justification::centred, 70, 95, 105, 130 },
        { juce::Justification::centredRight, 150, 185, 196, 199 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.justification);

        StsLabel label;
        label.setSize (200, 20);
        label.typefaceName = "Arial";
        label.fontHeight = 13.0f;
        label.textColour = juce::Colour (0xffff2020);
        label.justification = c.justification;
        label.text = "MIDI";

        // On the 200-px label the centred text is expected to start between 70 and 95 and end
        // between 105 and 130; the ranges leave room for a face whose metrics differ by a few
        // pixels.
        const auto [left, right] = stsLabelInkColumns (WidgetEvents::snapshot (label));
        EXPECT_GE (left, c.leftMin);
        EXPECT_LE (left, c.leftMax);
        EXPECT_GE (right, c.rightMin);
        EXPECT_LE (right, c.rightMax);
    }
}
