#pragma once

#include "MessageWaits.h"

#include <gtest/gtest.h>

#include <functional>

/** Runs the message loop on this (the message) thread: first every message
    queued so far, however long that takes (see pumpQueuedMessages), then
    for a while more, so that timers due meanwhile are delivered too. What
    a test checks afterwards must not need a timer to have fired within
    that while: a loaded machine may deliver it later. A queue that never
    came round fails the test, as whatever it checks next would not have
    been run. */
inline void pumpMessages (int milliseconds)
{
    EXPECT_TRUE (pumpQueuedMessages()) << "the message queue did not come round within the hang limit";

    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

/** Runs the message loop until a count (of paints, say) has not changed for
    quietMilliseconds: a window just put on the desktop may be exposed more
    than once, later on a loaded machine. A count that never settles within
    the hang limit fails the test. */
inline void pumpMessagesUntilQuiet (const std::function<int()>& count, int quietMilliseconds = 300)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + hangLimitMilliseconds;
    auto last = count();
    auto quietSince = juce::Time::getMillisecondCounterHiRes();

    while (juce::Time::getMillisecondCounterHiRes() - quietSince < quietMilliseconds)
    {
        if (juce::Time::getMillisecondCounterHiRes() >= end)
        {
            ADD_FAILURE() << "the count kept changing for the whole hang limit";
            return;
        }

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);

        if (const auto now = count(); now != last)
        {
            last = now;
            quietSince = juce::Time::getMillisecondCounterHiRes();
        }
    }
}
