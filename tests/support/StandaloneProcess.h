#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

#include <string>

/** A Standalone as a process of the test's, with the display, home and
    configuration folder it is given, and the signals a login session gives
    a program: none blocked, none ignored. Started by the test itself, or by
    a shell as its job and adopted once that shell is gone. Killed at once
    if it outlives the test. Should this process be killed first, the
    Standalone, which holds its output as the X server no longer does, ends
    a moment after the server, as its connection breaks. */
class StandaloneProcess
{
public:
    StandaloneProcess() = default;
    ~StandaloneProcess();

    /** Starts the binary as a child of this process. */
    void spawn (const juce::File& binary, char** environment);

    /** Takes a process that another started (a shell's job), which becomes
        this process's child once its parent has gone (see ShellTerminal). */
    void adopt (pid_t started) { pid = started; }

    bool started() const noexcept { return pid > 0; }

    void send (int signalNumber);

    bool hasEnded();

    /** True once the process has ended, false when it still runs after the
        hang limit. */
    bool waitForEnd();

    std::string howItEnded() const;

    bool endedWithZero() const noexcept;

    bool killedBy (int signalNumber) const noexcept;

    /** Whether it ended and its parent then, a shell, took how (this
        process could not). */
    bool endedUnderAnother() const noexcept { return ended && reapedByAnother; }

    /** Whether a signal sent to the process waits to be taken: it is in the
        process's pending set, from which the system takes it as it runs the
        handler or the default action. */
    bool isPending (int signalNumber) const { return isInSet ("ShdPnd:", signalNumber); }

    /** Whether the process has a handler for the signal. */
    bool catches (int signalNumber) const { return isInSet ("SigCgt:", signalNumber); }

private:
    /** Whether the signal is in a set that /proc/<pid>/status shows. */
    bool isInSet (const std::string& field, int signalNumber) const;

    pid_t pid = -1;
    int status = 0;
    bool ended = false;
    bool reapedByAnother = false;

    StandaloneProcess (const StandaloneProcess&) = delete;
    StandaloneProcess& operator= (const StandaloneProcess&) = delete;
};
