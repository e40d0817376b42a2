/*
 * Follows one child process by its pid. spawn starts the binary with no signals blocked and the
 * three quitting signals at their defaults. hasEnded polls without blocking and keeps the status
 * once the process has been reaped. The reporting methods read only that kept status. The
 * destructor kills and reaps a process that is still running.
 */
#include "support/StandaloneProcess.h"
#include "support/MessageWaits.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

StandaloneProcess::~StandaloneProcess()
{
    if (pid > 0 && ! hasEnded())
    {
        // SIGKILL cannot be caught, and the blocking waitpid that follows reaps the child so no
        // zombie remains.
        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
    }
}

void StandaloneProcess::spawn (const juce::File& binary, char** environment)
{
    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    sigset_t none, quitting;
    sigemptyset (&none);
    sigemptyset (&quitting);

    // Set back to their defaults because a signal that this process ignores would otherwise stay
    // ignored in the child across exec.
    for (auto number : { SIGTERM, SIGHUP, SIGINT })
        sigaddset (&quitting, number);

    posix_spawnattr_setsigmask (&attributes, &none);
    posix_spawnattr_setsigdefault (&attributes, &quitting);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const auto path = binary.getFullPathName().toStdString();
    const char* arguments[] = { path.c_str(), nullptr };

    // On failure pid is -1, so started() is false and send and hasEnded do nothing.
    if (posix_spawn (&pid, path.c_str(), nullptr, &attributes, const_cast<char**> (arguments), environment) != 0)
        pid = -1;

    posix_spawnattr_destroy (&attributes);
}

void StandaloneProcess::send (int signalNumber)
{
    // Never to -1, which names every process this one may signal.
    if (pid > 0)
        kill (pid, signalNumber);
}

bool StandaloneProcess::hasEnded()
{
    if (ended || pid <= 0)
        return ended;

    const auto waited = waitpid (pid, &status, WNOHANG);

    if (waited == pid)
        ended = true;
    else if (waited < 0 && errno == ECHILD && kill (pid, 0) != 0 && errno == ESRCH)
        ended = reapedByAnother = true; // its parent took how it ended

    return ended;
}

bool StandaloneProcess::waitForEnd()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (hangLimitMilliseconds);

    while (! hasEnded())
    {
        // With no pid this returns at once rather than waiting out the hang limit.
        if (pid <= 0 || std::chrono::steady_clock::now() >= end)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }

    return true;
}

std::string StandaloneProcess::howItEnded() const
{
    if (! ended)
        return pid > 0 ? "still running" : "never started";

    if (reapedByAnother)
        return "ended, and its parent took how";

    if (WIFEXITED (status))
        return "exit status " + std::to_string (WEXITSTATUS (status));

    if (WIFSIGNALED (status))
        return "killed by signal " + std::to_string (WTERMSIG (status)) + " (" + strsignal (WTERMSIG (status)) + ")";

    return "ended, status " + std::to_string (status);
}

bool StandaloneProcess::endedWithZero() const noexcept
{
    // A process reaped by another has no status here, so it counts as neither exit nor signal.
    return ended && ! reapedByAnother && WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

bool StandaloneProcess::killedBy (int signalNumber) const noexcept
{
    return ended && ! reapedByAnother && WIFSIGNALED (status) && WTERMSIG (status) == signalNumber;
}

bool StandaloneProcess::isInSet (const std::string& field, int signalNumber) const
{
    if (pid <= 0)
        return false;

    std::ifstream statusFile ("/proc/" + std::to_string (pid) + "/status");

    // The line is the field name followed by a hex mask in which signal n is bit n - 1: SIGTERM,
    // 15, is bit 14, or 0x4000. Once the process is gone the file cannot be read, and the answer
    // is false.
    for (std::string line; std::getline (statusFile, line);)
        if (line.rfind (field, 0) == 0)
            return ((std::stoull (line.substr (field.size()), nullptr, 16) >> (signalNumber - 1)) & 1) != 0;

    return false;
}
