#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

namespace juce
{
// JUCE's own dispatcher of the message thread's queue (not in its headers).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

/** The bound of every wait for something that will happen: it only stops a
    hang. No machine is so slow that what a test waits for takes this long,
    and a wait returns as soon as what it waits for is there, so a test gains
    nothing from a shorter bound but a failure on a loaded machine. A shorter
    time belongs only to a check that something does not happen. */
constexpr int hangLimitMilliseconds = 60000;

/** Runs the message loop until the condition holds or the time is up;
    returns the condition's last value. The clock is read between dispatches
    only: one dispatch of JUCE's Linux loop runs the whole queue, however long
    that takes. */
inline bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds = hangLimitMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

/** Runs every message posted to the message thread before this call, and
    every message those post while the queue is drained, without waiting for
    a time: the queue is run to its end behind a marker posted last. Timers
    not yet due post nothing and are not waited for. Returns false when the
    marker has not come round within the hang limit, as seen between
    dispatches: the queue was not run (a dispatch that never returns, say
    messages that keep posting others, is not bounded here; ctest's time
    limit ends it). */
inline bool pumpQueuedMessages()
{
    const auto reached = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([reached]
                                     { reached->store (true); });

    // JUCE's Linux loop runs its queue until it is empty in one dispatch, so
    // what the marker's predecessors post behind it has run once it is seen.
    return pumpMessagesUntil ([&reached]
                              { return reached->load(); });
}
