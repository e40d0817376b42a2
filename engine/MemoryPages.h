#pragma once

#include <cstddef>

/** Memory that a thread which must never wait (the host's audio thread) may
    be the first to write.

    The first write to a page of fresh memory faults, and the system then
    finds and clears a page for it: microseconds at best, far longer when
    memory is short. A queue that an instance may never use is therefore
    left untouched when it is made, so that a host's scan, which makes an
    instance and lets it go, pays neither the time nor the memory for it;
    once the instance is prepared to play, its owner prefaults the room here,
    off the audio thread.

    Prefaulting changes no byte, so it may run while other threads read and
    write the same memory. */
namespace MemoryPages
{
/** Whether this system can prefault (Linux 5.14 or later). Where it cannot,
    an owner clears its room when it makes it instead of leaving it
    untouched. Asked of the system once. */
bool canPrefault() noexcept;

/** Has the system give every page that the bytes lie on a writable page of
    this process's own, now. False when it could not. */
bool prefault (void* start, size_t numBytes) noexcept;
} // namespace MemoryPages
