#pragma once

#include "engine/MidiBackend.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

/** The operating system's MIDI devices through juce::MidiInput and
    juce::MidiOutput, opened by device identifier. This is what the plug-in
    uses.

    Output. juce::MidiOutput::sendBlockOfMessages allocates a node and takes
    a lock for every message, on the caller's thread (the audio thread among
    them). An opened output therefore sends through a sender of its own:
    sendBlockOfMessages copies the messages with their due times into a FIFO
    that the port reserved when it opened (no lock, no allocation), and the
    port's thread sends each with sendMessageNow at its time, in due-time
    order, messages due together in the order given. A late message goes out
    at once. A block that does not fit in the FIFO's free room is dropped
    whole and counted; nothing waits. Calls of sendBlockOfMessages on one port
    must not overlap (the ports make them under their lock).

    Input. JUCE's ALSA reader joins the pieces of a SysEx message in a buffer
    of its own that grows with every piece until the F7 comes, and shows the
    message meanwhile only to handlePartialSysexMessage. Once a message passes
    maxSysExSize it is dropped: neither its further pieces nor the whole
    message reach the callback, it is counted, and on the message thread every
    device opened through the same Devices is closed and opened again. That
    buffer lives in the one reader of JUCE's ALSA client, which all MIDI
    devices the process opened through JUCE share and which goes away only
    with the last of them: closing the input alone would keep the buffer, and
    JUCE would go on appending the rest of the message to it. */
class JuceMidiBackend : public MidiBackend
{
public:
    /** The longest SysEx message the input lets through; the engine takes no
        longer one either. */
    static constexpr int maxSysExSize = 64 * 1024;

    /** Bytes of messages (and their due times) an output holds for sending. */
    static constexpr int outputFifoBytes = 256 * 1024;

    class OpenDevice;

    /** The devices as JUCE opens them: JUCE's own in the plug-in, a stand-in
        in tests. */
    class Devices : private juce::AsyncUpdater
    {
    public:
        class Input
        {
        public:
            virtual ~Input() = default;
            virtual void start() = 0;
            virtual void stop() = 0;
        };

        class Output
        {
        public:
            virtual ~Output() = default;
            virtual void sendMessageNow (const juce::MidiMessage& message) = 0;
        };

        ~Devices() override;

        virtual juce::Array<juce::MidiDeviceInfo> getAvailableInputs() = 0;
        virtual juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() = 0;

        /** nullptr when the device does not open. The callback outlives the
            device. */
        virtual std::unique_ptr<Input> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) = 0;
        virtual std::unique_ptr<Output> openOutput (const juce::String& identifier) = 0;

        /** JUCE's devices; one for the process. */
        static Devices& system();

        /** Any thread: closes every device opened through these devices and
            opens it again, soon, on the message thread. */
        void requestReopen() { triggerAsyncUpdate(); }

        /** Message thread: the same at once. */
        void reopenEverything();

    private:
        friend class OpenDevice;
        void handleAsyncUpdate() override { reopenEverything(); }

        std::mutex openMutex;
        std::vector<OpenDevice*> openDevices;
    };

    /** A port's hold on its device, which reopenEverything() may replace. */
    class OpenDevice
    {
    public:
        OpenDevice (Devices& devices, bool isInput);
        virtual ~OpenDevice() = default;

        const bool isInput;

    protected:
        /** Called by the port's constructor and destructor. */
        void enlist();
        void withdraw();

        virtual void closeDevice() = 0;
        virtual void reopenDevice() = 0;

        Devices& devices;

    private:
        friend class Devices;
    };

    struct Counts
    {
        std::atomic<uint64_t> droppedOutputMessages { 0 };
        std::atomic<uint64_t> droppedSysExMessages { 0 };
    };

    /** JUCE's own devices. */
    JuceMidiBackend();

    /** Devices that must outlive every port opened here. */
    explicit JuceMidiBackend (Devices& devices);

    ~JuceMidiBackend() override = default;

    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override;
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override;

    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) override;
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override;

    /** Messages that the outputs opened here dropped because their FIFO was
        full. */
    uint64_t getDroppedOutputMessages() const noexcept { return counts->droppedOutputMessages.load(); }

    /** SysEx messages that the inputs opened here dropped for passing
        maxSysExSize. */
    uint64_t getDroppedSysExMessages() const noexcept { return counts->droppedSysExMessages.load(); }

private:
    Devices& devices;
    std::shared_ptr<Counts> counts = std::make_shared<Counts>();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JuceMidiBackend)
};
