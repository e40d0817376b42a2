/*
 * Tests StsCont, the panel control whose kind (knob, fader, drawbar, drop-down, pad, lamps, cycle
 * and display buttons) comes from setKind. The control never moves itself: drags, clicks, the
 * wheel and hover pack a code, its id, group and index, and an asked value into a 64-bit word for
 * its listeners, last added first. The value changes only through setValue, often called by a
 * listener during the report. The fixture supplies an engine without MIDI devices in a temporary
 * folder, the flat test skin, and a recorder on every control made by make().
 */
#include "widgets/StsCont.h"

#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"
#include "standins/VirtualMidiBackend.h"
#include "support/MessagePump.h"
#include "support/PaintClips.h"
#include "support/TemporaryFolder.h"
#include "support/TestSkinImages.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using WidgetEvents::argbAt;
using WidgetEvents::mouseAt;
using WidgetEvents::snapshot;

namespace
{
using SkinGeometry::ImageId;

/** Keeps every report; a test may act inside the call. */
struct StsContRecorder : public StsContListener
{
    // Records before calling onReport, so a report that deletes the control or sets its value is
    // still logged.
    void stsContChanged (StsCont* source, juce::uint64 event) override
    {
        sources.push_back (source);
        words.push_back (event);
        if (onReport)
            onReport (*source, event);
    }

    // Decodes each word's code and value with PanelEventWord; values come back signed.
    std::vector<int> codes() const
    {
        std::vector<int> result;
        for (const auto w : words)
            result.push_back (PanelEventWord::code (w));
        return result;
    }

    std::vector<int> values() const
    {
        std::vector<int> result;
        for (const auto w : words)
            result.push_back (PanelEventWord::value (w));
        return result;
    }

    std::vector<StsCont*> sources;
    std::vector<juce::uint64> words;
    std::function<void (StsCont&, juce::uint64)> onReport;
};

/** An engine without MIDI devices (the control only borrows its knob and
    fader images) and the flat test skin. */
struct StsContTest : public ::testing::Test
{
    /** A control of the kind, as a page makes it, with a recorder on it. */
    StsCont& make (ControlKind kind, int min, int max, const juce::String& caption = {}, int w = 60, int h = 80)
    {
        // Each control sits behind a unique_ptr, so the returned reference stays valid as the
        // vector grows.
        controls.push_back (std::make_unique<StsCont> (engine));
        auto& control = *controls.back();
        // The arguments, as the tests bear out, are: id 40, the caption, bounds at (10, 20) of w ×
        // h, then min, max and kind.
        control.setKind (40, caption, 10, 20, w, h, min, max, kind);
        // One recorder hears every control; tests clear its words before the gesture they measure.
        control.addListener (&recorder);
        return control;
    }

    void press (StsCont& c, int x, int y) { c.mouseDown (mouseAt (c, (float) x, (float) y)); }
    void dragTo (StsCont& c, int x, int y) { c.mouseDrag (mouseAt (c, (float) x, (float) y)); }
    void release (StsCont& c, int x, int y) { c.mouseUp (mouseAt (c, (float) x, (float) y)); }
    // Always at (5, 5): only the delta matters.
    void wheel (StsCont& c, float delta) { c.mouseWheelMove (mouseAt (c, 5.0f, 5.0f), WidgetEvents::wheel (delta)); }

    // Declared first, so the test skin is installed before any control exists and stays until
    // every control is destroyed.
    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    TemporaryFolder folder;
    VirtualMidiBackend noDevices;
    // Rooted in the temporary folder and given a backend with no devices.
    MidiCntrState engine { folder.getFolder(), &noDevices };
    // Destroyed before the engine, which every control was built on.
    std::vector<std::unique_ptr<StsCont>> controls;
    StsContRecorder recorder;
};

juce::uint32 stsContColourOf (ImageId id)
{
    return TestSkinImages::colourOf (id).getARGB();
}

/** An image of the size, one flat opaque colour. */
juce::Image stsContFlatImage (int width, int height, juce::uint32 argb)
{
    // A software image, not cleared on creation, then filled completely with the colour.
    juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    image.clear (image.getBounds(), juce::Colour (argb));
    return image;
}

// Every channel, alpha included, must be within the tolerance.
bool stsContNear (juce::Colour a, juce::Colour b, int tolerance = 12)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}
} // namespace

//==============================================================================
TEST_F (StsContTest, KnobFrameFollowsTheValueInItsRange)
{
    // Frames run from 0 to 54 across the range, and out-of-range values clamp to the ends. Over
    // 0..127 the last frame is already reached at 119.
    const struct
    {
        int min, max, value, frame;
    } cases[] = {
        { 0, 127, 0, 0 },
        { 0, 127, 63, 28 },
        { 0, 127, 64, 29 },
        { 0, 127, 118, 53 },
        { 0, 127, 119, 54 },
        { 0, 127, 127, 54 },
        { 0, 127, 500, 54 }, // clamped to the maximum
        { 0, 127, -5, 0 },
        { -64, 64, 0, 28 },
        { -64, 64, -64, 0 },
        { -64, 64, 64, 54 },
        { 0, 7, 4, 32 }, // 300 x 4 / 7 / 5.3 = 32.3
    };

    for (const auto& c : cases)
    {
        auto& knob = make (ControlKind::knob, c.min, c.max);
        // A new control stands below its range, which shows frame 0.
        EXPECT_EQ (knob.getKnobFrame(), 0) << "before any value";
        knob.setValue (c.value, "v");
        EXPECT_EQ (knob.getKnobFrame(), c.frame) << c.min << ".." << c.max << " at " << c.value;
    }

    // Every value from 119 to 127 shows the last frame.
    auto& knob = make (ControlKind::knob, 0, 127);
    for (int v = 119; v <= 127; ++v)
    {
        knob.setValue (v, {});
        EXPECT_EQ (knob.getKnobFrame(), 54) << v;
    }
}

TEST_F (StsContTest, KnobDrawsItsFrameBelowTheCaptionRow)
{
    // Each column of this strip encodes its own index (low byte in red, high byte in green, blue
    // 1), so a drawn pixel tells which source column it came from.
    images.set (ImageId::knobStrip, columnCodedImage (2584, 46));

    for (const bool captioned : { false, true })
    {
        auto& knob = make (ControlKind::knob, 0, 127, captioned ? "Cutoff" : "", 70, 80);
        knob.setValue (64, "64");
        const auto image = snapshot (knob);

        // Frame 29 of the strip, its top-left at (70 / 2 - 23, 14 - 14) or
        // 16 px lower under a caption.
        const int top = captioned ? 16 : 0;
        // Frames lie 47 px apart, so frame 29 begins at column 1363; it is drawn with its left
        // edge at x 70 / 2 − 23 = 12.
        const int source = 47 * 29;
        EXPECT_EQ (argbAt (image, 12, top + 1),
                   juce::Colour ((juce::uint8) (source & 0xff), (juce::uint8) (source >> 8), (juce::uint8) 1).getARGB())
            << captioned;
    }
}

// A drag asks start + (dx − dy), one step per pixel, clamped to the range, so right and up both
// raise: 10 − (−4) = 14 takes 50 to 64. When max is below 15, each axis is first divided by 15,
// truncating toward zero: (20, 10) gives 1 − 0 = 1 and (−14, 14) gives 0 − 0 = 0. Nothing is
// reported when the asked value equals the current one.
TEST_F (StsContTest, KnobDragAsksOnePerPixelOrOnePerFifteenOnShortRanges)
{
    const struct
    {
        int min, max, start, dx, dy;
        int asked; // the start value when nothing is asked
    } cases[] = {
        { 0, 127, 50, 10, -4, 64 }, // right and up both raise
        { 0, 127, 50, -3, 5, 42 },
        { 0, 127, 120, 50, 0, 127 }, // beyond the ends
        { 0, 127, 5, 0, 50, 0 },
        { 0, 127, 50, 3, 3, 50 }, // back at the current value
        { 0, 7, 3, 29, 0, 4 },
        { 0, 7, 3, 30, 0, 5 },
        { 0, 7, 3, 0, -29, 4 },
        { 0, 7, 3, 14, -14, 3 }, // neither quotient reaches a step
        { 0, 7, 3, 20, 10, 4 }, // 1 - 0, not (20 - 10) / 15
        { 0, 7, 3, -14, 14, 3 }, // 0 - 0, not -28 / 15
        { -7, 7, 0, 30, 0, 2 }, // max below 15 whatever the min
    };

    for (const auto& c : cases)
    {
        auto& knob = make (ControlKind::knob, c.min, c.max);
        knob.setValue (c.start, {});
        // Only the gesture's own reports are counted.
        recorder.words.clear();

        press (knob, 30, 30);
        dragTo (knob, 30 + c.dx, 30 + c.dy);
        release (knob, 30 + c.dx, 30 + c.dy);

        if (c.asked == c.start)
        {
            EXPECT_TRUE (recorder.words.empty()) << c.max << " " << c.dx << "," << c.dy;
        }
        else
        {
            EXPECT_EQ (recorder.codes(), std::vector<int> { 1 }) << c.max << " " << c.dx << "," << c.dy;
            EXPECT_EQ (recorder.values(), std::vector<int> { c.asked }) << c.max << " " << c.dx << "," << c.dy;
        }
        // No listener applies the asked value here, so the value stays at the start.
        EXPECT_EQ (knob.getValue(), c.start) << "the control never moves itself";
    }
}

// The table matches capTop = 1 + (max − value) × 137 / (max − min) in whole numbers, clamped to
// 1..138. For example, 0 in −96..24 gives 1 + 3288 / 120 = 28. The 0..281 case is one where
// single-precision division lands a hair below 137, yet the expected cap is still 138.
TEST_F (StsContTest, FaderCapTopsOverItsRange)
{
    const struct
    {
        int min, max, value, capTop;
    } cases[] = {
        { -96, 24, 24, 1 },
        { -96, 24, 0, 28 }, // 24 x 137 / 120 = 27.4
        { -96, 24, -96, 138 },
        { -96, 24, 500, 1 }, // above the maximum: at the top
        { -96, 24, -500, 138 },
        { 0, 127, 127, 1 },
        { 0, 127, 64, 68 }, // 63 x 137 / 127 = 67.96
        { 0, 127, 0, 138 },
        { 0, 281, 0, 138 }, // 281 / (281 / 137.0f) is a hair below 137
    };

    for (const auto& c : cases)
    {
        auto& fader = make (ControlKind::fader, c.min, c.max);
        // Before any value the cap rests at the bottom.
        EXPECT_EQ (fader.getCapTop(), 138);
        fader.setValue (c.value, {});
        EXPECT_EQ (fader.getCapTop(), c.capTop) << c.min << ".." << c.max << " at " << c.value;
    }
}

// Asked value = max − (y − 6) × (max − min) / 137 in whole numbers, plus 14 under a caption,
// clamped to the range; y 6 is the top of the travel and 143 the bottom. For example, −96..24 at y
// 100 gives 94 × 120 / 137 = 82, so 24 − 82 = −58. Captioned at y 143, it gives −96 + 14 = −82.
TEST_F (StsContTest, FaderDragAsksTheValueUnderThePointerAndFourteenMoreUnderACaption)
{
    const struct
    {
        int min, max;
        bool captioned;
        int pointerY, asked;
    } cases[] = {
        { 0, 127, false, 6, 127 },
        { 0, 127, false, 0, 127 }, // above the top
        { 0, 127, false, 143, 0 },
        { 0, 127, false, 300, 0 }, // below the bottom
        { 0, 127, false, 40, 96 }, // 34 x 127 / 137 = 31.5
        { 0, 127, true, 40, 110 }, // 14 + 127 - 31
        { 0, 127, true, 143, 14 },
        { 0, 127, true, 6, 127 }, // 141, clamped
        { 0, 127, true, 300, 0 },
        { -96, 24, false, 34, 0 }, // 28 x 120 / 137 = 24.5
        { -96, 24, false, 143, -96 },
        { -96, 24, false, 100, -58 },
        { -96, 24, true, 34, 14 },
        { -96, 24, true, 143, -82 },
        { -96, 24, true, 6, 24 },
    };

    for (const auto& c : cases)
    {
        auto& fader = make (ControlKind::fader, c.min, c.max, c.captioned ? "Level" : "", 50, 190);
        // Start values that no case asks, so every drag reports.
        fader.setValue (c.min == 0 ? 50 : -20, {});
        recorder.words.clear();

        // The press alone reports nothing; the first drag does.
        press (fader, 20, 70); // anywhere on the control
        EXPECT_TRUE (recorder.words.empty());
        dragTo (fader, 20, c.pointerY);

        ASSERT_EQ (recorder.words.size(), 1u) << c.min << " " << c.captioned << " y " << c.pointerY;
        EXPECT_EQ (PanelEventWord::code (recorder.words[0]), 1);
        EXPECT_EQ (PanelEventWord::value (recorder.words[0]), c.asked) << c.min << " " << c.captioned << " y " << c.pointerY;
        // getAskedValue keeps the value last asked.
        EXPECT_EQ (fader.getAskedValue(), c.asked);
        release (fader, 20, c.pointerY);
    }
}

TEST_F (StsContTest, FaderDragAtTheCurrentValueReportsNothing)
{
    auto& fader = make (ControlKind::fader, 0, 127);
    fader.setValue (64, {});
    recorder.words.clear();

    press (fader, 20, 70);
    dragTo (fader, 20, 74); // 68 x 127 / 137 = 63.04: 127 - 63 = 64
    EXPECT_TRUE (recorder.words.empty());
    // At y 76, 70 × 127 / 137 = 64.9 truncates to 64, so 127 − 64 = 63, one below the current
    // value.
    dragTo (fader, 20, 76);
    EXPECT_EQ (recorder.values(), std::vector<int> { 63 });
}

TEST_F (StsContTest, FaderDrawsCapAndShadowWhereTheValuePutsThem)
{
    auto& fader = make (ControlKind::fader, 0, 127, {}, 50, 172);
    // At the maximum the cap's top is row 1; the cap covers rows 1..13 but not rows 0 or 14.
    fader.setValue (127, "127");

    const auto resting = snapshot (fader);
    const auto cap = stsContColourOf (ImageId::faderCap);
    EXPECT_EQ (argbAt (resting, 5, 1), cap);
    EXPECT_EQ (argbAt (resting, 5, 13), cap);
    EXPECT_NE (argbAt (resting, 5, 0), cap);
    EXPECT_NE (argbAt (resting, 5, 14), cap);

    // The shadow reaches x 38 at rest and x 39 while dragging.
    EXPECT_GT (resting.getPixelAt (38, 10).getAlpha(), 0);
    EXPECT_EQ (resting.getPixelAt (39, 10).getAlpha(), 0);
    // Pressing widens the shadow by one column; releasing restores it.
    press (fader, 20, 70);
    EXPECT_GT (snapshot (fader).getPixelAt (39, 10).getAlpha(), 0);
    release (fader, 20, 70);
    EXPECT_EQ (snapshot (fader).getPixelAt (39, 10).getAlpha(), 0);

    // A caption moves everything down 14 px.
    auto& captioned = make (ControlKind::fader, -96, 24, "Level", 50, 186);
    // At the minimum the cap's top is 138 + 14 = 152 under the caption.
    captioned.setValue (-96, "-96");
    const auto low = snapshot (captioned);
    EXPECT_EQ (argbAt (low, 5, 152), cap);
    EXPECT_EQ (argbAt (low, 5, 164), cap);
    EXPECT_NE (argbAt (low, 5, 151), cap);
}

TEST_F (StsContTest, DrawbarDragAndImageFollowTheValue)
{
    const struct
    {
        int pointerY, asked;
    } drags[] = { { 20, 127 }, { 0, 127 }, { 129, 0 }, { 74, 65 }, { 400, 0 } };

    // Drawbar drags match 127 − (y − 20) × 127 / 109 in whole numbers, clamped to 0..127. For
    // example, y 74 gives 127 − 6858 / 109 = 127 − 62 = 65; y 20 and above ask the top, and y 129
    // and below ask the bottom.
    for (const auto& d : drags)
    {
        auto& bar = make (ControlKind::drawbar, 0, 127, {}, 40, 165);
        // No drag asks 30, so each one reports.
        bar.setValue (30, {});
        recorder.words.clear();
        press (bar, 20, 50);
        dragTo (bar, 20, d.pointerY);
        EXPECT_EQ (recorder.values(), std::vector<int> { d.asked }) << d.pointerY;
        release (bar, 20, d.pointerY);
    }

    // The page's image, 32 x 151, raised by 0.72 px per step (and 3).
    auto& bar = make (ControlKind::drawbar, 0, 127, {}, 40, 165);
    // For a drawbar, images[0] is the page's own image, set before the paint.
    bar.images[0] = stsContFlatImage (32, 151, 0xff20c020);
    // The raise for 100 is 100 × 0.72 + 3 = 75 px, so the image's 151 rows span y −75..75.
    bar.setValue (100, "100");
    const auto image = snapshot (bar);
    EXPECT_EQ (argbAt (image, 10, 74), 0xff20c020u); // top at -75, 151 rows
    EXPECT_NE (argbAt (image, 10, 76), 0xff20c020u);
    EXPECT_EQ (argbAt (image, 3, 40), 0u) << "left of the bar: (40 - 32) / 2 = 4";
    EXPECT_EQ (bar.images[0].getPixelAt (0, 0).getARGB(), 0xff20c020u) << "painting keeps the page's image";
    // The slot's lip darkens the bar's top rows.
    EXPECT_LT (image.getPixelAt (10, 3).getGreen(), 0xc0);
    EXPECT_EQ (argbAt (image, 10, 20), 0xff20c020u);
}

// min 5 with max 5 holds one value; max 3 holds none.
TEST_F (StsContTest, EmptyRangeRestsAtTheBottomAndDragsAskTheMinimum)
{
    for (const auto kind : { ControlKind::knob, ControlKind::fader, ControlKind::drawbar })
    {
        for (const auto max : { 5, 3 }) // one value; none
        {
            auto& c = make (kind, 5, max, "Empty", 60, 190);
            EXPECT_EQ (c.getKnobFrame(), 0);
            // Drawbars rest at 110; knobs and faders rest at frame 0 with cap 138.
            EXPECT_EQ (c.getCapTop(), kind == ControlKind::drawbar ? 110 : 138);

            // Before any value the control stands at min - 1: a drag asks min.
            press (c, 20, 20);
            dragTo (c, 60, 0);
            EXPECT_EQ (recorder.values(), std::vector<int> { 5 }) << (int) kind << " " << max;
            release (c, 60, 0);
            recorder.words.clear();

            c.setValue (9, "9");
            // setValue clamps into the range; with max below min the result is still min.
            EXPECT_EQ (c.getValue(), 5);
            EXPECT_EQ (c.getKnobFrame(), 0);
            EXPECT_EQ (c.getCapTop(), kind == ControlKind::drawbar ? 110 : 138);

            // Drags up-right, down-left and back to the press point, then the wheel both ways; at
            // min with nothing else in range, none of them asks a different value.
            for (const auto& to : { juce::Point<int> (60, 0), juce::Point<int> (0, 180), juce::Point<int> (20, 20) })
            {
                press (c, 20, 20);
                dragTo (c, to.x, to.y);
                release (c, to.x, to.y);
            }
            wheel (c, 1.0f);
            wheel (c, -1.0f);
            EXPECT_TRUE (recorder.words.empty()) << (int) kind << " " << max;

            snapshot (c); // paints without dividing by the empty range
        }
    }
}

//==============================================================================
TEST_F (StsContTest, ClicksReportByKind)
{
    struct Click
    {
        const char* name;
        ControlKind kind;
        int min, max;
        bool setValueFirst;
        int value;
        int pressX, pressY, releaseX, releaseY;
        std::vector<int> codes, values;
    };

    // The drop-down reports its current value with code 4 on release. Pads and centred lamps
    // report code 6 on press, asking max when the value is min and min otherwise, so a control
    // with no value yet (min − 1) asks min. Cycle buttons report code 7 on release with the next
    // value, wrapping max to min.
    const Click cases[] = {
        // Drop-down: the press counts below the caption row, the release below 13.
        { "drop-down", ControlKind::dropDown, 0, 9, true, 4, 20, 11, 20, 14, { 4 }, { 4 } },
        { "drop-down press on caption", ControlKind::dropDown, 0, 9, true, 4, 20, 10, 20, 20, {}, {} },
        { "drop-down release high", ControlKind::dropDown, 0, 9, true, 4, 20, 11, 20, 13, {}, {} },
        // Pad: the top from the bottom, the bottom from anything else.
        { "pad at min", ControlKind::pad, 0, 127, true, 0, 20, 70, 20, 70, { 6 }, { 127 } },
        { "pad above min", ControlKind::pad, 0, 127, true, 1, 20, 70, 20, 70, { 6 }, { 0 } },
        { "pad at max", ControlKind::pad, 2, 9, true, 9, 20, 70, 20, 70, { 6 }, { 2 } },
        { "pad before a value", ControlKind::pad, 2, 9, false, 0, 20, 70, 20, 70, { 6 }, { 2 } },
        // Centred lamp on 60 px: only 20 < x < 40 counts.
        { "lamp off", ControlKind::centredLamp, 0, 1, true, 0, 21, 5, 21, 5, { 6 }, { 1 } },
        { "lamp on", ControlKind::centredLamp, 0, 1, true, 1, 39, 5, 39, 5, { 6 }, { 0 } },
        { "lamp left edge", ControlKind::centredLamp, 0, 1, true, 0, 20, 5, 20, 5, {}, {} },
        { "lamp right edge", ControlKind::centredLamp, 0, 1, true, 0, 40, 5, 40, 5, {}, {} },
        { "lamp before a value", ControlKind::centredLamp, 0, 1, false, 0, 30, 5, 30, 5, { 6 }, { 0 } },
        { "lamp from 1 before a value", ControlKind::centredLamp, 1, 2, false, 0, 30, 5, 30, 5, { 6 }, { 1 } },
        // Cycle button: on the release, the next value; the maximum wraps.
        { "cycle", ControlKind::cycleButton, 0, 2, true, 0, 5, 5, 5, 5, { 7 }, { 1 } },
        { "cycle at max", ControlKind::cycleButton, 0, 2, true, 2, 5, 5, 5, 5, { 7 }, { 0 } },
        { "cycle two-way", ControlKind::cycleButton, 0, 1, true, 1, 5, 5, 5, 5, { 7 }, { 0 } },
        { "cycle before a value", ControlKind::cycleButton, 3, 5, false, 0, 5, 5, 5, 5, { 7 }, { 3 } },
        // No click action.
        { "display box", ControlKind::displayBox, 0, 9, true, 3, 20, 20, 20, 20, {}, {} },
        { "lamp toggle", ControlKind::lampToggle, 0, 1, true, 0, 5, 5, 5, 5, {}, {} },
        { "knob click", ControlKind::knob, 0, 9, true, 3, 20, 20, 20, 20, {}, {} },
    };

    for (const auto& c : cases)
    {
        // Made 60 px wide, so the centred lamp's active band is 20 < x < 40.
        auto& control = make (c.kind, c.min, c.max);
        if (c.setValueFirst)
            control.setValue (c.value, {});
        recorder.words.clear();

        press (control, c.pressX, c.pressY);
        // Reports already made by the press, to tell press-time reporting from release-time
        // reporting.
        const auto onPress = recorder.words.size();
        release (control, c.releaseX, c.releaseY);

        EXPECT_EQ (recorder.codes(), c.codes) << c.name;
        EXPECT_EQ (recorder.values(), c.values) << c.name;
        if (c.kind == ControlKind::pad || c.kind == ControlKind::centredLamp)
            EXPECT_EQ (onPress, c.codes.size()) << c.name << ": reported on the press";
        else
            EXPECT_EQ (onPress, 0u) << c.name << ": reported on the release";
    }
}

// Any non-zero delta steps one unit by its sign, so −0.1 steps down. A step past either end
// reports nothing, and the wheel never wraps a cycle button. With no value yet the control stands
// at min − 1, so either direction asks min. Every wheel report carries code 7.
TEST_F (StsContTest, WheelReportsOnlyAChange)
{
    const struct
    {
        ControlKind kind;
        int min, max;
        bool setValueFirst;
        int value;
        float delta;
        std::vector<int> values;
    } cases[] = {
        { ControlKind::knob, 0, 127, true, 127, 1.0f, {} },
        { ControlKind::knob, 0, 127, true, 0, -1.0f, {} },
        { ControlKind::knob, 0, 127, true, 5, 1.0f, { 6 } },
        { ControlKind::knob, 0, 127, true, 5, -0.1f, { 4 } },
        { ControlKind::knob, 0, 127, true, 5, 0.0f, {} },
        { ControlKind::fader, -96, 24, true, -96, -1.0f, {} },
        { ControlKind::fader, -96, 24, true, -96, 1.0f, { -95 } },
        { ControlKind::dropDown, 0, 3, true, 3, 1.0f, {} },
        { ControlKind::cycleButton, 0, 1, true, 1, 1.0f, {} }, // no wrap on the wheel
        { ControlKind::pad, 0, 1, true, 0, 1.0f, { 1 } },
        { ControlKind::displayBox, 0, 9, true, 9, -1.0f, { 8 } },
        { ControlKind::lampToggle, 0, 1, true, 1, -1.0f, { 0 } },
        // Before any value (min - 1), either way asks min.
        { ControlKind::knob, 10, 20, false, 0, 1.0f, { 10 } },
        { ControlKind::knob, 10, 20, false, 0, -1.0f, { 10 } },
    };

    for (const auto& c : cases)
    {
        auto& control = make (c.kind, c.min, c.max);
        if (c.setValueFirst)
            control.setValue (c.value, {});
        recorder.words.clear();

        wheel (control, c.delta);
        EXPECT_EQ (recorder.values(), c.values) << (int) c.kind << " at " << c.value << " by " << c.delta;
        for (const auto code : recorder.codes())
            EXPECT_EQ (code, 7);
    }
}

TEST_F (StsContTest, HoverIsReportedOnlyWhenAsked)
{
    // reportsHover is off by default.
    auto& quiet = make (ControlKind::knob, 0, 127);
    quiet.mouseEnter (mouseAt (quiet, 5.0f, 5.0f));
    quiet.mouseExit (mouseAt (quiet, 5.0f, 5.0f));
    EXPECT_TRUE (recorder.words.empty());

    auto& hover = make (ControlKind::knob, 0, 127);
    hover.setValue (90, {});
    hover.reportsHover = true;
    hover.mouseEnter (mouseAt (hover, 5.0f, 5.0f));
    hover.mouseExit (mouseAt (hover, 5.0f, 5.0f));
    // Enter reports code 2 and exit code 3, both with value 0 whatever the control holds.
    EXPECT_EQ (recorder.codes(), (std::vector<int> { 2, 3 }));
    EXPECT_EQ (recorder.values(), (std::vector<int> { 0, 0 }));
}

TEST_F (StsContTest, ControlNeverGivenAKindDrawsAndReportsNothing)
{
    StsCont placeholder (engine);
    placeholder.addListener (&recorder);
    placeholder.reportsHover = true;
    placeholder.setSize (40, 40);
    // A control never given a kind holds −9.
    EXPECT_EQ (placeholder.getValue(), -9);

    placeholder.mouseEnter (mouseAt (placeholder, 5.0f, 5.0f));
    placeholder.mouseDown (mouseAt (placeholder, 20.0f, 20.0f));
    placeholder.mouseDrag (mouseAt (placeholder, 30.0f, 0.0f));
    placeholder.mouseUp (mouseAt (placeholder, 30.0f, 0.0f));
    placeholder.mouseWheelMove (mouseAt (placeholder, 5.0f, 5.0f), WidgetEvents::wheel (1.0f));
    placeholder.mouseExit (mouseAt (placeholder, 5.0f, 5.0f));
    EXPECT_TRUE (recorder.words.empty());

    // The lamp toggle holds a value and draws nothing either.
    auto& lamp = make (ControlKind::lampToggle, 0, 1, "Mute", 40, 40);
    lamp.setValue (1, "On");
    EXPECT_EQ (lamp.getValue(), 1);

    for (auto* c : { &placeholder, &lamp })
    {
        const auto image = snapshot (*c);
        // Every third pixel in each direction is sampled.
        for (int y = 0; y < 40; y += 3)
            for (int x = 0; x < 40; x += 3)
                ASSERT_EQ (argbAt (image, x, y), 0u) << x << "," << y;
    }
}

//==============================================================================
TEST_F (StsContTest, WordsCarryIdGroupIndexAndNegativeValues)
{
    // Worked word: code 1 << 48, id 300 << 32, group × 16 + index = 181 << 16, and −58 in the low
    // 16 bits as 0x10000 − 58 = 0xffc6.
    auto& fader = make (ControlKind::fader, -96, 24);
    fader.id = 300;
    fader.group = 11;
    fader.index = 5;
    fader.setValue (0, {});

    press (fader, 20, 50);
    dragTo (fader, 20, 100); // asks -58
    ASSERT_EQ (recorder.words.size(), 1u);
    const auto expected = (juce::uint64 { 1 } << 48) | (juce::uint64 { 300 } << 32) | (juce::uint64 { 11 * 16 + 5 } << 16) | 0xffc6u;
    EXPECT_EQ (recorder.words[0], expected);
    EXPECT_EQ (PanelEventWord::value (recorder.words[0]), -58);
    EXPECT_EQ (recorder.sources[0], &fader);

    // The lowest value a fader asks, and a wheel below zero, keep the fields above.
    dragTo (fader, 20, 180);
    // The drag below the bottom asked the minimum, −96. The value is still 0, so the wheel asks −1
    // (low bits 0xffff) without disturbing the id, group or index.
    wheel (fader, -1.0f);
    for (const auto w : recorder.words)
    {
        EXPECT_EQ (PanelEventWord::id (w), 300);
        EXPECT_EQ (PanelEventWord::groupAndIndex (w), 181);
    }
    EXPECT_EQ (recorder.values(), (std::vector<int> { -58, -96, -1 }));
    EXPECT_EQ (recorder.codes(), (std::vector<int> { 1, 1, 7 }));
}

TEST_F (StsContTest, ListenersAreToldOnceEachFromTheLastAdded)
{
    std::vector<char> order;
    StsContRecorder a, b, c;
    a.onReport = [&] (StsCont&, juce::uint64)
    { order.push_back ('a'); };
    b.onReport = [&] (StsCont&, juce::uint64)
    { order.push_back ('b'); };
    c.onReport = [&] (StsCont&, juce::uint64)
    { order.push_back ('c'); };

    StsCont control (engine);
    control.setKind (1, {}, 0, 0, 60, 80, 0, 127, ControlKind::knob);
    control.addListener (&a);
    control.addListener (&b);
    // The repeated a is ignored.
    control.addListener (&a);
    control.addListener (&c);
    control.setValue (3, {});

    wheel (control, 1.0f);
    // One wheel report reached each listener once, last added first.
    EXPECT_EQ (order, (std::vector<char> { 'c', 'b', 'a' }));
}

TEST_F (StsContTest, ListenerMaySetTheValueFromInsideTheReport)
{
    auto& knob = make (ControlKind::knob, 0, 127);
    knob.setValue (50, "50");

    // The page: apply the asked value at once.
    StsContRecorder page;
    // Applies each asked value during the report, as a page does.
    page.onReport = [] (StsCont& source, juce::uint64 w)
    { source.setValue (PanelEventWord::value (w), juce::String (PanelEventWord::value (w))); };
    knob.addListener (&page);

    press (knob, 30, 30);
    // 5 px right of the press asks 55, which the page applies at once; the frame follows.
    dragTo (knob, 35, 30);
    EXPECT_EQ (knob.getValue(), 55);
    EXPECT_EQ (knob.getValueText(), "55");
    EXPECT_EQ (knob.getKnobFrame(), 25);
    dragTo (knob, 35, 30); // the value is there already
    // Asking the value already held reports nothing, so the recorder sees only 55 and 56.
    dragTo (knob, 36, 30);
    release (knob, 36, 30);
    EXPECT_EQ (recorder.values(), (std::vector<int> { 55, 56 })) << "the recorder, added first, is told last, after the page";
    EXPECT_EQ (knob.getValue(), 56);

    // The same for a pad (on the press) and a cycle button (on the release).
    auto& pad = make (ControlKind::pad, 0, 1);
    pad.addListener (&page);
    // At the minimum a pad asks its maximum, which is applied on the press.
    pad.setValue (0, {});
    press (pad, 20, 70);
    release (pad, 20, 70);
    EXPECT_EQ (pad.getValue(), 1);

    auto& cycle = make (ControlKind::cycleButton, 0, 2);
    cycle.addListener (&page);
    // At the maximum the cycle wraps to 0 on release.
    cycle.setValue (2, {});
    press (cycle, 5, 5);
    release (cycle, 5, 5);
    EXPECT_EQ (cycle.getValue(), 0);
}

TEST_F (StsContTest, ListenerMayDeleteTheControl)
{
    struct Gesture
    {
        const char* name;
        ControlKind kind;
        std::function<void (StsContTest&, StsCont&)> run;
    };

    // Each gesture makes exactly one report; the closer, added last, is told first and deletes the
    // control during it.
    const Gesture gestures[] = {
        { "pad press", ControlKind::pad, [] (StsContTest& t, StsCont& c)
          { t.press (c, 20, 70); } },
        { "lamp press", ControlKind::centredLamp, [] (StsContTest& t, StsCont& c)
          { t.press (c, 30, 5); } },
        { "cycle release", ControlKind::cycleButton, [] (StsContTest& t, StsCont& c)
          {
              t.press (c, 5, 5);
              t.release (c, 5, 5);
          } },
        { "drop-down release", ControlKind::dropDown, [] (StsContTest& t, StsCont& c)
          {
              t.press (c, 20, 20);
              t.release (c, 20, 20);
          } },
        { "knob drag", ControlKind::knob, [] (StsContTest& t, StsCont& c)
          {
              t.press (c, 20, 20);
              t.dragTo (c, 50, 20); // 30 px: two steps of a short range
          } },
        { "fader drag", ControlKind::fader, [] (StsContTest& t, StsCont& c)
          {
              t.press (c, 20, 20);
              t.dragTo (c, 20, 6);
          } },
        { "wheel", ControlKind::knob, [] (StsContTest& t, StsCont& c)
          { t.wheel (c, 1.0f); } },
        { "hover", ControlKind::knob, [] (StsContTest&, StsCont& c)
          {
              c.reportsHover = true;
              c.mouseEnter (mouseAt (c, 5.0f, 5.0f));
          } },
    };

    for (const auto& g : gestures)
    {
        juce::Component parent;
        auto owned = std::make_unique<StsCont> (engine);
        auto* control = owned.get();
        parent.addAndMakeVisible (*control);
        // Range 0..4 at value 2, so each gesture asks something else: a 30-px knob drag is two
        // steps of a short range, and a wheel step asks 3.
        control->setKind (7, {}, 0, 0, 60, 80, 0, 4, g.kind);
        control->setValue (2, {});

        // Added first, so told last: must not be told once the control is gone.
        StsContRecorder toldAfter;
        control->addListener (&toldAfter);
        StsContRecorder closer;
        // Resetting owned destroys the control in the middle of its own report.
        closer.onReport = [&owned] (StsCont&, juce::uint64)
        { owned.reset(); };
        control->addListener (&closer);

        g.run (*this, *control);
        EXPECT_EQ (owned, nullptr) << g.name;
        EXPECT_EQ (closer.words.size(), 1u) << g.name;
        EXPECT_TRUE (toldAfter.words.empty()) << g.name;
        // Destroying the control also removed it from its parent.
        EXPECT_EQ (parent.getNumChildComponents(), 0) << g.name;
    }
}

//==============================================================================
TEST_F (StsContTest, SetKindRestartsTheValueAndKeepsItsText)
{
    auto& control = make (ControlKind::knob, 0, 127, "Cutoff");
    // A fresh control stands at min − 1, here −1.
    EXPECT_EQ (control.getValue(), -1);
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (10, 20, 60, 80));
    // The same bounds in floating point.
    EXPECT_EQ (control.getPanelBounds(), juce::Rectangle<float> (10.0f, 20.0f, 60.0f, 80.0f));
    EXPECT_EQ (control.getValueText(), "");
    control.setValue (64, "64");

    // Re-purposed, as the program page does: below the new range, old text.
    control.setKind (41, "Mode", 5, 6, 34, 11, 3, 5, ControlKind::cycleButton);
    EXPECT_EQ (control.id, 41);
    // Re-kinding restarts the value at the new min − 1 (3 − 1 = 2) while the old text stays.
    EXPECT_EQ (control.getValue(), 2);
    EXPECT_EQ (control.getValueText(), "64");
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (5, 6, 34, 11));
    EXPECT_EQ (control.getKind(), ControlKind::cycleButton);

    control.setValue (4, "4");
    EXPECT_EQ (control.getValue(), 4);
    control.setValue (-100, "low");
    // setValue clamps: −100 becomes the minimum, 3.
    EXPECT_EQ (control.getValue(), 3);
}

TEST_F (StsContTest, ImagesAreFetchedAtTheFirstPaintOfTheirKind)
{
    auto& control = make (ControlKind::dropDown, 0, 9, "Mode", 150, 34);
    // Making the control fetches nothing.
    for (std::size_t id = 0; id < SkinGeometry::imageCount; ++id)
        EXPECT_EQ (images.requestsFor (static_cast<ImageId> (id)), 0) << "image " << id;
    EXPECT_FALSE (control.images[0].isValid());

    snapshot (control);
    snapshot (control);
    // Two paints, one fetch of each drop-down image.
    EXPECT_EQ (images.requestsFor (ImageId::dropDownBody), 1);
    EXPECT_EQ (images.requestsFor (ImageId::dropDownEnd), 1);
    EXPECT_EQ (images.requestsFor (ImageId::dropDownHighlight), 1);
    // images[2] holds the highlight, 113 px wide.
    EXPECT_EQ (control.images[2].getWidth(), 113);

    // A new kind forgets the old images; a drawbar keeps what the page gives.
    control.setKind (40, {}, 0, 0, 40, 165, 0, 127, ControlKind::drawbar);
    EXPECT_FALSE (control.images[0].isValid());
    const auto handle = stsContFlatImage (32, 151, 0xff808080);
    control.images[0] = handle;
    snapshot (control);
    // juce::Image equality compares the shared pixel data, so the page's own handle is kept, not a
    // copy or a fetched image.
    EXPECT_TRUE (control.images[0] == handle);
    EXPECT_FALSE (control.images[1].isValid());
}

TEST_F (StsContTest, ValueColourMayBeSetAfterTheKind)
{
    const struct
    {
        ControlKind kind;
        juce::uint32 value;
    } cases[] = {
        { ControlKind::dropDown, 0xfffcfcfc },
        { ControlKind::displayBox, 0xffffffff },
        { ControlKind::cycleButton, 0xff6e6e6e },
        { ControlKind::knob, 0xffffffff },
    };
    // setKind gives each kind its own default value colour.
    for (const auto& c : cases)
        EXPECT_EQ (make (c.kind, 0, 9).valueColour.getARGB(), c.value) << (int) c.kind;

    // The page's own colour, given after setKind, is the one drawn.
    auto& box = make (ControlKind::displayBox, 0, 9, {}, 54, 26);
    // Set after setKind, so setKind's default no longer applies.
    box.valueColour = juce::Colour (0xffff0000);
    box.setValue (8, "888888");
    const auto image = snapshot (box);
    int red = 0;
    // Rows 13..25 hold the value text below the caption row.
    for (int y = 13; y < 26; ++y)
        for (int x = 0; x < 54; ++x)
            red += stsContNear (image.getPixelAt (x, y), juce::Colour (0xffff0000), 40) ? 1 : 0;
    EXPECT_GT (red, 5);
}

//==============================================================================
TEST_F (StsContTest, DropDownDrawsBodyEndAndClippedHighlight)
{
    // A highlight clear but for its last row, to see where that row lands.
    juce::Image highlight (juce::Image::ARGB, 113, 17, true);
    // Only the last row, 16, is opaque red.
    highlight.clear ({ 0, 16, 113, 1 }, juce::Colour (0xffff0000));
    images.set (ImageId::dropDownHighlight, highlight);

    auto& box = make (ControlKind::dropDown, 0, 9, {}, 150, 40);
    const auto image = snapshot (box);

    // Body and end are squeezed from 18 rows into 16: resampled, nearly their own colour.
    const auto body = TestSkinImages::colourOf (ImageId::dropDownBody);
    const auto end = TestSkinImages::colourOf (ImageId::dropDownEnd);
    // The body runs from y 16 to 31; row 15 above it is clear.
    EXPECT_TRUE (stsContNear (image.getPixelAt (100, 16), body, 2));
    EXPECT_TRUE (stsContNear (image.getPixelAt (100, 31), body, 2));
    EXPECT_EQ (argbAt (image, 100, 15), 0u);
    // The body ends at x 135, and the 14-px end runs from 136 to the right edge.
    EXPECT_TRUE (stsContNear (image.getPixelAt (135, 20), body, 2));
    EXPECT_TRUE (stsContNear (image.getPixelAt (136, 20), end, 2));
    EXPECT_TRUE (stsContNear (image.getPixelAt (149, 31), end, 2));
    // The highlight's 17 rows at their own height, stretched across the width.
    EXPECT_EQ (argbAt (image, 5, 32), 0xffff0000u);
    EXPECT_EQ (argbAt (image, 145, 32), 0xffff0000u);
    // Drawn from y 16 at its own 17 rows, the highlight's last row lands at 32, with nothing at
    // 33.
    EXPECT_EQ (argbAt (image, 5, 33), 0u);
}

// A chain's name is often longer than its box: it is squeezed, then cut with
// an ellipsis, so that its ink stays clear of a drop-down's arrow and inside
// a display box instead of running under the one or off the other.
TEST_F (StsContTest, ALongValueIsFittedClearOfTheArrowAndInsideTheDisplayBox)
{
    const struct
    {
        const char* what;
        ControlKind kind;
        int w, h;
        const char* text;
        juce::Rectangle<int> valueBand; // where the value may leave ink
    } cases[] = {
        { "program page chain box", ControlKind::dropDown, 140, 36, "2562 Organ Rotary Amp", { 0, 16, 140 - 14, 16 } },
        { "program page chain box, longer", ControlKind::dropDown, 140, 36, "2345 Dimension Phase 3 Wide", { 0, 16, 140 - 14, 16 } },
        { "mixer chain button", ControlKind::displayBox, 54, 26, "2345 Dimension Phase 3", { 0, 13, 54, 13 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The range 1..8191 holds 2562.
        auto& control = make (c.kind, 1, 8191, "Insert", c.w, c.h);
        control.setValue (2562, {});
        // The same value drawn without its text, so any pixel that differs in the next snapshot is
        // ink from the text.
        const auto bare = snapshot (control);
        control.setValue (2562, c.text);
        const auto shown = snapshot (control);

        int inside = 0, outside = 0, atEdges = 0;
        for (int y = c.valueBand.getY(); y < c.valueBand.getBottom(); ++y)
            for (int x = 0; x < c.w; ++x)
            {
                if (argbAt (shown, x, y) == argbAt (bare, x, y))
                    continue;
                (c.valueBand.getHorizontalRange().contains (x) ? inside : outside) += 1;
                // Ink on the band's first or last column means a glyph was cut rather than fitted.
                atEdges += x == c.valueBand.getX() || x == c.valueBand.getRight() - 1 ? 1 : 0;
            }

        EXPECT_GT (inside, 40) << "the name is drawn";
        EXPECT_EQ (outside, 0) << "ink under the arrow or past the box";
        EXPECT_EQ (atEdges, 0) << "ink cut off at the band's edge";
    }
}

TEST_F (StsContTest, PadLightsBlueOrPinkWhenOn)
{
    const struct
    {
        int padStyle, value;
        juce::uint32 face;
    } cases[] = {
        { 0, 0, 0xff7e7e7e },
        { 0, 1, 0xff0063e8 },
        { 1, 1, 0xffff80c0 },
        { 1, 0, 0xff7e7e7e },
    };

    // With value 1, padStyle 0 lights blue and padStyle 1 pink; with value 0, both show the grey
    // outline.
    for (const auto& c : cases)
    {
        auto& pad = make (ControlKind::pad, 0, 1, "Hold", 60, 40);
        pad.padStyle = c.padStyle;
        pad.setValue (c.value, {});
        const auto image = snapshot (pad);

        // The outline on the pad's top edge at h - 20, the dark face inside.
        EXPECT_TRUE (stsContNear (image.getPixelAt (30, 20), juce::Colour (c.face))) << c.padStyle << " " << c.value;
        EXPECT_TRUE (stsContNear (image.getPixelAt (30, 30), juce::Colour (0xff292929)));
        EXPECT_EQ (argbAt (image, 30, 17), 0u);
    }
}

TEST_F (StsContTest, CentredLampShowsOffDimAndOnBright)
{
    for (const int v : { 0, 1 })
    {
        auto& lamp = make (ControlKind::centredLamp, 0, 1, "FX", 61, 26);
        lamp.setValue (v, {});
        // The 19-px lamp starts at (61 − 19) / 2 = 21, so x 30 is inside it.
        const auto pixel = snapshot (lamp).getPixelAt (21 + 9, 6);
        const auto id = v == 0 ? ImageId::toggleLampOff : ImageId::toggleLampOn;
        // Off draws the lamp at about alpha 0x66 and on at about 0xe6; with alpha restored, the
        // colour is that lamp image's own.
        EXPECT_NEAR (pixel.getAlpha(), v == 0 ? 0x66 : 0xe6, 1);
        EXPECT_TRUE (stsContNear (pixel.withAlpha ((juce::uint8) 0xff), TestSkinImages::colourOf (id), 3)) << v;
        EXPECT_EQ (argbAt (snapshot (lamp), 20, 6), 0u) << "left of (61 - 19) / 2";
    }
}

TEST_F (StsContTest, DisplayBoxAndCycleButtonDrawTheirImages)
{
    auto& box = make (ControlKind::displayBox, 0, 9, "Chain", 70, 30);
    const auto boxImage = snapshot (box);
    EXPECT_EQ (argbAt (boxImage, 8, 17), stsContColourOf (ImageId::displayBox)); // at (8, 17)
    // Row 29 is clear left of x 8 but covered at x 61.
    EXPECT_EQ (argbAt (boxImage, 7, 29), 0u);
    EXPECT_EQ (argbAt (boxImage, 61, 29), stsContColourOf (ImageId::displayBox));

    auto& cycle = make (ControlKind::cycleButton, 0, 1, {}, 34, 11);
    cycle.itemTexts.add ("A");
    cycle.setValue (0, {});
    EXPECT_EQ (argbAt (snapshot (cycle), 1, 1), stsContColourOf (ImageId::cycleNormal));
    press (cycle, 5, 5);
    // While pressed, the cycle button shows its pressed image.
    EXPECT_EQ (argbAt (snapshot (cycle), 1, 1), stsContColourOf (ImageId::cyclePressed));
}

TEST_F (StsContTest, CycleButtonShowsTheItemTextOfItsValue)
{
    // Text in the normal look's value colour over a black image, so that a
    // drawn text shows as grey ink.
    images.set (ImageId::cycleNormal, stsContFlatImage (34, 11, 0xff000000));
    const auto inkOf = [] (const juce::Image& image)
    {
        int ink = 0;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 34; ++x)
                ink += image.getPixelAt (x, y).getBrightness() > 0.2f ? 1 : 0;
        return ink;
    };

    // Texts are picked by value: index 0 is OFF, index 1 is ON.
    auto& cycle = make (ControlKind::cycleButton, 0, 2, {}, 34, 11);
    cycle.itemTexts.add ("OFF");
    cycle.itemTexts.add ("ON");
    // With no value yet the control stands below its range and shows no text.
    EXPECT_EQ (inkOf (snapshot (cycle)), 0) << "before any value";
    cycle.setValue (1, {});
    EXPECT_GT (inkOf (snapshot (cycle)), 5);
    cycle.setValue (2, {}); // no third text
    EXPECT_EQ (inkOf (snapshot (cycle)), 0);
}

//==============================================================================
TEST_F (StsContTest, BackgroundCopyIsTheParentsRegionAndMakesTheControlOpaque)
{
    // Each column of the panel is coded, so copied pixels show where they came from.
    const auto panel = columnCodedImage (300, 200, true);

    auto& sized = make (ControlKind::displayBox, 0, 9, {}, 70, 30);
    sized.setBounds (30, 40, 70, 30);
    EXPECT_FALSE (sized.isOpaque());
    // Copies the region of the panel under the control's bounds.
    sized.setBackground (panel);
    EXPECT_TRUE (sized.isOpaque());
    EXPECT_TRUE (sized.hasBackgroundCopy());
    const auto image = snapshot (sized);
    // The copy starts at the control's origin (30, 40) and keeps its columns: x 69 maps to 99.
    EXPECT_EQ (argbAt (image, 0, 0), panel.getPixelAt (30, 40).getARGB());
    EXPECT_EQ (argbAt (image, 69, 5), panel.getPixelAt (99, 45).getARGB());

    auto& empty = make (ControlKind::displayBox, 0, 9, {}, 0, 30);
    empty.setBackground (panel);
    // A control with no width takes no copy and stays non-opaque.
    EXPECT_FALSE (empty.isOpaque());
    EXPECT_FALSE (empty.hasBackgroundCopy());
}

namespace
{
struct StsContCountingParent : public juce::Component
{
    // Records the clip of each paint before filling, so tests can count paints over an area.
    void paint (juce::Graphics& g) override
    {
        paints.record (g);
        g.fillAll (juce::Colours::darkgrey);
    }

    PaintClips paints;
};

struct StsContCountingControl : public StsCont
{
    using StsCont::StsCont;

    // Counts its own paints, then draws as usual.
    void paint (juce::Graphics& g) override
    {
        ++paints;
        StsCont::paint (g);
    }

    int paints = 0;
};
} // namespace

TEST_F (StsContTest, ValueChangeWithABackgroundRepaintsOnlyTheControl)
{
    const auto* display = std::getenv ("DISPLAY");
    // Needs a real desktop window, so the test skips without an X display.
    if (display == nullptr || *display == 0)
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    for (const bool withBackground : { true, false })
    {
        StsContCountingParent parent;
        parent.setBounds (100, 100, 300, 240);
        StsContCountingControl knob (engine);
        knob.setKind (1, "Drive", 40, 30, 70, 80, 0, 127, ControlKind::knob);
        knob.setValue (10, "10");
        parent.addAndMakeVisible (knob);
        // A snapshot of the parent alone, children excluded, serves as the knob's background.
        if (withBackground)
            knob.setBackground (parent.createComponentSnapshot (parent.getLocalBounds(), false));

        parent.addToDesktop (0);
        parent.setVisible (true);
        // Waits until both have painted once, then until painting stops, so later counts start
        // from rest.
        ASSERT_TRUE (pumpMessagesUntil ([&]
                                        { return knob.paints > 0 && parent.paints.count() > 0; }));
        pumpMessagesUntilQuiet ([&]
                                { return parent.paints.count() + knob.paints; });
        parent.paints.clear();
        const auto knobPaints = knob.paints;

        // The value change alone triggers the repaints measured below.
        knob.setValue (90, "90");
        ASSERT_TRUE (pumpMessagesUntil ([&]
                                        { return knob.paints > knobPaints; }));
        // Extra pumping gives any parent repaint the chance to arrive.
        pumpMessages (200);

        const auto parentPaintsForTheKnob = parent.paints.within (knob.getBounds());
        // With its background copy the knob is opaque, so JUCE repaints it without the parent;
        // without the copy, the parent also paints under it.
        if (withBackground)
            EXPECT_EQ (parentPaintsForTheKnob, 0);
        else
            EXPECT_GT (parentPaintsForTheKnob, 0) << "a control without its copy takes its parent along";

        // Taken off the desktop before the parent is destroyed.
        parent.removeFromDesktop();
    }
}
