/*
 * A 64-slot ring buffer under its own lock: handOver writes at head + count, and takeNext swaps
 * out the slot at head. The change message goes out only after the lock is released.
 */
#include "model/FIFO_Class.h"

FIFO_Class::FIFO_Class() = default;

FIFO_Class::~FIFO_Class()
{
    removeAllChangeListeners();
}

bool FIFO_Class::handOver (const uint8_t* message, int size)
{
    if (message == nullptr || size <= 0 || size > maxMessageSize)
    {
        ++dropped;
        return false;
    }

    {
        const juce::ScopedLock sl (queueLock);

        if (count == queueCapacity)
        {
            ++dropped;
            return false;
        }

        // Example: with head 60 and count 5, the message goes into slot 1.
        auto& slot = slots[(size_t) ((head + count) % queueCapacity)];
        slot.assign (message, message + size);
        ++count;
        fifoMode = messageWaiting;
    }

    sendChangeMessage();
    return true;
}

bool FIFO_Class::takeNext (std::vector<uint8_t>& message)
{
    const juce::ScopedLock sl (queueLock);

    if (count == 0)
        return false;

    // The caller's old storage goes to the slot, and clear keeps its capacity for later
    // hand-overs.
    message.swap (slots[(size_t) head]);
    slots[(size_t) head].clear();
    head = (head + 1) % queueCapacity;
    --count;
    return true;
}

void FIFO_Class::clearPending()
{
    const juce::ScopedLock sl (queueLock);

    for (auto& slot : slots)
        slot.clear();

    head = 0;
    count = 0;
}

int FIFO_Class::getNumPending() const
{
    const juce::ScopedLock sl (queueLock);
    return count;
}

void FIFO_Class::announceRunEnded()
{
    // Messages still waiting stay in the queue.
    fifoMode = runEnded;
    sendChangeMessage();
}
