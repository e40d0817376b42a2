/*
 * Tests EngineQueues, which holds engine events until someone takes them. Status and parameter
 * words wait in queues until takeStatusEvents or takeParameterEvents drains them, and every push
 * notifies the registered state listeners. Host parameter changes reach a juce::ChangeListener
 * through getHandlerComp. MIDI bound for the host carries a stamp from an injectable clock.
 * ManualClock lets a test set the time, so stamps and the 500 ms expiry can be traced exactly, and
 * takeToHost turns a drained ToHostMidiBuffer into values that EXPECT_EQ can compare.
 */
#include "engine/EngineQueues.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
// A clock whose time changes only when a test assigns now, so every stamp in an expectation is
// known in advance.
struct ManualClock
{
    juce::uint32 now = 0;
    // The lambda captures this, so the ManualClock must outlive any EngineQueues given this
    // function. Each test declares the clock before the queues, so the clock is destroyed last.
    EngineQueues::Clock function()
    {
        return [this]
        { return now; };
    }
};

// Appends its id to a shared log on each call, so a test can read both how many calls came and
// their order.
struct RecordingListener : public stateListener
{
    RecordingListener (std::vector<int>& logToUse, int idToUse)
        : log (logToUse)
        , id (idToUse)
    {
    }
    void stateChanged() override { log.push_back (id); }

    std::vector<int>& log;
    int id;
};

// One drained host message, reduced to its stamp and a copy of its bytes, so whole drains can be
// compared at once; operator<< below makes failures print readably.
struct Taken
{
    juce::uint32 stamp;
    std::vector<juce::uint8> bytes;

    bool operator== (const Taken& other) const { return stamp == other.stamp && bytes == other.bytes; }
};

// Prints the stamp, then each byte in hex, switching back to decimal after each byte so the next
// stamp is not printed in hex.
std::ostream& operator<< (std::ostream& out, const Taken& t)
{
    out << t.stamp << ":";
    for (auto b : t.bytes)
        out << " " << std::hex << (int) b << std::dec;
    return out;
}

// Drains every pending host message, so a second call made right away returns empty unless
// something was pushed in between.
std::vector<Taken> takeToHost (EngineQueues& queues)
{
    auto drained = std::make_unique<ToHostMidiBuffer>();
    queues.takeToHostMessages (*drained);

    std::vector<Taken> result;
    for (int i = 0; i < drained->size(); ++i)
    {
        const auto& m = (*drained)[i];
        // Copies numBytes bytes out of the message while the drained buffer still exists.
        result.push_back ({ m.stamp, std::vector<juce::uint8> (m.bytes, m.bytes + m.numBytes) });
    }
    return result;
}
} // namespace

// A push calls the listeners newest first. Adding a listener twice does not make it called twice,
// and a removal takes effect on the next push. Events are queued whether or not anyone is
// listening.
TEST (EngineQueues, ListenersAreCalledFromTheLastRegisteredToTheFirst)
{
    EngineQueues queues;
    std::vector<int> log;
    RecordingListener a (log, 1), b (log, 2), c (log, 3);

    queues.pushStatusEvent (EngineQueues::onLineEvent); // nobody listening: only queued
    EXPECT_TRUE (log.empty());

    queues.addStateListener (&a);
    queues.addStateListener (&b);
    queues.addStateListener (&c);
    queues.addStateListener (&b); // already there
    queues.pushStatusEvent (EngineQueues::offLineEvent);
    // The order is c, b, a, and b appears once because the duplicate add was ignored.
    EXPECT_EQ (log, (std::vector<int> { 3, 2, 1 }));

    log.clear();
    queues.removeStateListener (&b);
    queues.pushParameterEvent (5, 6);
    // Parameter pushes notify listeners too, and b no longer hears them.
    EXPECT_EQ (log, (std::vector<int> { 3, 1 }));

    // The on-line event pushed before any listener was added is still first in the queue, followed
    // by the off-line one. Taking the events empties the queue, as the second call shows.
    EXPECT_EQ (queues.takeStatusEvents(), (std::vector<juce::uint32> { 0x03000000u, 0x04000000u }));
    EXPECT_EQ (queues.takeParameterEvents().size(), 1u);
    EXPECT_TRUE (queues.takeStatusEvents().empty());
}

// Leaving is registered last, so it is called first: it logs 0 and removes itself during the
// notification. first is still called on that push and is called alone on the next one, which
// gives 0, 1, 1.
TEST (EngineQueues, AListenerMayUnregisterDuringItsCall)
{
    EngineQueues queues;
    std::vector<int> log;

    struct Leaving : public stateListener
    {
        Leaving (EngineQueues& q, std::vector<int>& l)
            : queues (q)
            , log (l)
        {
        }
        void stateChanged() override
        {
            log.push_back (0);
            queues.removeStateListener (this);
        }
        EngineQueues& queues;
        std::vector<int>& log;
    };

    RecordingListener first (log, 1);
    Leaving leaving (queues, log);
    queues.addStateListener (&first);
    queues.addStateListener (&leaving);

    queues.pushStatusEvent (0x0B000000);
    queues.pushStatusEvent (0x0B000000);
    EXPECT_EQ (log, (std::vector<int> { 0, 1, 1 }));
}

// Each word has 0x0001 in its top 16 bits, then the id's low 16 bits, then the value's low 16
// bits. For id 2305 (0x0901) and value -1 that gives 0x000109010000FFFF.
TEST (EngineQueues, ParameterEventWords)
{
    struct Case
    {
        int id;
        int value;
        juce::uint64 word;
    };
    const Case cases[] = {
        { 2305, -1, 0x000109010000FFFFull },
        { 0, 0, 0x0001000000000000ull },
        { 2313, 8191, 0x0001090900001FFFull },
        { 11, 70000, 0x0001000B00001170ull }, // the value's low 16 bits
        { -1, 5, 0x0001FFFF00000005ull }, // never spills into the code
    };

    EngineQueues queues;
    // Pushes use the same encoding, and the queue keeps the words in push order.
    for (const auto& c : cases)
    {
        EXPECT_EQ (EngineQueues::parameterEventWord (c.id, c.value), c.word);
        queues.pushParameterEvent (c.id, c.value);
    }

    const auto taken = queues.takeParameterEvents();
    ASSERT_EQ (taken.size(), std::size (cases));
    for (size_t i = 0; i < taken.size(); ++i)
        EXPECT_EQ (taken[i], cases[i].word);
}

// While no editor drains them, the editor queues keep the newest words.
TEST (EngineQueues, FullEditorQueuesLetTheOldestGo)
{
    auto queues = std::make_unique<EngineQueues>();
    // Pushes 1000 more than a queue holds, so the first 1000 of each kind must be dropped.
    const int pushed = EngineQueues::QueueLimit + 1000;

    for (int i = 0; i < pushed; ++i)
    {
        queues->pushStatusEvent (i);
        queues->pushParameterEvent (7, i);
    }

    const auto status = queues->takeStatusEvents();
    ASSERT_EQ ((int) status.size(), EngineQueues::QueueLimit);
    // The oldest status word kept comes from the 1001st push, value 1000, and the rest follow in
    // order with no gaps.
    for (size_t i = 0; i < status.size(); ++i)
        ASSERT_EQ (status[i], (juce::uint32) (1000 + i));

    const auto parameters = queues->takeParameterEvents();
    ASSERT_EQ ((int) parameters.size(), EngineQueues::QueueLimit);
    EXPECT_EQ (parameters.front(), EngineQueues::parameterEventWord (7, 1000));
    EXPECT_EQ (parameters.back(), EngineQueues::parameterEventWord (7, pushed - 1));

    // Once drained, the queue accepts new words again and holds only those.
    queues->pushStatusEvent (42);
    EXPECT_EQ (queues->takeStatusEvents(), (std::vector<juce::uint32> { 42u }));
}

// Three changes queued before the message loop runs produce a single callback, which takes all
// three in order. Nothing is delivered until pumpMessages runs the loop.
TEST (EngineQueues, HostChangesBeforeTheMessageLoopRunsArriveAsOneDelivery)
{
    EngineQueues queues;

    struct Processor : public juce::ChangeListener
    {
        explicit Processor (EngineQueues& q)
            : queues (q)
        {
        }
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            ++deliveries;
            const auto pairs = queues.takeHostChanges();
            taken.insert (taken.end(), pairs.begin(), pairs.end());
        }
        EngineQueues& queues;
        int deliveries = 0;
        std::vector<HostChange> taken;
    } processor (queues);

    queues.getHandlerComp().addChangeListener (&processor);
    queues.queueHostParameterChange (30, 1);
    queues.queueHostParameterChange (31, 64);
    queues.queueHostParameterChange (2304, 5);
    EXPECT_EQ (processor.deliveries, 0);

    pumpMessages (50);

    EXPECT_EQ (processor.deliveries, 1);
    EXPECT_EQ (processor.taken, (std::vector<HostChange> { { 30, 1 }, { 31, 64 }, { 2304, 5 } }));
    // Removed before processor goes out of scope, so the broadcaster keeps no pointer to it.
    queues.getHandlerComp().removeChangeListener (&processor);
}

// Channels 1 to 16 become status nibbles 0 to 15, and channel 0 plays as channel 1. Channels
// outside that range and wheel values outside 0 to 127 are dropped. Pitch bend splits its 14-bit
// value into the low 7 bits and then the high 7 bits: 8192 gives 0x00, 0x40 and 16383 gives 0x7F,
// 0x7F.
TEST (EngineQueues, WheelEchoesForTheHost)
{
    ManualClock clock;
    clock.now = 5000;
    EngineQueues queues (clock.function());

    queues.echoModWheelToHost (0, 10); // channel 0 plays on channel 1
    queues.echoModWheelToHost (1, 127);
    queues.echoModWheelToHost (16, 0);
    queues.echoModWheelToHost (17, 5); // no such channel
    queues.echoModWheelToHost (-1, 5);
    queues.echoModWheelToHost (3, 128); // not a 7-bit value
    queues.echoModWheelToHost (3, -1);
    queues.echoPitchBendToHost (0, 8192);
    queues.echoPitchBendToHost (5, 16383);
    queues.echoPitchBendToHost (16, 0);
    queues.echoPitchBendToHost (17, 8192);

    // Each message is stamped with the clock's time at the push, which is 5000.
    const std::vector<Taken> expected = {
        { 5000, { 0xB0, 0x01, 10 } },
        { 5000, { 0xB0, 0x01, 127 } },
        { 5000, { 0xBF, 0x01, 0 } },
        { 5000, { 0xE0, 0x00, 0x40 } },
        { 5000, { 0xE4, 0x7F, 0x7F } },
        { 5000, { 0xEF, 0x00, 0x00 } },
    };
    EXPECT_EQ (takeToHost (queues), expected);
    EXPECT_TRUE (takeToHost (queues).empty());
}

// Each addition first drops any queued host message stamped more than 500 ms before the current
// time.
TEST (EngineQueues, AdditionsDropMessagesOlderThan500Milliseconds)
{
    ManualClock clock;
    EngineQueues queues (clock.function());
    const juce::uint8 note[] = { 0x90, 60, 100 };

    for (juce::uint32 t : { 9000u, 9499u, 9500u, 9800u })
    {
        clock.now = t;
        queues.copyToHost (note, 3);
    }

    // At 10000 the cutoff is 9500. The notes at 9000 and 9499 are dropped and the note at 9500
    // stays, so a message exactly 500 ms old is kept.
    clock.now = 10000;
    queues.echoModWheelToHost (1, 1);

    const auto taken = takeToHost (queues);
    ASSERT_EQ (taken.size(), 3u);
    EXPECT_EQ (taken[0].stamp, 9500u);
    EXPECT_EQ (taken[1].stamp, 9800u);
    EXPECT_EQ (taken[2].stamp, 10000u);

    // clearToHostMessages discards pending messages without delivering them.
    queues.copyToHost (note, 3);
    queues.clearToHostMessages();
    EXPECT_TRUE (takeToHost (queues).empty());
}
