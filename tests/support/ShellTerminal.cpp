#include "support/ShellTerminal.h"
#include "support/MessageWaits.h"
#include "support/ProcessStat.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <dirent.h>

namespace
{
/** The program a process runs, or empty. */
std::string programOf (pid_t pid)
{
    char path[PATH_MAX];
    const auto length = readlink (("/proc/" + std::to_string (pid) + "/exe").c_str(), path, sizeof (path));
    return length > 0 ? std::string (path, (size_t) length) : std::string();
}
} // namespace

ShellTerminal::ShellTerminal (char** environment)
{
    int previous = 0;
    wasSubreaper = prctl (PR_GET_CHILD_SUBREAPER, &previous) == 0 && previous != 0;
    prctl (PR_SET_CHILD_SUBREAPER, 1);

    // Made before the fork: the child may only make async-signal-safe calls.
    const char* shellPath = "/bin/bash";
    const char* arguments[] = { "bash", "--norc", "--noprofile", "-i", nullptr };
    sigset_t none;
    sigemptyset (&none);
    struct sigaction systemDefault = {};
    systemDefault.sa_handler = SIG_DFL;
    sigemptyset (&systemDefault.sa_mask);

    // The new session's leader, with the terminal's other end as its
    // controlling terminal and its standard input, output and error.
    shell = forkpty (&master, nullptr, nullptr, nullptr);

    if (shell == 0)
    {
        for (const auto number : { SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGPIPE })
            sigaction (number, &systemDefault, nullptr);

        sigprocmask (SIG_SETMASK, &none, nullptr);
        execve (shellPath, const_cast<char**> (arguments), environment);
        _exit (127);
    }

    if (shell < 0)
    {
        shell = -1;
        master = -1;
        return;
    }

    fcntl (master, F_SETFD, FD_CLOEXEC);
    reader = std::thread ([this]
                          { readUntilClosed(); });
}

ShellTerminal::~ShellTerminal()
{
    close();

    if (shell > 0)
    {
        // Gone already once the window closed, unless the shell ignored the
        // hang-up.
        if (waitpid (shell, nullptr, WNOHANG) == 0)
        {
            kill (shell, SIGKILL);
            waitpid (shell, nullptr, 0);
        }
    }

    if (! wasSubreaper)
        prctl (PR_SET_CHILD_SUBREAPER, 0);
}

void ShellTerminal::type (const std::string& line)
{
    const auto typed = line + "\n";

    for (size_t done = 0; master >= 0 && done < typed.size();)
    {
        const auto written = write (master, typed.data() + done, typed.size() - done);

        if (written > 0)
            done += (size_t) written;
        else if (written < 0 && errno != EINTR)
            break;
    }
}

pid_t ShellTerminal::waitForJob (const std::string& program) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (hangLimitMilliseconds);
    char resolved[PATH_MAX];
    const std::string wanted = realpath (program.c_str(), resolved) != nullptr ? resolved : program;

    // The shell forks, and its child then runs the program.
    while (shell > 0 && std::chrono::steady_clock::now() < end)
    {
        if (auto* processes = opendir ("/proc"))
        {
            pid_t job = -1;

            while (auto* entry = readdir (processes))
            {
                const auto pid = (pid_t) std::atoi (entry->d_name);

                if (pid > 0 && ProcessStat::of (pid).value_or (ProcessStat {}).parent == shell && programOf (pid) == wanted)
                    job = pid;
            }

            closedir (processes);

            if (job > 0)
                return job;
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }

    return -1;
}

void ShellTerminal::close()
{
    if (master < 0)
        return;

    closing = true;

    if (reader.joinable())
        reader.join();

    ::close (master);
    master = -1;
}

void ShellTerminal::readUntilClosed()
{
    char buffer[4096];

    while (! closing)
    {
        pollfd output { master, POLLIN, 0 };

        if (poll (&output, 1, 20) <= 0)
            continue;

        // Once no process has the terminal open any more, reads fail (EIO);
        // a pause keeps that from spinning until the window is closed.
        const auto got = read (master, buffer, sizeof (buffer));

        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN))
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}
