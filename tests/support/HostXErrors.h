#pragma once

/** A host keeps running through X errors: JUCE installs its tolerant handler
    only in its own applications, and Xlib's default one ends the process.
    The test programs play the host, and meet such errors where a host does:
    a window that another client (another test process on the same server)
    destroys while JUCE walks the server's window tree to find which of its
    own lies in front, or a plug-in window that a host closes while the
    server still reports on it. Each error is told on the standard error and
    the process goes on. Call before JUCE opens its display. */
void tolerateXErrorsAsAHostDoes();
