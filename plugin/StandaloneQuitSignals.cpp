#include "plugin/StandaloneQuitSignals.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#if JUCE_LINUX || JUCE_BSD
namespace
{
// The write end is read by the handler only after it has been set.
int quitSignalPipe[2] { -1, -1 };

void noteQuitSignal (int)
{
    // Async-signal-safe calls only, and errno as the interrupted code left
    // it. A full pipe already holds a request: the byte may be dropped.
    const auto savedErrno = errno;
    const char byte = 0;
    [[maybe_unused]] const auto written = write (quitSignalPipe[1], &byte, 1);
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

    struct sigaction action = {};
    action.sa_handler = noteQuitSignal;
    sigemptyset (&action.sa_mask);
    // A system call that a signal interrupts on another thread (a file's
    // read, an audio device's) carries on; the message thread's wait for
    // events returns all the same and finds the pipe readable. The handler
    // is taken once: the same signal again, while the quit has not ended
    // (it hangs), is met by the system's own action, which ends the
    // process, as a user who presses Ctrl-C twice or a service manager that
    // repeats SIGTERM expects.
    action.sa_flags = SA_RESTART | SA_RESETHAND;

    for (const auto number : { SIGTERM, SIGHUP, SIGINT })
    {
        struct sigaction current = {};

        if (number != SIGINT && sigaction (number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;

        sigaction (number, &action, nullptr);
    }
#endif
}
