#include "engine/InputMute.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
struct ManualMuteClock
{
    juce::uint32 now = 0;
    InputMute::Clock function()
    {
        return [this]
        { return now; };
    }
};
} // namespace

TEST (InputMute, EndsOnePeriodAfterItsLatestStart)
{
    // Near the counter's wrap as well as far from it.
    for (juce::uint32 origin : { 1000u, 0xFFFFFF00u })
    {
        SCOPED_TRACE (origin);
        ManualMuteClock clock;
        clock.now = origin;
        InputMute mute (clock.function());
        EXPECT_FALSE (mute.isMuted());

        mute.start();
        EXPECT_TRUE (mute.isMuted());

        clock.now = origin + 1500;
        mute.start(); // restarted: the mute now lasts until origin + 3500
        clock.now = origin + 2000;
        mute.timerCallback();
        EXPECT_TRUE (mute.isMuted());

        clock.now = origin + 3499;
        mute.timerCallback();
        EXPECT_TRUE (mute.isMuted());

        clock.now = origin + 3500;
        mute.timerCallback();
        EXPECT_FALSE (mute.isMuted());

        clock.now = origin + 9000;
        mute.timerCallback();
        EXPECT_FALSE (mute.isMuted());
    }
}

TEST (InputMute, OtherPeriodsAndANonsensePeriod)
{
    ManualMuteClock clock;
    InputMute mute (clock.function());

    mute.start (250);
    clock.now = 249;
    mute.timerCallback();
    EXPECT_TRUE (mute.isMuted());
    clock.now = 250;
    mute.timerCallback();
    EXPECT_FALSE (mute.isMuted());

    // A period of zero must still end.
    mute.start (0);
    EXPECT_TRUE (mute.isMuted());
    clock.now = 251;
    mute.timerCallback();
    EXPECT_FALSE (mute.isMuted());
}

// With the real clock and the real message loop, the timer ends the mute.
TEST (InputMute, TheTimerEndsTheMuteOnTheMessageThread)
{
    InputMute mute;
    mute.start (30);
    EXPECT_TRUE (mute.isMuted());

    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return ! mute.isMuted(); }));
}

// The processor may start the mute on the host's thread while the message
// thread's timer is deciding; the mute must still end.
TEST (InputMute, StartsFromAnotherThreadWhileTheTimerRuns)
{
    InputMute mute;
    std::atomic<bool> done { false };

    std::thread host ([&]
                      {
                          for (int i = 0; i < 40; ++i)
                          {
                              mute.start (5);
                              juce::Thread::sleep (3);
                          }
                          done = true; });

    while (! done)
        pumpMessages (2);
    host.join();

    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return ! mute.isMuted(); }));
}
