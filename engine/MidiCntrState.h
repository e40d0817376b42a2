#pragma once

#include "engine/EngineQueues.h"
#include "engine/FileWriter.h"
#include "engine/InputMute.h"
#include "engine/LatencySettings.h"
#include "engine/MIDI_OUTListener.h"
#include "engine/MIDI_PORTS_Control.h"
#include "engine/MidiBackend.h"
#include "engine/PlugBank.h"
#include "engine/PortNamesFile.h"
#include "engine/SettingsFile.h"
#include "engine/SysExAssembler.h"
#include "engine/TransferEngine.h"
#include "model/UserDataFolder.h"
#include "model/ZJQClass.h"
#include "params/ChannelControllerLists.h"
#include "params/ParameterTable.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class FeelAndLook;
class StsResor;

/** The engine: one per plug-in instance. It owns the instrument's object
    model and the parameter table, and keeps each channel's controller rows in
    step with the program and effect chains on that channel.

    Its members are read and written directly by the processor and the pages.
    Controller names and the controller lists are written under the object
    model's lock (model.getLock()); readers on other threads take it too.

    Locks, always taken in this order and never the other way round: the
    processor's own lock, then engineLock (the queues, the editors listening,
    the to-host MIDI, the model name, and whatever the MIDI input thread
    writes for the message thread), then the model lock, then the ports'
    lock. No input port is opened, stopped or deleted while engineLock is
    held, since stopping an input waits for its running callback. */
class MidiCntrState : public juce::MidiInputCallback,
                      public MIDI_OUTListener,
                      public TransferEngine
{
public:
    /** Milliseconds since some fixed moment; wraps around after 2^32, so
        stamps are compared by their difference. */
    using Clock = std::function<juce::uint32()>;

    /** Builds the object model with empty banks, reading and writing its
        files in dataFolder, then runs initialise(). The MIDI devices are the
        operating system's, through JUCE, unless a backend is given (it must
        outlive the engine). Without a clock the system's millisecond counter
        times the input mute and the to-host MIDI. The host is recognised by
        the path of its executable; an empty path stands for the executable
        of this process. */
    explicit MidiCntrState (const juce::File& dataFolder = UserDataFolder::tamro(),
                            MidiBackend* midiDevices = nullptr,
                            Clock clock = {},
                            const juce::File& hostExecutable = juce::File::getSpecialLocation (juce::File::hostApplicationPath));
    ~MidiCntrState() override;

    // What the receive dialog uses of the engine.
    FIFO_Class& getTransferReceiver() override;
    ZJQClass& getObjectModel() override;
    void setBulkMode (bool shouldBeOn) override;

    /** The second start-up stage, in this order: the settings, the parameter
        table, the program, setup and effect-chain banks, setup 1 in the multi
        edit buffer and program 1 on every channel, the port control and the
        port names, the flags from the settings, the host and the latency;
        last the saved output and then the saved input port, so that no
        instrument message meets a half-started engine. */
    void initialise();

    //==============================================================================
    /** Builds the rows of the parameter table and the CONTROLS page's row list.
        Runs once; a second call changes nothing. */
    void buildParameterTable();

    /** Sets a row's value. A row outside the table is ignored. Nothing is
        queued, sent or reported. */
    void storeParameterValue (int row, int value);

    /** The name shown for a row (see parameterDisplayName in ParameterNames). */
    juce::String parameterDisplayName (int row) const;

    /** Rebuilds channel c's controller definitions and assignments from its
        program bytes and the three given effect chains, then names and sets
        the controller rows the assignments reach and refills the channel's
        controller lists. A channel outside 0..15 is ignored. */
    void buildChannelControllers (int channel, int insertChain, int aux1Chain, int aux2Chain);

    /** Makes program N current on a channel: copies its record into the
        channel's program edit object, sets the channel's mixer rows from the
        program bytes and rebuilds the channel's controller rows. N below 1,
        a channel outside 0..15, or the program already current on the
        channel, does nothing. */
    void loadProgramToChannel (int program, int channel);

    //==============================================================================
    /** "O_ProgramData.dat", "O_SetupData.dat" and "O_FX_Chain_Data.dat" in
        the engine's data folder; neither file nor folder is created. */
    juce::File programBankFile() const;
    juce::File setupBankFile() const;
    juce::File fxChainBankFile() const;

    /** Runs at shut-down after the look at the bank files, while the bytes
        of those to be written lie beside them and before they take their
        places: a seam for tests only, which put another process's file in
        place there. The plug-in leaves it empty. */
    std::function<void()> beforeBankFilesArePlaced;

    /** Runs at shut-down for each bank file written, once its bytes are on
        the disk, just before the rename that puts it in place: a seam for
        tests only, which put another process's file there at that moment.
        The plug-in leaves it empty. */
    std::function<void (const juce::File& bankFile)> justBeforeABankFileIsPlaced;

    //==============================================================================
    /** MIDI input thread: gives an instrument message (F0 07 46 03 ... F7) to
        the transfer receiver when transfer mode is on or the message is a
        transfer reply ('Z' as its command). True when it was given over; the
        message is then not acted on otherwise. */
    bool handOverToTransfer (const uint8_t* message, int size);

    /** Transfer (bulk) mode: while it is on, every instrument SysEx message
        goes to the transfer receiver instead of the object model. Written on
        the message thread by the transfer dialogs, read on the MIDI input
        thread. */
    std::atomic<bool> bulkMode { false };

    //==============================================================================
    // The ports and every send to the instrument. The senders run on any
    // thread and never wait for the device (see MIDI_PORTS_Control); without
    // an open output they send nothing.

    /** Opens the input (with the engine as its callback) or the output at
        index of that direction's device list, after closing the one open in
        that direction. Message thread, with no engine lock held. */
    void openPort (bool isInput, int index) override;

    /** Reports the instrument off line to the editor (OFF-LINE status event)
        and sends the Universal Identity Request. */
    void requestIdentity();

    /** Sends a row with a value by its send type: controllers and
        AddressedEdits as one block due after delay milliseconds (rate: the
        block's sample rate; 0 or less counts as 1000), program selects
        through the held selects, multi selects and the playing mode at once.
        The table's value is neither read nor written. */
    void sendParameter (int row, int value, int delay, double rate);

    /** Sends one AddressedEdit at once. */
    void sendAddressedEdit (int kind, int channel, int address1, int address2, int address3, int address4, int value);

    /** The same; with a localPatch other than 0, an edit of insert out or an
        AUX send level of channel 0..15 first changes that byte of the
        channel's program bytes (bytes too short to hold it stay as they
        are). */
    void sendAddressedEdit (int localPatch, int kind, int channel, int address1, int address2, int address3, int address4, int value);

    /** A message laid out in full by its builder: four placeholder bytes, the
        command, its data and F7. Fewer than 5 bytes send nothing. */
    void sendStoredSysEx (const uint8_t* bytes, int count) override;

    /** Channel messages on channel 1..16 (0 counts as 1); a channel above 16
        or below 0, or a note outside 0..127, sends nothing. A velocity above
        127 goes out as 127. With echo, the wheel and the bend also go to the
        host's MIDI first, whatever is sent. */
    void sendModWheel (int channel, int value, bool echo);
    void sendPitchBend (int channel, int value, bool echo);
    void sendNoteOn (int channel, int note, int velocity);
    void sendNoteOff (int channel, int note);

    /** The opened input's callbacks (MIDI input thread). */
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* data, int numBytesSoFar, double timestamp) override;

    /** One SysEx message (F0 .. F7, or cut short) from the instrument:
        identity replies, transfer replies and the data messages. */
    void handleSysEx (const uint8_t* message, int size);

    /** A note on or off from the instrument, mirrored to the editor. */
    void handleNote (const juce::MidiMessage& message);

    /** The system's MIDI devices as the engine sees them. */
    MidiBackend& getMidiBackend() noexcept { return *midiBackend; }

    /** The device lists, the open ports and the output; created by
        initialise(). */
    std::unique_ptr<MIDI_PORTS_Control> ports;

    //==============================================================================
    /** "Control Program Change with Automation": program choices reach the
        instrument through the host parameter path. Set from the settings at
        start-up (on by default). */
    std::atomic<bool> programChangeViaAutomation { false };

    ParameterTable parameterTable;

    /** The rows of channel 0 that the CONTROLS page binds, in slot order; the
        page adds 128 per channel. Zero until the table is built. */
    std::array<int32_t, 27> kontrolsRows {};

    /** The program last loaded onto each channel; -1 until the first load. */
    std::array<std::atomic<int32_t>, 16> loadedPrograms;

    ChannelControllerLists channelControllers;

    ZJQClass model;

    //==============================================================================
    // Start-up state, the engine's files, its flags and its queues.

    /** The folder of the settings, port-names and bank files. */
    const juce::File& getDataFolder() const noexcept { return dataFolder; }

    /** Mode 0 reads the settings file into settings, mode 1 writes it. */
    void settingsFile (int mode);

    /** Mode 0 reads the port-names file into portNames (a missing file, or
        one too short to hold names, is written with the names as they are),
        mode 1 writes it; either first gives the list its three entries when
        it lacks them. */
    void loadPortNames (int mode);

    /** Writes the port-names file from portNames as they are. Every write of
        the file goes through here. */
    void writePortNames();
    juce::File portNamesFile() const;

    /** The items of the settings file, 87 after start-up. Message thread. */
    SettingsFile settings;

    /** The saved input, output and third port names. Message thread. */
    PortNamesFile portNames;

    /** Logic's latency mode or the per-rate user delays, fixed at start-up. */
    LatencySettings latency;

    /** The delay in milliseconds of what the processor sends, at the current
        sample rate. */
    int sendLatency() const noexcept { return latency.sendLatency (sampleRateIndex.load()); }

    /** While it runs, the MIDI input ignores everything it receives. */
    InputMute inputMute;
    bool inputMuted() const noexcept { return inputMute.isMuted(); }

    // Single words written on the message thread (or by the processor) and
    // read without a lock on the MIDI input and audio threads.
    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<int> blockSize { 0 };
    std::atomic<int> sampleRateIndex { 0 };
    std::atomic<bool> editorOpenedBefore { false };
    std::atomic<int> hostIsLogic { 0 };
    std::atomic<bool> sendClock { false };
    std::atomic<int> currentChannel { 1 };
    std::atomic<bool> keyboardShown { false };
    std::atomic<bool> copyInstrumentMidiToHost { false };
    std::atomic<bool> forwardHostMidi { false };
    std::atomic<int> currentArrangement { 0 };
    std::atomic<int> keyboardOctave { 3 };
    std::atomic<int> keyboardVelocity { 100 };

    /** The page the editor shows now and the one before it (`PageId`s, 0
        before any); a page that closes by itself goes back to the previous
        one. Message thread. */
    int currentPageId = 0;
    int previousPageId = 0;

    /** Makes a page current, the old current one becoming the previous. */
    void setCurrentPage (int pageId) noexcept
    {
        previousPageId = currentPageId;
        currentPageId = pageId;
    }

    /** The MIDI input's memories per channel (MIDI input thread only). */
    std::array<uint8_t, 16> bankSelectMemory {};
    std::array<uint8_t, 16> programChangeMemory {};
    std::array<uint16_t, 16> lastReceivedProgram {};

    /** The 64 arrangements; the processor fills the bank. */
    PlugBank plugBank;

    /** The skin's image holders, shared by every page of this instance's
        editors. The widget layer creates them on first use (FeelAndLook::of,
        StsResor::of) on the message thread, so an instance whose editor never
        opens builds and decodes nothing. */
    std::shared_ptr<FeelAndLook> feelAndLook;
    std::shared_ptr<StsResor> stsResor;

    /** The connected model's name from the identity reply, under engineLock. */
    juce::String getModelName() const;
    void setModelName (const juce::String& name);

    //==============================================================================
    /** Applies a value that came from the instrument or an arrangement: a
        Program row loads the program onto its channel and queues its bank and
        number halves for the host; a chain row first rebuilds the channel's
        controller rows; every other row is queued for the host and stored.
        Pushes the parameter event when report is set. Sends nothing. */
    void applyParameterValue (int row, int value, bool report);

    /** A control change from the instrument (channel 0..15, controller
        0..127): a changed value is queued for the host, stored and reported.
        Bank selects (0 and 32) and anything out of range are ignored. */
    void receiveController (int channel, int controller, int value);

    // The queues towards the editor and the host (see EngineQueues): any
    // thread, each under engineLock; the one "without waiting" only tries it.
    void pushStatusEvent (int word) { queues.pushStatusEvent (word); }
    void pushParameterEvent (int id, int value) { queues.pushParameterEvent (id, value); }
    void pushParameterEventWithoutWaiting (int id, int value) { queues.pushParameterEventWithoutWaiting (id, value); }
    bool hasKeptParameterEvents() const noexcept { return queues.hasKeptParameterEvents(); }
    void queueHostParameterChange (int id, int value) { queues.queueHostParameterChange (id, value); }
    void echoModWheelToHost (int channel, int value) { queues.echoModWheelToHost (channel, value); }
    void echoPitchBendToHost (int channel, int value) { queues.echoPitchBendToHost (channel, value); }
    void copyToHost (const juce::uint8* data, int numBytes) { queues.copyToHost (data, numBytes); }
    void addStateListener (stateListener* listener) { queues.addStateListener (listener); }
    void removeStateListener (stateListener* listener) { queues.removeStateListener (listener); }
    int stateListenerCount() const { return queues.stateListenerCount(); }
    std::vector<juce::uint32> takeStatusEvents() { return queues.takeStatusEvents(); }
    std::vector<juce::uint64> takeParameterEvents() { return queues.takeParameterEvents(); }
    std::vector<HostChange> takeHostChanges() { return queues.takeHostChanges(); }
    void takeToHostMessages (ToHostMidiBuffer& destination) { queues.takeToHostMessages (destination); }
    void clearToHostMessages() { queues.clearToHostMessages(); }

    /** Tells the host of a channel's program through its ProgramBank and
        ProgramNumber rows, bank half first. */
    void queueHostProgramHalves (int channel, int program);

    /** Gives the queues that the audio and MIDI input threads push to (the
        engine's and the ports') their pages, once in the engine's life, so
        that no push takes a page fault. They are left untouched until then,
        so that an instance a host only scans never pays for them. The
        processor calls it when it is prepared to play, off the audio thread
        and before the audio thread first runs. */
    void prefaultQueues() noexcept;

    /** Announces queued host changes; the processor listens to it. */
    HandlerComp& getHandlerComp() noexcept { return queues.getHandlerComp(); }

    /** Declared last among the public members: built after everything that
        pushes to them, destroyed first. */
    EngineQueues queues;

    /** The engine's one lock (recursive), held by queues. */
    juce::CriticalSection& engineLock;

private:
    /** Opens the device whose name was saved, when one of that exact name
        is listed; a name of fewer than 3 characters opens nothing. */
    void reopenSavedPort (bool isInput);

    /** The MIDI input's program change: with the channel's bank select it
        names a program (1..8191) that is applied once per change. */
    void handleProgramChange (int channel, int program);

    /** Each channel whose Program row differs from the program that the
        master data names for it loads that program. */
    void syncProgramsWithMaster();

    /** buildChannelControllers from program bytes the caller already holds.
        The caller holds the model lock (the bytes must be the channel's
        current ones) and has checked the channel. */
    void buildChannelControllers (int channel, const juce::MemoryBlock& programBytes, int insertChain, int aux1Chain, int aux2Chain);

    /** The SysEx bytes collected so far (MIDI input thread only). */
    SysExAssembler sysexBuffer;

    /** Begins the write of a bank's file as BankFiles::writeAtShutDown
        decides; a write it decides against has nothing to do. */
    FileWriter::Begun beginBankFile (const RecordBank& bank, juce::uint64 countAtLoad, const juce::File& file) const;

    const juce::File dataFolder;
    const juce::File hostExecutable;

    juce::String modelName;

    /** The banks' modification counts right after start-up loaded them:
        program, setup, effect chains. */
    std::array<juce::uint64, 3> bankCountsAtLoad {};

    std::atomic<bool> queuesPrefaulted { false };

    std::unique_ptr<MidiBackend> ownedMidiBackend;
    MidiBackend* midiBackend = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCntrState)
};
