/*
 * Checks one mixer channel strip built over a live processor's engine. It covers the table of row
 * controls with their kinds, captions, panel rectangles, ranges and text colours; the placeholder
 * control that is never parented; the meter and category slot; the clamped range of the out
 * switch; and that the background callback runs only at the first paint. The fixture installs test
 * skin images before building the harness. Every strip is made over the harness processor's engine
 * from a channel number and an optional background callback.
 */
#include "pages/Mixer_Channel.h"
#include "plugin/VanticAudioProcessor.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
// Members are built in declaration order, so the skin override is active before the harness exists
// and stays until the harness is gone. The constructor body then creates the processor.
struct MixerChannelFixture : public ::testing::Test
{
    MixerChannelFixture() { harness.create(); }

    // When no background is given, an empty std::function is passed on to the strip.
    std::unique_ptr<Mixer_Channel> makeStrip (int channel, std::function<juce::Image()> background = {})
    {
        return std::make_unique<Mixer_Channel> (harness.processor->engine, channel, std::move (background));
    }

    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    ProcessorHarness harness;
};
} // namespace

TEST_F (MixerChannelFixture, BuildsTheFifteenRowControlsAsTheStripTableSays)
{
    const struct
    {
        ControlKind kind;
        const char* caption;
        juce::Rectangle<float> bounds;
        int minimum, maximum;
    } rows[] = {
        { ControlKind::displayBox, "Insert", { 2, 2, 54, 26 }, 1, 8191 },
        { ControlKind::cycleButton, "", { 12, 40, 34, 11 }, 0, 1 },
        { ControlKind::centredLamp, "", { 36, 64, 14, 8 }, 0, 1 },
        { ControlKind::displayBox, "Aux 1", { 2, 82, 54, 26 }, 1, 8191 },
        { ControlKind::knob, "", { 2, 110, 54, 60 }, 0, 100 },
        { ControlKind::cycleButton, "", { 12, 170, 34, 11 }, 0, 1 },
        { ControlKind::displayBox, "Aux 2", { 2, 190, 54, 26 }, 1, 8191 },
        { ControlKind::knob, "", { 2, 218, 54, 60 }, 0, 120 },
        { ControlKind::cycleButton, "", { 12, 278, 34, 11 }, 0, 1 },
        { ControlKind::knob, "Pan", { 2, 294, 54, 76 }, -64, 64 },
        { ControlKind::fader, "", { 18, 384, 34, 180 }, -96, 24 },
        { ControlKind::dropDown, "", { -100, -100, 10, 10 }, 0, 2560 },
        { ControlKind::lampToggle, "", { -100, 348, 30, 14 }, 0, 1 },
        { ControlKind::lampToggle, "", { -100, 368, 30, 14 }, 0, 1 },
    };

    auto strip = makeStrip (7);
    EXPECT_EQ (strip->getBounds(), juce::Rectangle<int> (0, 0, 58, 582));
    EXPECT_TRUE (strip->isOpaque());

    // The table holds 14 entries, so controls 0 to 13 are checked against it, and control 14 is
    // checked separately below.
    for (int row = 0; row < (int) std::size (rows); ++row)
    {
        SCOPED_TRACE (row);
        const auto& expected = rows[row];
        auto& c = strip->control (row);
        EXPECT_EQ (c.getKind(), expected.kind);
        EXPECT_EQ (c.getCaption(), expected.caption);
        EXPECT_EQ (c.getPanelBounds(), expected.bounds);
        // Integer bounds are the panel rectangle rounded, so controls with a panel x of -100 also
        // sit at -100 as components.
        EXPECT_EQ (c.getBounds(), expected.bounds.toNearestInt());
        EXPECT_EQ (c.getMinimum(), expected.minimum);
        EXPECT_EQ (c.getMaximum(), expected.maximum);
        // Pale text, but on the light face of an out switch, whose own
        // dark text stays.
        EXPECT_EQ (c.valueColour, juce::Colour (expected.kind == ControlKind::cycleButton ? 0xff6e6e6e : 0xffdddddd));
        EXPECT_EQ (c.getParentComponent(), strip.get());
        // Pan, at row 9, is the only control with alternateKnob set.
        EXPECT_EQ (c.alternateKnob, row == 9) << "only pan has the other face";
        // Only cycle buttons carry item texts, and they carry all three names.
        if (expected.kind == ControlKind::cycleButton)
            EXPECT_EQ (c.itemTexts, juce::StringArray ({ "PRG", "PRE", "POST" }));
        else
            EXPECT_TRUE (c.itemTexts.isEmpty());
    }

    auto& placeholder = strip->control (14);
    EXPECT_EQ (placeholder.getKind(), ControlKind::none);
    EXPECT_TRUE (placeholder.getBounds().isEmpty());
    EXPECT_EQ (placeholder.getParentComponent(), nullptr) << "never drawn";

    EXPECT_EQ (strip->meter().getBounds(), juce::Rectangle<int> (8, 406, 5, 109));
    EXPECT_EQ (strip->categorySlot().getBounds(), juce::Rectangle<int> (0, 565, 58, 18));
    EXPECT_EQ (strip->categorySlot().getKind(), NameSlotKind::category);
    EXPECT_TRUE (strip->categorySlot().isVisible());
}

TEST_F (MixerChannelFixture, OutSwitchesShowTheirTextAndPostStaysOutOfReach)
{
    auto strip = makeStrip (0);
    auto& out = strip->control (1);

    // Three item texts exist, but the switch's maximum is 1: asking for 2 or 5 stores 1, and
    // asking for 0 stores 0.
    for (const int asked : { 0, 1, 2, 5 })
    {
        out.setValue (asked, juce::String (asked));
        EXPECT_EQ (out.getValue(), juce::jmin (asked, 1)) << "the range ends at PRE";
    }
}

TEST_F (MixerChannelFixture, PaintsTheBackgroundItIsGivenAtItsFirstPaintOnly)
{
    // Counts how often the strip asks for its background, showing that the callback runs lazily
    // and only once.
    int asked = 0;
    auto strip = makeStrip (3, [&]
                            {
                                ++asked;
                                return columnCodedImage (58, 582, true); });
    EXPECT_EQ (asked, 0) << "nothing drawn before the first paint";

    const auto first = WidgetEvents::snapshot (*strip);
    // The second snapshot paints again but must reuse the image the first one obtained.
    WidgetEvents::snapshot (*strip);
    EXPECT_EQ (asked, 1);

    // Left of every control: the background's own column and row.
    EXPECT_EQ (first.getPixelAt (1, 300), juce::Colour ((juce::uint8) 1, (juce::uint8) 0, (juce::uint8) (300 & 0xff)));
    EXPECT_EQ (first.getPixelAt (57, 400), juce::Colour ((juce::uint8) 57, (juce::uint8) 0, (juce::uint8) (400 & 0xff)));
}
