#include "support/VirtualDisplay.h"
#include "support/CopyOfThisProgram.h"
#include "support/MessageWaits.h"
#include "support/ProcessStat.h"
#include "support/TemporaryFolder.h"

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
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

namespace
{
/** Set in the environment of the copy that the test below kills. */
constexpr auto serverProbeVariable = "TAMRO_SERVER_PROBE";
constexpr auto serverPidMark = "server pid ";

/** The server's pid once the probe's line for it is whole. */
pid_t reportedServerPid (const std::string& output)
{
    const auto mark = output.find (serverPidMark);
    const auto lineEnd = mark != std::string::npos ? output.find ('\n', mark) : std::string::npos;
    return lineEnd != std::string::npos ? (pid_t) std::atoi (output.c_str() + mark + std::strlen (serverPidMark)) : 0;
}

/** A process whose parent died is reaped by another in its own time: one that
    has ended and waits for that (a zombie) holds nothing, and counts as gone. */
bool processIsGone (pid_t pid)
{
    if (kill (pid, 0) != 0)
        return errno == ESRCH;

    const auto stat = ProcessStat::of (pid);
    return stat.has_value() && stat->state == 'Z';
}
} // namespace

// Does nothing unless the test below runs it: then it reports its server and
// waits to be killed.
TEST (VirtualDisplayServerProbe, ReportsItsServerAndWaitsWhenAsked)
{
    if (std::getenv (serverProbeVariable) == nullptr)
        return;

    VirtualDisplay display;
    ASSERT_EQ (display.getFailure(), "");
    std::cout << serverPidMark << display.getServerPid() << std::endl;

    for (;;)
        pause();
}

// A test program that crashes, aborts or is ended by ctest's time limit runs
// no destructor: its server must still go, and must not keep the program's
// output open, which ctest reads to its end before it reports the test.
TEST (VirtualDisplayServer, EndsWithAProgramKilledWhileItRuns)
{
    // The copy's configuration folder, made before its main and never
    // removed once it is killed, is made in here.
    const TemporaryFolder folder;
    CopyOfThisProgram copy ("VirtualDisplayServerProbe.ReportsItsServerAndWaitsWhenAsked",
                            { { serverProbeVariable, "1" }, { "TMPDIR", folder.getFolder().getFullPathName().toStdString() } });
    const auto started = copy.started();

    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (hangLimitMilliseconds);
    const auto millisecondsLeft = [&end]
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - std::chrono::steady_clock::now()).count();
        return (int) std::max<long long> (left, 0);
    };

    std::string output;
    pid_t server = 0;

    while (started && (server = reportedServerPid (output)) == 0 && millisecondsLeft() > 0)
    {
        pollfd reading { copy.output, POLLIN, 0 };

        if (poll (&reading, 1, millisecondsLeft()) > 0 && ! readSomeInto (copy.output, output))
            break;
    }

    if (started)
    {
        kill (copy.pid, SIGKILL);
        waitpid (copy.pid, nullptr, 0);
    }

    // Both are waited for at once, within one hang limit.
    end = std::chrono::steady_clock::now() + std::chrono::milliseconds (hangLimitMilliseconds);
    bool outputClosed = false, serverGone = false;

    while (started && server > 0 && ! (outputClosed && serverGone) && millisecondsLeft() > 0)
    {
        serverGone = serverGone || processIsGone (server);
        pollfd reading { copy.output, POLLIN, 0 };

        if (outputClosed)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        else if (poll (&reading, 1, std::min (millisecondsLeft(), 10)) > 0)
            outputClosed = ! readSomeInto (copy.output, output);
    }

    ASSERT_TRUE (started) << "the copy of this program did not start";
    ASSERT_GT (server, 0) << "the copy reported no server; its output:\n"
                          << output;
    EXPECT_TRUE (outputClosed) << "the killed copy's output was still open after " << hangLimitMilliseconds << " ms";
    EXPECT_TRUE (serverGone) << "its server (pid " << server << ") still ran after " << hangLimitMilliseconds << " ms";

    if (! serverGone)
        kill (server, SIGTERM);
}
