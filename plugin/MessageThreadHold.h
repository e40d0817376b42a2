#pragma once

#include <juce_events/juce_events.h>

#include <memory>

/** Keeps the message thread between two of its messages while this thread
    builds or takes apart what the message thread's callbacks reach. JUCE's
    LV2 wrapper creates and deletes the processor on the host's thread, and
    neither a juce::Timer, an AsyncUpdater nor a ChangeBroadcaster waits for
    a callback that is already running when it is stopped or deleted.

    On the message thread, on a thread that holds the message manager's lock
    already (JUCE's VST3 wrapper deletes under it), or without a message
    manager, nothing needs holding.

    The wait is bounded: a message thread that does not come round within
    waitLimitMs is taken to be blocked, perhaps waiting for this very thread
    on a lock of the host's, and the work goes on without the hold rather
    than never. It may as well be busy inside one of the callbacks, or come
    to one later: after a false acquire() the owner frees nothing that they
    reach (VanticAudioProcessor hands it to the message thread). Where the
    message loop was told to stop, acquire() is false at once: JUCE's lock
    posts a message to the message thread, and nothing is posted then. */
class MessageThreadHold
{
public:
    static constexpr int waitLimitMs = 2000;

    MessageThreadHold() = default;
    ~MessageThreadHold() { release(); }

    /** True when the message thread is held or needs no holding; false when
        it did not come round in time. */
    bool acquire();

    void release();

private:
    std::unique_ptr<juce::MessageManager::Lock> lock;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadHold)
};
