#include "editor/ClosedWindowRedraw.h"

#include <utility>
#include <vector>

ClosedWindowRedraw::ClosedWindowRedraw()
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

ClosedWindowRedraw::~ClosedWindowRedraw()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void ClosedWindowRedraw::globalFocusChanged (juce::Component*)
{
#if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();

    if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return;

    auto* display = windowSystem->getDisplay();
    auto& x = *juce::X11Symbols::getInstance();
    std::vector<std::pair<juce::ComponentPeer*, juce::Rectangle<int>>> exposed;

    {
        juce::XWindowSystemUtilities::ScopedXLock lock;

        // Only when events wait: a look that went to the server would take
        // more off the connection.
        if (x.xEventsQueued (display, QueuedAlready) == 0)
            return;

        for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        {
            auto* peer = juce::ComponentPeer::getPeer (i);
            const auto window = (::Window) peer->getNativeHandle();
            XEvent event;

            // In the window's own physical pixels, as JUCE takes them.
            while (window != 0 && x.xCheckTypedWindowEvent (display, window, Expose, &event))
                exposed.emplace_back (peer, juce::Rectangle<int> (event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height));
        }

        // The rest, and whatever the looks took off the connection, is left
        // to JUCE: an event of this process's own, sent to one of its
        // windows, has it look at its queue when it comes back. Its type is
        // a name of its own, which JUCE passes on to no one: JUCE takes the
        // window manager's names only where they exist, and holds None for
        // the others, so an event of type None could pass for one of them.
        if (x.xEventsQueued (display, QueuedAlready) > 0 && juce::ComponentPeer::getNumPeers() > 0)
        {
            if (wakeType == None)
                wakeType = x.xInternAtom (display, "VANTIC_TAMRO_WAKE", False);

            XEvent wake {};
            wake.xclient.type = ClientMessage;
            wake.xclient.window = (::Window) juce::ComponentPeer::getPeer (0)->getNativeHandle();
            wake.xclient.message_type = (Atom) wakeType;
            wake.xclient.format = 32;
            x.xSendEvent (display, wake.xclient.window, False, NoEventMask, &wake);
            x.xFlush (display);
        }
    }

    for (const auto& [peer, area] : exposed)
        peer->repaint (area / peer->getPlatformScaleFactor());
#endif
}
