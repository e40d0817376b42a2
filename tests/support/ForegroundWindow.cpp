#include "support/ForegroundWindow.h"

#include "support/MessageWaits.h"

ForegroundWindow::ForegroundWindow()
{
    window.setWantsKeyboardFocus (true);
    window.setBounds (0, 0, 40, 40);
    window.addToDesktop (0);
    window.setVisible (true);

    // The server gives the focus only to a window it shows, so the request
    // is repeated until the window has it. JUCE counts the process as the
    // foreground one from a request the server took, or from the FocusIn
    // that follows it.
    const auto focused = [this]
    {
        if (! window.hasKeyboardFocus (false))
            window.grabKeyboardFocus();

        return window.hasKeyboardFocus (false) && juce::Process::isForegroundProcess();
    };

    foreground = pumpMessagesUntil (focused);
}
