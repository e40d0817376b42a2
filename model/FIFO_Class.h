#pragma once

#include "model/TransferRunState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

/** The transfer receiver: a hidden child of the object model through which
    the instrument's transfer replies reach the progress dialog, and which
    keeps the state of the current receive run.

    The MIDI input side hands over each instrument message for the transfer
    (handOver) and the receiver announces it with its change message. Change
    messages are asynchronous and several hand-overs give one callback, so
    the messages wait in a bounded queue and the listener takes them one by
    one, in order, each once: a reply is never replaced by an unrelated
    message that arrives before the message thread runs.

    Threads: handOver on the MIDI input thread; everything else, the run
    state included, on the message thread. The queue has its own lock, held
    only to copy a message in or to swap one out; nothing is called with it
    held, so it nests inside the engine's and the model's locks. */
class FIFO_Class : public juce::Component,
                   public juce::ChangeBroadcaster
{
public:
    /** Messages that can wait at once; further hand-overs are dropped until
        the listener takes some. */
    static constexpr int queueCapacity = 64;

    /** The longest message taken (the input's SysEx assembly has the same
        cap); a data-chunk reply is at most 2362 bytes. */
    static constexpr int maxMessageSize = 64 * 1024;

    /** fifoMode values: a message is waiting, or the run has ended. */
    static constexpr int messageWaiting = 2012;
    static constexpr int runEnded = 13;

    FIFO_Class();
    ~FIFO_Class() override;

    /** MIDI input thread: copies one complete instrument message (F0 through
        F7) into the queue, sets fifoMode to messageWaiting and sends the
        change message. A message that is empty, longer than maxMessageSize
        or finds the queue full is dropped (false). The copy reuses the
        slot's storage, so once slots have grown a hand-over allocates
        nothing. */
    bool handOver (const uint8_t* message, int size);

    /** Message thread: moves the oldest waiting message into `message`
        (whose storage goes back to the queue); false when none waits. */
    bool takeNext (std::vector<uint8_t>& message);

    /** Drops every waiting message (a new run must not see replies meant
        for an earlier one). */
    void clearPending();

    int getNumPending() const;

    /** Messages dropped because they were too long or the queue was full. */
    int getNumDropped() const noexcept { return dropped.load(); }

    /** The run has ended: fifoMode becomes runEnded and listeners are told. */
    void announceRunEnded();

    int getFifoMode() const noexcept { return fifoMode.load(); }

    /** The receive run; message thread only. */
    TransferRunState run;

private:
    juce::CriticalSection queueLock;
    std::array<std::vector<uint8_t>, queueCapacity> slots;
    int head = 0;
    int count = 0;

    std::atomic<int> dropped { 0 };
    std::atomic<int> fifoMode { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FIFO_Class)
};
