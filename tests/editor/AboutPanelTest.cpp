/*
 * Tests of the about overlay. Each test builds a panel over an engine whose MIDI backend lists no
 * devices and whose skin images are the test set. It counts the change messages the panel
 * broadcasts, each being one request to close, and drives the panel through its timer callback,
 * mouse presses and snapshots. Timers are mostly not waited for: the tests call timerCallback
 * directly and pump messages, with one short real timer as the exception. The closing tests check
 * that closeAndDelete ends the modal state and deletes the panel, also when the owner calls it
 * from inside the panel's own change message.
 */
#include "editor/AboutPanel.h"

#include "engine/MidiCntrState.h"
#include "standins/VirtualMidiBackend.h"
#include "support/MessagePump.h"
#include "support/TemporaryFolder.h"
#include "support/TestSkinImages.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using SkinGeometry::ImageId;
using WidgetEvents::ChangeCounter;
using WidgetEvents::mouseAt;

// Members are built in declaration order: the skin override is in place before any panel exists,
// and noDevices is declared before the engine that holds its address, so it outlives the engine.
struct AboutPanelTest : public ::testing::Test
{
    // A closeAfterMs of 0 starts no timer, as WithoutATimeItWaitsForAClick shows. The default 1028
    // x 730 is the size the picture test's first case expects.
    std::unique_ptr<AboutPanel> make (int closeAfterMs, int width = 1028, int height = 730)
    {
        auto panel = std::make_unique<AboutPanel> (engine, closeAfterMs);
        panel->setBounds (0, 0, width, height);
        // Each change message the panel sends counts as one close request in requests.count.
        panel->addChangeListener (&requests);
        return panel;
    }

    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    TemporaryFolder folder;
    VirtualMidiBackend noDevices;
    MidiCntrState engine { folder.getFolder(), &noDevices };
    ChangeCounter requests;
};

/** The editor behind the overlay: one flat colour. */
struct AboutPanelBackdrop : public juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xffff0000)); }
};
} // namespace

TEST_F (AboutPanelTest, ATimedPanelAsksToCloseOnceItsTimeIsUp)
{
    auto panel = make (2000);
    EXPECT_TRUE (panel->timerRunning);
    EXPECT_TRUE (panel->isTimerRunning());
    EXPECT_EQ (panel->getTimerInterval(), 2000);

    // Calling the callback directly stands in for waiting 2000 ms. The change message is
    // asynchronous, so it only reaches requests after the pump.
    panel->timerCallback();
    pumpMessages (20);

    EXPECT_EQ (requests.count, 1);
    // The panel stops its own timer after asking, so it cannot ask a second time.
    EXPECT_FALSE (panel->timerRunning);
    EXPECT_FALSE (panel->isTimerRunning());
}

TEST_F (AboutPanelTest, WithoutATimeItWaitsForAClick)
{
    auto panel = make (0);
    EXPECT_FALSE (panel->timerRunning);
    EXPECT_FALSE (panel->isTimerRunning());

    pumpMessages (30);
    EXPECT_EQ (requests.count, 0);

    // A press anywhere on the panel, here at 500, 100, asks to close.
    panel->mouseDown (mouseAt (*panel, 500.0f, 100.0f));
    pumpMessages (20);
    EXPECT_EQ (requests.count, 1);
}

TEST_F (AboutPanelTest, AClickFirstMeansTheTimerNeverFires)
{
    auto panel = make (2000);
    // The press comes before the timer fires and must stop it, or a second request would follow
    // later.
    panel->mouseDown (mouseAt (*panel, 10.0f, 10.0f));
    EXPECT_FALSE (panel->timerRunning);
    EXPECT_FALSE (panel->isTimerRunning());
    pumpMessages (20);
    EXPECT_EQ (requests.count, 1);

    // With a real (short) timer, left alone well past its time: still the
    // one request of the click.
    auto quick = make (30);
    quick->mouseDown (mouseAt (*quick, 10.0f, 10.0f));
    EXPECT_FALSE (quick->isTimerRunning()) << "a timer left running could fire later than any wait here";
    // 150 ms is five times the 30 ms interval, so a timer left running would have added a third
    // request.
    pumpMessages (150);
    EXPECT_EQ (requests.count, 2);
}

TEST_F (AboutPanelTest, ThePictureIsCentredTwoHundredPixelsDown)
{
    struct Case
    {
        int width;
        int x0;
    };
    // Each case pairs a panel width with the expected left edge of the 500 px wide picture, x0 =
    // (width - 500) / 2 rounded down: (1028 - 500) / 2 = 264, and 1233 gives 366.5, so 366. Widths
    // of 452 and 501 give -24 and 0, clipping the picture or touching the edge.
    const Case cases[] = { { 1028, 264 }, { 1233, 366 }, { 452, -24 }, { 501, 0 } };
    const auto pictureColour = TestSkinImages::colourOf (ImageId::aboutPicture).getARGB();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        auto panel = make (0, c.width, 730);
        const auto shot = panel->createComponentSnapshot (panel->getLocalBounds(), false, 1.0f);

        // The probes are clamped into the panel. For width 452 and x0 of -24, left is 0 and right
        // is min(475, 451) = 451.
        const int left = juce::jmax (c.x0, 0);
        const int right = juce::jmin (c.x0 + 499, c.width - 1);
        EXPECT_EQ (WidgetEvents::argbAt (shot, left, 200), pictureColour);
        EXPECT_EQ (WidgetEvents::argbAt (shot, right, 574), pictureColour);
        // Rows 199 and 575 lie just outside the picture's rows, 200 to 574.
        EXPECT_NE (WidgetEvents::argbAt (shot, left, 199), pictureColour);
        EXPECT_NE (WidgetEvents::argbAt (shot, left, 575), pictureColour);
        // The columns just outside the picture are checked only where they fall inside the panel.
        // For width 501, the right check runs at x 500.
        if (c.x0 > 0)
        {
            EXPECT_NE (WidgetEvents::argbAt (shot, c.x0 - 1, 300), pictureColour);
        }
        if (c.x0 + 500 < c.width)
        {
            EXPECT_NE (WidgetEvents::argbAt (shot, c.x0 + 500, 300), pictureColour);
        }
    }
}

TEST_F (AboutPanelTest, TheEditorBehindShowsThroughTheLayer)
{
    AboutPanelBackdrop editor;
    editor.setBounds (0, 0, 1028, 730);
    auto panel = make (0);
    editor.addAndMakeVisible (*panel);

    // A panel that is not opaque makes the editor paint beneath it, which the snapshot below
    // relies on.
    EXPECT_FALSE (panel->isOpaque());

    const auto shot = editor.createComponentSnapshot (editor.getLocalBounds(), false, 1.0f);
    // Red under 0xdd black: about 0x22 of red is left, no green or blue.
    for (const auto at : { juce::Point<int> (10, 100), juce::Point<int> (1000, 700), juce::Point<int> (600, 150) })
    {
        // The three points lie off the picture, including 600, 150 above its top row, so the dark
        // layer covers the whole panel and not only the area around the picture.
        const auto p = shot.getPixelAt (at.x, at.y);
        EXPECT_NEAR (p.getRed(), 0x22, 3) << at.toString();
        EXPECT_EQ (p.getGreen(), 0) << at.toString();
        // Alpha stays 0xff because the backdrop fills every pixel: the layer darkens the editor
        // without making holes in it.
        EXPECT_EQ (p.getAlpha(), 0xff) << at.toString();
    }
}

TEST_F (AboutPanelTest, ShowsTheVersionAndThreeCreditLines)
{
    auto panel = make (0);
    EXPECT_EQ (panel->versionLabel.getText(), "Version: 1.0.1 - 0 3 1");
    EXPECT_EQ (panel->versionLabel.getBounds(), juce::Rectangle<int> (50, 32, 150, 24));
    EXPECT_TRUE (panel->versionLabel.isVisible());
    EXPECT_FALSE (panel->versionLabel.isEditable());
    EXPECT_EQ (panel->versionLabel.findColour (juce::Label::textColourId).getARGB(), 0xfffffbfbu);

    ASSERT_EQ (AboutPanel::creditLines().size(), 3);
    // This snapshot clips to the panel's bounds, unlike the other snapshots here.
    const auto shot = panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f);

    // Light grey ink above each baseline, starting at x0 + 10 = 274.
    for (const int baseline : { 596, 612, 628 })
    {
        // For each baseline, this scans the 11 rows ending at it across x 240 to 763. Pixels with
        // red and green above 0xb0 count as ink, and any such pixel left of x 273 means the line
        // starts too early.
        int ink = 0, leftOfStart = 0;
        for (int y = baseline - 10; y <= baseline; ++y)
            for (int x = 240; x < 764; ++x)
            {
                const auto p = shot.getPixelAt (x, y);
                if (p.getRed() > 0xb0 && p.getGreen() > 0xb0)
                    (x < 273 ? leftOfStart : ink)++;
            }
        EXPECT_GT (ink, 30) << baseline;
        EXPECT_EQ (leftOfStart, 0) << baseline;
    }

    // The version's light text left of x 200, in the label's box.
    int versionInk = 0;
    // The box is the version label's bounds, (50, 32, 150, 24), so the count only sees the label's
    // own text.
    for (int y = 32; y < 56; ++y)
        for (int x = 50; x < 200; ++x)
            versionInk += shot.getPixelAt (x, y).getRed() > 0xb0 ? 1 : 0;
    EXPECT_GT (versionInk, 40);
}

TEST_F (AboutPanelTest, ClosingStopsHidesEndsModalAndDeletes)
{
    // closeAndDelete takes the pointer by reference and resets it, so an empty pointer must pass
    // through unchanged.
    std::unique_ptr<AboutPanel> none;
    AboutPanel::closeAndDelete (none); // nothing there: nothing happens
    EXPECT_EQ (none, nullptr);

    auto panel = make (2000);
    // The SafePointer turns null only when the component is really deleted, not merely released
    // from the unique_ptr.
    juce::Component::SafePointer<AboutPanel> watch (panel.get());
    panel->enterModalState (false);
    ASSERT_TRUE (panel->isCurrentlyModal (false));

    AboutPanel::closeAndDelete (panel);
    EXPECT_EQ (panel, nullptr);
    EXPECT_EQ (watch, nullptr);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    AboutPanel::closeAndDelete (panel); // closed twice: the second does nothing
    pumpMessages (20);
    EXPECT_EQ (requests.count, 0) << "closing is the owner's answer, not a new request";
}

TEST_F (AboutPanelTest, ItsOwnerMayCloseItFromInsideTheChangeMessage)
{
    // As the editor does: the panel's only listener closes and deletes it
    // while the panel is still delivering its message.
    struct Owner : public juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            ++closes;
            AboutPanel::closeAndDelete (panel);
        }
        std::unique_ptr<AboutPanel> panel;
        int closes = 0;
    };

    // A close request can arrive from either path, timer or press, and both must survive being
    // deleted inside their own message.
    for (const bool byTimer : { true, false })
    {
        Owner owner;
        owner.panel = std::make_unique<AboutPanel> (engine, 2000);
        owner.panel->setBounds (0, 0, 1028, 730);
        owner.panel->addChangeListener (&owner);
        owner.panel->enterModalState (false);

        if (byTimer)
            owner.panel->timerCallback();
        else
            owner.panel->mouseDown (mouseAt (*owner.panel, 10.0f, 10.0f));

        // If the owner never closes the panel, the wait fails and the assertion stops this case.
        ASSERT_TRUE (pumpMessagesUntil ([&]
                                        { return owner.panel == nullptr; }));
        // The extra pumping would show a second message, such as one from a timer still running,
        // as a count of 2.
        pumpMessages (20);
        EXPECT_EQ (owner.closes, 1);
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }
}
