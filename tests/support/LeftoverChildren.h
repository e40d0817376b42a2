#pragma once

/** Ends every child process this process started and left running.

    JUCE asks gsettings for the desktop theme when its desktop is first made,
    forking the whole process and allocating in the child before it runs the
    program. In a sanitizer build, a fork taken while another thread holds the
    sanitizer allocator's lock leaves the child spinning on that lock for
    ever, at full speed, long after the test that made it has passed. Call
    once every test has run: no child of a test program is meant to outlive
    it. */
void endLeftoverChildren();
