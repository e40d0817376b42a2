/*
 * Routes engine events to their consumers through queues guarded by one recursive lock. Producers
 * push status words, parameter words, host changes and host-bound MIDI, each under engineLock.
 * Status and parameter pushes then call every registered state listener while still holding that
 * lock. A parameter push that cannot get the lock goes into a side queue and raises a flag. The
 * next locked push or take of parameter events moves those kept events into parameterQueue first,
 * ahead of newer ones. Consumers call the take methods, which move everything out under the lock
 * into a vector or a buffer.
 */
#include "engine/EngineQueues.h"

#include "model/PanelEventWord.h"

// An empty clock is replaced by one that reads JUCE's millisecond counter, so addToHost can call
// clock() without checking it.
EngineQueues::EngineQueues (Clock c)
    : clock (c ? std::move (c) : Clock ([]
                                        { return juce::Time::getMillisecondCounter(); }))
    , handlerComp (std::make_unique<HandlerComp>())
{
}

EngineQueues::~EngineQueues() = default;

void EngineQueues::prefault() noexcept
{
    statusQueue.prefault();
    parameterQueue.prefault();
    keptParameterEvents.prefault();
    hostChangeQueue.prefault();
}

//==============================================================================
void EngineQueues::pushStatusEvent (int word)
{
    // Listeners are told while the lock is still held. The lock is recursive, so a listener that
    // takes it again on this thread does not block.
    const juce::ScopedLock sl (engineLock);
    statusQueue.push ((juce::uint32) word);
    notifyStateListeners();
}

void EngineQueues::pushParameterEvent (int id, int value)
{
    const juce::ScopedLock sl (engineLock);
    // Kept events are older than this one, so they go in first and the queue stays in push order.
    moveKeptParameterEventsLocked();
    parameterQueue.push (parameterEventWord (id, value));
    notifyStateListeners();
}

void EngineQueues::pushParameterEventWithoutWaiting (int id, int value)
{
    // On failure nothing is locked and no listener is told. The event waits in keptParameterEvents
    // until a locked parameter push or take moves it.
    if (! engineLock.tryEnter())
    {
        keptParameterEvents.push (parameterEventWord (id, value));
        // After the push: whoever sees the flag sees the event.
        keptParameterEventsWaiting.store (true, std::memory_order_release);
        return;
    }

    moveKeptParameterEventsLocked();
    parameterQueue.push (parameterEventWord (id, value));
    notifyStateListeners();
    // Matches the successful tryEnter above. No return lies between them, so the lock is left on
    // every path that took it.
    engineLock.exit();
}

// Must run with engineLock held, because it pushes into parameterQueue. Each locked parameter push
// and take calls it first.
void EngineQueues::moveKeptParameterEventsLocked() noexcept
{
    // Cleared before the events are taken: one kept meanwhile raises it
    // again. Reading the flag's last setting makes its event visible here.
    if (! keptParameterEventsWaiting.exchange (false, std::memory_order_acq_rel))
        return;

    juce::uint64 word = 0;

    while (keptParameterEvents.pop (word))
        parameterQueue.push (word);
}

juce::uint64 EngineQueues::parameterEventWord (int id, int value) noexcept
{
    return PanelEventWord::make (1, id, 0, value);
}

// The inner block limits the lock to the push, so sendChangeMessage runs after the lock is
// released.
void EngineQueues::queueHostParameterChange (int id, int value)
{
    {
        const juce::ScopedLock sl (engineLock);
        hostChangeQueue.push (id, value);
    }

    handlerComp->sendChangeMessage();
}

//==============================================================================
void EngineQueues::echoModWheelToHost (int channel, int value)
{
    // Example: channel 10 and value 64 give the bytes B9 01 40. Channel 0 is sent like channel 1,
    // with status B0.
    const auto c = channel & 0xFF;
    const auto v = value & 0xFF;

    // A channel above 16 or a value of 128 or more adds nothing to the host buffer.
    if (c > 16 || v >= 128)
        return;

    const juce::uint8 message[] = { (juce::uint8) (0xB0 | (c == 0 ? 0 : c - 1)), 0x01, (juce::uint8) (v & 0x7F) };
    addToHost (message, 3);
}

void EngineQueues::echoPitchBendToHost (int channel, int value)
{
    const auto c = channel & 0xFF;

    if (c > 16)
        return;

    // The 14-bit bend is split into a low and a high 7-bit byte. For example, 8192 on channel 1
    // gives E0 00 40.
    const juce::uint8 message[] = { (juce::uint8) (0xE0 | (c == 0 ? 0 : c - 1)),
                                    (juce::uint8) (value & 0x7F),
                                    (juce::uint8) ((value >> 7) & 0x7F) };
    addToHost (message, 3);
}

void EngineQueues::copyToHost (const juce::uint8* data, int numBytes)
{
    addToHost (data, numBytes);
}

void EngineQueues::addToHost (const juce::uint8* data, int numBytes)
{
    const juce::ScopedLock sl (engineLock);
    // The stamp is taken under the lock, so stamps rise in the buffer's order.
    toHostBuffer.add (clock(), data, numBytes);
}

//==============================================================================
void EngineQueues::addStateListener (stateListener* listener)
{
    if (listener == nullptr)
        return;

    const juce::ScopedLock sl (engineLock);
    stateListeners.addIfNotAlreadyThere (listener);
}

void EngineQueues::removeStateListener (stateListener* listener)
{
    const juce::ScopedLock sl (engineLock);
    stateListeners.removeAllInstancesOf (listener);
}

int EngineQueues::stateListenerCount() const
{
    const juce::ScopedLock sl (engineLock);
    return stateListeners.size();
}

// Each push that calls this already holds engineLock, so the list cannot change on another thread
// during the walk.
void EngineQueues::notifyStateListeners()
{
    // From the last registered to the first; a listener that unregisters
    // during its call does not upset the walk.
    for (int i = stateListeners.size(); --i >= 0;)
        if (i < stateListeners.size())
            stateListeners.getUnchecked (i)->stateChanged();
}

//==============================================================================
std::vector<juce::uint32> EngineQueues::takeStatusEvents()
{
    // Reserved before locking, so a producer never waits for an allocation.
    std::vector<juce::uint32> taken;
    taken.reserve ((size_t) QueueLimit);
    const juce::ScopedLock sl (engineLock);
    statusQueue.takeAll (taken);
    return taken;
}

std::vector<juce::uint64> EngineQueues::takeParameterEvents()
{
    std::vector<juce::uint64> taken;
    taken.reserve ((size_t) QueueLimit);
    const juce::ScopedLock sl (engineLock);
    // Kept events join the queue before it is drained, so a take sees them even when no push has
    // run since.
    moveKeptParameterEventsLocked();
    parameterQueue.takeAll (taken);
    return taken;
}

std::vector<HostChange> EngineQueues::takeHostChanges()
{
    std::vector<HostChange> taken;
    // Sized by the host-change queue's own capacity and reserved before locking, like the other
    // drains.
    taken.reserve ((size_t) HostChangeQueue::capacity);
    const juce::ScopedLock sl (engineLock);
    hostChangeQueue.takeAll (taken);
    return taken;
}

void EngineQueues::takeToHostMessages (ToHostMidiBuffer& destination)
{
    const juce::ScopedLock sl (engineLock);
    toHostBuffer.moveAllTo (destination);
}

void EngineQueues::clearToHostMessages()
{
    const juce::ScopedLock sl (engineLock);
    // Drops every pending host message without handing it to any consumer.
    toHostBuffer.clear();
}
