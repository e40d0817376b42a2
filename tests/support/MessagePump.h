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

/** Runs the message loop until the condition holds or the time is up;
    returns the condition's last value. */
inline bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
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

/** A bound for waits on a condition that only stops a hang: no machine is
    so slow that what a test waits for takes this long, and a wait that
    ends early returns as soon as its condition holds. */
constexpr int hangLimitMilliseconds = 60000;

/** Runs every message posted to the message thread before this call, and
    every message those post while the queue is drained, without waiting for
    a time: the queue is run to its end behind a marker posted last. Timers
    not yet due post nothing and are not waited for. Returns false only when
    the marker never came round (a hang). */
inline bool pumpQueuedMessages()
{
    const auto reached = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([reached]
                                     { reached->store (true); });

    // JUCE's Linux loop runs its queue until it is empty in one dispatch, so
    // what the marker's predecessors post behind it has run once it is seen.
    return pumpMessagesUntil ([&reached]
                              { return reached->load(); },
                              hangLimitMilliseconds);
}

/** Runs the message loop on this (the message) thread: first every message
    queued so far, however long that takes (see pumpQueuedMessages), then
    for a while more, so that timers due meanwhile are delivered too. What
    a test checks afterwards must not need a timer to have fired within
    that while: a loaded machine may deliver it later. */
inline void pumpMessages (int milliseconds)
{
    pumpQueuedMessages();

    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

/** Runs the message loop until a count (of paints, say) has not changed for
    quietMilliseconds, or the time is up: a window just put on the desktop
    may be exposed more than once, later on a loaded machine. */
inline void pumpMessagesUntilQuiet (const std::function<int()>& count, int quietMilliseconds = 300, int timeoutMilliseconds = 5000)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;
    auto last = count();
    auto quietSince = juce::Time::getMillisecondCounterHiRes();

    while (juce::Time::getMillisecondCounterHiRes() < end
           && juce::Time::getMillisecondCounterHiRes() - quietSince < quietMilliseconds)
    {
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);

        if (const auto now = count(); now != last)
        {
            last = now;
            quietSince = juce::Time::getMillisecondCounterHiRes();
        }
    }
}
