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
    watches the pipe, does the rest between two messages.

    One request often comes as several signals a few milliseconds apart: a
    terminal window closed under a shell gets the Standalone one SIGHUP from
    the shell, which passes its own on to its jobs, and another from the
    system as the shell, the terminal's controlling process, exits; a logout
    and a service manager may both send SIGTERM. Those repeats ask for the
    quit already under way and are absorbed. Only one of the three that
    comes once the quit has had time to finish (repeatEndsAHangingQuitAfterMs
    after the first) finds it hanging, and ends the process as the system's
    default for that signal does, as a user who presses Ctrl-C again or a
    service manager that repeats SIGTERM expects.

    A plug-in never changes the signal handling of its host's process: this
    acts only while JUCE's Standalone wrapper makes the processor, and only
    where JUCE's message loop can watch a pipe (Linux and the BSDs). */
struct StandaloneQuitSignals
{
    /** How long after the signal that asked for the quit another one ends
        the process rather than being absorbed: a quit that has not finished
        by then hangs. Well above the few milliseconds between the repeats of
        one request, and above what a quit takes on a loaded machine. */
    static constexpr int repeatEndsAHangingQuitAfterMs = 3000;

    /** Call on the message thread from the plug-in's entry point. In the
        Standalone, the first call takes the three signals, in place of the
        handler JUCE's message loop set for SIGINT as it started; a signal
        that was ignored when the program started (SIGHUP under nohup, say)
        stays ignored, except SIGINT, which JUCE took already. Later calls,
        and every call in another format, do nothing. */
    static void installInStandalone();
};
