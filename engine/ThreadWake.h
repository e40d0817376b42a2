#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

#if JUCE_LINUX
#include <climits>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

/** Wakes one waiting thread from any thread, the audio thread included.

    signal() never takes a lock and never allocates: it is one atomic exchange,
    plus one system call when the waiter is asleep. Signals that arrive while
    nobody waits are kept (as one) for the next wait. One waiting thread at a
    time. (juce::WaitableEvent takes a mutex in signal(), which the waiter
    holds while it goes to sleep.) */
class ThreadWake
{
public:
    void signal() noexcept
    {
#if JUCE_LINUX
        if (state.exchange (signalled) == sleeping)
            syscall (SYS_futex, reinterpret_cast<uint32_t*> (&state), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
#else
        event.signal();
#endif
    }

    /** Sleeps until signalled or until the time is up (a negative time waits
        for the signal alone); true when it was signalled. */
    bool wait (double milliseconds) noexcept
    {
#if JUCE_LINUX
        auto expected = idle;

        if (! state.compare_exchange_strong (expected, sleeping))
        {
            state.store (idle);
            return true;
        }

        if (milliseconds < 0.0)
        {
            syscall (SYS_futex, reinterpret_cast<uint32_t*> (&state), FUTEX_WAIT_PRIVATE, sleeping, nullptr, nullptr, 0);
        }
        else
        {
            const auto ns = (long long) (juce::jmin (milliseconds, 1.0e9) * 1.0e6);
            timespec timeout { (time_t) (ns / 1000000000), (long) (ns % 1000000000) };
            syscall (SYS_futex, reinterpret_cast<uint32_t*> (&state), FUTEX_WAIT_PRIVATE, sleeping, &timeout, nullptr, 0);
        }

        return state.exchange (idle) == signalled;
#else
        return event.wait (milliseconds < 0.0 ? -1 : (int) std::ceil (juce::jmin (milliseconds, 1.0e9)));
#endif
    }

private:
#if JUCE_LINUX
    static constexpr uint32_t idle = 0, signalled = 1, sleeping = 2;
    static_assert (sizeof (std::atomic<uint32_t>) == sizeof (uint32_t), "the futex word is the atomic itself");
    std::atomic<uint32_t> state { idle };
#else
    juce::WaitableEvent event;
#endif
};
