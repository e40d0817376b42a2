#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A small window of the test's own that holds the X input focus, so that
    JUCE takes the test process for the foreground process while it lives.

    JUCE closes an open pop-up menu at the first tick of the menu's timer,
    50 ms after it came up, when its process is not the foreground one (on
    Linux, until a window of the process has had the focus). A test process
    under ctest has usually never had it, so a test that opens a menu, runs
    the message loop and then expects the menu still open would race that
    timer. Such a test runs on a display of its own (ranOnADisplayOfItsOwn),
    where no other process's window takes the focus back, and keeps one of
    these until it has closed its menus. */
class ForegroundWindow
{
public:
    /** Shows the window, asks the server for the focus, and waits, no
        longer than the hang limit, until the window has it and the process
        counts as the foreground one. */
    ForegroundWindow();

    /** Whether the process became the foreground one. */
    bool isForeground() const noexcept { return foreground; }

private:
    juce::Component window;
    bool foreground = false;

    JUCE_DECLARE_NON_COPYABLE (ForegroundWindow)
};
