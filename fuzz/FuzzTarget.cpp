/*
 * Keeps the replay program's target list and stops the run when a property breaks.
 */
#include "fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>

namespace FuzzTarget
{
std::vector<Entry>& registry()
{
    // The list is a function-local static, so registrars running during static initialisation
    // always find it constructed.
    static std::vector<Entry> entries;
    return entries;
}

Registrar::Registrar (const char* name, Run run, Seeds seeds)
{
    registry().push_back ({ name, run, seeds });
}

void fail (const char* condition, const char* file, int line)
{
    std::fprintf (stderr, "%s:%d: property broken: %s\n", file, line, condition);
    // abort does not flush stdio, so the message is flushed first.
    std::fflush (stderr);
    std::abort();
}
} // namespace FuzzTarget
