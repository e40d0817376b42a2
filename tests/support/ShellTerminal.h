#pragma once

#include <sys/types.h>

#include <atomic>
#include <string>
#include <thread>

/** A terminal window with an interactive shell in it, as a user opens one:
    a pseudo-terminal whose session leader, and so its controlling process,
    is `bash --norc --noprofile -i`, with job control. What the shell and
    its jobs print is read and dropped as it comes, so that none of them
    waits on a full terminal.

    close() is the user closing the window: the system hangs the terminal up,
    and the shell and its foreground job get SIGHUP as they do then, from
    the shell, which passes its own on to its jobs, and from the system as
    the shell exits. While the terminal lives this process adopts the
    shell's orphans (it is their subreaper), so that a job that outlives the
    shell can be waited for. */
class ShellTerminal
{
public:
    /** Starts the shell with the environment given (as execve takes it);
        every signal as a login session gives it: none blocked, the three
        that end a program at their default. */
    explicit ShellTerminal (char** environment);

    /** Closes the window if it is still open; ends the shell if it still
        runs. */
    ~ShellTerminal();

    bool started() const noexcept { return shell > 0; }

    /** Types a line at the prompt, then Return. */
    void type (const std::string& line);

    /** The shell's job that runs the program (its full path), once there is
        one, or -1 when there is none within the hang limit. */
    pid_t waitForJob (const std::string& program) const;

    /** Closes the window: the terminal's other end goes. */
    void close();

private:
    void readUntilClosed();

    pid_t shell = -1;
    int master = -1;
    bool wasSubreaper = false;
    std::atomic<bool> closing { false };
    std::thread reader;

    ShellTerminal (const ShellTerminal&) = delete;
    ShellTerminal& operator= (const ShellTerminal&) = delete;
};
