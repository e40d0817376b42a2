#include "widgets/NativeFileDialog.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
bool nativeFileDialogHasDisplay()
{
    const auto* display = std::getenv ("DISPLAY");
    return display != nullptr && *display != 0;
}

int nativeFileDialogAlertsOnTheDesktop()
{
    auto& desktop = juce::Desktop::getInstance();
    int alerts = 0;

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)) != nullptr)
            ++alerts;

    return alerts;
}
} // namespace

// One press can find several files that cannot be read or taken: each is
// told, where it lies now among them, however many come before the first
// is read. What is told again while the same alert is on screen or still
// to come (a save that fails again each time it is tried) is shown once.
TEST (NativeFileDialog, EveryAlertIsShownInItsTurnAndNoneTakesAnothersPlace)
{
    if (! nativeFileDialogHasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    struct Told
    {
        bool notRead;
        juce::File file;
        juce::String reason;
        bool shown = true;
    };
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    const auto taken = folder.getChildFile ("Lib (unsaved, taken 1).tamroarrlib");
    const auto library = folder.getChildFile ("Lib.tamroarrlib");
    const Told told[] = {
        { true, taken, "The first cannot be locked." },
        { true, taken, "The first cannot be locked.", false }, // as the one on screen
        { true, folder.getChildFile ("Lib (unsaved, unreadable).tamroarrlib"), "The second cannot be read." },
        { false, library, "The third cannot be written." },
        { false, library, "The third cannot be written.", false }, // as one still to come
        { true, library, "The third cannot be written." }, // read, not written
        { true, taken, "The first cannot be locked again, for another reason." },
    };

    NativeFileDialog dialog;

    for (const auto& t : told)
        (t.notRead ? dialog.tellNotRead (t.file, t.reason) : dialog.tellNotWritten (t.file, t.reason));

    for (const auto& t : told)
    {
        if (! t.shown)
            continue;

        SCOPED_TRACE (t.reason);
        juce::AlertWindow* alert = nullptr;
        ASSERT_TRUE (pumpMessagesUntil ([&]
                                        {
                                            alert = dialog.getAlert();
                                            return alert != nullptr && alert->isShowing(); }));
        EXPECT_EQ (alert->getName(), juce::String (t.notRead ? "Could not load" : "Could not save"));
        EXPECT_TRUE (alert->getDescription().contains (t.file.getFullPathName()));
        EXPECT_TRUE (alert->getDescription().contains (t.reason));
        EXPECT_EQ (nativeFileDialogAlertsOnTheDesktop(), 1) << "one after the other";

        const juce::Component::SafePointer<juce::AlertWindow> closed (alert);
        alert->triggerButtonClick ("OK");
        ASSERT_TRUE (pumpMessagesUntil ([&]
                                        { return closed == nullptr; }));
    }

    pumpQueuedMessages();
    EXPECT_EQ (dialog.getAlert(), nullptr) << "nothing more to tell";
    EXPECT_EQ (nativeFileDialogAlertsOnTheDesktop(), 0);
}

// Alerts still waiting go with the dialog's owner, as the one on screen
// does.
TEST (NativeFileDialog, AlertsStillToComeGoWithTheDialog)
{
    if (! nativeFileDialogHasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    {
        NativeFileDialog dialog;
        dialog.tellNotRead (juce::File ("/first"), "first");
        dialog.tellNotRead (juce::File ("/second"), "second");
        ASSERT_TRUE (pumpMessagesUntil ([&]
                                        { return dialog.getAlert() != nullptr && dialog.getAlert()->isShowing(); }));
    }

    EXPECT_TRUE (pumpQueuedMessages());
    EXPECT_EQ (nativeFileDialogAlertsOnTheDesktop(), 0);
}
