#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** When a window of this process goes (the library window, an alert, JUCE's
    file chooser box, a pop-up menu, an editor), the windows of this process
    that lay under it draw that area again at once.

    On an X server without a compositor, the windows beneath a window that
    goes are asked by the server, through expose events, to draw what it
    covered. JUCE 7 destroys a window with a round trip to the server, which
    reads those events off the connection into Xlib's queue; JUCE's message
    loop looks at that queue only when the connection has more to read, so
    the events waited there, and the closed window's picture stayed on
    screen (taking no clicks: they went to the window underneath) until the
    pointer next moved over a window of the process. All windows of the
    process share JUCE's one connection: in a host, the editors of every
    instance.

    Every window that goes has JUCE tell the desktop's focus listeners in a
    later message. This one then takes the expose events of the process's
    windows out of the queue and has each window draw those areas again,
    which needs nothing more from the connection; and where other events
    still wait, it sends the process an event of its own through the server,
    whose arrival has JUCE look at its queue. One for the process, shared by
    the editors. Where the windows are not X11's, it does nothing. */
class ClosedWindowRedraw final : private juce::FocusChangeListener
{
public:
    ClosedWindowRedraw();
    ~ClosedWindowRedraw() override;

private:
    void globalFocusChanged (juce::Component*) override;

    /** The X name of the event it sends, once it has one (0 until then). */
    unsigned long wakeType = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClosedWindowRedraw)
};
