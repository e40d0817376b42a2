/*
 * Checks the close-button strip built with three false flags, driven by direct mouse calls and
 * painted through WidgetEvents snapshots over skin images that TestSkinImages serves and counts. A
 * press alone reports nothing; a release reports code 122 to every registered listener, even when
 * the pointer has left the strip. Listeners are stored once each and called newest first, and a
 * listener may destroy the strip mid-dispatch. The built-with-all-true variant neither paints nor
 * reports and never requests its image.
 */
#include "widgets/WinMovCan.h"

#include "support/TestSkinImages.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using SkinGeometry::ImageId;
using WidgetEvents::mouseAt;

// Appends its tag with each code to a log shared by several recorders, so the order of calls
// across listeners shows up in one vector.
struct WinMovCanRecorder : public winToolListener
{
    WinMovCanRecorder (std::vector<std::pair<char, int>>& log, char name)
        : calls (log)
        , tag (name)
    {
    }

    void windowToolClicked (int code) override { calls.emplace_back (tag, code); }

    // A reference to the fixture's vector, so each recorder must go before the fixture does.
    std::vector<std::pair<char, int>>& calls;
    char tag;
};

/** The library window's close button, sized as its window places it. */
struct WinMovCanTest : public ::testing::Test
{
    // Without a size, mouse positions and snapshots would have no area to fall in.
    WinMovCanTest() { strip.setBounds (0, 0, 70, 22); }

    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    WinMovCan strip { false, false, false };
    std::vector<std::pair<char, int>> calls;
};
} // namespace

TEST_F (WinMovCanTest, ReleaseReportsCloseWhereverThePointerIs)
{
    WinMovCanRecorder a (calls, 'A');
    strip.addListener (&a);

    // Pressed on the cross, released on it, beyond it, and outside the strip.
    const juce::Point<float> releases[] = { { 8.0f, 10.0f }, { 40.0f, 10.0f }, { -30.0f, 90.0f } };
    for (const auto at : releases)
    {
        // Cleared on each pass so every release is judged on its own single entry.
        calls.clear();
        strip.mouseDown (mouseAt (strip, 8.0f, 10.0f));
        EXPECT_EQ (strip.pressedCode, 122);
        EXPECT_TRUE (calls.empty()) << "a press alone reports nothing";

        strip.mouseUp (mouseAt (strip, at.x, at.y, {}, { 8.0f, 10.0f }));
        EXPECT_EQ (strip.releasedCode, 122);
        EXPECT_EQ (calls, (std::vector<std::pair<char, int>> { { 'A', 122 } })) << at.toString();
    }
}

TEST_F (WinMovCanTest, ListenersAreKeptOnceAndCalledLastAddedFirst)
{
    WinMovCanRecorder a (calls, 'A'), b (calls, 'B'), c (calls, 'C');
    strip.addListener (&a);
    strip.addListener (&b);
    // Re-adding a and b leaves one entry each, and b stays before c: re-adding neither duplicates
    // nor reorders.
    strip.addListener (&a);
    strip.addListener (&c);
    strip.addListener (&b);

    strip.mouseDown (mouseAt (strip, 5.0f, 5.0f));
    strip.mouseUp (mouseAt (strip, 5.0f, 5.0f));

    EXPECT_EQ (calls, (std::vector<std::pair<char, int>> { { 'C', 122 }, { 'B', 122 }, { 'A', 122 } }));
}

TEST_F (WinMovCanTest, AListenerMayDeleteTheStrip)
{
    // The library window's content closes the window, and the strip with it.
    struct Closer : public winToolListener
    {
        void windowToolClicked (int) override
        {
            ++calls;
            owned.reset();
        }
        std::unique_ptr<WinMovCan> owned;
        int calls = 0;
    };

    Closer first, second;
    auto owned = std::make_unique<WinMovCan> (false, false, false);
    auto* raw = owned.get();
    // The strip is owned by the listener that deletes it; raw stays usable only until that call.
    second.owned = std::move (owned);
    raw->addListener (&first);
    raw->addListener (&second);

    // A release with no press still reports. second, added last, runs first and deletes the strip,
    // so first is never reached.
    raw->mouseUp (mouseAt (*raw, 5.0f, 5.0f));

    EXPECT_EQ (second.calls, 1);
    EXPECT_EQ (first.calls, 0) << "nothing is called once the strip is gone";
}

TEST_F (WinMovCanTest, DrawsTheCrossAndItsHighlightFromTheStripsFirstColumns)
{
    images.set (ImageId::windowToolsNormal, columnCodedImage (53, 17));
    auto lit = columnCodedImage (53, 17);
    // Solid green makes highlighted pixels tell apart from the red-coded normal strip.
    lit.clear ({ 0, 0, 53, 17 }, juce::Colour (0xff00ff00));
    images.set (ImageId::windowToolsHighlighted, lit);

    auto shot = WidgetEvents::snapshot (strip);
    // Column x of the normal strip at x; nothing beyond the cross, nothing above y 2.
    EXPECT_EQ (shot.getPixelAt (7, 2 + 5).getRed(), 7);
    EXPECT_EQ (shot.getPixelAt (15, 2 + 16).getRed(), 15);
    EXPECT_EQ (shot.getPixelAt (15, 2 + 16).getBlue(), 16);
    // Only source columns 0 to 15 appear, not the whole 53-wide image.
    EXPECT_EQ (shot.getPixelAt (16, 8).getAlpha(), 0);
    EXPECT_EQ (shot.getPixelAt (5, 1).getAlpha(), 0);

    strip.mouseMove (mouseAt (strip, 5.0f, 5.0f));
    EXPECT_TRUE (strip.closeHovered);
    shot = WidgetEvents::snapshot (strip);
    EXPECT_EQ (WidgetEvents::argbAt (shot, 7, 7), 0xff00ff00u);
    EXPECT_EQ (shot.getPixelAt (16, 8).getAlpha(), 0);

    // x 80 lies past the 70-pixel width.
    strip.mouseExit (mouseAt (strip, 80.0f, 5.0f));
    EXPECT_FALSE (strip.closeHovered);
    shot = WidgetEvents::snapshot (strip);
    EXPECT_EQ (shot.getPixelAt (7, 7).getRed(), 7);
}

TEST_F (WinMovCanTest, TheBarsThreeButtonStripNeitherDrawsNorReports)
{
    WinMovCan hidden (true, true, true);
    hidden.setBounds (2, 1, 54, 22);
    WinMovCanRecorder a (calls, 'A');
    hidden.addListener (&a);

    hidden.mouseMove (mouseAt (hidden, 5.0f, 5.0f));
    hidden.mouseDown (mouseAt (hidden, 5.0f, 5.0f));
    hidden.mouseUp (mouseAt (hidden, 5.0f, 5.0f));

    EXPECT_TRUE (calls.empty());
    EXPECT_EQ (hidden.releasedCode, 0);
    EXPECT_EQ (images.requestsFor (ImageId::windowToolsNormal), 0);

    const auto shot = WidgetEvents::snapshot (hidden);
    // Every third column along row 10 stays fully transparent.
    for (int x = 0; x < 54; x += 3)
        EXPECT_EQ (shot.getPixelAt (x, 10).getAlpha(), 0);
}
