/*
 * Tests FIFO_Class, a bounded queue of byte messages that one thread hands over and another takes
 * in order, with change callbacks to its listener. Messages are built with a number in bytes 1 and
 * 2 so that order and loss can be checked. The tests cover order, the bounds on queue length and
 * message size, how callbacks coalesce, and a producer thread running against a consumer.
 */
#include "model/FIFO_Class.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
std::vector<uint8_t> numbered (int n, size_t size = 8)
{
    // Messages are at least 4 bytes, framed by 0xf0 and 0xf7, with n stored as two 7-bit bytes, so
    // n runs from 0 to 16383.
    std::vector<uint8_t> message (std::max<size_t> (size, 4), 0);
    message.front() = 0xf0;
    message[1] = static_cast<uint8_t> (n & 0x7f);
    message[2] = static_cast<uint8_t> ((n >> 7) & 0x7f);
    message.back() = 0xf7;
    return message;
}

int numberOf (const std::vector<uint8_t>& message)
{
    // The reverse of numbered: for n = 300, byte 1 is 44 and byte 2 is 2, giving 44 + 2 × 128.
    return message[1] | (message[2] << 7);
}

struct CallbackCounter : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++callbacks; }
    int callbacks = 0;
};
} // namespace

TEST (FIFO_Class, MessagesComeOutInOrderEachOnce)
{
    FIFO_Class fifo;

    for (int n = 0; n < 10; ++n)
    {
        // Lengths from 8 to 908 bytes check that each message keeps its own size.
        const auto m = numbered (n, 8 + (size_t) n * 100);
        ASSERT_TRUE (fifo.handOver (m.data(), (int) m.size()));
    }

    EXPECT_EQ (fifo.getNumPending(), 10);
    EXPECT_EQ (fifo.getFifoMode(), FIFO_Class::messageWaiting);

    std::vector<uint8_t> taken;

    for (int n = 0; n < 10; ++n)
    {
        ASSERT_TRUE (fifo.takeNext (taken));
        EXPECT_EQ (numberOf (taken), n);
        EXPECT_EQ (taken.size(), 8 + (size_t) n * 100);
    }

    EXPECT_FALSE (fifo.takeNext (taken));
    EXPECT_EQ (fifo.getNumDropped(), 0);
}

TEST (FIFO_Class, QueueAndMessagesAreBounded)
{
    FIFO_Class fifo;

    for (int n = 0; n < FIFO_Class::queueCapacity; ++n)
    {
        const auto m = numbered (n);
        ASSERT_TRUE (fifo.handOver (m.data(), (int) m.size()));
    }

    // A full queue drops what comes: the waiting messages stay as they were.
    const auto extra = numbered (999);
    // The overflow is refused and counted as dropped, and the queue still holds the first
    // queueCapacity messages.
    EXPECT_FALSE (fifo.handOver (extra.data(), (int) extra.size()));
    EXPECT_EQ (fifo.getNumPending(), FIFO_Class::queueCapacity);

    std::vector<uint8_t> taken;
    ASSERT_TRUE (fifo.takeNext (taken));
    EXPECT_EQ (numberOf (taken), 0);
    EXPECT_TRUE (fifo.handOver (extra.data(), (int) extra.size()));

    fifo.clearPending();
    EXPECT_EQ (fifo.getNumPending(), 0);
    EXPECT_FALSE (fifo.takeNext (taken));

    // The longest message is taken, one byte more is not.
    const auto longest = numbered (1, FIFO_Class::maxMessageSize);
    const auto tooLong = numbered (2, FIFO_Class::maxMessageSize + 1);
    EXPECT_TRUE (fifo.handOver (longest.data(), (int) longest.size()));
    EXPECT_FALSE (fifo.handOver (tooLong.data(), (int) tooLong.size()));
    EXPECT_FALSE (fifo.handOver (longest.data(), 0));
    EXPECT_FALSE (fifo.handOver (nullptr, 10));
    // Four drops in all: the earlier overflow, the message one byte too long, the zero length and
    // the null pointer. clearPending does not reset this count.
    EXPECT_EQ (fifo.getNumDropped(), 4);

    ASSERT_TRUE (fifo.takeNext (taken));
    EXPECT_TRUE (taken == longest);
}

TEST (FIFO_Class, SeveralHandOversCanMakeOneCallback)
{
    // Change messages coalesce, which is why the listener drains the queue.
    FIFO_Class fifo;
    CallbackCounter counter;
    fifo.addChangeListener (&counter);

    for (int n = 0; n < 5; ++n)
    {
        const auto m = numbered (n);
        fifo.handOver (m.data(), (int) m.size());
    }

    // All five hand-overs arrive as one callback, while all five messages still wait, so the
    // listener must drain the whole queue.
    fifo.dispatchPendingMessages();
    EXPECT_EQ (counter.callbacks, 1);
    EXPECT_EQ (fifo.getNumPending(), 5);

    // Ending the run sets runEnded and sends a change message of its own.
    fifo.announceRunEnded();
    EXPECT_EQ (fifo.getFifoMode(), FIFO_Class::runEnded);
    fifo.dispatchPendingMessages();
    EXPECT_EQ (counter.callbacks, 2);

    fifo.removeChangeListener (&counter);
}

TEST (FIFO_Class, HandOversFromAnotherThreadArriveInOrder)
{
    FIFO_Class fifo;
    constexpr int total = 16000; // below 2^14, the numbers' range
    std::atomic<bool> done { false };
    std::vector<int> accepted;
    accepted.reserve (total);

    std::thread producer ([&]
                          {
                              for (int n = 0; n < total; ++n)
                              {
                                  const auto m = numbered (n, 16 + (size_t) (n % 300));
                                  // accepted is written only by the producer and read only after
                                  // join, so it needs no lock.
                                  if (fifo.handOver (m.data(), (int) m.size()))
                                      accepted.push_back (n);
                              }
                              done = true; });

    std::vector<int> received;
    std::vector<uint8_t> taken;

    // The loop goes on until the producer has finished and the queue is empty, so no message
    // handed over late is missed.
    while (! done.load() || fifo.getNumPending() > 0)
    {
        if (fifo.takeNext (taken))
        {
            ASSERT_EQ (taken.size(), 16 + (size_t) (numberOf (taken) % 300));
            ASSERT_EQ (taken.back(), 0xf7);
            received.push_back (numberOf (taken));
        }
        else
        {
            std::this_thread::yield();
        }
    }

    producer.join();

    EXPECT_EQ (received, accepted);

    // Each number is either accepted or dropped, never both and never lost, so the two counts add
    // up to total.
    EXPECT_EQ ((int) accepted.size() + fifo.getNumDropped(), total);
}
