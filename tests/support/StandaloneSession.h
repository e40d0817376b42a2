#pragma once

#include "editor/MainComp.h"
#include "pages/Lib_Manager_Win.h"
#include "support/MessageWaits.h"
#include "support/ShellTerminal.h"
#include "support/StandaloneProcess.h"
#include "support/TemporaryFolder.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

/** The built Standalone; none in the sanitizer builds, which leave it out. */
juce::File standaloneBinary();

/** The text typed at a shell's prompt for a word, whatever it holds. */
std::string quotedForTheShell (const std::string& word);

/** The Standalone on a display of its own, and the waits for what it shows. */
struct StandaloneSession
{
    enum class Start
    {
        /** By the test. */
        directly,
        /** Typed at the prompt of a shell in a terminal window, the
            shell's foreground job, as a user starts it there. */
        fromATerminal
    };

    StandaloneSession (const juce::File& binary, const juce::File& home, Start how);

    /** Waits until the condition holds, for no longer than the hang limit,
        and not at all once the Standalone has ended. Meanwhile the
        Standalone is kept reading its X connection (VirtualDisplay::wake),
        as a user's pointer keeps it reading. */
    template <typename Condition>
    bool waitUntil (Condition condition)
    {
        return wait (condition, true);
    }

    /** As waitUntil, without keeping the Standalone reading its X
        connection: for a wait on what the Standalone must do of itself. */
    template <typename Condition>
    bool waitUnwoken (Condition condition)
    {
        return wait (condition, false);
    }

    /** Waits, no longer than the hang limit, until the window is no longer
        shown, after what it was sent to close it. The Standalone is left to
        read its X connection of itself, unless what it was sent still waits
        there after a while (taken off the connection by one of JUCE's round
        trips, it waits in Xlib's queue until something more comes): it is
        then woken, with every other client held and only after a look that
        finds the window still shown, so that no wake comes after the window
        went. One that did would have it handle what the window's going left
        waiting, which a test of that must see it do of itself. */
    bool waitUntilGone (unsigned long window);

    /** The first window shown that `matches`, once one is. */
    template <typename Matches>
    std::optional<VirtualDisplay::Window> waitForWindow (Matches matches)
    {
        std::optional<VirtualDisplay::Window> found;
        waitUntil ([&]
                   {
                       for (const auto& window : display.shownWindows())
                           if (matches (window))
                               found = window;

                       return found.has_value(); });
        return found;
    }

    /** Waits for the Standalone's own window and keeps it as mainWindow. */
    bool showsItsWindow()
    {
        mainWindow = waitForWindow ([] (const auto& w)
                                    { return w.title == "Tessarin VST"; });
        return mainWindow.has_value();
    }

    /** The editor's top left on the screen: it fills the bottom of the
        window as it was first shown. */
    int editorLeft() const;
    int editorTop() const;

    /** Waits until the editor takes clicks: the About overlay of its first
        opening holds every click until it closes itself, and the menu
        button shows undimmed once it has. */
    bool editorTakesClicks();

    /** Clicks the menu button, and waits for the library window and its
        buttons. */
    std::optional<VirtualDisplay::Window> openLibraryWindow();

    /** Clicks the library window's button whose top left is given, in the
        window. */
    void clickLibraryButton (const VirtualDisplay::Window& library, int left, int top);

    /** Clicks LIBRARY and waits for the LIBRARY view. */
    ::testing::AssertionResult showLibraryView (const VirtualDisplay::Window& library);

    /** In the LIBRARY view, clicks ADD CURRENT and OK to the name the prompt
        offers, waiting for each to show. */
    ::testing::AssertionResult addAnEntry (const VirtualDisplay::Window& library);

    /** The colour of the face of the library window's button whose top
        left is given. */
    std::optional<uint32_t> libraryButtonFace (const VirtualDisplay::Window& library, int left, int top);

    std::string describe()
    {
        std::string text = app.howItEnded() + "; windows shown:";

        for (const auto& window : display.shownWindows())
            text += " \"" + window.title + "\" " + std::to_string (window.width) + "x" + std::to_string (window.height)
                    + "+" + std::to_string (window.x) + "+" + std::to_string (window.y) + ";";

        return text;
    }

    VirtualDisplay display;
    std::optional<ShellTerminal> terminal;
    StandaloneProcess app;
    std::optional<VirtualDisplay::Window> mainWindow;

private:
    template <typename Condition>
    bool wait (Condition condition, bool keepReading)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (hangLimitMilliseconds);

        while (! condition())
        {
            if (app.hasEnded() || std::chrono::steady_clock::now() >= end)
                return false;

            if (keepReading && mainWindow)
                display.wake (mainWindow->id);

            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }

        return true;
    }
};

/** The Standalone started, on its display, and its window shown. */
template <StandaloneSession::Start how>
struct StartedStandalone : public ::testing::Test
{
    void SetUp() override
    {
        if (standaloneBinary() == juce::File())
            GTEST_SKIP() << "the sanitizer builds have no Standalone";

        started.emplace (standaloneBinary(), home.getFolder(), how);
        ASSERT_EQ (started->display.getFailure(), "");

        if (how == StandaloneSession::Start::fromATerminal)
        {
            ASSERT_TRUE (started->terminal->started()) << "no shell in a terminal";
        }

        ASSERT_TRUE (started->app.started()) << "the Standalone did not start";
        ASSERT_TRUE (started->showsItsWindow()) << "no Standalone window: " << started->describe();
    }

    // The Standalone's home, and so its configuration folder, is a fresh one
    // of its own.
    const TemporaryFolder home;
    std::optional<StandaloneSession> started;
};

/** Places in the Standalone's windows, as the editor and the library window
    lay them out. */
namespace StandaloneLayout
{
// The editor fills the bottom of the Standalone's window inside its one-pixel
// frame, below JUCE's title bar and strips.
constexpr int frame = 1;
// JUCE's Options button in the title bar, 60 x 18 at (8, 6).
constexpr int optionsButtonX = 8 + 30;
constexpr int optionsButtonY = 6 + 9;
// The top bar's menu button, 36 x 36 at (0, 14) of the bar, with three grey
// bars, the middle one at (8, 14), 20 x 3.
constexpr int menuButtonX = MainComp::woodWidth + 18;
constexpr int menuButtonY = 32;
constexpr int menuBarY = 14 + 15;
constexpr uint32_t menuBarColour = 0x999999;
// The library window's buttons are 100 x 34, clicked in their middle. Each
// shows its face 10 pixels in from its left and 8 down from its top: the
// top of the grey body its image draws.
constexpr int buttonMiddleX = 50;
constexpr int buttonMiddleY = 17;
constexpr int buttonFaceX = 10;
constexpr int buttonFaceY = 8;
constexpr uint32_t buttonFaceColour = 0x53575e;
// DONE at (width - 120, height - 40), LIBRARY at (130, 22).
constexpr int doneLeft = Lib_Manager_Win::windowWidth - 120;
constexpr int doneTop = Lib_Manager_Win::windowHeight - 40;
constexpr int libraryButtonLeft = 130;
constexpr int libraryButtonTop = 22;
// The LIBRARY view lies at (0, 50), 900 x 528; its LOAD button at
// (width - 120, 10) and its ADD CURRENT button at (width - 120,
// height - 360), where the PRESET BANK view, which the window opens on,
// shows its background. The prompt covers the view in its own colour, with
// OK at (340 + 120, 116) beside Cancel.
constexpr int libraryViewTop = 50;
constexpr int loadLeft = Lib_Manager_Win::windowWidth - 120;
constexpr int loadTop = libraryViewTop + 10;
constexpr int addCurrentLeft = Lib_Manager_Win::windowWidth - 120;
constexpr int addCurrentTop = libraryViewTop + (Lib_Manager_Win::windowHeight - 92) - 360;
constexpr int promptOkLeft = (Lib_Manager_Win::windowWidth - 220) / 2 + 120;
constexpr int promptOkTop = libraryViewTop + 116;
constexpr uint32_t promptColour = 0x191919;
} // namespace StandaloneLayout
