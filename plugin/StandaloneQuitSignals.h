#pragma once

/** In the Standalone, the signals that ask a program to end quit it as its
    window's close button does: SIGTERM (`kill`, a logout, a service manager),
    SIGHUP (the terminal or the session went away) and SIGINT (Ctrl-C). The
    application's systemRequestedQuit saves the plug-in's state into the
    Standalone's settings file, cancels modal windows and stops the message
    loop; the window then goes with the editor and the processor, which write
    their files as at any other end, and the process exits with 0. Left to
    the system, SIGTERM and SIGHUP ended the process on the spot with nothing
    written, and JUCE's own SIGINT handler quit without saving the state.

    The handler only writes a byte into a pipe; the message thread, which
    watches the pipe, does the rest between two messages. Each of the three
    is handled so only once: the same signal again ends the process as the
    system's default does, so that a quit that hangs can still be ended as
    usual. Another of the three on the heels of the first (a terminal's
    SIGHUP after a logout's SIGTERM) asks for the same quit once more.

    A plug-in never changes the signal handling of its host's process: this
    acts only while JUCE's Standalone wrapper makes the processor, and only
    where JUCE's message loop can watch a pipe (Linux and the BSDs). */
struct StandaloneQuitSignals
{
    /** Call on the message thread from the plug-in's entry point. In the
        Standalone, the first call takes the three signals, in place of the
        handler JUCE's message loop set for SIGINT as it started; a signal
        that was ignored when the program started (SIGHUP under nohup, say)
        stays ignored, except SIGINT, which JUCE took already. Later calls,
        and every call in another format, do nothing. */
    static void installInStandalone();
};
