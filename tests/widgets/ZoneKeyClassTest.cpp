/*
 * Tests the zone strip: the key-to-pixel geometry of SkinGeometry::zoneKeyX, and how a drag moves
 * a zone's low and high keys together in whole keys. It also covers when a change is reported, row
 * select mode, the dimming of keys outside the zone, and the lazy loading of the strip image. The
 * fixture sizes the widget to 341 by 14 pixels and listens for change messages. Each changes()
 * call delivers whatever is pending and counts it, so each count covers only what the widget sent
 * since the previous call.
 */
#include "widgets/ZoneKeyClass.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using SkinGeometry::ImageId;
using WidgetEvents::mouseAt;

struct ZoneKeyFixture : public ::testing::Test
{
    ZoneKeyFixture()
    {
        zone.setSize (341, 14);
        zone.addChangeListener (&counter);
    }

    ~ZoneKeyFixture() override { zone.removeChangeListener (&counter); }

    // Resets the count and dispatches any pending change message synchronously, so no message loop
    // is needed and earlier messages are not counted again.
    int changes()
    {
        counter.count = 0;
        zone.dispatchPendingMessages();
        return counter.count;
    }

    void setZone (int low, int high)
    {
        zone.lowKey = low;
        zone.highKey = high;
    }

    // Events default to the strip's middle row, y 7 of its 14.
    void press (float x, float y = 7.0f) { zone.mouseDown (mouseAt (zone, x, y)); }
    void dragTo (float x, float y = 7.0f) { zone.mouseDrag (mouseAt (zone, x, y)); }
    void release (float x, float y = 7.0f) { zone.mouseUp (mouseAt (zone, x, y)); }

    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    ZoneKeyClass zone;
    WidgetEvents::ChangeCounter counter;
};
} // namespace

// An octave spans 35 px: key 12 starts at 35 and key 60, five octaves up, at 175. Inside an octave
// the semitone offsets are uneven, for example 4 for key 1, 10 for key 4 and 30 for key 11.
TEST (ZoneKeyGeometry, KeysStartAtTheirOctaveAndSemitoneOffset)
{
    const struct
    {
        int key, x;
    } cases[] = {
        { 0, 0 },
        { 1, 4 },
        { 4, 10 },
        { 11, 30 },
        { 12, 35 },
        { 60, 175 },
        { 73, 214 },
        { 116, 339 }, // 9 octaves (315) + 24
        { 117, 340 }, // the last key that starts inside the 341-px strip
        { 118, 344 },
        { 127, 370 },
        { 128, 374 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (SkinGeometry::zoneKeyX (c.key), c.x) << "key " << c.key;

    // Scans every key from 0 to 127 to confirm that 117 is the highest one starting left of the
    // 341-px width.
    int lastInside = 0;
    for (int key = 0; key <= 127; ++key)
        if (SkinGeometry::zoneKeyX (key) < 341)
            lastInside = key;
    EXPECT_EQ (lastInside, 117);
}

// Worked cases: 27 px left is 27 × 127 / 341 ≈ 10.06 keys, truncated to 10, so 60-72 becomes
// 50-62. 2 px is 0.74 of a key and moves nothing, while 3 px is 1.1 keys and moves one. At the
// ends the width is kept. 5-15 dragged 50 px left asks for 18 keys and stops at 0-10. 90-120
// dragged 200 px right asks for 74 and stops at 97-127.
TEST_F (ZoneKeyFixture, DragMovesTheWholeZoneKeyByKeyWithinTheKeyboard)
{
    // 341 / 127 = 2.685 px per key; the keys moved are truncated.
    const struct
    {
        int low, high;
        float pressX, dragX;
        int newLow, newHigh;
        int changes;
    } cases[] = {
        { 60, 72, 200.0f, 173.0f, 50, 62, 1 }, // 27 px left: 10 keys
        { 60, 72, 173.0f, 200.0f, 70, 82, 1 },
        { 60, 72, 200.0f, 198.0f, 60, 72, 0 }, // less than a key
        { 60, 72, 200.0f, 197.0f, 59, 71, 1 },
        // Held at the ends, but every step that asks for another key
        // still reports.
        { 0, 127, 150.0f, 100.0f, 0, 127, 1 },
        { 0, 127, 150.0f, 200.0f, 0, 127, 1 },
        { 0, 10, 200.0f, 100.0f, 0, 10, 1 },
        { 5, 15, 200.0f, 150.0f, 0, 10, 1 },
        { 100, 127, 100.0f, 200.0f, 100, 127, 1 },
        { 90, 120, 100.0f, 300.0f, 97, 127, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.low) + "-" + juce::String (c.high) + " from " + juce::String (c.pressX) + " to " + juce::String (c.dragX));
        setZone (c.low, c.high);
        press (c.pressX);
        // A press alone reports nothing.
        EXPECT_EQ (changes(), 0);
        dragTo (c.dragX);
        EXPECT_EQ (zone.lowKey, c.newLow);
        EXPECT_EQ (zone.highKey, c.newHigh);
        EXPECT_EQ (changes(), c.changes);
        release (c.dragX);
        // Drains whatever the release sent so it is not counted in the next case.
        changes();
    }
}

// Every drag is measured from the press at x 200, not from the previous drag. 190 is 10 px, or
// 3.72 keys, so 72 drops by 3 to 69. 11.4 px gives 4.25 keys, the same 4 as at 189, so nothing is
// reported. Back at 200 restores 72, and 227 is 27 px, or 10 keys, so 82.
TEST_F (ZoneKeyFixture, EachDragStepCountsFromThePress)
{
    setZone (60, 72);
    press (200.0f);

    const struct
    {
        float x;
        int high, changes;
    } steps[] = { { 190.0f, 69, 1 }, { 189.0f, 68, 1 }, { 188.6f, 68, 0 } /* still x 189 */, { 200.0f, 72, 1 }, { 227.0f, 82, 1 } };

    for (const auto& s : steps)
    {
        dragTo (s.x);
        EXPECT_EQ (zone.highKey, s.high) << s.x;
        EXPECT_EQ (zone.lowKey, s.high - 12) << s.x;
        EXPECT_EQ (changes(), s.changes) << s.x;
    }
}

// Releases on the strip's edges (0,0 and 341,14) count as inside and report once more. One pixel
// beyond any edge reports nothing.
TEST_F (ZoneKeyFixture, ReleaseReportsOnlyInsideTheStrip)
{
    const struct
    {
        float x, y;
        int changes;
    } cases[] = {
        { 0.0f, 0.0f, 1 },
        { 341.0f, 14.0f, 1 },
        { 170.0f, 7.0f, 1 },
        { 342.0f, 7.0f, 0 },
        { -1.0f, 7.0f, 0 },
        { 170.0f, 15.0f, 0 },
        { 170.0f, -1.0f, 0 },
    };

    for (const auto& c : cases)
    {
        setZone (60, 72);
        press (200.0f);
        dragTo (173.0f);
        ASSERT_EQ (changes(), 1);
        release (c.x, c.y);
        EXPECT_EQ (changes(), c.changes) << c.x << "," << c.y;
        // Released outside, the moves already made stand.
        EXPECT_EQ (zone.highKey, 62);
    }
}

// In row select mode a press reports at once and a drag leaves both keys alone.
TEST_F (ZoneKeyFixture, RowSelectModeReportsThePressAndMovesNothing)
{
    setZone (60, 72);
    zone.rowSelectMode = true;

    press (200.0f);
    EXPECT_EQ (changes(), 1);
    dragTo (100.0f);
    EXPECT_EQ (zone.highKey, 72);
    EXPECT_EQ (zone.lowKey, 60);
    EXPECT_EQ (changes(), 0);

    // A drag begun before the mode was set ends with the next press.
    zone.rowSelectMode = false;
    // This press starts a drag in normal mode. The press made after switching modes must end it,
    // otherwise the following drag would still move the zone.
    press (200.0f);
    zone.rowSelectMode = true;
    press (200.0f);
    changes();
    dragTo (100.0f);
    EXPECT_EQ (zone.highKey, 72);
    EXPECT_EQ (changes(), 0);
}

TEST_F (ZoneKeyFixture, DimsTheKeysOutsideTheZone)
{
    const auto strip = TestSkinImages::colourOf (ImageId::zoneStrip);
    // Full-brightness columns run from zoneKeyX(low) to zoneKeyX(high + 1), clipped to 0 and 341.
    // For example 60-72 gives 175 to 214, 116-127 gives 339 to the clip at 341, and a negative low
    // starts at the left edge.
    const auto dimmed = strip.overlaidWith (juce::Colour (0x66000000));

    const struct
    {
        int low, high;
        int fullFrom, fullTo; // columns at full brightness
    } cases[] = {
        { 60, 72, 175, 214 },
        { 0, 127, 0, 341 },
        { 0, 0, 0, 4 },
        { 116, 127, 339, 341 },
        { 117, 117, 340, 341 },
        { -3, 11, 0, 35 }, // written below the keyboard by an owner: from the left edge
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.low) + "-" + juce::String (c.high));
        setZone (c.low, c.high);
        const auto image = WidgetEvents::snapshot (zone);

        for (int x = 0; x < 341; ++x)
        {
            const auto expected = x >= c.fullFrom && x < c.fullTo ? strip : dimmed;
            for (const int y : { 0, 7, 13 })
            {
                const auto pixel = image.getPixelAt (x, y);
                // Each channel may differ by one to allow for rounding when the overlay is
                // blended.
                ASSERT_NEAR (pixel.getRed(), expected.getRed(), 1) << x << "," << y;
                ASSERT_NEAR (pixel.getGreen(), expected.getGreen(), 1) << x << "," << y;
                ASSERT_NEAR (pixel.getBlue(), expected.getBlue(), 1) << x << "," << y;
            }
        }
    }
}

// The strip is drawn opaque and, like the wood, fetched only on the first paint and then kept.
TEST_F (ZoneKeyFixture, IsOpaqueAndDecodesNothingBeforeItsFirstPaint)
{
    EXPECT_TRUE (zone.isOpaque());
    EXPECT_EQ (images.requestsFor (ImageId::zoneStrip), 0);
    WidgetEvents::snapshot (zone);
    WidgetEvents::snapshot (zone);
    EXPECT_EQ (images.requestsFor (ImageId::zoneStrip), 1);
}
