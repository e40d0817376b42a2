#include "support/DisplayOfItsOwn.h"
#include "support/CopyOfThisProgram.h"
#include "support/MessageWaits.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
/** Set in the copy's environment to the name of the test it runs. */
constexpr auto ownDisplayTestVariable = "TAMRO_TEST_ON_OWN_DISPLAY";

/** The copy's own waits are each bounded by the hang limit; this bound only
    ends a copy that hangs outside them, well before ctest's limit for the
    test would end this process and the copy's output with it. */
constexpr int copyLimitMilliseconds = 5 * hangLimitMilliseconds;

std::string currentTestName()
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return test != nullptr ? std::string (test->test_suite_name()) + "." + test->name() : std::string();
}

struct CopyRun
{
    bool started = false;
    bool ended = false; // within the limit
    int status = 0;
    std::string output; // its standard output and error, as they came
};

CopyRun runCopy (const std::string& display, const std::string& test)
{
    CopyRun run;
    // The result line is matched as printed without colour.
    CopyOfThisProgram copy (test, { { "DISPLAY", display }, { ownDisplayTestVariable, test } }, { "--gtest_color=no" });
    run.started = copy.started();

    if (! run.started)
        return run;

    const auto pid = copy.pid;

    // The copy's end decides, not the pipe's: a process the copy started
    // may hold the pipe open a while after the copy has gone.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (copyLimitMilliseconds);
    int reading = copy.output;

    while (! (run.ended = waitpid (pid, &run.status, WNOHANG) == pid))
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - std::chrono::steady_clock::now()).count();

        if (left <= 0)
            break;

        // A negative descriptor, once the pipe has closed, makes poll a pause.
        pollfd output { reading, POLLIN, 0 };

        if (poll (&output, 1, (int) std::min<long long> (left, 50)) > 0 && ! readSomeInto (reading, run.output))
            reading = -1;
    }

    if (! run.ended)
    {
        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
    }

    // What the copy wrote before it ended is in the pipe now.
    fcntl (copy.output, F_SETFL, O_NONBLOCK);

    while (readSomeInto (copy.output, run.output))
    {
    }

    return run;
}

std::string describeEnd (int status)
{
    if (WIFEXITED (status))
        return "exit status " + std::to_string (WEXITSTATUS (status));

    if (WIFSIGNALED (status))
        return "signal " + std::to_string (WTERMSIG (status));

    return "status " + std::to_string (status);
}

/** The copy's output for the test, from its start to its skip mark, which
    holds the reason; all of it if the marks are not found. */
std::string whyTheCopySkipped (const std::string& output, const std::string& test)
{
    const auto start = output.find ("[ RUN      ] " + test);
    const auto skip = output.find ("[   SKIP   ] " + test, start);
    return start != std::string::npos && skip != std::string::npos ? output.substr (start, skip - start) : output;
}

void skipAsTheCopyDid (const std::string& output, const std::string& test)
{
    GTEST_SKIP() << "skipped on a display of its own:\n"
                 << whyTheCopySkipped (output, test);
}
} // namespace

bool ranOnADisplayOfItsOwn()
{
    const auto test = currentTestName();
    const auto* runningHere = std::getenv (ownDisplayTestVariable);

    if (runningHere != nullptr && test == runningHere)
        return false;

    VirtualDisplay display;

    if (! display.getFailure().empty())
    {
        ADD_FAILURE() << "no X server of the test's own: " << display.getFailure();
        return true;
    }

    const auto run = runCopy (display.getName(), test);

    if (! run.started)
        ADD_FAILURE() << "the copy of this program did not start";
    else if (! run.ended)
        ADD_FAILURE() << "the copy on " << display.getName() << " had not ended after " << copyLimitMilliseconds << " ms; its output:\n"
                      << run.output;
    else if (WIFEXITED (run.status) && WEXITSTATUS (run.status) == TAMRO_SKIPPED_EXIT_CODE)
        skipAsTheCopyDid (run.output, test);
    else if (! WIFEXITED (run.status) || WEXITSTATUS (run.status) != 0 || run.output.find ("[  PASSED  ] 1 test.") == std::string::npos)
        ADD_FAILURE() << "the copy on " << display.getName() << " ended with " << describeEnd (run.status) << "; its output:\n"
                      << run.output;

    return true;
}
