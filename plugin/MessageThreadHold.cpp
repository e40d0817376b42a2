#include "plugin/MessageThreadHold.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

bool MessageThreadHold::acquire()
{
    if (lock != nullptr)
        return true;

    auto* mm = juce::MessageManager::getInstanceWithoutCreating();

    if (mm == nullptr || mm->currentThreadHasLockedMessageManager())
        return true;

    auto attempt = std::make_unique<juce::MessageManager::Lock>();

    // JUCE's lock waits until the message thread takes its message or the
    // attempt is aborted; the abort comes from here when time is up.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;

    std::thread limit ([&]
                       {
                           std::unique_lock<std::mutex> hold (mutex);

                           if (! finished.wait_for (hold, std::chrono::milliseconds (waitLimitMs), [&] { return done; }))
                               attempt->abort(); });

    const auto gained = attempt->tryEnter();

    {
        const std::lock_guard<std::mutex> hold (mutex);
        done = true;
    }

    finished.notify_one();
    limit.join();

    if (gained)
        lock = std::move (attempt);

    return gained;
}

void MessageThreadHold::release()
{
    if (lock == nullptr)
        return;

    lock->exit();
    lock.reset();
}
