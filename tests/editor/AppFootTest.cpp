/*
 * Tests of the footer's text strip. One test installs a fake image cache that logs every area the
 * footer invalidates, to check that setText repaints only the strip, clipped to the footer's
 * width. The other test uses snapshots to check that an empty text paints nothing at all and that
 * text is drawn in white inside a box starting at x 10.
 */
#include "editor/AppFoot.h"

#include "engine/MidiCntrState.h"
#include "standins/VirtualMidiBackend.h"
#include "support/TemporaryFolder.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
/** Stands in for a component's image cache only to hear every area the
    component asks to have repainted. */
struct AppFootRepaintLog : public juce::CachedComponentImage
{
    // It only keeps a reference, so the caller's vector must outlive the component, which owns the
    // cache once it is installed.
    explicit AppFootRepaintLog (std::vector<juce::Rectangle<int>>& log)
        : areas (log)
    {
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        // A full invalidation is logged as -1, -1, -1, -1, so it can be told apart from any real
        // area.
        areas.push_back ({ -1, -1, -1, -1 });
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return true;
    }
    void releaseResources() override {}

    std::vector<juce::Rectangle<int>>& areas;
};

struct AppFootTest : public ::testing::Test
{
    TemporaryFolder folder;
    VirtualMidiBackend noDevices;
    MidiCntrState engine { folder.getFolder(), &noDevices };
    AppFoot footer { engine };
};

struct AppFootRepaintCase
{
    int width;
    std::vector<juce::Rectangle<int>> expected;
};
} // namespace

TEST_F (AppFootTest, SetTextRepaintsOnlyTheTextStrip)
{
    // 996: the footer of a 1028-wide editor; 1201: of the largest; 400 cuts
    // the strip short; 10 and 4 leave no strip at all.
    const AppFootRepaintCase cases[] = {
        { 996, { { 10, 0, 800, 20 } } },
        { 1201, { { 10, 0, 800, 20 } } },
        { 400, { { 10, 0, 390, 20 } } },
        { 11, { { 10, 0, 1, 20 } } },
        { 10, {} },
        { 4, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        AppFoot probe (engine);
        // The position does not show in the log, since invalidated areas are in the footer's own
        // coordinates.
        probe.setBounds (16, 706, c.width, 20);
        // JUCE repaints only visible components, so a hidden footer would log nothing.
        probe.setVisible (true);

        std::vector<juce::Rectangle<int>> areas;
        probe.setCachedComponentImage (new AppFootRepaintLog (areas));
        areas.clear(); // installing the log repaints everything once

        probe.setText ("OFF-LINE");
        EXPECT_EQ (areas, c.expected);
        EXPECT_EQ (probe.getText(), "OFF-LINE");
    }
}

TEST_F (AppFootTest, DrawsTheTextInWhiteAndAnEmptyTextNotEvenABackground)
{
    footer.setBounds (0, 0, 996, 20);

    // With no text, every seventh column of every row must be fully transparent.
    auto shot = WidgetEvents::snapshot (footer);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 996; x += 7)
            ASSERT_EQ (shot.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;

    footer.setText ("Connected - Device Unknown: ON-LINE");
    shot = WidgetEvents::snapshot (footer);

    // Inside the box, any pixel that is not transparent is only counted as white when its alpha is
    // above 200 and each colour channel is above 240. Any painted pixel outside the box counts as
    // a fault.
    const juce::Rectangle<int> textBox (10, 3, 500, 14);
    int white = 0, outside = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 996; ++x)
        {
            const auto p = shot.getPixelAt (x, y);
            if (p.getAlpha() == 0)
                continue;
            if (! textBox.contains (x, y))
                ++outside;
            else if (p.getAlpha() > 200 && p.getRed() > 240 && p.getGreen() > 240 && p.getBlue() > 240)
                ++white;
        }

    EXPECT_GT (white, 40);
    EXPECT_EQ (outside, 0);
    // The text starts at x 10: nothing left of it.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ (shot.getPixelAt (x, y).getAlpha(), 0);
}
