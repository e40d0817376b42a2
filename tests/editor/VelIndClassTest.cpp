/*
 * Tests the velocity indicator, which shows the engine's keyboard velocity clamped to 0 to 127 as
 * a bar with a caption and sets it when dragged. Skin images come from TestSkinImages through a
 * scoped override, so drawn pixels can be compared with known colours and image requests can be
 * counted. Drags are made by calling mouseDown and mouseDrag directly, and a recorder on a parent
 * panel catches the repaint areas.
 */
#include "editor/VelIndClass.h"
#include "support/EngineNotes.h"
#include "support/RepaintRecorder.h"
#include "support/TestSkinImages.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using SkinGeometry::ImageId;

struct VelIndClassTest : public ::testing::Test
{
    TestSkinImages images;
    // Declared after images, so the override ends before the images it points to are destroyed.
    SkinImages::ScopedOverride use { images };
    EngineNotes notes;
};
} // namespace

TEST_F (VelIndClassTest, StartsFromTheKeyboardVelocityClamped)
{
    // Each pair is an engine value and the value shown: 200 clamps to 127 and -3 to 0.
    for (const auto& [engineValue, shown] : { std::pair { 100, 100 }, { 200, 127 }, { -3, 0 }, { 5, 5 } })
    {
        notes.engine.keyboardVelocity = engineValue;
        EXPECT_EQ (VelIndClass (notes.engine).getShownVelocity(), shown);
    }
    // Construction alone requests no label image.
    EXPECT_EQ (images.requestsFor (ImageId::velocityLabel), 0);
}

TEST_F (VelIndClassTest, ADragFromTheBarSetsTheVelocityAndRepaintsOnlyTheBar)
{
    juce::Component panel;
    panel.setBounds (0, 0, 200, 176);
    VelIndClass indicator (notes.engine);
    panel.addAndMakeVisible (indicator);
    indicator.setBounds (15, 32, 70, 120);
    panel.setVisible (true);
    // The recorder sits on the panel, so areas are in panel coordinates: the bar area (15, 48, 60,
    // 102) is the indicator's origin (15, 32) plus a local area starting at (0, 16).
    auto& repaints = RepaintRecorder::attachTo (panel);

    // The cases run in order on one indicator, each starting from the value the last one left. A
    // press at x 40 is right of the bar, so no drag starts and 50 stays. From the bar, a drag to y
    // 77 gives 50 and to 122 gives 5, while -40 and 200 clamp to 127 and 0. A drag that leaves the
    // value as it was records no repaint.
    const struct
    {
        int pressX, dragY, velocity;
        bool repainted;
    } cases[] = {
        { 10, 27, 100, false }, // the value it already shows
        { 39, 77, 50, true },
        { 40, 10, 50, false }, // pressed right of the bar: no drag
        { 0, -40, 127, true },
        { 0, 200, 0, true },
        { 0, 122, 5, true },
    };

    for (const auto& c : cases)
    {
        repaints.areas.clear();
        indicator.mouseDown (WidgetEvents::mouseAt (indicator, (float) c.pressX, 60.0f));
        indicator.mouseDrag (WidgetEvents::mouseAt (indicator, (float) c.pressX, (float) c.dragY));
        EXPECT_EQ (indicator.getShownVelocity(), c.velocity) << c.pressX << ", " << c.dragY;
        EXPECT_EQ (notes.engine.keyboardVelocity.load(), c.velocity);
        using Areas = std::vector<juce::Rectangle<int>>;
        const Areas barOnly { { 15, 48, 60, 102 } };
        EXPECT_EQ (repaints.areas, c.repainted ? barOnly : Areas {});
    }

    // Detaches the indicator explicitly before the two locals go out of scope.
    panel.removeChildComponent (&indicator);
}

TEST_F (VelIndClassTest, TheBarShowsTheVelocityAndKbdUpTo4)
{
    // Each shot builds a new indicator, because the shown value is read from the engine when it is
    // constructed.
    const auto shotAt = [this] (int velocity)
    {
        notes.engine.keyboardVelocity = velocity;
        VelIndClass indicator (notes.engine);
        indicator.setBounds (0, 0, 70, 120);
        return WidgetEvents::snapshot (indicator);
    };

    const auto label = TestSkinImages::colourOf (ImageId::velocityLabel);
    // In column 7, velocity 0 is dark at y 110, and 64 is dark at y 60 but lit at y 80, so the bar
    // fills from the bottom in proportion to the value.
    const auto silent = shotAt (0), full = shotAt (127), kbd = shotAt (4), five = shotAt (5);

    EXPECT_EQ (full.getPixelAt (52, 17), label);
    EXPECT_EQ (silent.getPixelAt (7, 110).getARGB(), 0xff101010u) << "dark over the whole bar at 0";
    EXPECT_NE (full.getPixelAt (7, 60).getARGB(), 0xff101010u) << "the bar shows at 127";
    EXPECT_EQ (shotAt (64).getPixelAt (7, 60).getARGB(), 0xff101010u);
    EXPECT_NE (shotAt (64).getPixelAt (7, 80).getARGB(), 0xff101010u);

    const auto differsIn = [] (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return n;
    };

    // In the caption area at (26, 16), 25 by 13, velocities 4 and 5 draw differently while 4 and 0
    // draw alike, so 0 and 4 share the same caption.
    EXPECT_GT (differsIn (kbd, five, { 26, 16, 25, 13 }), 10) << "KBD at 4, 5 at 5";
    EXPECT_EQ (differsIn (kbd, shotAt (0), { 26, 16, 25, 13 }), 0) << "KBD at 0 too";

    int caption = 0;
    // Counts pixels brighter than 0.5 in the top 13 rows across the indicator's 70-pixel width,
    // where the caption is drawn.
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 80 && x < 70; ++x)
            caption += five.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
    EXPECT_GT (caption, 30) << "Note Velocity";
}
