/*
 * Simulates MIDI devices in memory. A registry keeps every known device by identifier, plus a
 * listed subset that enumeration reports in an order the caller can set; ports open only on listed
 * devices. Output ports queue each block's messages in a heap ordered by due time. A sending
 * thread passes them, once due, to the receiver connected to the device and can also record each
 * block; an undelivered counter lets callers wait for the queue to drain. Each input port runs a
 * thread that passes bytes queued by deliverToInput to a juce::MidiInputCallback between start()
 * and stop(). Devices can be made to fail or delay opening, and opens in progress are counted.
 */
#include "standins/VirtualMidiBackend.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace
{
// Due times are both set and checked on this one clock, so they stay comparable across threads.
double nowMs() noexcept
{
    return juce::Time::getMillisecondCounterHiRes();
}

// A timed queue entry; seq keeps entries due at the same time in the order
// they were handed over.
struct TimedMessage
{
    // Absolute time on the nowMs clock at which the message may leave.
    double due;
    uint64_t seq;
    std::vector<uint8_t> bytes;
};

// Counts one open for as long as this object lives, so the counter also goes down when an open
// returns nullptr early.
struct OpenInProgress
{
    explicit OpenInProgress (std::atomic<int>& c)
        : counter (c)
    {
        ++counter;
    }

    ~OpenInProgress() { --counter; }

    std::atomic<int>& counter;
};

/** Waits on the condition for a message due in ms milliseconds: at least a
    tenth of a millisecond (a shorter wait would only spin with the lock held
    most of the time), at most 50 ms. */
void waitUntilDue (std::unique_lock<std::mutex>& lock, std::condition_variable& wake, double ms)
{
    // For example, ms = 0.03 waits 100 µs, ms = 2.5 waits 2500 µs, and ms = 200 waits only 50 ms,
    // after which the caller's loop checks the time again.
    wake.wait_for (lock, std::chrono::microseconds ((int64_t) (juce::jlimit (0.1, 50.0, ms) * 1000.0)));
}

struct DueOrder
{
    // This comparison is inverted so that the std heap functions keep the earliest due time at the
    // front, and the lower seq first on a tie. For two entries both due at 5 ms with seq 2 and seq
    // 1, seq 1 leaves first.
    bool operator() (const TimedMessage& a, const TimedMessage& b) const noexcept
    {
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
};
} // namespace

//==============================================================================
struct VirtualMidiBackend::Device
{
    Device (const juce::String& n, const juce::String& id)
        : name (n)
        , identifier (id)
    {
    }

    juce::String name; // guarded by the registry's mutex
    const juce::String identifier;
    // Atomic because findDeviceToOpen reads it after the registry lock has been released.
    std::atomic<bool> failToOpen { false };
    std::atomic<int> openDelayMs { 0 };

    // Output side.
    mutable std::mutex recordMutex;
    // Blocks recorded by every output port of this device while recording is set. They survive
    // unlisting and re-listing and are cleared only by clearRecordedBlocks.
    std::vector<RecordedBlock> records;
    // Successful output opens so far, guarded by recordMutex. Each new port takes the next value,
    // from 1, as its openNumber.
    int openings = 0;
    // Output ports alive on this device: the constructor raises it and the destructor lowers it.
    std::atomic<int> openPorts { 0 };
    // Messages queued by output ports and not yet passed on or dropped; waitUntilDelivered polls
    // it.
    std::atomic<int> undelivered { 0 };

    std::mutex receiverMutex; // held while a message is passed to the receiver
    // May be empty, in which case due messages are discarded.
    Receiver receiver;

    // Input side.
    std::mutex inputsMutex;
    // Raw pointers to live InputPorts. Each port adds itself in its constructor and removes itself
    // at the very start of its destructor, both under inputsMutex.
    std::vector<InputPort*> inputs;
};

//==============================================================================
class VirtualMidiBackend::OutputPort : public MidiOutputPort
{
public:
    // The recording flag belongs to the backend and is held only by reference, so the backend must
    // outlive every port it opened.
    OutputPort (std::shared_ptr<Device> d, int number, const std::atomic<bool>& recordingFlag)
        : device (std::move (d))
        , openNumber (number)
        , recording (recordingFlag)
    {
        ++device->openPorts;
    }

    // The thread is told to exit and is joined before pending is read, so no other thread can
    // still touch the queue here.
    ~OutputPort() override
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            exiting = true;
        }
        wake.notify_all();

        if (thread.joinable())
            thread.join();

        // Like a real output, a closing port drops what it has not sent yet.
        device->undelivered -= (int) pending.size();
        --device->openPorts;
    }

    // Calling this twice starts only one thread. Until it is called, sendBlockOfMessages still
    // records blocks but queues nothing.
    void startBackgroundThread() override
    {
        const std::lock_guard<std::mutex> lock (mutex);

        if (! thread.joinable())
            thread = std::thread ([this]
                                  { run(); });
    }

    void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond) override
    {
        // The block is recorded even when the port is not sending, which shows what was handed
        // over regardless of delivery.
        RecordedBlock record;
        record.dueMs = startMs;
        record.samplesPerSecond = samplesPerSecond;
        record.sendingThread = std::this_thread::get_id();
        record.openNumber = openNumber;

        for (const auto metadata : buffer)
            record.messages.push_back ({ std::vector<uint8_t> (metadata.data, metadata.data + metadata.numBytes), metadata.samplePosition });

        // Converts sample positions into milliseconds. At 48000 Hz, a message at sample 480 with
        // startMs 100 is due at 100 + 480 × 1000 / 48000 = 110 ms. A non-positive rate makes every
        // message due at startMs.
        const auto scale = samplesPerSecond > 0.0 ? 1000.0 / samplesPerSecond : 0.0;

        {
            const std::lock_guard<std::mutex> lock (mutex);

            // Only a started sending thread takes messages, as with JUCE.
            if (thread.joinable() && ! exiting)
            {
                for (const auto& m : record.messages)
                {
                    pending.push_back ({ startMs + scale * m.samplePosition, nextSeq++, m.bytes });
                    std::push_heap (pending.begin(), pending.end(), DueOrder());
                    // Counted while the port's lock is held, so the destructor's subtraction of
                    // pending.size() matches exactly what was added.
                    ++device->undelivered;
                }
            }
        }

        if (recording)
        {
            const std::lock_guard<std::mutex> lock (device->recordMutex);
            device->records.push_back (std::move (record));
        }

        // Notified after the lock is released, so the sending thread wakes to a free mutex.
        wake.notify_all();
    }

private:
    // Sleeps while the queue is empty and waits until the earliest message is due. It then takes
    // every due message and passes them to the receiver with the port's lock released.
    void run()
    {
        std::unique_lock<std::mutex> lock (mutex);
        std::vector<TimedMessage> due;

        for (;;)
        {
            if (exiting)
                return;

            if (pending.empty())
            {
                wake.wait (lock);
                continue;
            }

            // The time is read once per pass, so a message that becomes due during the drain waits
            // for the next pass.
            const auto now = nowMs();

            if (pending.front().due > now)
            {
                waitUntilDue (lock, wake, pending.front().due - now);
                continue;
            }

            // Everything due leaves in one go, so that senders meet the lock
            // free most of the time.
            while (! pending.empty() && pending.front().due <= now)
            {
                std::pop_heap (pending.begin(), pending.end(), DueOrder());
                due.push_back (std::move (pending.back()));
                pending.pop_back();
            }

            // Senders can keep queueing during delivery. Holding receiverMutex means connectOutput
            // waits for the batch to finish and never swaps the receiver halfway through it.
            lock.unlock();
            {
                const std::lock_guard<std::mutex> deliveryLock (device->receiverMutex);

                if (device->receiver)
                    for (const auto& message : due)
                        device->receiver (message.bytes.data(), (int) message.bytes.size());
            }
            // Decremented even when no receiver is connected, so discarded messages also count as
            // delivered.
            device->undelivered -= (int) due.size();
            due.clear();
            lock.lock();
        }
    }

    std::shared_ptr<Device> device;
    const int openNumber;
    const std::atomic<bool>& recording;

    std::mutex mutex;
    std::condition_variable wake;
    std::vector<TimedMessage> pending; // a heap in DueOrder
    uint64_t nextSeq = 0;
    bool exiting = false;
    std::thread thread;
};

//==============================================================================
class VirtualMidiBackend::InputPort : public MidiInputPort
{
public:
    // The thread starts before the port is registered; it waits because started is false until
    // start() is called.
    InputPort (std::shared_ptr<Device> d, juce::MidiInputCallback& cb, const std::atomic<int>& pieceSize)
        : device (std::move (d))
        , callback (cb)
        , sysExPieceSize (pieceSize)
    {
        thread = std::thread ([this]
                              { run(); });

        const std::lock_guard<std::mutex> lock (device->inputsMutex);
        device->inputs.push_back (this);
    }

    // The port is unregistered first so that deliverToInput can no longer reach it. stop() then
    // waits out any running callback, and finally the thread is told to exit and is joined.
    ~InputPort() override
    {
        {
            const std::lock_guard<std::mutex> lock (device->inputsMutex);
            device->inputs.erase (std::remove (device->inputs.begin(), device->inputs.end(), this), device->inputs.end());
        }

        stop();

        {
            const std::lock_guard<std::mutex> lock (mutex);
            exiting = true;
        }
        wake.notify_all();
        thread.join();
    }

    // Until this is called, deliver refuses messages rather than holding them.
    void start() override
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            started = true;
        }
        wake.notify_all();
    }

    // Drops every queued message. After this returns, no callback runs until start() is called
    // again.
    void stop() override
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            started = false;
            pending.clear();
        }

        // Wait for a callback that is running now.
        const std::lock_guard<std::mutex> calling (callbackMutex);
    }

    // Returns false, queueing nothing, when the port is not started. The message is due delayMs
    // after the current time, and ties keep the order in which messages were handed over.
    bool deliver (const uint8_t* data, int size, double delayMs)
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);

            if (! started)
                return false;

            pending.push_back ({ nowMs() + delayMs, nextSeq++, std::vector<uint8_t> (data, data + size) });
            std::push_heap (pending.begin(), pending.end(), DueOrder());
        }

        wake.notify_all();
        return true;
    }

    // The delivering flag covers a message already taken off the queue whose callback has not
    // finished yet.
    bool isIdle()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return pending.empty() && ! delivering;
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock (mutex);

        for (;;)
        {
            if (exiting)
                return;

            if (! started || pending.empty())
            {
                wake.wait (lock);
                continue;
            }

            const auto wait = pending.front().due - nowMs();

            if (wait > 0.0)
            {
                waitUntilDue (lock, wake, wait);
                continue;
            }

            std::pop_heap (pending.begin(), pending.end(), DueOrder());
            auto message = std::move (pending.back());
            pending.pop_back();
            // Set under the queue lock, so isIdle never sees an empty queue while a popped message
            // is still in flight.
            delivering = true;

            // Taken before the queue lock is released, so that stop() cannot
            // return between the check of started and the callback.
            std::unique_lock<std::mutex> calling (callbackMutex);
            lock.unlock();
            call (message.bytes);
            calling.unlock();
            lock.lock();
            delivering = false;
        }
    }

    // A SysEx message (first byte 0xF0) is first reported in growing prefixes, each piece bytes
    // longer, and then in full. With 10 bytes and piece 4, handlePartialSysexMessage gets 4 and
    // then 8 bytes, followed by the full 10-byte message. A SysEx no longer than piece gets no
    // partial calls.
    void call (const std::vector<uint8_t>& bytes)
    {
        if (bytes.empty())
            return;

        const auto size = (int) bytes.size();
        // The timestamp is in seconds, taken from the millisecond counter.
        const auto stamp = juce::Time::getMillisecondCounter() / 1000.0;
        const auto piece = juce::jmax (1, sysExPieceSize.load());

        if (bytes[0] == 0xF0)
            for (int soFar = piece; soFar < size; soFar += piece)
                callback.handlePartialSysexMessage (nullptr, bytes.data(), soFar, stamp);

        callback.handleIncomingMidiMessage (nullptr, juce::MidiMessage (bytes.data(), size, stamp));
    }

    std::shared_ptr<Device> device;
    juce::MidiInputCallback& callback;
    // The backend's value, read at each call, so a change applies to messages delivered after it.
    const std::atomic<int>& sysExPieceSize;

    std::mutex mutex, callbackMutex;
    std::condition_variable wake;
    std::vector<TimedMessage> pending;
    uint64_t nextSeq = 0;
    bool started = false, exiting = false, delivering = false;
    std::thread thread;
};

//==============================================================================
VirtualMidiBackend::VirtualMidiBackend() = default;
VirtualMidiBackend::~VirtualMidiBackend() = default;

// The caller must hold registryMutex. The device is created only on first sight and its name is
// updated. Re-adding moves it to the end of the listed order: with listed A, B, adding A again
// gives B, A.
std::shared_ptr<VirtualMidiBackend::Device> VirtualMidiBackend::findOrCreate (const juce::String& name, const juce::String& identifier, bool isInput)
{
    auto& known = isInput ? knownInputs : knownOutputs;
    auto& listed = isInput ? listedInputs : listedOutputs;

    // operator[] inserts an empty entry for a new identifier, which the next step fills.
    auto& device = known[identifier];

    // A device keeps what it recorded and its receiver when it is listed
    // again, or listed after a receiver was connected to it.
    if (device == nullptr)
        device = std::make_shared<Device> (name, identifier);

    device->name = name;

    listed.erase (std::remove_if (listed.begin(), listed.end(), [&] (const auto& d)
                                  { return d->identifier == identifier; }),
                  listed.end());
    listed.push_back (device);
    return device;
}

// Unlike findOrCreate, this never inserts. The caller must hold registryMutex.
std::shared_ptr<VirtualMidiBackend::Device> VirtualMidiBackend::find (const juce::String& identifier, bool isInput) const
{
    const auto& known = isInput ? knownInputs : knownOutputs;
    const auto found = known.find (identifier);
    return found != known.end() ? found->second : nullptr;
}

void VirtualMidiBackend::addInput (const juce::String& name, const juce::String& identifier)
{
    const std::lock_guard<std::mutex> lock (registryMutex);
    findOrCreate (name, identifier, true);
}

void VirtualMidiBackend::addOutput (const juce::String& name, const juce::String& identifier)
{
    const std::lock_guard<std::mutex> lock (registryMutex);
    findOrCreate (name, identifier, false);
}

// Only unlists the device. It stays known, so its records, receiver, flags and any open ports
// remain. Returns whether anything was unlisted.
bool VirtualMidiBackend::removeInput (const juce::String& identifier)
{
    const std::lock_guard<std::mutex> lock (registryMutex);
    const auto before = listedInputs.size();
    listedInputs.erase (std::remove_if (listedInputs.begin(), listedInputs.end(), [&] (const auto& d)
                                        { return d->identifier == identifier; }),
                        listedInputs.end());
    return listedInputs.size() != before;
}

bool VirtualMidiBackend::removeOutput (const juce::String& identifier)
{
    const std::lock_guard<std::mutex> lock (registryMutex);
    const auto before = listedOutputs.size();
    listedOutputs.erase (std::remove_if (listedOutputs.begin(), listedOutputs.end(), [&] (const auto& d)
                                         { return d->identifier == identifier; }),
                         listedOutputs.end());
    return listedOutputs.size() != before;
}

// Stable-sorts by position in identifiers. Devices not named rank after every named one and keep
// their relative order: with A, B, C, D listed and [C, A] given, the result is C, A, B, D.
void VirtualMidiBackend::reorder (std::vector<std::shared_ptr<Device>>& listed, const juce::StringArray& identifiers)
{
    std::stable_sort (listed.begin(), listed.end(), [&] (const auto& a, const auto& b)
                      {
        auto rank = [&] (const auto& d) {
            const auto index = identifiers.indexOf (d->identifier);
            return index < 0 ? identifiers.size() : index;
        };
        return rank (a) < rank (b); });
}

void VirtualMidiBackend::setInputOrder (const juce::StringArray& identifiers)
{
    const std::lock_guard<std::mutex> lock (registryMutex);
    reorder (listedInputs, identifiers);
}

void VirtualMidiBackend::setOutputOrder (const juce::StringArray& identifiers)
{
    const std::lock_guard<std::mutex> lock (registryMutex);
    reorder (listedOutputs, identifiers);
}

// Applies to the input and the output that share the identifier; unknown identifiers are ignored.
// It affects only opens made after the call.
void VirtualMidiBackend::setFailToOpen (const juce::String& identifier, bool shouldFail)
{
    const std::lock_guard<std::mutex> lock (registryMutex);

    for (auto isInput : { true, false })
        if (auto device = find (identifier, isInput))
            device->failToOpen = shouldFail;
}

void VirtualMidiBackend::setOpenDelay (const juce::String& identifier, int milliseconds)
{
    const std::lock_guard<std::mutex> lock (registryMutex);

    for (auto isInput : { true, false })
        if (auto device = find (identifier, isInput))
            device->openDelayMs = milliseconds;
}

//==============================================================================
std::vector<VirtualMidiBackend::RecordedBlock> VirtualMidiBackend::getRecordedBlocks (const juce::String& outputIdentifier) const
{
    std::shared_ptr<Device> device;
    {
        const std::lock_guard<std::mutex> lock (registryMutex);
        device = find (outputIdentifier, false);
    }

    if (device == nullptr)
        return {};

    const std::lock_guard<std::mutex> lock (device->recordMutex);
    return device->records;
}

void VirtualMidiBackend::clearRecordedBlocks (const juce::String& outputIdentifier)
{
    std::shared_ptr<Device> device;
    {
        const std::lock_guard<std::mutex> lock (registryMutex);
        device = find (outputIdentifier, false);
    }

    if (device != nullptr)
    {
        const std::lock_guard<std::mutex> lock (device->recordMutex);
        device->records.clear();
    }
}

// Creates an unlisted device if needed, so a receiver can be connected before addOutput, and
// findOrCreate later keeps it.
void VirtualMidiBackend::connectOutput (const juce::String& outputIdentifier, Receiver receiver)
{
    std::shared_ptr<Device> device;
    {
        const std::lock_guard<std::mutex> lock (registryMutex);
        auto& known = knownOutputs[outputIdentifier];

        // A device not added yet is known, unlisted, until it is.
        if (known == nullptr)
            known = std::make_shared<Device> (juce::String(), outputIdentifier);

        device = known;
    }

    const std::lock_guard<std::mutex> lock (device->receiverMutex);
    device->receiver = std::move (receiver);
}

// With the empty receiver, messages due afterwards are dropped but still counted as delivered.
void VirtualMidiBackend::disconnectOutput (const juce::String& outputIdentifier)
{
    connectOutput (outputIdentifier, nullptr);
}

// For outputs this counts live ports; for inputs it counts registered ports, whether started or
// not. Unknown identifiers give 0.
int VirtualMidiBackend::getOpenCount (const juce::String& identifier, bool isInput) const
{
    const std::lock_guard<std::mutex> lock (registryMutex);
    auto device = find (identifier, isInput);

    if (device == nullptr)
        return 0;

    if (! isInput)
        return device->openPorts.load();

    const std::lock_guard<std::mutex> inputsLock (device->inputsMutex);
    return (int) device->inputs.size();
}

// Unlisted outputs are included, since their open ports live on.
int VirtualMidiBackend::getOpenOutputCount() const
{
    const std::lock_guard<std::mutex> lock (registryMutex);
    int count = 0;

    for (const auto& entry : knownOutputs)
        count += entry.second->openPorts.load();

    return count;
}

// The counter covers every port on the device and only messages queued on started ports. An
// unknown device counts as delivered. The counter is polled every millisecond until it reaches
// zero or the time runs out.
bool VirtualMidiBackend::waitUntilDelivered (const juce::String& outputIdentifier, int timeoutMs) const
{
    std::shared_ptr<Device> device;
    {
        const std::lock_guard<std::mutex> lock (registryMutex);
        device = find (outputIdentifier, false);
    }

    if (device == nullptr)
        return true;

    const auto end = nowMs() + timeoutMs;

    while (device->undelivered.load() > 0)
    {
        if (nowMs() > end)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    return true;
}

//==============================================================================
bool VirtualMidiBackend::deliverToInput (const juce::String& inputIdentifier, const uint8_t* data, int size, double delayMs)
{
    if (data == nullptr || size <= 0)
        return false;

    std::shared_ptr<Device> device;
    {
        const std::lock_guard<std::mutex> lock (registryMutex);
        device = find (inputIdentifier, true);
    }

    if (device == nullptr)
        return false;

    bool taken = false;
    const std::lock_guard<std::mutex> lock (device->inputsMutex);

    for (auto* port : device->inputs)
        taken = port->deliver (data, size, delayMs) || taken;

    return taken;
}

// Values of 0 or below become 1, so the loop in call always advances.
void VirtualMidiBackend::setSysExPieceSize (int bytes)
{
    sysExPieceSize = juce::jmax (1, bytes);
}

// Idle only when every registered port is idle. An unknown device counts as idle.
bool VirtualMidiBackend::waitUntilInputIdle (const juce::String& inputIdentifier, int timeoutMs) const
{
    std::shared_ptr<Device> device;
    {
        const std::lock_guard<std::mutex> lock (registryMutex);
        device = find (inputIdentifier, true);
    }

    if (device == nullptr)
        return true;

    const auto end = nowMs() + timeoutMs;

    for (;;)
    {
        bool idle = true;
        {
            const std::lock_guard<std::mutex> lock (device->inputsMutex);

            for (auto* port : device->inputs)
                idle = port->isIdle() && idle;
        }

        if (idle)
            return true;

        if (nowMs() > end)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}

//==============================================================================
juce::Array<juce::MidiDeviceInfo> VirtualMidiBackend::getAvailableInputs()
{
    const std::lock_guard<std::mutex> lock (registryMutex);
    juce::Array<juce::MidiDeviceInfo> result;

    for (const auto& device : listedInputs)
        result.add ({ device->name, device->identifier });

    return result;
}

juce::Array<juce::MidiDeviceInfo> VirtualMidiBackend::getAvailableOutputs()
{
    const std::lock_guard<std::mutex> lock (registryMutex);
    juce::Array<juce::MidiDeviceInfo> result;

    for (const auto& device : listedOutputs)
        result.add ({ device->name, device->identifier });

    return result;
}

// Only listed devices can be opened. The delay comes before the failure check, so a device set to
// fail also keeps its opener waiting first.
std::shared_ptr<VirtualMidiBackend::Device> VirtualMidiBackend::findDeviceToOpen (const std::vector<std::shared_ptr<Device>>& listed,
                                                                                  const juce::String& identifier)
{
    std::shared_ptr<Device> device;
    {
        const std::lock_guard<std::mutex> lock (registryMutex);

        for (const auto& entry : listed)
            if (entry->identifier == identifier)
                device = entry;
    }

    if (device == nullptr)
        return nullptr;

    // A slow device keeps its opener waiting, outside the registry's lock.
    if (const auto delay = device->openDelayMs.load(); delay > 0)
        std::this_thread::sleep_for (std::chrono::milliseconds (delay));

    return device->failToOpen ? nullptr : device;
}

// The port holds a reference to this backend's piece size, so later setSysExPieceSize calls reach
// it.
std::unique_ptr<MidiInputPort> VirtualMidiBackend::openInput (const juce::String& identifier, juce::MidiInputCallback& callback)
{
    const OpenInProgress opening (opensInProgress);
    auto device = findDeviceToOpen (listedInputs, identifier);

    if (device == nullptr)
        return nullptr;

    return std::make_unique<InputPort> (device, callback, sysExPieceSize);
}

// Failed opens return before numbering, so openNumber counts successful opens only. The first open
// gets 1 and the second gets 2, even if the first port has closed by then.
std::unique_ptr<MidiOutputPort> VirtualMidiBackend::openOutput (const juce::String& identifier)
{
    const OpenInProgress opening (opensInProgress);
    auto device = findDeviceToOpen (listedOutputs, identifier);

    if (device == nullptr)
        return nullptr;

    int number;
    {
        const std::lock_guard<std::mutex> lock (device->recordMutex);
        number = ++device->openings;
    }

    return std::make_unique<OutputPort> (device, number, recording);
}
