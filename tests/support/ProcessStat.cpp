#include "support/ProcessStat.h"

#include <cstdio>
#include <cstring>

std::optional<ProcessStat> ProcessStat::of (pid_t pid)
{
    char path[64];
    std::snprintf (path, sizeof (path), "/proc/%d/stat", (int) pid);

    auto* file = std::fopen (path, "re");

    if (file == nullptr)
        return std::nullopt;

    char line[1024] {};
    const auto length = std::fread (line, 1, sizeof (line) - 1, file);
    std::fclose (file);
    line[length] = 0;

    // The name in parentheses may hold spaces and parentheses itself: the
    // fields follow its last closing one.
    const auto* afterName = std::strrchr (line, ')');
    ProcessStat stat;
    int parent = -1;

    if (afterName == nullptr || std::sscanf (afterName + 1, " %c %d", &stat.state, &parent) != 2)
        return std::nullopt;

    stat.parent = (pid_t) parent;
    return stat;
}
