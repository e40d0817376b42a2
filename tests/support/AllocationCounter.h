/*
 * Routes the program's global allocations through a per-thread counter that advances only while at
 * least one ScopedAllocationCount is alive on that thread. The operators from the macro call
 * allocate, allocateNoThrow or allocateAligned. Each of these first calls noteAllocation and then
 * takes memory from malloc or posix_memalign, which lets every delete form release it with free. A
 * ScopedAllocationCount takes a snapshot of the running count, raises the depth, and later reports
 * the difference, so nested scopes each see the allocations made since their own start.
 */
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

/** Counts the heap allocations that the current thread makes while a
    ScopedAllocationCount lives on it.

    The counting needs the global operator new and delete of the test
    program to report here: CountingOperatorNew.cpp writes
    TAMRO_COUNT_HEAP_ALLOCATIONS() at namespace scope, and only the programs
    whose tests count allocations link it (operator new may be replaced only
    once per program). */
namespace AllocationCounter
{
struct ThreadState
{
    // How many ScopedAllocationCount objects are alive on this thread; allocations are counted
    // only while it is above zero.
    int depth = 0;
    // Running total that is never reset; scopes read differences from it rather than clearing it.
    long long count = 0;
};

inline ThreadState& threadState() noexcept
{
    // thread_local, so allocations made on other threads never reach this thread's scopes.
    static thread_local ThreadState state;
    return state;
}

inline void noteAllocation() noexcept
{
    auto& state = threadState();

    if (state.depth > 0)
        ++state.count;
}

inline void* allocate (std::size_t size)
{
    // Counted before malloc runs, so an allocation that then fails still adds one.
    noteAllocation();

    // A zero-byte request asks malloc for 1 byte, so operator new still returns a distinct
    // non-null pointer.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

inline void* allocateNoThrow (std::size_t size) noexcept
{
    noteAllocation();
    // On failure malloc's null is returned as is, as the nothrow forms of operator new require.
    return std::malloc (size == 0 ? 1 : size);
}

inline void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    noteAllocation();
    // posix_memalign needs an alignment that is a power of two and a multiple of sizeof (void*),
    // so smaller requests are raised: 4 on a 64-bit build becomes 8.
    const auto align = ((std::size_t) alignment > sizeof (void*) ? (std::size_t) alignment : sizeof (void*));
    void* p = nullptr;

    if (posix_memalign (&p, align, size == 0 ? 1 : size) == 0)
        return p;

    throw std::bad_alloc();
}
} // namespace AllocationCounter

/** Counts the current thread's allocations from construction on. */
class ScopedAllocationCount
{
public:
    ScopedAllocationCount() noexcept
        : startCount (AllocationCounter::threadState().count)
    {
        ++AllocationCounter::threadState().depth;
    }

    // Lowering depth stops counting only once the outermost scope on the thread has gone.
    ~ScopedAllocationCount() { --AllocationCounter::threadState().depth; }

    long long count() const noexcept { return AllocationCounter::threadState().count - startCount; }

    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;

private:
    long long startCount;
};

// clang-format off
#define TAMRO_COUNT_HEAP_ALLOCATIONS()                                                                                     \
    void* operator new (std::size_t size) { return AllocationCounter::allocate (size); }                                  \
    void* operator new[] (std::size_t size) { return AllocationCounter::allocate (size); }                                \
    void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return AllocationCounter::allocateNoThrow (size); }   \
    void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return AllocationCounter::allocateNoThrow (size); } \
    void* operator new (std::size_t size, std::align_val_t a) { return AllocationCounter::allocateAligned (size, a); }    \
    void* operator new[] (std::size_t size, std::align_val_t a) { return AllocationCounter::allocateAligned (size, a); }  \
    void operator delete (void* p) noexcept { std::free (p); }                                                            \
    void operator delete[] (void* p) noexcept { std::free (p); }                                                          \
    void operator delete (void* p, std::size_t) noexcept { std::free (p); }                                               \
    void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }                                             \
    void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }                                     \
    void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }                                   \
    void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }                                          \
    void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }                                        \
    void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }                             \
    void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
// clang-format on
