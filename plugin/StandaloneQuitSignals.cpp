#include "plugin/StandaloneQuitSignals.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <utility>

#if JUCE_LINUX || JUCE_BSD
namespace
{
// The write end is read by the handler only after it has been set.
int quitSignalPipe[2] { -1, -1 };

/** When the first of the signals came, on the monotonic clock, in
    nanoseconds; 0 until one has. Set once, by whichever handler comes first
    (the three may be taken on different threads at once). */
std::atomic<std::int64_t> quitAskedAtNs { 0 };
static_assert (std::atomic<std::int64_t>::is_always_lock_free, "the signal handler may only use a lock-free atomic");

constexpr std::int64_t repeatEndsAHangingQuitAfterNs = std::int64_t { StandaloneQuitSignals::repeatEndsAHangingQuitAfterMs } * 1000000;

std::int64_t monotonicNowNs() noexcept
{
    timespec now {};
    clock_gettime (CLOCK_MONOTONIC, &now);
    // Never 0, which stands for no signal yet.
    return std::int64_t { now.tv_sec } * 1000000000 + now.tv_nsec + 1;
}

void noteQuitSignal (int number)
{
    // Async-signal-safe calls only, and errno as the interrupted code left
    // it.
    const auto savedErrno = errno;
    const auto now = monotonicNowNs();
    std::int64_t askedAt = 0;

    if (quitAskedAtNs.compare_exchange_strong (askedAt, now))
    {
        // A full pipe already holds a request: the byte may be dropped.
        const char byte = 0;
        [[maybe_unused]] const auto written = write (quitSignalPipe[1], &byte, 1);
    }
    else if (now - askedAt >= repeatEndsAHangingQuitAfterNs)
    {
        // The quit hangs. The signal is blocked while its handler runs, so
        // the one raised here is taken, by the system's action, as the
        // handler returns.
        struct sigaction systemDefault = {};
        systemDefault.sa_handler = SIG_DFL;
        sigemptyset (&systemDefault.sa_mask);
        sigaction (number, &systemDefault, nullptr);
        raise (number);
    }

    errno = savedErrno;
}

void quitAsTheCloseButtonDoes (int readEnd)
{
    char bytes[64];

    while (read (readEnd, bytes, sizeof (bytes)) > 0)
    {
    }

    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
}
} // namespace
#endif

void StandaloneQuitSignals::installInStandalone()
{
#if JUCE_LINUX || JUCE_BSD
    if (juce::PluginHostType::getPluginLoadedAs() != juce::AudioProcessor::wrapperType_Standalone)
        return;

    JUCE_ASSERT_MESSAGE_THREAD

    // The wrapper makes the processor again when the user resets it.
    static bool installed = false;

    if (std::exchange (installed, true))
        return;

    if (pipe2 (quitSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    juce::LinuxEventLoop::registerFdCallback (quitSignalPipe[0], quitAsTheCloseButtonDoes);

    constexpr int quitSignals[] { SIGTERM, SIGHUP, SIGINT };

    struct sigaction action = {};
    action.sa_handler = noteQuitSignal;
    // One handler at a time on a thread: none of the three interrupts
    // another's.
    sigemptyset (&action.sa_mask);

    for (const auto number : quitSignals)
        sigaddset (&action.sa_mask, number);

    // A system call that a signal interrupts on another thread (a file's
    // read, an audio device's) carries on; the message thread's wait for
    // events returns all the same and finds the pipe readable.
    action.sa_flags = SA_RESTART;

    for (const auto number : quitSignals)
    {
        struct sigaction current = {};

        if (number != SIGINT && sigaction (number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;

        sigaction (number, &action, nullptr);
    }
#endif
}
