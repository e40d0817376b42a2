#include "engine/MIDI_PORTS_Control.h"

#include <cmath>
#include <optional>

namespace
{
thread_local int nonBlockingDepth = 0;

// Whether this thread ever queued a block (on any ports): until it has, none
// of its blocks can be waiting in a queue when it sends the next one.
thread_local bool queuedOnThisThread = false;

juce::StringArray namesOf (const juce::Array<juce::MidiDeviceInfo>& devices)
{
    juce::StringArray names;

    for (const auto& device : devices)
        names.add (device.name);

    return names;
}
} // namespace

//==============================================================================
/** Holds portsLock for a scope: on taking it, hands on what other threads
    queued before; on leaving, what they queued meanwhile. */
class MIDI_PORTS_Control::LockHolder
{
public:
    enum class Taken
    {
        byThisThread
    };

    /** Waits for the lock. */
    explicit LockHolder (MIDI_PORTS_Control& p)
        : ports (p)
    {
        ports.portsLock.enter();
        look();
    }

    /** Adopts the lock this thread has just taken with tryEnter(). */
    LockHolder (MIDI_PORTS_Control& p, Taken)
        : ports (p)
    {
        look();
    }

    ~LockHolder() { ports.exitAndHandOn (handOnShare - handedOn); }

    /** This thread's own send, after any of its earlier ones. */
    void send (const QueuedSend& item)
    {
        if (earlierSendsOut)
        {
            ports.performLocked (item);
            return;
        }

        // The look may have stopped at a push under way with this thread's
        // earlier blocks behind it: this block joins the queue after them.
        // A full queue drops it as it drops any block that must not wait;
        // the message thread, whose sends are never dropped, sends it now.
        if (ports.pushCounted (item))
            return;

        if (callerMayWait())
            ports.performLocked (item);
        else
            ++ports.droppedSends;
    }

private:
    void look()
    {
        // A push under way holds up every block queued behind it. One that
        // begins after this check takes a slot behind all that this thread
        // queued before, so none of those can be held up when none is under
        // way now; a look that hands on a whole queue's worth has passed
        // them anyway.
        const auto quiet = ! queuedOnThisThread || ports.pushesUnderWay.load (std::memory_order_seq_cst) == 0;
        handedOn = ports.performQueuedLocked (handOnShare);
        earlierSendsOut = quiet || handedOn >= handOnShare;
    }

    MIDI_PORTS_Control& ports;
    int handedOn = 0;
    bool earlierSendsOut = true;

    JUCE_DECLARE_NON_COPYABLE (LockHolder)
};

MIDI_PORTS_Control::NonBlockingSends::NonBlockingSends() noexcept
{
    ++nonBlockingDepth;
}

MIDI_PORTS_Control::NonBlockingSends::~NonBlockingSends()
{
    --nonBlockingDepth;
}

//==============================================================================
MIDI_PORTS_Control::MIDI_PORTS_Control (MidiBackend& backendToUse, PortsClock& clockToUse)
    : backend (backendToUse)
    , clock (clockToUse)
{
    // Room for the largest block, so that handing one on never allocates here.
    scratchBuffer.ensureSize (MidiBlock::maxBytes + MidiBlock::maxEvents * 8);
    jassert (queuedSends.getCapacity() <= (size_t) handOnShare);
}

MIDI_PORTS_Control::~MIDI_PORTS_Control()
{
    closeInput();

    {
        const juce::ScopedLock sl (portsLock);
        stopSelectTimerLocked();
        closeOutputLocked();
        outputDevices.clear();
        QueuedSend dropped;

        while (queuedSends.pop (dropped))
        {
        }
    }

    inputDevices.clear();
    stopTimer();
}

//==============================================================================
void MIDI_PORTS_Control::closeInput()
{
    if (openInputEntry != nullptr)
    {
        if (openInputEntry->openedInput != nullptr)
        {
            openInputEntry->openedInput->stop();
            openInputEntry->openedInput.reset();
        }

        openInputEntry = nullptr;
    }

    inputOpen = false;
}

void MIDI_PORTS_Control::stopInput()
{
    if (openInputEntry != nullptr && openInputEntry->openedInput != nullptr)
        openInputEntry->openedInput->stop();
}

void MIDI_PORTS_Control::closeOutputLocked()
{
    outputPort = nullptr;
    outputOpen = false;

    if (openOutputEntry != nullptr)
    {
        openOutputEntry->openedOutput.reset();
        openOutputEntry = nullptr;
    }
}

void MIDI_PORTS_Control::openInput (int index, juce::MidiInputCallback& callback)
{
    selectedInput = -1;
    inputOpen = false;
    inputNames = namesOf (backend.getAvailableInputs());

    // Two open inputs would both feed the engine.
    closeInput();

    if (! juce::isPositiveAndBelow (index, inputDevices.size()))
        return;

    auto* entry = inputDevices.getObjectPointerUnchecked (index);

    if (entry->openedInput != nullptr)
    {
        entry->openedInput->stop();
        entry->openedInput.reset();
    }

    if (auto port = backend.openInput (entry->deviceInfoIdentifier, callback))
    {
        entry->openedInput = std::move (port);
        openInputEntry = entry;
        entry->openedInput->start();
        inputOpen = true;
        selectedInput = index;
    }
}

void MIDI_PORTS_Control::openOutput (int index)
{
    const LockHolder holder (*this);

    outputNames = namesOf (backend.getAvailableOutputs());
    selectedOutput = -1;

    // Only the output that is open is ever sent to.
    closeOutputLocked();

    if (! juce::isPositiveAndBelow (index, outputDevices.size()))
        return;

    auto* entry = outputDevices.getObjectPointerUnchecked (index);
    entry->openedOutput.reset();

    if (auto port = backend.openOutput (entry->deviceInfoIdentifier))
    {
        port->startBackgroundThread();
        outputPort = port.get();
        entry->openedOutput = std::move (port);
        openOutputEntry = entry;
        outputOpen = true;
        selectedOutput = index;

        if (! timerByHand && callerMayStartTimers() && ! isTimerRunning())
            startTimer (selectPollMs);
    }
}

void MIDI_PORTS_Control::closePort (bool isInput, int index)
{
    if (isInput)
    {
        if (! juce::isPositiveAndBelow (index, inputDevices.size()))
            return;

        auto* entry = inputDevices.getObjectPointerUnchecked (index);

        if (entry->openedInput == nullptr)
            return;

        entry->openedInput->stop();
        entry->openedInput.reset();

        if (entry == openInputEntry.get())
            openInputEntry = nullptr;

        inputOpen = false;
        return;
    }

    const LockHolder holder (*this);

    if (! juce::isPositiveAndBelow (index, outputDevices.size()))
        return;

    auto* entry = outputDevices.getObjectPointerUnchecked (index);

    if (entry->openedOutput == nullptr)
        return;

    if (entry == openOutputEntry.get())
    {
        outputPort = nullptr;
        openOutputEntry = nullptr;
    }

    entry->openedOutput.reset();
    outputOpen = false;
}

void MIDI_PORTS_Control::updateDeviceList (bool isInput)
{
    const auto system = isInput ? backend.getAvailableInputs() : backend.getAvailableOutputs();
    auto& stored = isInput ? inputDevices : outputDevices;

    if (system.size() == stored.size())
    {
        bool same = true;

        for (int i = 0; i < system.size() && same; ++i)
            same = system.getReference (i).name == stored.getUnchecked (i)->deviceInfoName
                   && system.getReference (i).identifier == stored.getUnchecked (i)->deviceInfoIdentifier;

        if (same)
            return;
    }

    auto leftOver = stored;
    juce::ReferenceCountedArray<MidiDeviceListEntry> rebuilt;

    for (const auto& device : system)
    {
        MidiDeviceListEntry::Ptr entry;

        for (int i = 0; i < leftOver.size(); ++i)
        {
            auto* candidate = leftOver.getObjectPointerUnchecked (i);

            if (candidate->deviceInfoName == device.name && candidate->deviceInfoIdentifier == device.identifier)
            {
                entry = candidate;
                leftOver.remove (i);
                break;
            }
        }

        if (entry == nullptr)
            entry = new MidiDeviceListEntry (device.name, device.identifier);

        rebuilt.add (entry);
    }

    if (isInput)
    {
        // Entries that leave the list stop their inputs here, on this thread,
        // with no lock held: stopping waits for a running callback.
        inputDevices = rebuilt;

        if (openInputEntry != nullptr)
        {
            const auto position = inputDevices.indexOf (openInputEntry.get());

            if (position < 0)
                closeInput();

            selectedInput = position;
        }

        leftOver.clear();
        return;
    }

    const LockHolder holder (*this);
    outputDevices = rebuilt;

    if (openOutputEntry != nullptr)
    {
        const auto position = outputDevices.indexOf (openOutputEntry.get());

        if (position < 0)
            closeOutputLocked();

        selectedOutput = position;
    }

    leftOver.clear();
}

juce::ReferenceCountedArray<MidiDeviceListEntry> MIDI_PORTS_Control::getDeviceList (bool isInput) const
{
    if (isInput)
        return inputDevices;

    const juce::ScopedLock sl (portsLock);
    return outputDevices;
}

juce::StringArray MIDI_PORTS_Control::getInputNames() const
{
    return inputNames;
}

juce::StringArray MIDI_PORTS_Control::getOutputNames() const
{
    const juce::ScopedLock sl (portsLock);
    return outputNames;
}

//==============================================================================
bool MIDI_PORTS_Control::callerMayWait() noexcept
{
    return nonBlockingDepth == 0 && juce::MessageManager::existsAndIsCurrentThread();
}

bool MIDI_PORTS_Control::callerMayStartTimers() noexcept
{
    return nonBlockingDepth == 0;
}

void MIDI_PORTS_Control::submit (const QueuedSend& item)
{
    if (callerMayWait())
    {
        LockHolder holder (*this);
        holder.send (item);
        return;
    }

    if (portsLock.tryEnter())
    {
        LockHolder holder (*this, LockHolder::Taken::byThisThread);
        holder.send (item);
        return;
    }

    if (! pushCounted (item))
    {
        ++droppedSends;
        return;
    }

    // The holder may have let go between our try and now; then nobody else
    // would hand the block on.
    if (portsLock.tryEnter())
        exitAndHandOn (handOnShare);
}

bool MIDI_PORTS_Control::pushCounted (const QueuedSend& item)
{
    // The fences pair with the holders': after the first, a holder that saw
    // no push under way has this block's slot behind all it could take; after
    // the count, either the holder letting go sees the count, or our caller's
    // next try sees the lock free.
    pushesUnderWay.fetch_add (1, std::memory_order_seq_cst);
    std::atomic_thread_fence (std::memory_order_seq_cst);
    const auto pushed = queuedSends.push (item);

    // Counted only once the block can be taken.
    if (pushed)
    {
        completedPushes.fetch_add (1, std::memory_order_seq_cst);
        queuedOnThisThread = true;
    }

    pushesUnderWay.fetch_sub (1, std::memory_order_seq_cst);
    std::atomic_thread_fence (std::memory_order_seq_cst);
    return pushed;
}

void MIDI_PORTS_Control::exitAndHandOn (int share)
{
    // Whoever holds the lock hands on what was queued before letting go, and
    // looks again afterwards: a push completed while it held the lock had its
    // producer's try fail. A block that cannot be taken yet sits behind a
    // push still under way, whose producer tries the lock itself once done.
    //
    // Producers that outrun the output would keep a holder here for as long
    // as they send, so one holder hands on at most its share. Once that is
    // spent, what is still queued waits for the next holder: the message
    // thread's timer at the latest, which polls while the output is open and
    // is woken here at once when the holder is the message thread itself.
    for (;;)
    {
        const auto seen = completedPushes.load (std::memory_order_seq_cst);
        share -= performQueuedLocked (share);
        const auto leaveToTimer = share <= 0 && ! timerByHand && callerMayWait();
        portsLock.exit();
        std::atomic_thread_fence (std::memory_order_seq_cst);

        if (share <= 0)
        {
            if (leaveToTimer)
                startTimer (leftOverWakeMs);

            return;
        }

        if (completedPushes.load (std::memory_order_seq_cst) == seen || ! portsLock.tryEnter())
            return;
    }
}

int MIDI_PORTS_Control::performQueuedLocked (int limit)
{
    int count = 0;
    QueuedSend item;

    while (count < limit && queuedSends.pop (item))
    {
        performLocked (item);
        ++count;
    }

    return count;
}

void MIDI_PORTS_Control::performLocked (const QueuedSend& item)
{
    if (item.kind == QueuedSend::Kind::programSelect)
        sendProgramSelectLocked (item.channel, item.value);
    else
        sendBlockLocked (item.block);
}

void MIDI_PORTS_Control::sendBlockLocked (const MidiBlock& block)
{
    if (outputPort == nullptr || block.isEmpty())
        return;

    block.writeTo (scratchBuffer);
    outputPort->sendBlockOfMessages (scratchBuffer, block.dueMs, block.sampleRate);
}

//==============================================================================
void MIDI_PORTS_Control::sendBlock (const MidiBlock& block)
{
    QueuedSend item;
    item.block = block;
    submit (item);
}

void MIDI_PORTS_Control::sendAtOnce (MidiBlock block)
{
    block.dueMs = clock.millisecondCounter();
    block.sampleRate = 1000.0;
    sendBlock (block);
}

void MIDI_PORTS_Control::sendNow (const uint8_t* bytes, int count)
{
    if (bytes == nullptr || count <= 0)
        return;

    MidiBlock block;

    if (block.add (bytes, count))
    {
        sendAtOnce (block);
        return;
    }

    juce::MidiBuffer buffer;
    buffer.addEvent (bytes, count, 0);
    sendOversized (buffer, clock.millisecondCounter(), 1000.0);
}

void MIDI_PORTS_Control::sendSysEx (const uint8_t* payload, int count)
{
    MidiBlock block;

    if (InstrumentProtocol::addSysExFrame (block, payload, count, deviceByte))
        sendAtOnce (block);
}

void MIDI_PORTS_Control::sendStoredSysEx (const uint8_t* bytes, int count)
{
    MidiBlock block;

    if (InstrumentProtocol::addStoredSysEx (block, bytes, count, deviceByte))
        sendAtOnce (block);
}

bool MIDI_PORTS_Control::sendBuffer (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond)
{
    if (! outputOpen)
        return false;

    QueuedSend item;

    if (! item.block.addAll (buffer))
        return sendOversized (buffer, startMs, samplesPerSecond);

    item.block.dueMs = startMs;
    item.block.sampleRate = samplesPerSecond > 0.0 ? samplesPerSecond : 1000.0;
    const auto droppedBefore = droppedSends.load();
    submit (item);
    return droppedSends.load() == droppedBefore;
}

bool MIDI_PORTS_Control::sendOversized (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond)
{
    // Too large for a queue slot: handed on directly, or dropped when another
    // thread holds the lock and this one may not wait. Since it cannot join
    // the queue, it goes out even when a push under way holds up earlier
    // blocks of this thread.
    std::optional<LockHolder> holder;

    if (callerMayWait())
        holder.emplace (*this);
    else if (portsLock.tryEnter())
        holder.emplace (*this, LockHolder::Taken::byThisThread);
    else
    {
        ++droppedSends;
        return false;
    }

    const auto sent = outputPort != nullptr;

    if (sent)
        outputPort->sendBlockOfMessages (buffer, startMs, samplesPerSecond > 0.0 ? samplesPerSecond : 1000.0);

    return sent;
}

void MIDI_PORTS_Control::sendParameterMessage (const InstrumentProtocol::ParameterMessage& message, int delayMs, double sampleRate)
{
    using Route = InstrumentProtocol::ParameterMessage::Route;

    switch (message.route)
    {
        case Route::channelBlock:
        {
            QueuedSend item;
            item.block = message.block;

            if (delayMs > 0)
            {
                item.block.dueMs = clock.highResolutionMs() + delayMs;
                item.block.sampleRate = sampleRate > 0.0 ? sampleRate : 1000.0;
            }
            else
            {
                item.block.dueMs = clock.millisecondCounter();
                item.block.sampleRate = 1000.0;
            }

            submit (item);
            break;
        }

        case Route::programSelect:
            sendProgramSelect (message.channel, message.number);
            break;

        case Route::multiSelect:
        {
            const auto payload = InstrumentProtocol::multiSelectPayload (message.number);
            sendSysEx (payload.data(), (int) payload.size());
            break;
        }

        case Route::playingMode:
            sendAtOnce (message.block);
            break;

        case Route::nothing:
            break;
    }
}

//==============================================================================
void MIDI_PORTS_Control::sendProgramSelect (int channel, int value)
{
    if (! juce::isPositiveAndBelow (channel, numChannels))
        return;

    QueuedSend item;
    item.kind = QueuedSend::Kind::programSelect;
    item.channel = channel;
    item.value = value;
    submit (item);
}

void MIDI_PORTS_Control::sendProgramSelectLocked (int channel, int value)
{
    const auto program = juce::jlimit (InstrumentProtocol::minProgramNumber, InstrumentProtocol::maxProgramNumber, value);
    const auto c = (size_t) channel;

    pendingHigh[c] = (uint8_t) (program / 128);
    pendingLow[c] = (uint8_t) (program % 128);

    if (pendingFlag[c] > 0 && selectTimerRunningLocked())
    {
        startSelectTimerLocked();
        return;
    }

    if (pendingFlag[c] > 0)
        startSelectTimerLocked();

    pendingFlag[c] = 1;
    sendHeldSelectLocked (channel);
}

void MIDI_PORTS_Control::sendHeldSelectLocked (int channel)
{
    const auto c = (size_t) channel;
    const auto payload = InstrumentProtocol::programSelectPayload (channel, pendingHigh[c] * 128 + pendingLow[c]);

    MidiBlock block;
    InstrumentProtocol::addSysExFrame (block, payload.data(), (int) payload.size(), deviceByte);
    block.dueMs = clock.millisecondCounter();
    block.sampleRate = 1000.0;
    sendBlockLocked (block);
}

void MIDI_PORTS_Control::timerCallback()
{
    const LockHolder holder (*this);

    // A remaining time beyond the hold means the millisecond counter wrapped.
    const auto remaining = holdDueMs - clock.millisecondCounter();

    if (timerByHand || (holdRunning && (remaining <= 0.0 || remaining > selectHoldMs)))
        endHoldLocked();

    if (timerByHand || ! callerMayStartTimers())
        return;

    if (holdRunning)
        startTimer (juce::jlimit (1, selectHoldMs, (int) std::ceil (remaining)));
    else if (outputOpen)
    {
        if (getTimerInterval() != selectPollMs)
            startTimer (selectPollMs);
    }
    else
        stopTimer();
}

void MIDI_PORTS_Control::endHoldLocked()
{
    stopSelectTimerLocked();

    for (int channel = 0; channel < numChannels; ++channel)
    {
        if (pendingFlag[(size_t) channel] > 0)
        {
            sendHeldSelectLocked (channel);
            pendingFlag[(size_t) channel] = 0;
        }
    }
}

void MIDI_PORTS_Control::setTimerDrivenByHand (bool byHand)
{
    const juce::ScopedLock sl (portsLock);

    if (byHand == timerByHand)
        return;

    const auto wasRunning = holdRunning;
    stopSelectTimerLocked();
    stopTimer();
    timerByHand = byHand;

    if (wasRunning)
        startSelectTimerLocked();
    else if (! byHand && outputOpen)
        startTimer (selectPollMs);
}

void MIDI_PORTS_Control::startSelectTimerLocked()
{
    holdRunning = true;
    holdDueMs = clock.millisecondCounter() + selectHoldMs;

    // Elsewhere the poll takes the hold up.
    if (! timerByHand && callerMayStartTimers())
        startTimer (selectHoldMs);
}

void MIDI_PORTS_Control::stopSelectTimerLocked()
{
    holdRunning = false;
}

bool MIDI_PORTS_Control::isSelectTimerRunning() const
{
    const juce::ScopedLock sl (portsLock);
    return selectTimerRunningLocked();
}

bool MIDI_PORTS_Control::selectTimerRunningLocked() const
{
    return holdRunning;
}

double MIDI_PORTS_Control::getSelectTimerDueMs() const
{
    const juce::ScopedLock sl (portsLock);
    return holdRunning ? holdDueMs : 0.0;
}

MIDI_PORTS_Control::HeldSelect MIDI_PORTS_Control::getHeldSelect (int channel) const
{
    if (! juce::isPositiveAndBelow (channel, numChannels))
        return { 0, 0, 0 };

    const juce::ScopedLock sl (portsLock);
    return { pendingHigh[(size_t) channel], pendingLow[(size_t) channel], pendingFlag[(size_t) channel] };
}
