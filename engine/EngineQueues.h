#pragma once

#include "engine/BoundedSendQueue.h"
#include "engine/EventRing.h"
#include "engine/HandlerComp.h"
#include "engine/HostChangeQueue.h"
#include "engine/ToHostMidiBuffer.h"
#include "engine/stateListener.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

/** What the engine hands on from its three threads (MIDI input, audio,
    message) to the consumers on the message thread and the audio thread:
    the editor's status and parameter queues, the host-change queue with its
    broadcaster, the MIDI buffer for the host's output, the editors listening,
    and the one lock that guards them all.

    Every push and every drain takes the engine lock, on any thread; a drain
    moves the content out under the lock, so the caller works on it after
    releasing it. No push allocates. The host's automation pushes parameter
    events without waiting for the lock (see pushParameterEventWithoutWaiting). */
class EngineQueues
{
public:
    /** Milliseconds since some fixed moment; wraps around after 2^32. */
    using Clock = std::function<juce::uint32()>;

    /** Words the editor queues keep while nobody drains them; beyond it the
        oldest words give way. */
    static constexpr int QueueLimit = 4096;

    /** A `StatusEvent`: ON-LINE, OFF-LINE, refresh or a mirrored MIDI message. */
    using StatusQueue = EventRing<juce::uint32, QueueLimit>;
    /** `PanelEventWord`s of parameter changes. */
    using ParameterQueue = EventRing<juce::uint64, QueueLimit>;

    static constexpr juce::uint32 onLineEvent = 0x03000000;
    static constexpr juce::uint32 offLineEvent = 0x04000000;
    static constexpr juce::uint32 refreshEvent = 0x0B000000;

    /** Without a clock the system's millisecond counter stamps the host MIDI. */
    explicit EngineQueues (Clock clock = {});
    ~EngineQueues();

    /** The engine lock (recursive). The engine also holds it while the MIDI
        input thread writes what the message thread reads. */
    juce::CriticalSection& getLock() noexcept { return engineLock; }

    /** The broadcaster whose change message announces host changes. */
    HandlerComp& getHandlerComp() noexcept { return *handlerComp; }

    //==============================================================================
    /** Queues a status word and tells every editor, the last registered first. */
    void pushStatusEvent (int word);

    /** Queues a parameter event (code 1, the row, the value's low 16 bits) and
        tells every editor, the last registered first. */
    void pushParameterEvent (int id, int value);

    /** The same for a caller that must not wait (the host's automation,
        which JUCE's wrappers deliver inside the audio callback). When the lock
        is free the event is queued and the editors are told at once;
        otherwise the event is kept, without a lock, and the next push or take
        of parameter events that holds the lock moves the kept ones in first,
        in order. Beyond QueueLimit kept events the newest are dropped.
        A kept event tells no editor (the editors' list wants the lock):
        hasKeptParameterEvents() says that one waits. */
    void pushParameterEventWithoutWaiting (int id, int value);

    /** Whether events kept by pushParameterEventWithoutWaiting wait to be
        moved in; without a lock, for an editor's poll. */
    bool hasKeptParameterEvents() const noexcept { return keptParameterEventsWaiting.load (std::memory_order_acquire); }

    /** The `PanelEventWord` of an engine parameter event. */
    static juce::uint64 parameterEventWord (int id, int value) noexcept;

    /** Queues a change for the host and announces it (after releasing the lock). */
    void queueHostParameterChange (int id, int value);

    //==============================================================================
    /** Adds the editor's modulation wheel as controller 1 for the host. Channel
        1..16 (0 counts as 1); a channel above 16 or a value above 127 (both
        taken as their low 8 bits) adds nothing. */
    void echoModWheelToHost (int channel, int value);

    /** Adds the editor's pitch bend (0..16383) for the host, on channel 1..16
        (0 counts as 1); a channel above 16 adds nothing. */
    void echoPitchBendToHost (int channel, int value);

    /** Adds one of the instrument's short messages for the host. */
    void copyToHost (const juce::uint8* data, int numBytes);

    //==============================================================================
    /** Registers an editor once; a second registration is ignored. */
    void addStateListener (stateListener* listener);
    void removeStateListener (stateListener* listener);

    /** The editors registered now: a closed editor must leave none behind. */
    int stateListenerCount() const;

    //==============================================================================
    std::vector<juce::uint32> takeStatusEvents();
    std::vector<juce::uint64> takeParameterEvents();
    std::vector<HostChange> takeHostChanges();

    /** Moves the host MIDI into the caller's buffer; allocates nothing, for the
        audio thread. */
    void takeToHostMessages (ToHostMidiBuffer& destination);

    void clearToHostMessages();

    //==============================================================================
    /** Gives the queues' room, left untouched until now, its pages, so that
        no push takes a page fault, on the audio thread least of all (see
        MemoryPages). Any thread but the audio thread; needs no lock. */
    void prefault() noexcept;

private:
    void notifyStateListeners();
    void moveKeptParameterEventsLocked() noexcept;
    void addToHost (const juce::uint8* data, int numBytes);

    Clock clock;
    juce::CriticalSection engineLock;
    juce::Array<stateListener*> stateListeners;
    StatusQueue statusQueue;
    ParameterQueue parameterQueue;
    BoundedSendQueue<juce::uint64> keptParameterEvents { (size_t) QueueLimit };
    std::atomic<bool> keptParameterEventsWaiting { false };
    HostChangeQueue hostChangeQueue;
    ToHostMidiBuffer toHostBuffer;
    std::unique_ptr<HandlerComp> handlerComp;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EngineQueues)
};
