#pragma once

#include <sys/types.h>

#include <optional>

/** What /proc/<pid>/stat says of a process: its state letter ('Z' for one
    that has ended and waits to be reaped) and its parent. */
struct ProcessStat
{
    char state = 0;
    pid_t parent = -1;

    /** Nothing when the process is not there, or its line cannot be read. */
    static std::optional<ProcessStat> of (pid_t pid);
};
