#include "engine/JuceMidiBackend.h"
#include "engine/ThreadWake.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>

using Devices = JuceMidiBackend::Devices;

namespace
{
//==============================================================================
class JuceInputDevice : public Devices::Input
{
public:
    explicit JuceInputDevice (std::unique_ptr<juce::MidiInput> opened)
        : input (std::move (opened))
    {
    }

    ~JuceInputDevice() override
    {
        // juce::MidiInput's destructor stops the device as well; stopping
        // first makes sure no callback runs while it is torn down.
        input->stop();
    }

    void start() override { input->start(); }
    void stop() override { input->stop(); }

private:
    std::unique_ptr<juce::MidiInput> input;
};

class JuceOutputDevice : public Devices::Output
{
public:
    explicit JuceOutputDevice (std::unique_ptr<juce::MidiOutput> opened)
        : output (std::move (opened))
    {
    }

    void sendMessageNow (const juce::MidiMessage& message) override { output->sendMessageNow (message); }

private:
    std::unique_ptr<juce::MidiOutput> output;
};

class JuceDevices : public Devices
{
public:
    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override { return juce::MidiInput::getAvailableDevices(); }
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override { return juce::MidiOutput::getAvailableDevices(); }

    std::unique_ptr<Input> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) override
    {
        if (auto input = juce::MidiInput::openDevice (identifier, &callback))
            return std::make_unique<JuceInputDevice> (std::move (input));

        return nullptr;
    }

    std::unique_ptr<Output> openOutput (const juce::String& identifier) override
    {
        if (auto output = juce::MidiOutput::openDevice (identifier))
            return std::make_unique<JuceOutputDevice> (std::move (output));

        return nullptr;
    }
};

//==============================================================================
/** Sits between JUCE's input and the callback given to the backend: lets
    everything through except a SysEx message that passes the size limit. */
class JuceInputPort : public MidiInputPort, public JuceMidiBackend::OpenDevice, private juce::MidiInputCallback
{
public:
    JuceInputPort (Devices& d, const juce::String& id, juce::MidiInputCallback& cb, std::shared_ptr<JuceMidiBackend::Counts> c)
        : OpenDevice (d, true)
        , identifier (id)
        , target (cb)
        , counts (std::move (c))
    {
    }

    ~JuceInputPort() override
    {
        withdraw();
        const std::lock_guard<std::mutex> lock (deviceMutex);
        device.reset();
    }

    bool open()
    {
        device = devices.openInput (identifier, *this);

        if (device == nullptr)
            return false;

        enlist();
        return true;
    }

    void start() override
    {
        {
            const std::lock_guard<std::mutex> calling (callbackMutex);
            passing = true;
        }

        const std::lock_guard<std::mutex> lock (deviceMutex);
        started = true;

        if (device != nullptr)
            device->start();
    }

    void stop() override
    {
        {
            const std::lock_guard<std::mutex> lock (deviceMutex);
            started = false;
        }

        // JUCE's device reads on until the port closes or the devices are
        // reopened: stopping JUCE's last started input only tells the reader
        // thread that all inputs share to end, and an input started before
        // that thread has ended is never read, since JUCE starts no other
        // meanwhile. That reader reads whether an input is started and then
        // calls it, with nothing that a stop waits for: here the call under
        // way is waited for, and any later one turned back.
        const std::lock_guard<std::mutex> calling (callbackMutex);
        passing = false;
    }

private:
    void closeDevice() override
    {
        const std::lock_guard<std::mutex> lock (deviceMutex);
        device.reset();
    }

    void reopenDevice() override
    {
        const std::lock_guard<std::mutex> lock (deviceMutex);
        device = devices.openInput (identifier, *this);

        if (device != nullptr && started)
            device->start();
    }

    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override
    {
        const std::lock_guard<std::mutex> calling (callbackMutex);

        if (! passing)
            return;

        const auto* raw = message.getRawData();
        const auto size = message.getRawDataSize();

        if (size > 0 && raw[0] == 0xF0)
        {
            const auto tooLong = size > JuceMidiBackend::maxSysExSize;

            // The end of a message whose pieces passed the limit is counted
            // with them.
            if (tooLong && ! droppingRun.load())
                counts->droppedSysExMessages.fetch_add (1);

            droppingRun = false;

            if (tooLong)
                return;
        }
        else if (size > 0 && raw[0] < 0xF8)
        {
            // Any status byte but a real-time one ends a SysEx message in JUCE.
            droppingRun = false;
        }

        target.handleIncomingMidiMessage (source, message);
    }

    void handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* data, int numBytesSoFar, double timestamp) override
    {
        const std::lock_guard<std::mutex> calling (callbackMutex);

        if (! passing)
            return;

        if (numBytesSoFar > JuceMidiBackend::maxSysExSize)
        {
            if (! droppingRun.exchange (true))
            {
                counts->droppedSysExMessages.fetch_add (1);
                devices.requestReopen();
            }

            return;
        }

        droppingRun = false;
        target.handlePartialSysexMessage (source, data, numBytesSoFar, timestamp);
    }

    const juce::String identifier;
    juce::MidiInputCallback& target;
    const std::shared_ptr<JuceMidiBackend::Counts> counts;

    std::mutex deviceMutex;
    std::unique_ptr<Devices::Input> device;
    bool started = false;

    // Held by a call of JUCE's reader while it passes through; passing is
    // what start() and stop() last said.
    std::mutex callbackMutex;
    bool passing = false;

    /** The SysEx message now arriving passed the limit. */
    std::atomic<bool> droppingRun { false };
};

//==============================================================================
/** The output's messages on their way to the sender thread: records of a due
    time, a size and the bytes, in a byte ring reserved once. One producer
    and one consumer. */
class MessageFifo
{
public:
    struct Header
    {
        double dueMs;
        int64_t size;
    };

    static constexpr int headerBytes = (int) sizeof (Header);

    explicit MessageFifo (int capacity)
        : fifo (capacity + 1)
        , storage ((size_t) capacity + 1)
    {
    }

    int getFreeSpace() const noexcept { return fifo.getFreeSpace(); }

    /** Producer: writes the buffer's messages as one piece; false (nothing
        written) when they do not fit. */
    bool push (const juce::MidiBuffer& buffer, double startMs, double msPerSample) noexcept
    {
        int needed = 0;

        for (const auto metadata : buffer)
            needed += headerBytes + metadata.numBytes;

        if (needed == 0)
            return true;

        if (needed > fifo.getFreeSpace())
            return false;

        int start1, size1, start2, size2;
        fifo.prepareToWrite (needed, start1, size1, start2, size2);
        Cursor cursor (storage.getData(), start1, size1);

        for (const auto metadata : buffer)
        {
            const Header header { startMs + msPerSample * metadata.samplePosition, metadata.numBytes };
            cursor.write (&header, headerBytes);
            cursor.write (metadata.data, metadata.numBytes);
        }

        fifo.finishedWrite (needed);
        return true;
    }

    /** Consumer: takes the next message; false when there is none. */
    bool pop (Header& header, juce::HeapBlock<uint8_t>& bytes, size_t& bytesRoom)
    {
        if (fifo.getNumReady() < headerBytes)
            return false;

        int start1, size1, start2, size2;
        fifo.prepareToRead (headerBytes, start1, size1, start2, size2);
        Cursor (storage.getData(), start1, size1).read (&header, headerBytes);

        const auto total = headerBytes + (int) header.size;
        fifo.prepareToRead (total, start1, size1, start2, size2);
        Cursor cursor (storage.getData(), start1, size1);
        cursor.read (&header, headerBytes);

        if ((size_t) header.size > bytesRoom)
        {
            bytesRoom = (size_t) header.size;
            bytes.realloc (bytesRoom);
        }

        cursor.read (bytes.getData(), (int) header.size);
        fifo.finishedRead (total);
        return true;
    }

private:
    /** Walks the two regions that AbstractFifo hands out for one record (the
        second starts at the ring's start). */
    struct Cursor
    {
        uint8_t* base;
        int position, left;

        Cursor (uint8_t* b, int start1, int size1) noexcept
            : base (b)
            , position (start1)
            , left (size1)
        {
        }

        void write (const void* source, int count) noexcept { copy (const_cast<void*> (source), count, true); }
        void read (void* destination, int count) noexcept { copy (destination, count, false); }

        void copy (void* other, int count, bool toRing) noexcept
        {
            auto* bytes = static_cast<uint8_t*> (other);

            while (count > 0)
            {
                if (left == 0)
                {
                    // The second region runs on from the ring's start to the
                    // record's end.
                    position = 0;
                    left = std::numeric_limits<int>::max();
                }

                const auto n = juce::jmin (count, left);

                if (toRing)
                    std::memcpy (base + position, bytes, (size_t) n);
                else
                    std::memcpy (bytes, base + position, (size_t) n);

                bytes += n;
                position += n;
                left -= n;
                count -= n;
            }
        }
    };

    juce::AbstractFifo fifo;
    juce::HeapBlock<uint8_t> storage;
};

class JuceOutputPort : public MidiOutputPort, public JuceMidiBackend::OpenDevice, private juce::Thread
{
public:
    JuceOutputPort (Devices& d, const juce::String& id, std::shared_ptr<JuceMidiBackend::Counts> c)
        : OpenDevice (d, false)
        , Thread ("Tamro MIDI out")
        , identifier (id)
        , counts (std::move (c))
        , fifo (JuceMidiBackend::outputFifoBytes)
    {
    }

    ~JuceOutputPort() override
    {
        signalThreadShouldExit();
        wake.signal();
        stopThread (5000);
        withdraw();
        const std::lock_guard<std::mutex> lock (deviceMutex);
        device.reset();
    }

    bool open()
    {
        device = devices.openOutput (identifier);

        if (device == nullptr)
            return false;

        enlist();
        return true;
    }

    void startBackgroundThread() override { startThread (juce::Thread::Priority::high); }

    void sendBlockOfMessages (const juce::MidiBuffer& buffer, double millisecondCounterToStartAt, double samplesPerSecond) override
    {
        const auto msPerSample = samplesPerSecond > 0.0 ? 1000.0 / samplesPerSecond : 1.0;

        if (! fifo.push (buffer, millisecondCounterToStartAt, msPerSample))
        {
            counts->droppedOutputMessages.fetch_add ((uint64_t) buffer.getNumEvents());
            return;
        }

        wake.signal();
    }

private:
    struct Pending
    {
        double dueMs;
        juce::MidiMessage message;
    };

    void run() override
    {
        std::deque<Pending> pending;
        juce::HeapBlock<uint8_t> bytes (256);
        size_t bytesRoom = 256;
        MessageFifo::Header header {};

        while (! threadShouldExit())
        {
            while (fifo.pop (header, bytes, bytesRoom))
            {
                // Due-time order; messages due together keep the order given.
                const auto place = std::upper_bound (pending.begin(), pending.end(), header.dueMs, [] (double due, const Pending& p)
                                                     { return due < p.dueMs; });
                pending.insert (place, { header.dueMs, juce::MidiMessage (bytes.getData(), (int) header.size, header.dueMs) });
            }

            const auto now = juce::Time::getMillisecondCounterHiRes();
            const auto firstNotDue = std::find_if (pending.begin(), pending.end(), [now] (const Pending& p)
                                                   { return p.dueMs > now; });

            if (firstNotDue != pending.begin())
            {
                {
                    const std::lock_guard<std::mutex> lock (deviceMutex);

                    for (auto p = pending.begin(); p != firstNotDue; ++p)
                        if (device != nullptr)
                            device->sendMessageNow (p->message);
                }

                pending.erase (pending.begin(), firstNotDue);
                continue;
            }

            wake.wait (pending.empty() ? -1.0 : pending.front().dueMs - now);
        }
    }

    void closeDevice() override
    {
        const std::lock_guard<std::mutex> lock (deviceMutex);
        device.reset();
    }

    void reopenDevice() override
    {
        const std::lock_guard<std::mutex> lock (deviceMutex);
        device = devices.openOutput (identifier);
    }

    const juce::String identifier;
    const std::shared_ptr<JuceMidiBackend::Counts> counts;

    std::mutex deviceMutex;
    std::unique_ptr<Devices::Output> device;

    MessageFifo fifo;
    ThreadWake wake;
};
} // namespace

//==============================================================================
Devices::~Devices()
{
    cancelPendingUpdate();
}

Devices& Devices::system()
{
    static JuceDevices devices;
    return devices;
}

void Devices::reopenEverything()
{
    const std::lock_guard<std::mutex> lock (openMutex);

    // Inputs first, so that no callback runs while the outputs go; JUCE's
    // shared reader goes with the last device.
    for (auto* open : openDevices)
        if (open->isInput)
            open->closeDevice();

    for (auto* open : openDevices)
        if (! open->isInput)
            open->closeDevice();

    for (auto* open : openDevices)
        if (! open->isInput)
            open->reopenDevice();

    for (auto* open : openDevices)
        if (open->isInput)
            open->reopenDevice();
}

JuceMidiBackend::OpenDevice::OpenDevice (Devices& d, bool input)
    : isInput (input)
    , devices (d)
{
}

void JuceMidiBackend::OpenDevice::enlist()
{
    const std::lock_guard<std::mutex> lock (devices.openMutex);
    devices.openDevices.push_back (this);
}

void JuceMidiBackend::OpenDevice::withdraw()
{
    const std::lock_guard<std::mutex> lock (devices.openMutex);
    auto& open = devices.openDevices;
    open.erase (std::remove (open.begin(), open.end(), this), open.end());
}

//==============================================================================
JuceMidiBackend::JuceMidiBackend()
    : JuceMidiBackend (Devices::system())
{
}

JuceMidiBackend::JuceMidiBackend (Devices& d)
    : devices (d)
{
}

juce::Array<juce::MidiDeviceInfo> JuceMidiBackend::getAvailableInputs()
{
    return devices.getAvailableInputs();
}

juce::Array<juce::MidiDeviceInfo> JuceMidiBackend::getAvailableOutputs()
{
    return devices.getAvailableOutputs();
}

std::unique_ptr<MidiInputPort> JuceMidiBackend::openInput (const juce::String& identifier, juce::MidiInputCallback& callback)
{
    auto port = std::make_unique<JuceInputPort> (devices, identifier, callback, counts);
    return port->open() ? std::move (port) : nullptr;
}

std::unique_ptr<MidiOutputPort> JuceMidiBackend::openOutput (const juce::String& identifier)
{
    auto port = std::make_unique<JuceOutputPort> (devices, identifier, counts);
    return port->open() ? std::move (port) : nullptr;
}
