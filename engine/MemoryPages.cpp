#include "engine/MemoryPages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

bool MemoryPages::prefault (void* start, size_t numBytes) noexcept
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    if (numBytes == 0)
        return true;

    static const auto pageSize = (std::uintptr_t) sysconf (_SC_PAGESIZE);
    const auto first = (std::uintptr_t) start & ~(pageSize - 1);
    const auto end = ((std::uintptr_t) start + numBytes + pageSize - 1) & ~(pageSize - 1);

    // As if each page were written, without writing: the pages the bytes
    // share with their neighbours keep what those hold.
    return madvise ((void*) first, end - first, MADV_POPULATE_WRITE) == 0;
#else
    (void) start;
    (void) numBytes;
    return false;
#endif
}

bool MemoryPages::canPrefault() noexcept
{
    // Kernels before 5.14 refuse the request.
    static int probe = 0;
    static const bool can = prefault (&probe, sizeof (probe));
    return can;
}
