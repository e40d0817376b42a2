#include "engine/MIDI_PORTS_Control.h"
#include "standins/VirtualMidiBackend.h"
#include "support/InstrumentEmulator.h"
#include "support/ManualPortsClock.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
/** A program select as it left: channel, program, due time. */
struct Sent
{
    int channel, program;
    double dueMs;

    bool operator== (const Sent& other) const
    {
        return channel == other.channel && program == other.program && dueMs == other.dueMs;
    }
};

std::ostream& operator<< (std::ostream& os, const Sent& s)
{
    return os << "{ch " << s.channel << ", " << s.program << " @" << s.dueMs << "}";
}

struct HoldFixture : public ::testing::Test
{
    HoldFixture()
    {
        backend.addOutput ("Tamro", "tamro-out");
        ports.updateDeviceList (false);
        ports.openOutput (0);
        ports.setTimerDrivenByHand (true);
    }

    void select (double atMs, int channel, int program)
    {
        clock.set (atMs);
        ports.sendProgramSelect (channel, program);
    }

    /** Fires the timer at its due time, when it runs. */
    void fireTimerIfDue (double atMs)
    {
        if (ports.isSelectTimerRunning() && ports.getSelectTimerDueMs() <= atMs)
        {
            clock.set (ports.getSelectTimerDueMs());
            ports.timerCallback();
        }
    }

    std::vector<Sent> sent()
    {
        // The output's own thread hands the blocks over; a loaded machine
        // may not have done so yet.
        EXPECT_TRUE (backend.waitUntilDelivered ("tamro-out", hangLimitMilliseconds));
        std::vector<Sent> result;

        for (const auto& block : backend.getRecordedBlocks ("tamro-out"))
        {
            EXPECT_EQ (block.messages.size(), 1u);
            const auto& m = block.messages[0].bytes;
            EXPECT_EQ (m.size(), 10u);

            if (m.size() == 10)
                result.push_back ({ m[6], m[7] * 128 + m[8], block.dueMs });
        }

        return result;
    }

    VirtualMidiBackend backend;
    ManualPortsClock clock { 0.0 };
    MIDI_PORTS_Control ports { backend, clock };
};
} // namespace

TEST_F (HoldFixture, ABurstOnAnUnmarkedChannel)
{
    // 0, 40 and 80 ms: the first two go out at once (the second starts the
    // timer), the third is held and goes out 100 ms after it came.
    select (1000, 0, 10);
    EXPECT_FALSE (ports.isSelectTimerRunning());
    select (1040, 0, 11);
    EXPECT_TRUE (ports.isSelectTimerRunning());
    EXPECT_EQ (ports.getSelectTimerDueMs(), 1140);
    select (1080, 0, 12);
    EXPECT_EQ (ports.getSelectTimerDueMs(), 1180);

    fireTimerIfDue (1139);
    EXPECT_EQ (sent().size(), 2u);

    fireTimerIfDue (1300);
    EXPECT_EQ (sent(), (std::vector<Sent> { { 0, 10, 1000 }, { 0, 11, 1040 }, { 0, 12, 1180 } }));
    EXPECT_FALSE (ports.isSelectTimerRunning());
    EXPECT_EQ (ports.getHeldSelect (0).flag, 0);
}

TEST_F (HoldFixture, ABurstOnAChannelStillMarked)
{
    select (500, 0, 1); // marks the channel; no timer runs
    backend.clearRecordedBlocks ("tamro-out");

    select (1000, 0, 20); // at once, starts the timer
    select (1040, 0, 21); // held
    select (1080, 0, 22); // held, the timer restarted
    fireTimerIfDue (2000);

    EXPECT_EQ (sent(), (std::vector<Sent> { { 0, 20, 1000 }, { 0, 22, 1180 } }));
}

TEST_F (HoldFixture, ASecondSelectMuchLaterGoesOutTwice)
{
    select (1000, 5, 300);
    select (61000, 5, 301);
    fireTimerIfDue (70000);

    EXPECT_EQ (sent(), (std::vector<Sent> { { 5, 300, 1000 }, { 5, 301, 61000 }, { 5, 301, 61100 } }));
}

TEST_F (HoldFixture, TheTimerSendsEveryMarkedChannelInChannelOrder)
{
    select (1000, 3, 7);
    select (1010, 1, 8);
    select (1020, 1, 9); // starts the timer
    select (1030, 15, 4096);
    fireTimerIfDue (1200);

    EXPECT_EQ (sent(), (std::vector<Sent> { { 3, 7, 1000 }, { 1, 8, 1010 }, { 1, 9, 1020 }, { 15, 4096, 1030 }, { 1, 9, 1120 }, { 3, 7, 1120 }, { 15, 4096, 1120 } }));

    for (int channel = 0; channel < 16; ++channel)
        EXPECT_EQ (ports.getHeldSelect (channel).flag, 0);

    // Channels outside 0..15 are ignored; numbers are kept inside 1..8191.
    backend.clearRecordedBlocks ("tamro-out");
    select (2000, 16, 5);
    select (2000, -1, 5);
    select (2000, 2, 0);
    select (2000, 4, 9000);
    EXPECT_EQ (sent(), (std::vector<Sent> { { 2, 1, 2000 }, { 4, 8191, 2000 } }));
}

TEST (ProgramSelectHold, WorksWithTheRealTimer)
{
    VirtualMidiBackend backend;
    backend.addOutput ("Tamro", "tamro-out");
    backend.addInput ("Tamro", "tamro-in");
    MIDI_PORTS_Control ports (backend);
    ports.updateDeviceList (false);
    ports.openOutput (0);
    InstrumentEmulator instrument (backend, "tamro-out", "tamro-in");

    // No message is dispatched between the selects, so the timer cannot fire
    // before the third, however slow the machine.
    ports.sendProgramSelect (2, 100);
    std::this_thread::sleep_for (std::chrono::milliseconds (40));
    ports.sendProgramSelect (2, 200);
    std::this_thread::sleep_for (std::chrono::milliseconds (40));
    const auto thirdSentAt = juce::Time::getMillisecondCounterHiRes();
    ports.sendProgramSelect (2, 300);

    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return instrument.getProgramSelects().size() >= 3; }));
    EXPECT_FALSE (ports.isSelectTimerRunning());

    const auto selects = instrument.getProgramSelects();
    ASSERT_EQ (selects.size(), 3u);
    EXPECT_EQ (selects[0].program, 100);
    EXPECT_EQ (selects[1].program, 200);
    EXPECT_EQ (selects[2].program, 300);
    EXPECT_EQ (selects[2].channel, 2);

    // The held value left only when the timer fired, a hold period after it came.
    const auto received = instrument.getReceived();
    ASSERT_EQ (received.size(), 3u);
    EXPECT_GE (received[2].atMs - thirdSentAt, MIDI_PORTS_Control::selectHoldMs - 5);

    pumpMessages (150);
    EXPECT_EQ (instrument.getProgramSelects().size(), 3u);
}

TEST (ProgramSelectHold, AHoldBegunWhereNothingMayWaitIsEndedByTheMessageThread)
{
    VirtualMidiBackend backend;
    backend.addOutput ("Tamro", "tamro-out");
    backend.addInput ("Tamro", "tamro-in");
    MIDI_PORTS_Control ports (backend);
    ports.updateDeviceList (false);
    ports.openOutput (0);
    InstrumentEmulator instrument (backend, "tamro-out", "tamro-in");

    // Starting a juce::Timer takes JUCE's timer lock: the audio thread must
    // leave the timer as it found it.
    int intervalBefore = -1, intervalAfter = -1;
    double thirdSentAt = 0.0;
    std::thread audioThread ([&]
                             {
                                 const MIDI_PORTS_Control::NonBlockingSends noWaiting;
                                 ports.sendProgramSelect (2, 100);
                                 intervalBefore = ports.getTimerInterval();
                                 ports.sendProgramSelect (2, 200); // begins the hold
                                 thirdSentAt = juce::Time::getMillisecondCounterHiRes();
                                 ports.sendProgramSelect (2, 300); // held
                                 intervalAfter = ports.getTimerInterval(); });
    audioThread.join();

    EXPECT_EQ (intervalAfter, intervalBefore);
    EXPECT_TRUE (ports.isSelectTimerRunning());

    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return instrument.getProgramSelects().size() >= 3; }));
    EXPECT_FALSE (ports.isSelectTimerRunning());

    const auto received = instrument.getReceived();
    ASSERT_EQ (received.size(), 3u);
    EXPECT_EQ (instrument.getProgramSelects()[2].program, 300);
    EXPECT_GE (received[2].atMs - thirdSentAt, MIDI_PORTS_Control::selectHoldMs - 5);
}
