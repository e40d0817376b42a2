#pragma once

/** Runs the calling test in a copy of this test program on an X server of the
    test's own (VirtualDisplay), for a test whose outcome depends on the X
    input focus.

    The focus is the server's, not a process's: on the display that all tests
    share, another test process's window takes it whenever that window is
    shown or raised. JUCE asks the server for the focus and then asks whether
    the window has it (Component::grabKeyboardFocus), and drops it when the
    server reports it gone; a window of another process taking it in
    between leaves the focus where the test did not put it, and its keys go
    elsewhere.

    In a test process as ctest starts it, this starts the server, runs this
    program for the calling test alone with DISPLAY set to the server, and
    checks that the copy passed that one test; it returns true, and the
    calling test returns. A copy that skipped skips the calling test. In the
    copy, told by a variable in its environment, it returns false, and the
    test runs its body there.

    The copy is a test process as any other: it makes its own temporary
    XDG_CONFIG_HOME before main, and connects to the server given before JUCE
    opens its display. */
bool ranOnADisplayOfItsOwn();
