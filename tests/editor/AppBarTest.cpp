/*
 * Tests of the top bar. The fixture builds a bar over an engine with no devices and with test skin
 * images. An AppBarCommands listener takes the bar's queued commands each time its change message
 * runs. Tests check where each tab sits and how it looks, that every tab press, every drag step on
 * the bar and every menu-button release is reported in order with no repeat dropped, and where the
 * shadows fall in a snapshot.
 */
#include "editor/AppBar.h"

#include "engine/MidiCntrState.h"
#include "standins/VirtualMidiBackend.h"
#include "support/MessagePump.h"
#include "support/TemporaryFolder.h"
#include "support/TestSkinImages.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using WidgetEvents::mouseAt;

/** Every command the bar announces, taken when its change message arrives;
    the last one is the bar's `command`. */
struct AppBarCommands : public juce::ChangeListener
{
    // It registers in the constructor and unregisters in the destructor, so it must not outlive
    // the bar. The fixture declares it after the bar, so it is destroyed first.
    explicit AppBarCommands (AppBar& b)
        : bar (b)
    {
        bar.addChangeListener (this);
    }
    ~AppBarCommands() override { bar.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        // takeCommands drains the queue, so several clicks made before one message runs all arrive
        // in one callback, in order.
        for (const int command : bar.takeCommands())
            seen.push_back (command);
        // seen accumulates over all callbacks, so bar.command must equal the most recent command
        // taken so far, or 0 before any.
        EXPECT_EQ (bar.command, seen.empty() ? 0 : seen.back());
    }

    /** Delivers the pending change messages. */
    void deliver() { pumpMessages (20); }

    AppBar& bar;
    std::vector<int> seen;
};

struct AppBarTest : public ::testing::Test
{
    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    TemporaryFolder folder;
    VirtualMidiBackend noDevices;
    MidiCntrState engine { folder.getFolder(), &noDevices };
    AppBar bar { engine };
    AppBarCommands commands { bar };
};

struct AppBarTabCase
{
    AppBar::TabRole role;
    const char* text;
    int id;
    juce::Rectangle<int> home;
};

// Each tab's role, label, button id and home rectangle. The rows run left to right on screen,
// which is not the role order checked below.
const AppBarTabCase appBarTabs[] = {
    { AppBar::programTab, "PROGRAM", 301, { 42, 12, 96, 33 } },
    { AppBar::multiTab, "MULTI", 302, { 143, 12, 96, 33 } },
    { AppBar::mixerTab, "MIXER", 816, { 252, 12, 90, 33 } },
    { AppBar::controlsTab, "CONTROLS", 817, { 347, 12, 90, 33 } },
    { AppBar::midiTab, "MIDI", 77, { 477, 12, 60, 33 } },
    { AppBar::keysTab, "KEYS", 967, { 542, 12, 60, 33 } },
    { AppBar::aboutTab, "ABOUT", 888, { 607, 12, 60, 33 } },
};
} // namespace

TEST_F (AppBarTest, TabsSitAtTheirHomeRectanglesInTheListOrder)
{
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 0, 1024, 64));

    for (const auto& c : appBarTabs)
    {
        SCOPED_TRACE (c.text);
        auto& tab = bar.getTab (c.role);
        EXPECT_EQ (tab.getText(), c.text);
        EXPECT_EQ (tab.getButtonId(), c.id);
        EXPECT_EQ (tab.getBounds(), c.home);
        EXPECT_EQ (tab.homeBounds, c.home);
        EXPECT_TRUE (tab.isVisible());
        EXPECT_TRUE (tab.noPressedLook);
        EXPECT_EQ (tab.boxHeight, 20);
        EXPECT_EQ (tab.fontHeight, 12.0f);
        EXPECT_FALSE (tab.lit);
    }

    // The list order: PROGRAM, MULTI, MIDI, KEYS, MIXER, CONTROLS, ABOUT.
    const char* order[] = { "PROGRAM", "MULTI", "MIDI", "KEYS", "MIXER", "CONTROLS", "ABOUT" };
    // Casting the index to TabRole assumes the roles run from 0 to tabCount - 1 in list order.
    for (int i = 0; i < AppBar::tabCount; ++i)
        EXPECT_EQ (bar.getTab ((AppBar::TabRole) i).getText(), order[i]);

    EXPECT_EQ (bar.getMenuButton().getBounds(), juce::Rectangle<int> (0, 14, 36, 36));
    EXPECT_EQ (bar.getWindowTools().getBounds(), juce::Rectangle<int> (2, 1, 54, 22));
    EXPECT_FALSE (bar.getWindowTools().isVisible());
}

TEST_F (AppBarTest, EveryClickReportsItsIdAndRepeatsAreNotSuppressed)
{
    for (const auto& c : appBarTabs)
    {
        auto& tab = bar.getTab (c.role);
        // Tabs report on the press. The release adds nothing, since the expected list has one id
        // per tab.
        tab.mouseDown (mouseAt (tab, 10.0f, 15.0f));
        tab.mouseUp (mouseAt (tab, 10.0f, 15.0f));
        commands.deliver();
    }

    auto& program = bar.getTab (AppBar::programTab);
    // Two presses of PROGRAM in a row give 301 twice: repeats are not suppressed.
    for (int i = 0; i < 2; ++i)
    {
        program.mouseDown (mouseAt (program, 10.0f, 15.0f));
        commands.deliver();
    }

    // Clicks that all reach the bar before its message runs are each
    // reported, in order.
    auto& mixer = bar.getTab (AppBar::mixerTab);
    mixer.mouseDown (mouseAt (mixer, 10.0f, 15.0f));
    program.mouseDown (mouseAt (program, 10.0f, 15.0f));
    // A 4 px drag on the bar, from its press point at 800, 30, reports 123 between the tab
    // presses.
    bar.mouseDrag (mouseAt (bar, 804.0f, 30.0f, {}, { 800.0f, 30.0f }));
    program.mouseDown (mouseAt (program, 10.0f, 15.0f));
    commands.deliver();

    // The seven tab ids in screen order, the two PROGRAM repeats, then the batch delivered by one
    // message: 816, 301, 123, 301.
    EXPECT_EQ (commands.seen, (std::vector<int> { 301, 302, 816, 817, 77, 967, 888, 301, 301, 816, 301, 123, 301 }));
}

TEST_F (AppBarTest, EachDragStepOnTheBarReports123AndPressingReportsNothing)
{
    // A press, a move with no button held and a release on the bar queue nothing. Only drag steps
    // report.
    bar.mouseDown (mouseAt (bar, 800.0f, 30.0f));
    bar.mouseMove (mouseAt (bar, 805.0f, 30.0f));
    bar.mouseUp (mouseAt (bar, 805.0f, 30.0f));
    commands.deliver();
    EXPECT_TRUE (commands.seen.empty());

    for (int step = 1; step <= 3; ++step)
    {
        // Each step lies 4 px further from the press at 800, 30, and each drag event reports once.
        bar.mouseDrag (mouseAt (bar, 800.0f + 4.0f * (float) step, 30.0f, {}, { 800.0f, 30.0f }));
        commands.deliver();
    }

    EXPECT_EQ (commands.seen, (std::vector<int> { 123, 123, 123 }));
}

TEST_F (AppBarTest, TheMenuButtonReports128OnMouseUp)
{
    auto& menu = bar.getMenuButton();
    // Unlike the tabs, the menu button reports on release, not on press.
    menu.mouseDown (mouseAt (menu, 18.0f, 18.0f));
    commands.deliver();
    EXPECT_TRUE (commands.seen.empty()) << "a press alone asks for nothing";

    menu.mouseUp (mouseAt (menu, 18.0f, 18.0f));
    commands.deliver();
    // A second release reports again, so the list holds 128 twice.
    menu.mouseUp (mouseAt (menu, 18.0f, 18.0f));
    commands.deliver();

    EXPECT_EQ (menu.value, 128);
    EXPECT_EQ (commands.seen, (std::vector<int> { 128, 128 }));
}

TEST_F (AppBarTest, ShadowsLieTwoPixelsRightAndBelowEachVisibleTab)
{
    bar.getTab (AppBar::keysTab).setVisible (false);

    // The bar alone (the tabs drawn too, but a tab's box stops 2 px short of
    // its right edge, where the shadow still lies).
    const auto shot = bar.createComponentSnapshot (bar.getLocalBounds(), false, 1.0f);
    // The shadow's expected alpha, matched to within 2.
    const int shadowAlpha = 0x6c;

    for (const auto& c : appBarTabs)
    {
        SCOPED_TRACE (c.text);
        // A 20 px box centred in the 33 px home: 12 + (33 - 20) / 2 = 18.
        const int boxTop = c.home.getY() + (c.home.getHeight() - 20) / 2; // 18
        // For PROGRAM, 42 + 96 + 1 = 139, sampled at row 18 + 12 = 30. The hidden KEYS tab must
        // leave 0 there.
        const int right = c.home.getRight() + 1; // inside the shadow, outside the tab
        const int expected = c.role == AppBar::keysTab ? 0 : shadowAlpha;

        EXPECT_NEAR (shot.getPixelAt (right, boxTop + 12).getAlpha(), expected, 2);
        EXPECT_NEAR (shot.getPixelAt (c.home.getCentreX(), boxTop + 2 + 22).getAlpha(), expected, 2);
        // Above and below the shadow: nothing.
        EXPECT_EQ (shot.getPixelAt (right, boxTop + 1).getAlpha(), 0);
        EXPECT_EQ (shot.getPixelAt (c.home.getCentreX(), boxTop + 2 + 24).getAlpha(), 0);
    }

    // Nothing of the bar's own beside the tabs and the menu button.
    EXPECT_EQ (shot.getPixelAt (900, 30).getAlpha(), 0);
}
