// A process that writes to a pipe or socket whose reader has gone is killed
// by SIGPIPE without a word, and ctest shows only the signal's name. Linked
// into the test programs (and the tools that ctest runs under Xvfb), this
// writes the stack of the writing thread to stderr first; the process still
// dies by SIGPIPE, so nothing here lets a write to a closed reader pass. It is
// set before any other initialiser runs, since a test program first writes
// to the X server before main (XvfbAtoms.cpp).

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace
{
void writeToStderr (const char* text)
{
    [[maybe_unused]] const auto written = ::write (STDERR_FILENO, text, std::strlen (text));
}

void tellStackAndDieOfSigpipe (int)
{
    // backtrace allocates nothing once it has run before (below), and
    // backtrace_symbols_fd writes as it goes: safe enough in a handler whose
    // process ends right after.
    writeToStderr ("\nSIGPIPE: this thread wrote to a pipe or socket with no reader; its stack:\n");
    void* frames[64];
    backtrace_symbols_fd (frames, backtrace (frames, 64), STDERR_FILENO);

    // SA_RESETHAND has put the default action back. The signal stays blocked
    // until the handler returns, then ends the process.
    raise (SIGPIPE);
}

__attribute__ ((constructor (101))) void tellStackOnSigpipe()
{
    // The first call loads the unwinder, which allocates.
    void* frame[1];
    backtrace (frame, 1);

    struct sigaction action
    {
    };
    action.sa_handler = tellStackAndDieOfSigpipe;
    action.sa_flags = SA_RESETHAND;
    sigemptyset (&action.sa_mask);
    sigaction (SIGPIPE, &action, nullptr);
}
} // namespace
