#pragma once

#include "engine/BoundedSendQueue.h"
#include "engine/InstrumentProtocol.h"
#include "engine/MidiBackend.h"
#include "engine/MidiBlock.h"
#include "engine/MidiDeviceListEntry.h"
#include "engine/PortsClock.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>

/** The plug-in's two MIDI ports towards the instrument: the device lists of
    both directions, the input and output that are open, every send to the
    output, and the hold-back of repeated program selects.

    Devices. Only one input and one output are open at a time; opening
    another closes the one before. Sends go to the output that is really open
    (never to a list position that a device-list update has moved) and are
    dropped while none is.

    Sends are accepted on any thread and never wait for the device: each is
    one block of messages with one due time, handed to the output's sending
    thread. portsLock guards the output side and the held selects. On the
    message thread a send takes it; on any other thread (the host's audio
    thread, the MIDI input thread) a send only tries it, and when another
    thread holds it (a device being opened, an update of the lists) the block
    goes into a preallocated queue that the holder hands on, in order, when
    it lets go. Nothing there allocates: a block is built on the caller's
    stack and copied into a queue slot; a full queue drops the block.

    One holder hands on at most a queue's worth of others' blocks, so that
    senders faster than the output never keep it (a device change on the
    message thread, an audio callback) for as long as they send. What it
    leaves goes with the next holder, and at the latest with the message
    thread's timer: woken within a millisecond when the holder that left it
    was the message thread, otherwise within selectPollMs while the output
    is open. Blocks left while no output is open go nowhere anyway; they are
    handed on by the next send, device change or open.

    Held program selects: the first select of a channel goes out at once and
    marks the channel; a select for a marked channel goes out at once and
    starts the 100 ms hold when none runs, and is held (restarting the hold)
    while one runs; when the hold ends, the latest value of every marked
    channel goes out and the marks are cleared.

    The hold is a due time kept under portsLock; the juce::Timer only wakes
    the message thread to end it. Starting or stopping a juce::Timer takes
    JUCE's timer lock, so a thread under NonBlockingSends (the audio thread)
    never does: while the output is open the timer polls every selectPollMs,
    and the poll takes up a hold begun there and ends it when it is due. */
class MIDI_PORTS_Control : public juce::Timer
{
public:
    static constexpr int numChannels = 16;
    static constexpr int selectHoldMs = 100;
    static constexpr int selectPollMs = 25;
    static constexpr int sendQueueCapacity = 1024;

    /** The backend and the clock must outlive this object. */
    explicit MIDI_PORTS_Control (MidiBackend& backend, PortsClock& clock = PortsClock::system());

    /** Closes the input, then the output, then releases both device lists. */
    ~MIDI_PORTS_Control() override;

    //==============================================================================
    // Devices; message thread. No lock of the engine may be held, since
    // stopping an input waits for its running callback.

    /** Opens the input at index of the input list with the callback, after
        closing the input that is open. inputNames becomes the system's list. */
    void openInput (int index, juce::MidiInputCallback& callback);

    /** Opens the output at index of the output list and starts its sending
        thread, after closing the output that is open. outputNames becomes the
        system's list. */
    void openOutput (int index);

    /** Stops and deletes what is open at index of that direction's list. */
    void closePort (bool isInput, int index);

    /** Stops the open input, which stays open until a call above or the
        destructor closes it: returns once no callback of it runs, and none
        follows. Unlike the calls above, on any thread while none of them
        runs: the processor's end stops the input of an engine it leaves to
        the message thread, so that the MIDI input thread reaches that
        engine no more. */
    void stopInput();

    /** Brings that direction's list in line with the system's: an unchanged
        list stays as it is; otherwise entries that are still listed are kept
        with what they have open, new devices get new entries, and entries no
        longer listed are released, closing what they had open. The selected
        index follows the open device, or becomes -1 when it is gone. */
    void updateDeviceList (bool isInput);

    juce::ReferenceCountedArray<MidiDeviceListEntry> getDeviceList (bool isInput) const;
    juce::StringArray getInputNames() const;
    juce::StringArray getOutputNames() const;

    int getSelectedInput() const noexcept { return selectedInput.load(); }
    int getSelectedOutput() const noexcept { return selectedOutput.load(); }
    int getThirdPortIndex() const noexcept { return thirdPortIndex; }
    bool isInputOpen() const noexcept { return inputOpen.load(); }
    bool isOutputOpen() const noexcept { return outputOpen.load(); }
    int getDeviceByte() const noexcept { return deviceByte; }

    //==============================================================================
    // Sends; any thread.

    /** One message, due now. */
    void sendNow (const uint8_t* bytes, int count);

    /** F0 07 46 03 <device> <payload> F7, due now. */
    void sendSysEx (const uint8_t* payload, int count);

    /** A message laid out in full by its builder (four placeholder bytes,
        the command, its data, F7): framed with the header, due now. Fewer than
        5 bytes send nothing. */
    void sendStoredSysEx (const uint8_t* bytes, int count);

    /** The held-select entry for channel 0..15 and program number (bank half
        x 128 + number half). Other channels are ignored. */
    void sendProgramSelect (int channel, int value);

    /** Sends the block as it is: due at block.dueMs, block.sampleRate sample
        positions per second. */
    void sendBlock (const MidiBlock& block);

    /** Sends the block due now (1000 positions per second). */
    void sendAtOnce (MidiBlock block);

    /** The timed block send for a JUCE buffer. Returns false when the block
        was dropped: no output, a full queue, or a block too large for the
        queue while another thread held the lock. */
    bool sendBuffer (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond);

    /** Sends what a parameter row gives for a value: controllers due after the
        delay (with the rate as the block's sample rate; a rate of 0 or less
        counts as 1000), program selects through the hold-back, multi selects
        and the playing mode at once. */
    void sendParameterMessage (const InstrumentProtocol::ParameterMessage& message, int delayMs, double sampleRate);

    /** Gives the queue of blocks waiting for the lock, left untouched until
        now, its pages, so that no send takes a page fault, on the audio
        thread least of all (see MemoryPages). Any thread but the audio
        thread, while others send. */
    void prefault() noexcept { queuedSends.prefault(); }

    /** Blocks dropped since construction (full queue, oversized block while
        another thread held the lock). */
    uint64_t getDroppedSendCount() const noexcept { return droppedSends.load(); }

    /** While one of these lives on a thread, that thread's sends never wait
        for portsLock, even on the message thread. */
    class NonBlockingSends
    {
    public:
        NonBlockingSends() noexcept;
        ~NonBlockingSends();

    private:
        JUCE_DECLARE_NON_COPYABLE (NonBlockingSends)
    };

    /** False on a thread under NonBlockingSends (the audio thread), which
        must neither start timers nor post messages: both lock and may
        allocate. */
    static bool callerMayStartTimers() noexcept;

    //==============================================================================
    // Held program selects.

    /** The juce::Timer's wake-up (message thread): ends the hold when it is
        due, sending the latest value of every marked channel and clearing
        the marks, and polls on while the output is open. Driven by hand
        (setTimerDrivenByHand), each call ends the hold at once. */
    void timerCallback() override;

    /** Leaves the juce::Timer stopped: the caller reads the hold's due time
        and calls timerCallback() itself. */
    void setTimerDrivenByHand (bool byHand);

    /** Whether a hold runs. */
    bool isSelectTimerRunning() const;

    /** When the running hold ends (clock milliseconds); 0 when none runs. */
    double getSelectTimerDueMs() const;

    struct HeldSelect
    {
        int high, low, flag;
    };

    HeldSelect getHeldSelect (int channel) const;

private:
    struct QueuedSend
    {
        enum class Kind : uint8_t
        {
            block,
            programSelect
        };

        Kind kind = Kind::block;
        int channel = 0;
        int value = 0;
        MidiBlock block;
    };

    class LockHolder;

    // A holder's share of others' blocks: at least the queue's capacity, so
    // that a sender's earlier blocks, queued when it looks, go out before
    // its present one.
    static constexpr int handOnShare = sendQueueCapacity;
    static constexpr int leftOverWakeMs = 1;

    static bool callerMayWait() noexcept;

    void submit (const QueuedSend& item);
    bool pushCounted (const QueuedSend& item);
    bool sendOversized (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond);
    int performQueuedLocked (int limit);
    void performLocked (const QueuedSend& item);
    void sendBlockLocked (const MidiBlock& block);
    void sendProgramSelectLocked (int channel, int value);
    void sendHeldSelectLocked (int channel);
    void exitAndHandOn (int share);

    bool selectTimerRunningLocked() const;
    void startSelectTimerLocked();
    void stopSelectTimerLocked();
    void endHoldLocked();

    void closeOutputLocked();
    void closeInput();

    MidiBackend& backend;
    PortsClock& clock;

    std::atomic<int> selectedOutput { -1 };
    std::atomic<int> selectedInput { -1 };
    const int thirdPortIndex = -1;
    juce::ReferenceCountedArray<MidiDeviceListEntry> inputDevices, outputDevices;
    juce::StringArray inputNames, outputNames;
    std::atomic<bool> inputOpen { false };
    std::atomic<bool> outputOpen { false };
    juce::CriticalSection portsLock;
    const int deviceByte = 0;
    std::array<uint8_t, numChannels> pendingHigh {}, pendingLow {};
    std::array<int8_t, numChannels> pendingFlag {};

    // The entries whose devices are open; sends use outputPort only.
    MidiDeviceListEntry::Ptr openInputEntry, openOutputEntry;
    MidiOutputPort* outputPort = nullptr;

    juce::MidiBuffer scratchBuffer; // guarded by portsLock; given room once
    BoundedSendQueue<QueuedSend> queuedSends { sendQueueCapacity };
    std::atomic<uint64_t> completedPushes { 0 };
    std::atomic<int> pushesUnderWay { 0 };
    std::atomic<uint64_t> droppedSends { 0 };

    bool timerByHand = false;
    bool holdRunning = false;
    double holdDueMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_PORTS_Control)
};
