#pragma once

#include "engine/MidiBackend.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

/** MIDI devices that live inside the process, for running the plug-in and
    its tests without any sound system: a registry of named devices that can
    be added, removed, reordered and made to fail when opened.

    An opened output records every block handed to it (bytes, sample
    positions, due time, sending thread) and, on its own sending thread,
    passes each message at its due time to the receiver connected to that
    device, in due-time order. An opened input delivers what is handed to it
    to the callback it was opened with, on its own thread, the way JUCE does:
    complete messages, and a long SysEx message also as the pieces received
    so far before the whole message.

    Devices are keyed by identifier; an input and an output may share one.
    What a device recorded stays readable after the device is closed or
    removed, and a device added again under its identifier is the same
    device. The plug-in never ships this class: it lies in the library of
    what only the tests, tools, benchmarks and fuzzers use. */
class VirtualMidiBackend : public MidiBackend
{
public:
    struct RecordedMessage
    {
        std::vector<uint8_t> bytes;
        int samplePosition = 0;
    };

    /** One sendBlockOfMessages call on an opened output. */
    struct RecordedBlock
    {
        std::vector<RecordedMessage> messages;
        double dueMs = 0.0;
        double samplesPerSecond = 0.0;
        std::thread::id sendingThread;
        int openNumber = 0; // 1 for the device's first opening, 2 for the second...
    };

    /** Called on the output's sending thread with each message as it leaves. */
    using Receiver = std::function<void (const uint8_t* data, int size)>;

    VirtualMidiBackend();
    ~VirtualMidiBackend() override;

    //==============================================================================
    void addInput (const juce::String& name, const juce::String& identifier);
    void addOutput (const juce::String& name, const juce::String& identifier);

    /** Takes the device out of the system's list; an opened port of it stays
        open until it is closed. False when no such device is listed. */
    bool removeInput (const juce::String& identifier);
    bool removeOutput (const juce::String& identifier);

    /** Lists the devices in this order of identifiers; listed devices that are
        not named keep their order after the named ones. */
    void setInputOrder (const juce::StringArray& identifiers);
    void setOutputOrder (const juce::StringArray& identifiers);

    /** The inputs and outputs with this identifier fail to open from now on. */
    void setFailToOpen (const juce::String& identifier, bool shouldFail);

    /** Opening the inputs and outputs with this identifier takes this long. */
    void setOpenDelay (const juce::String& identifier, int milliseconds);

    /** Open calls that have started and not yet returned. */
    int getOpensInProgress() const noexcept { return opensInProgress.load(); }

    //==============================================================================
    std::vector<RecordedBlock> getRecordedBlocks (const juce::String& outputIdentifier) const;

    /** Whether outputs record the blocks handed to them (on at first); a long
        run that only measures sending turns it off. */
    void setRecording (bool shouldRecord) noexcept { recording = shouldRecord; }
    void clearRecordedBlocks (const juce::String& outputIdentifier);

    /** Every message sent on the output from now on goes to the receiver when
        it is due, also for a device added only later. Replaces an earlier
        receiver; waits for a delivery that is under way. The receiver must
        not connect or disconnect outputs. */
    void connectOutput (const juce::String& outputIdentifier, Receiver receiver);
    void disconnectOutput (const juce::String& outputIdentifier);

    /** Number of ports of the device that are open now. */
    int getOpenCount (const juce::String& identifier, bool isInput) const;

    /** Open output ports over all devices. */
    int getOpenOutputCount() const;

    /** Waits until every message handed to the device's open outputs has been
        passed on (or dropped by a closing port). False on timeout. */
    bool waitUntilDelivered (const juce::String& outputIdentifier, int timeoutMs) const;

    //==============================================================================
    /** Hands one complete message to every started input port of the device,
        delayMs from now. False when none of them is started. */
    bool deliverToInput (const juce::String& inputIdentifier, const uint8_t* data, int size, double delayMs = 0.0);

    /** SysEx messages longer than this also arrive as pieces (default 256). */
    void setSysExPieceSize (int bytes);

    /** Waits until the device's started inputs have delivered everything
        handed to them. False on timeout. */
    bool waitUntilInputIdle (const juce::String& inputIdentifier, int timeoutMs) const;

    //==============================================================================
    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override;
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override;
    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) override;
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override;

    struct Device;

private:
    class InputPort;
    class OutputPort;

    std::shared_ptr<Device> findOrCreate (const juce::String& name, const juce::String& identifier, bool isInput);
    std::shared_ptr<Device> find (const juce::String& identifier, bool isInput) const;
    static void reorder (std::vector<std::shared_ptr<Device>>& listed, const juce::StringArray& identifiers);

    mutable std::mutex registryMutex;
    std::vector<std::shared_ptr<Device>> listedInputs, listedOutputs;

    /** The listed device of that identifier, after its open delay; nullptr
        when there is none or it is set to fail. */
    std::shared_ptr<Device> findDeviceToOpen (const std::vector<std::shared_ptr<Device>>& listed, const juce::String& identifier);
    std::map<juce::String, std::shared_ptr<Device>> knownInputs, knownOutputs;
    std::atomic<int> sysExPieceSize { 256 };
    std::atomic<int> opensInProgress { 0 };
    std::atomic<bool> recording { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualMidiBackend)
};
