#include "support/LeftoverChildren.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
/** The parent of a process, from its /proc stat line; -1 when unknown. The
    name in parentheses may hold spaces and parentheses itself: the fields
    follow its last closing one. */
pid_t parentOf (const char* pid)
{
    char path[64];
    std::snprintf (path, sizeof (path), "/proc/%s/stat", pid);

    auto* file = std::fopen (path, "re");

    if (file == nullptr)
        return -1;

    char line[1024] {};
    const auto length = std::fread (line, 1, sizeof (line) - 1, file);
    std::fclose (file);
    line[length] = 0;

    const auto* afterName = std::strrchr (line, ')');
    char state = 0;
    int parent = -1;

    if (afterName == nullptr || std::sscanf (afterName + 1, " %c %d", &state, &parent) != 2)
        return -1;

    return parent;
}
} // namespace

void endLeftoverChildren()
{
    auto* processes = opendir ("/proc");

    if (processes == nullptr)
        return;

    const auto self = getpid();

    while (const auto* entry = readdir (processes))
    {
        char* end = nullptr;
        const auto pid = (pid_t) std::strtol (entry->d_name, &end, 10);

        if (pid <= 0 || *end != 0 || parentOf (entry->d_name) != self)
            continue;

        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
    }

    closedir (processes);
}
