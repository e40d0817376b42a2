/*
 * Stress-tests EngineQueues with three producer threads. In the first test the producers keep each
 * queue below half its limit, an editor thread drains the status, parameter and host-change queues
 * until every producer has finished, and an audio thread drains to-host MIDI. Each producer's
 * sequence must then arrive complete and in order. In the second test nothing drains, so each
 * queue must stay within its limit while status words keep per-producer order and folded host
 * changes keep each row's latest value.
 */
#include "engine/EngineQueues.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

// The engine's three producing threads (MIDI input, audio, message) push into
// every queue at once while the editor and the processor drain them.
namespace
{
constexpr int numProducers = 3;
constexpr int perProducer = 60000; // below 65536: the sequence fits a parameter event's value

struct CountingListener : public stateListener
{
    void stateChanged() override { calls.fetch_add (1, std::memory_order_relaxed); }
    std::atomic<int> calls { 0 };
};

struct Counters
{
    std::atomic<int> pushed { 0 };
    std::atomic<int> drained { 0 };

    // Keeps a producer well below a queue's limit, so that nothing may be lost.
    void waitForRoom (int limit) const
    {
        // The three producers may pass this check at once, so a queue can go a few entries past
        // half its limit but stays below the limit. drained is added only after a take, so the gap
        // read here is never too small.
        while (pushed.load() - drained.load() >= limit / 2)
            std::this_thread::yield();
    }
};

// Every producer's words must arrive complete and in order.
struct SequenceCheck
{
    std::array<int, numProducers> next {};
    bool ok = true;

    // A missing, repeated or reordered word, or an out-of-range producer, clears ok for good; each
    // word in order advances that producer's expected next value.
    void see (int producer, int sequence)
    {
        if (producer < 0 || producer >= numProducers || next[(size_t) producer] != sequence)
            ok = false;
        else
            ++next[(size_t) producer];
    }

    bool complete() const
    {
        // Complete only if every producer reached perProducer and nothing arrived out of order.
        for (auto n : next)
            if (n != perProducer)
                return false;
        return ok;
    }
};
} // namespace

TEST (EngineQueuesStress, NothingIsLostBelowTheLimitAndEachProducerKeepsItsOrder)
{
    auto queues = std::make_unique<EngineQueues>();
    CountingListener editor;
    queues->addStateListener (&editor);

    Counters status, parameters, hostChanges;
    std::atomic<int> producersRunning { numProducers };

    std::vector<std::thread> producers;
    for (int p = 0; p < numProducers; ++p)
    {
        producers.emplace_back ([&, p]
                                {
                                    for (int seq = 0; seq < perProducer; ++seq)
                                    {
                                        status.waitForRoom (EngineQueues::QueueLimit);
                                        // The producer goes in bits 24 and up and the sequence in
                                        // the low 24 bits.
                                        queues->pushStatusEvent ((p << 24) | seq);
                                        ++status.pushed;

                                        parameters.waitForRoom (EngineQueues::QueueLimit);
                                        // Producer as row and sequence as value; the editor thread
                                        // reads them back from bits 32 to 47 and 0 to 15 of each
                                        // event.
                                        queues->pushParameterEvent (p, seq);
                                        ++parameters.pushed;

                                        hostChanges.waitForRoom (HostChangeQueue::capacity);
                                        queues->queueHostParameterChange (p, seq);
                                        ++hostChanges.pushed;

                                        // Mod-wheel echoes are not throttled; they are only
                                        // checked as reaching the audio thread at all.
                                        queues->echoModWheelToHost (p + 1, seq & 0x7F);
                                    }
                                    --producersRunning; });
    }

    SequenceCheck statusCheck, parameterCheck, hostCheck;

    std::thread editorThread ([&]
                              {
                                  for (;;)
                                  {
                                      // The flag is read before draining, so the pass that ends
                                      // the loop starts after every producer's final push and
                                      // leaves nothing behind.
                                      const bool last = producersRunning.load() == 0;

                                      const auto words = queues->takeStatusEvents();
                                      for (auto w : words)
                                          statusCheck.see ((int) (w >> 24), (int) (w & 0xFFFFFF));
                                      status.drained += (int) words.size();

                                      const auto events = queues->takeParameterEvents();
                                      for (auto e : events)
                                          parameterCheck.see ((int) ((e >> 32) & 0xFFFF), (int) (e & 0xFFFF));
                                      parameters.drained += (int) events.size();

                                      const auto changes = queues->takeHostChanges();
                                      for (const auto& c : changes)
                                          hostCheck.see (c.row, c.value);
                                      hostChanges.drained += (int) changes.size();

                                      if (last)
                                          break;
                                      std::this_thread::yield();
                                  } });

    std::atomic<bool> audioRunning { true };
    std::atomic<int> toHostTaken { 0 };
    std::thread audioThread ([&]
                             {
                                 auto block = std::make_unique<ToHostMidiBuffer>();
                                 while (audioRunning.load())
                                 {
                                     queues->takeToHostMessages (*block);
                                     toHostTaken += block->size();
                                     std::this_thread::yield();
                                 } });

    for (auto& t : producers)
        t.join();
    editorThread.join();
    // The audio thread stops only after the editor thread has finished.
    audioRunning = false;
    audioThread.join();

    EXPECT_TRUE (statusCheck.complete());
    EXPECT_TRUE (parameterCheck.complete());
    EXPECT_TRUE (hostCheck.complete());
    EXPECT_EQ (status.drained.load(), numProducers * perProducer);
    EXPECT_EQ (hostChanges.drained.load(), numProducers * perProducer);
    // Two state changes per produced sequence number.
    EXPECT_EQ (editor.calls.load(), 2 * numProducers * perProducer);
    EXPECT_GT (toHostTaken.load(), 0);
}

TEST (EngineQueuesStress, WithoutConsumersEveryQueueStaysBounded)
{
    auto queues = std::make_unique<EngineQueues>();
    // One map per producer, each written only by its own thread, so no lock is needed.
    std::map<int, int> lastValueOfRow[numProducers];

    std::vector<std::thread> producers;
    for (int p = 0; p < numProducers; ++p)
    {
        producers.emplace_back ([&, p]
                                {
                                    for (int seq = 0; seq < perProducer; ++seq)
                                    {
                                        queues->pushStatusEvent ((p << 24) | seq);
                                        queues->pushParameterEvent (p, seq);
                                        // Each producer gets 500 rows of its own, e.g. producer 2
                                        // uses rows 2000 to 2499, each rewritten 120 times, so
                                        // changes must fold.
                                        const int row = p * 1000 + seq % 500;
                                        queues->queueHostParameterChange (row, seq);
                                        lastValueOfRow[p][row] = seq;
                                        const juce::uint8 note[] = { (juce::uint8) (0x90 | p), (juce::uint8) (seq & 0x7F), 100 };
                                        queues->copyToHost (note, 3);
                                    } });
    }
    for (auto& t : producers)
        t.join();

    const auto words = queues->takeStatusEvents();
    // After 180,000 pushes the status queue holds exactly QueueLimit words; the loop below checks
    // only that each producer's words still rise.
    EXPECT_EQ ((int) words.size(), EngineQueues::QueueLimit);
    std::array<int, numProducers> previous { -1, -1, -1 };
    for (auto w : words)
    {
        const auto p = (size_t) (w >> 24);
        ASSERT_LT (p, previous.size());
        EXPECT_GT ((int) (w & 0xFFFFFF), previous[p]);
        previous[p] = (int) (w & 0xFFFFFF);
    }

    EXPECT_EQ ((int) queues->takeParameterEvents().size(), EngineQueues::QueueLimit);

    // Folding never loses a row's latest value.
    const auto changes = queues->takeHostChanges();
    EXPECT_LE ((int) changes.size(), HostChangeQueue::capacity);
    std::map<int, int> lastTaken;
    for (const auto& c : changes)
        lastTaken[c.row] = c.value;
    for (const auto& rows : lastValueOfRow)
        for (const auto& [row, value] : rows)
            EXPECT_EQ (lastTaken[row], value) << "row " << row;

    auto block = std::make_unique<ToHostMidiBuffer>();
    queues->takeToHostMessages (*block);
    EXPECT_GT (block->size(), 0);
    // Full buffers still hand over some messages but never more than the buffer's capacity.
    EXPECT_LE (block->size(), ToHostMidiBuffer::capacity);
}
