/*
 * Walks /proc for processes whose parent is this one, as ProcessStat reports it, and kills and
 * reaps each one.
 */
#include "support/LeftoverChildren.h"
#include "support/ProcessStat.h"

#include <cstdlib>
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

        // Skips entries that are not wholly digits, such as self.
        if (pid <= 0 || *end != 0)
            continue;

        if (const auto stat = ProcessStat::of (pid); ! stat || stat->parent != self)
            continue;

        // Only direct children are found; waitpid reaps each one so no zombie remains.
        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
    }

    closedir (processes);
}
