/*
 * Checks the mixer's row of per-channel program slots: the row's fixed size, where each slot sits
 * and which channel it is bound to, the caption text and rectangle for each channel, and what the
 * row paints under test skin images. The paint check reads pixels from a snapshot, finding parting
 * lines by their exact colour and captions by counting bright pixels.
 */
#include "pages/MixButt.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
// Counts pixels brighter than 0.5 inside area. Columns are clipped to the image width, so the
// first caption's area, which starts at x = -1, can still be measured.
int mixButtInkIn (const juce::Image& image, juce::Rectangle<int> area)
{
    int ink = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = juce::jmax (0, area.getX()); x < juce::jmin (image.getWidth(), area.getRight()); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.5f)
                ++ink;
    return ink;
}
} // namespace

TEST (MixButt, HoldsAProgramSlotPerChannelAboveItsStrip)
{
    MixButt row;
    EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (0, 0, 944, 62));

    for (int i = 0; i < MixButt::numSlots; ++i)
    {
        SCOPED_TRACE (i);
        auto& slot = row.slot (i);
        EXPECT_EQ (slot.getKind(), NameSlotKind::program);
        EXPECT_EQ (slot.getChannel(), i);
        // Slots step 61 px apart but are 58 px wide, which leaves a 3 px gap; for example, slot 2
        // spans x 122 to 179.
        EXPECT_EQ (slot.getBounds(), juce::Rectangle<int> (61 * i, 18, 58, 44));
        EXPECT_TRUE (slot.isVisible());
        EXPECT_EQ (slot.getParentComponent(), &row);
    }
}

TEST (MixButt, CaptionsNameEachChannelCountingFromOne)
{
    const struct
    {
        int k;
        const char* caption;
        juce::Rectangle<int> area;
    } cases[] = {
        { 0, "Chn. 1", { -1, 2, 58, 14 } },
        { 4, "Chn. 5", { 243, 2, 58, 14 } },
        { 15, "Chn. 16", { 914, 2, 58, 14 } },
    };

    // Each caption area starts one pixel left of its slot: channel index 4 gives 61 * 4 - 1 = 243,
    // and index 15 gives 914.
    for (const auto& c : cases)
    {
        EXPECT_EQ (MixButt::captionOf (c.k), c.caption);
        EXPECT_EQ (MixButt::captionArea (c.k), c.area);
    }
}

TEST (MixButt, PaintsPartingLinesAndEveryCaptionOverItsSlot)
{
    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    MixButt row;
    const auto shot = WidgetEvents::snapshot (row);

    constexpr juce::uint32 line = 0xff5b5b5b;
    EXPECT_EQ (WidgetEvents::argbAt (shot, 300, 0), line) << "the top line";
    for (const int k : { 1, 8, 15 })
    {
        SCOPED_TRACE (k);
        // 61k - 1 is the last pixel of the gap before slot k, where a parting line is expected;
        // 61k + 10 lies inside the slot's own image.
        EXPECT_EQ (WidgetEvents::argbAt (shot, 61 * k - 1, 30), line) << "the line left of the slot";
        EXPECT_EQ (WidgetEvents::argbAt (shot, 61 * k + 10, 30), TestSkinImages::colourOf (SkinGeometry::ImageId::mixerProgramSlot).getARGB());
    }

    // The top row of each caption area is trimmed, and each caption must still light more than 20
    // pixels.
    for (int k = 0; k < MixButt::numSlots; ++k)
        EXPECT_GT (mixButtInkIn (shot, MixButt::captionArea (k).withTrimmedTop (1)), 20) << "caption " << k;
    // Row 1 lies between the top line at row 0 and the caption areas, which begin at row 2.
    EXPECT_EQ (mixButtInkIn (shot, { 0, 1, 944, 1 }), 0) << "no caption reaches the top line's row below";
}
