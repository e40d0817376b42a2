/*
 * Runs Lib_Manager_Win as a real top-level window on a display. Mouse, focus and key events go
 * through its peer, as the windowing system would send them, instead of calling component handlers
 * directly. The fixture skips every test when DISPLAY is unset or empty, and clears the library
 * file before and after each test. It opens the window always on top and visible, pumping messages
 * until the peer exists and the window is showing. The tests check the borderless, centred layout,
 * dragging by the top band, that file choosers and alerts open in front and close with the window,
 * and that a text prompt keeps typed keys after the window loses focus and gets it back.
 */
#include "pages/Lib_Manager_Win.h"

#include "pages/LibClass.h"
#include "pages/Plugin_Bank.h"
#include "pages/Plugin_File.h"
#include "pages/StsFile.h"
#include "tests/support/DisplayOfItsOwn.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/ScriptedFileDialog.h"
#include "tests/support/WidgetEvents.h"
#include "widgets/TextInputCont.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

namespace
{
// True only when DISPLAY is set and not empty; an empty value counts as no display.
bool libWinHasDisplay()
{
    const auto* display = std::getenv ("DISPLAY");
    return display != nullptr && *display != 0;
}

// Returns the first FileChooserDialogBox among the desktop's top-level components, or null; this
// is how a test finds a chooser that a view opened on its own.
juce::Component* libWinOpenChooserBox()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i)))
            return box;
    return nullptr;
}

/** A press and release of the left button at the middle of `target` (or at
    `at` inside it), as the window's peer hands them on from the windowing
    system. */
void libWinClick (juce::Component& window, juce::Component& target, std::optional<juce::Point<int>> at = {})
{
    // ASSERT_NE can be used here because the helper returns void; a failure ends this helper, not
    // the calling test.
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    // The peer takes positions relative to the window, so the point inside target is converted
    // first.
    const auto where = window.getLocalPoint (&target, at.value_or (target.getLocalBounds().getCentre())).toFloat();
    const auto now = juce::Time::currentTimeMillis();

    const auto send = [peer, where] (int buttons, juce::int64 time)
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, where, juce::ModifierKeys (buttons),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    };
    // Press and release 10 ms apart at the same point, with no move between them.
    send (juce::ModifierKeys::leftButtonModifier, now);
    send (0, now + 10);
}

class LibWinFixture : public ::testing::Test
{
protected:
    // A skip in SetUp leaves the harness uncreated; TearDown still runs and only resets an empty
    // pointer and deletes the file.
    void SetUp() override
    {
        if (! libWinHasDisplay())
            GTEST_SKIP() << "needs a display (run under xvfb-run)";

        harness.create();
        Lib_Manager_Comp::libraryFile().deleteFile();
    }

    void TearDown() override
    {
        // The window goes first, so any save it makes while closing happens before the file is
        // deleted.
        window.reset();
        Lib_Manager_Comp::libraryFile().deleteFile();
    }

    /** Opens the window as the editor does. */
    Lib_Manager_Win& open (FileDialog* dialog)
    {
        // dialog may be null; in that case the tests expect the content to open real file choosers
        // and alerts.
        window = std::make_unique<Lib_Manager_Win> (*harness.processor, dialog);
        window->setAlwaysOnTop (true);
        window->setVisible (true);
        // Waits for the peer because every event helper sends through it.
        pumpMessagesUntil ([this]
                           { return window->getPeer() != nullptr && window->isShowing(); });
        return *window;
    }

    ProcessorHarness harness;
    ScriptedFileDialog scripted;
    std::unique_ptr<Lib_Manager_Win> window;
};
} // namespace

// The window has no title bar and its content fills it at 900 by 620. It is centred on its
// display's user area to within one pixel, which leaves room for an odd remainder when halving.
TEST_F (LibWinFixture, IsABorderlessCentredAlwaysOnTopWindowThatItsContentFills)
{
    auto& w = open (&scripted);
    auto* peer = w.getPeer();
    ASSERT_NE (peer, nullptr);
    EXPECT_EQ (peer->getStyleFlags() & juce::ComponentPeer::windowHasTitleBar, 0);
    EXPECT_FALSE (w.isUsingNativeTitleBar());
    EXPECT_EQ (w.getTitleBarHeight(), 0);
    EXPECT_EQ (w.getName(), juce::String());
    EXPECT_TRUE (w.isAlwaysOnTop());

    EXPECT_EQ (w.getWidth(), 900);
    EXPECT_EQ (w.getHeight(), 620);
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (w.getScreenBounds());
    ASSERT_NE (display, nullptr);
    const auto centre = display->userArea.getCentre();
    EXPECT_LE (std::abs (w.getScreenBounds().getCentreX() - centre.x), 1);
    EXPECT_LE (std::abs (w.getScreenBounds().getCentreY() - centre.y), 1);

    EXPECT_EQ (w.getContent().getBounds(), w.getLocalBounds());
    EXPECT_EQ (w.getContent().getScreenBounds(), w.getScreenBounds());
    EXPECT_EQ (w.getContent().getViewName(), "PRESET BANK");
}

// A drag of (40, 25) from y 10 in the band moves the component at once. The peer's own bounds
// catch up only after messages are pumped, so that is awaited separately. The size stays 900 by
// 620.
TEST_F (LibWinFixture, DraggingTheBandMovesTheWindow)
{
    auto& w = open (&scripted);
    auto& content = w.getContent();
    const auto before = w.getScreenPosition();
    content.mouseDown (WidgetEvents::mouseAt (content, 400.0f, 10.0f));
    content.mouseDrag (WidgetEvents::mouseAt (content, 440.0f, 35.0f));
    EXPECT_EQ (w.getScreenPosition(), before + juce::Point<int> (40, 25));
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return w.getPeer()->getBounds().getPosition() == before + juce::Point<int> (40, 25); }));
    EXPECT_EQ (w.getWidth(), 900);
    EXPECT_EQ (w.getHeight(), 620);
}

// DONE's release reaches the content too (the window goes once it is up), in
// DONE's own coordinates: a press on DONE's upper part is no press on the
// band, and dragging from it must leave the window where it is.
TEST_F (LibWinFixture, OnlyAPressOnTheBandDragsTheWindowThroughItsPeerAndOneOnDoneDoesNot)
{
    auto& w = open (&scripted);
    auto& content = w.getContent();
    auto& done = content.getButton (Lib_Manager_Comp::doneIndex);
    const juce::Point<int> moved { 60, 40 };

    const struct
    {
        const char* name;
        juce::Component* target;
        juce::Point<int> at;
        bool drags;
    } cases[] = {
        { "DONE's upper part", &done, { 50, 5 }, false },
        { "the band", &content, { 400, 10 }, true },
    };

    // The DONE case runs first, so the window has not moved before the band is tried; its release
    // also sets the result checked at the end.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* peer = w.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto before = w.getScreenPosition();
        // The press goes through the peer at the window point each case targets, so the peer
        // decides which child receives it.
        const auto press = w.getLocalPoint (c.target, c.at).toFloat();
        const auto now = juce::Time::currentTimeMillis();
        const auto send = [peer] (juce::Point<float> where, int buttons, juce::int64 time)
        {
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, where, juce::ModifierKeys (buttons),
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
        };

        // Press, a move of (60, 40) with the button held, then release. The position is checked
        // after the move and again after queued messages run, which also catches a move that
        // arrives late.
        send (press, juce::ModifierKeys::leftButtonModifier, now);
        send (press + moved.toFloat(), juce::ModifierKeys::leftButtonModifier, now + 10);
        EXPECT_EQ (w.getScreenPosition().toString(), (c.drags ? before + moved : before).toString());
        send (press + moved.toFloat(), 0, now + 20);
        ASSERT_TRUE (pumpQueuedMessages());
        EXPECT_EQ (w.getScreenPosition().toString(), (c.drags ? before + moved : before).toString());
    }

    EXPECT_EQ (content.result, Lib_Manager_Comp::finishedResult) << "DONE still finishes";
}

// Opened with no scripted dialog, so SAVE in the LIBRARY view opens a real FileChooserDialogBox.
// It must be always on top, and the view reports that it is waiting until the box is dismissed.
TEST_F (LibWinFixture, TheScreensFileDialogOpensInFront)
{
    auto& w = open (nullptr);
    w.getContent().getButton (Lib_Manager_Comp::libraryIndex).triggerClick();
    auto* view = w.getContent().getLibraryView();
    ASSERT_NE (view, nullptr);
    view->getButton (LibClass::saveIndex).triggerClick();

    juce::Component* box = nullptr;
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    {
                                        box = libWinOpenChooserBox();
                                        return box != nullptr && box->isShowing(); }));
    EXPECT_TRUE (box->isAlwaysOnTop());
    EXPECT_TRUE (view->isWaitingForDialog());

    box->exitModalState (0);
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return ! view->isWaitingForDialog(); }));

    // Closed with the dialog open: the dialog goes with it, unanswered.
    view->getButton (LibClass::saveIndex).triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return libWinOpenChooserBox() != nullptr; }));
    // Destroying the window with the chooser open must close the chooser too; the extra pump
    // drains what the closed chooser left before the fixture tears down.
    window.reset();
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return libWinOpenChooserBox() == nullptr; }));
    pumpMessages (50);
}

TEST_F (LibWinFixture, TypedKeysReplaceTheOfferedNameWithoutAClickIntoTheField)
{
    // Another process's window on the same X server could take the input
    // focus from this test's windows.
    if (ranOnADisplayOfItsOwn())
        return;

    auto& w = open (&scripted);
    auto& content = w.getContent();

    // Each case opens a prompt by a different route. It then checks that the prompt offers a name
    // and already holds the keyboard focus, so keys reach it without a click.
    struct Case
    {
        const char* what;
        std::function<TextInputCont*()> ask;
        const char* offered;
    };
    const Case cases[] = {
        { "ADD CURRENT", [&content]
          {
              content.getButton (Lib_Manager_Comp::libraryIndex).triggerClick();
              auto* view = content.getLibraryView();
              view->getButton (LibClass::addCurrentIndex).triggerClick();
              return view->getPrompt();
          },
          "Untitled" },
        { "RENAME in the preset bank", [&content]
          {
              content.getButton (Lib_Manager_Comp::presetBankIndex).triggerClick();
              auto* view = content.getPresetBankView();
              auto& list = view->getList();
              // A press at (60, 15) selects the first preset. Waiting until the list has no queued
              // events left lets RENAME find that selection.
              list.mouseDown (WidgetEvents::mouseAt (list, 60.0f, 15.0f));
              pumpMessagesUntil ([&list]
                                 { return list.events.empty(); });
              view->getButton (3).triggerClick(); // RENAME
              return view->getPrompt();
          },
          "EDM" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* prompt = c.ask();
        ASSERT_NE (prompt, nullptr);
        EXPECT_EQ (prompt->textField.getText(), c.offered);
        EXPECT_TRUE (prompt->textField.hasKeyboardFocus (false));

        // Keys as the window's peer hands them on, to whatever has the focus.
        for (const auto key : juce::String ("Pad"))
            w.getPeer()->handleKeyPress (juce::KeyPress ((int) key, 0, key));

        EXPECT_EQ (prompt->textField.getText(), "Pad");
        EXPECT_TRUE (prompt->isVisible()) << "keys answer nothing";
    }
}

// The window loses the focus to another application's window and gets it
// back through the click that raises the prompt: its peer gives the focus to
// the window, or to the child that had it when the window lost it, after the
// click had already given it to the field. The windowing system hands on that
// arrival and the keys typed after it in one go, with no message delivered in
// between.
TEST_F (LibWinFixture, ThePromptKeepsTheKeysWhenItsWindowComesBackFromAnotherWindow)
{
    // Another process's window on the same X server could take the input
    // focus from this test's windows.
    if (ranOnADisplayOfItsOwn())
        return;

    struct Case
    {
        const char* what;
        std::function<void (Lib_Manager_Win&)> beforeLeaving;
        std::function<LibBut&(Lib_Manager_Comp&)> asker;
        std::function<TextInputCont*(Lib_Manager_Comp&)> prompt;
        const char* offered;
    };
    // Opens the LIBRARY view by a real click through the peer, so focus moves as a user's click
    // would move it.
    const auto libraryView = [] (Lib_Manager_Win& w)
    {
        libWinClick (w, w.getContent().getButton (Lib_Manager_Comp::libraryIndex));
    };
    const auto addCurrent = [] (Lib_Manager_Comp& content) -> LibBut&
    { return content.getLibraryView()->getButton (LibClass::addCurrentIndex); };
    const auto libraryPrompt = [] (Lib_Manager_Comp& content)
    { return content.getLibraryView()->getPrompt(); };

    const Case cases[] = {
        { "ADD CURRENT, the window itself focused", [&] (Lib_Manager_Win& w)
          {
              libraryView (w);
              w.grabKeyboardFocus();
              EXPECT_TRUE (w.hasKeyboardFocus (false));
          },
          addCurrent, libraryPrompt, "Untitled" },
        { "ADD CURRENT, the note player focused", [&] (Lib_Manager_Win& w)
          {
              libraryView (w);
              libWinClick (w, w.getContent().getNotePlayer());
              EXPECT_TRUE (w.getContent().getNotePlayer().hasKeyboardFocus (false));
          },
          addCurrent, libraryPrompt, "Untitled" },
        { "RENAME in the preset bank, its list focused", [] (Lib_Manager_Win& w)
          {
              auto& list = w.getContent().getPresetBankView()->getList();
              libWinClick (w, list, juce::Point<int> (60, 15));
              pumpMessagesUntil ([&list]
                                 { return list.events.empty(); });
              EXPECT_TRUE (list.hasKeyboardFocus (false)); },
          [] (Lib_Manager_Comp& content) -> LibBut&
          { return content.getPresetBankView()->getButton (3); },
          [] (Lib_Manager_Comp& content)
          { return content.getPresetBankView()->getPrompt(); },
          "EDM" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new window for each case, so no focus state carries over from the previous one.
        window.reset();
        auto& w = open (&scripted);
        auto& content = w.getContent();
        auto* peer = w.getPeer();

        c.beforeLeaving (w);
        peer->handleFocusLoss(); // another window takes the focus
        // Losing focus through the peer leaves no component focused at all.
        ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);

        // The click that raises the prompt comes before the peer's focus gain, in the order the
        // comment above the test describes.
        libWinClick (w, c.asker (content));
        auto* prompt = c.prompt (content);
        ASSERT_NE (prompt, nullptr);
        ASSERT_TRUE (prompt->isVisible());
        EXPECT_EQ (prompt->textField.getText(), c.offered);

        peer->handleFocusGain(); // and the window gets it back
        // The focus gain must not hand the focus back to the window or to the child that had it
        // before; the field keeps it.
        EXPECT_TRUE (prompt->textField.hasKeyboardFocus (false));

        // The keys follow the focus gain with no pump in between, matching the single delivery
        // from the windowing system.
        for (const auto key : juce::String ("Disco"))
            peer->handleKeyPress (juce::KeyPress ((int) key, 0, key));

        EXPECT_EQ (prompt->textField.getText(), "Disco");
        EXPECT_TRUE (prompt->isVisible()) << "keys answer nothing";
        // The note player's message stays empty, so none of the typed letters reached it.
        EXPECT_EQ (content.getNotePlayer().getMessage(), "") << "the letters played nothing";
    }
}

// The library holds plain text and is made read-only. Leaving LIBRARY after adding an entry
// therefore fails to save, the view stays, and a real alert names the path and the read-only
// reason.
TEST_F (LibWinFixture, TheAlertThatALibraryWasNotSavedStaysInFrontAndGoesWithTheWindow)
{
    const auto library = Lib_Manager_Comp::libraryFile();
    ASSERT_TRUE (library.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (library.replaceWithText ("not a library"));
    ASSERT_TRUE (library.setReadOnly (true));

    // No scripted dialog, so the alert is a real AlertWindow, found among the desktop's
    // components.
    auto& w = open (nullptr);
    w.getContent().getButton (Lib_Manager_Comp::libraryIndex).triggerClick();
    w.getContent().getLibraryView()->getList().addEntry ("Mine", {});
    w.getContent().getButton (Lib_Manager_Comp::presetBankIndex).triggerClick();
    EXPECT_EQ (w.getContent().getViewName(), "LIBRARY");

    const auto findAlert = []() -> juce::AlertWindow*
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
                return alert;
        return nullptr;
    };

    juce::AlertWindow* alert = nullptr;
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    {
                                        alert = findAlert();
                                        return alert != nullptr && alert->isShowing(); }));
    EXPECT_TRUE (alert->isAlwaysOnTop());
    EXPECT_TRUE (alert->getDescription().contains (library.getFullPathName()));
    EXPECT_TRUE (alert->getDescription().contains ("The file is read-only."));

    // The alert must disappear the moment the window is destroyed, before any pump. The pump
    // afterwards drains what is left, and the file is made writable again before the fixture
    // deletes it.
    window.reset();
    EXPECT_EQ (findAlert(), nullptr);
    pumpMessages (50);
    library.setReadOnly (false);
}
