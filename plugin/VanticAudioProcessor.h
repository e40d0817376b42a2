#pragma once

#include "engine/MidiCntrState.h"
#include "engine/ToHostMidiBuffer.h"
#include "model/UserDataFolder.h"
#include "plugin/BridgeOutput.h"
#include "plugin/HostMidiForwarder.h"
#include "plugin/HostMidiMirror.h"
#include "plugin/MessageThreadEntries.h"
#include "plugin/MessageThreadHold.h"
#include "plugin/MidiClockState.h"
#include "plugin/StatusEventSink.h"
#include "plugin/Vst3ProgramList.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class MidiBackend;

/** The processor the host loads: a MIDI bridge between the host and the
    instrument. It makes no sound of its own, so audio passes through.

    Every row of the engine's parameter table is one host parameter, offered
    through the host's plain (index-based) parameter calls, and the 64
    arrangements are the host's programs and state.

    Host calls may come on any thread. What has to happen on the message
    thread (notifying the host of the engine's changes, sending the current
    arrangement, starting timers) is done there or posted there. It may be
    created and destroyed on any thread (JUCE's LV2 wrapper uses the host's):
    no message-thread callback sees it half built or half destroyed.

    The destructor holds the message thread while the engine goes, or waits
    for it for a bounded time only (a message thread that waits for a lock
    of the host's held by the destroying thread must not hang the host).
    When that wait gives up, the message thread's ways into the processor
    are shut, after a callback that is inside has returned (which may tell
    the host of a change and so wait for the host), the engine's MIDI input
    is stopped, and the engine goes to the message thread to be destroyed
    there between two messages, or at JUCE's shut-down, its settings and
    bank files written then (see MessageThreadEntries); the arrangement
    files are written before the destructor returns either way. */
class VanticAudioProcessor : public juce::AudioProcessor,
                             private juce::ChangeListener,
                             public juce::VST3ClientExtensions
{
public:
    /** Where and with what the engine runs. The defaults are the plug-in's
        own: the user's "Vantic Tamro" folder, the system's MIDI devices and
        clock, and the executable of the process that loaded us. */
    struct EngineOptions
    {
        juce::File dataFolder = UserDataFolder::tamro();
        MidiBackend* midiBackend = nullptr; // outlives the engine
        std::function<juce::uint32()> clock; // milliseconds; empty: the system's; what it uses outlives the engine
        juce::File hostExecutable; // empty: this process's executable
    };

    VanticAudioProcessor();
    explicit VanticAudioProcessor (const EngineOptions& options);
    ~VanticAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    /** Makes the editor window of a processor. The windows are built in a
        layer above the processor's, so the plug-in's entry point hands their
        maker over before it builds the first processor; until then no
        processor has an editor. */
    using EditorMaker = juce::AudioProcessorEditor* (*) (VanticAudioProcessor&);
    static void setEditorMaker (EditorMaker maker) noexcept;

    //==============================================================================
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    // The host's parameters, one per parameter table row. A row at or past the
    // row count is ignored (empty text, value 0).
    int getNumParameters() override;
    const juce::String getParameterName (int row) override;
    juce::String getParameterID (int row) override;
    float getParameter (int row) override;
    const juce::String getParameterText (int row) override;
    float getParameterDefaultValue (int row) override;
    void setParameter (int row, float normalisedValue) override;

    const juce::String getInputChannelName (int channelIndex) const override;
    const juce::String getOutputChannelName (int channelIndex) const override;
    bool isInputChannelStereoPair (int index) const override;
    bool isOutputChannelStereoPair (int index) const override;

    //==============================================================================
    /** An edit made in the editor (message thread). It reaches the
        instrument through the host: the host is told, which sets the row. A
        program choice takes the road of its bank and number halves. An edit
        outside the row's range is brought to the nearest end. */
    void applyParameterEdit (int row, int value);

    /** Begins the host's change gesture of a row, once in the processor's
        life; it ends when the processor is destroyed. */
    void beginParameterGesture (int row);

    /** Puts the instrument into Program (1) or Multi (2) mode through the
        host (message thread). */
    void setInstrumentMode (int mode);

    /** Brings the instrument to the current values after an arrangement was
        applied: playing mode, multi and the 16 programs. Called off the
        message thread, it is posted there. */
    void sendCurrentArrangement();

    //==============================================================================
    /** For allSlots: every arrangement may have changed. */
    static constexpr int allSlots = -1;

    /** Tells the host, once, that the librarian changed the arrangements in
        slot (or in allSlots): its project now holds changed state, and the
        names in its program list may be new. Message thread; not for
        changes the host made itself. */
    void tellHostArrangementsChanged (int slot);

    /** Tells the host, once, that the librarian made another arrangement
        the current program: its project holds changed state and its
        program is another. Message thread. */
    void tellHostProgramApplied();

    /** The host's component handler, from JUCE's VST3 wrapper. */
    void setIComponentHandler (Steinberg::FUnknown* handler) override;

    /** The delay in milliseconds added to everything sent to the instrument. */
    int sendLatency() const;

    /** A value's place in its row's range as the host sees it: 0..1. */
    float normalisedValue (int row, int value) const;

    /** The value a host setting stands for: the row's range scaled by x
        (clamped to 0..1, NaN as 0), rounded half to even. */
    int valueForNormalised (int row, float x) const;

    //==============================================================================
    /** The rows whose host gesture is open, in the order they were begun. */
    const std::vector<int>& getTouchedRows() const noexcept { return touchedRows; }

    /** Runs on the destroying thread when the destructor has stopped waiting
        for the message thread: a seam for tests only, which learn so that
        the wait gave up. The plug-in leaves it empty. */
    std::function<void()> afterGivingUpTheMessageThread;

private:
    /** Declared first, so destroyed last: the destructor holds the message
        thread from its start until the engine is gone. */
    MessageThreadHold lifetimeHold;

    /** Owned here until the destructor hands it to the message thread. */
    std::unique_ptr<MidiCntrState> ownedEngine;

public:
    /** Size for the next editor window; the editor keeps it up to date. Kept
        for the processor's lifetime only. */
    int editorWidth = 1028;
    int editorHeight = 730;

    /** The engine; constructed before everything else of the processor and
        destroyed after it, or later on the message thread or at JUCE's
        shut-down. */
    MidiCntrState& engine;

    /** Guards the MIDI clock state and its buffer; taken before the engine
        lock. */
    juce::CriticalSection processorLock;

private:
    /** The engine's output port as the block processing sends to it. */
    class PortsOutput : public BridgeOutput
    {
    public:
        explicit PortsOutput (MidiCntrState& e)
            : engine (e)
        {
        }

        bool isOutputOpen() const override;
        void sendPiece (const juce::MidiBuffer& messages, double startMs, double samplesPerSecond) override;

    private:
        MidiCntrState& engine;
    };

    /** The engine's status queue, reached only when its lock is free. */
    class EngineStatusSink : public StatusEventSink
    {
    public:
        explicit EngineStatusSink (MidiCntrState& e)
            : engine (e)
        {
        }

        bool tryPushStatusEvents (const juce::uint32* words, int count) override;

    private:
        MidiCntrState& engine;
    };

    /** The engine's host-change broadcaster, through its relay in entries
        and never else: reports the waiting changes to the host. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    bool isParameterRow (int row) const noexcept { return engine.parameterTable.contains (row); }
    void notifyHost (int row, float normalised);
    void sendCurrentArrangementNow();
    void rebuildChannelChains (int row, int value);
    void storeAndSend (int row, int value);

    void sendParameterToInstrument (int row, int value);
    void startInputMute();

    std::vector<uint8_t> touchedFlags;
    std::vector<int> touchedRows;
    std::vector<float> defaultValues;

    /** Outlives the processor where its destructor gives up holding the
        message thread. */
    std::unique_ptr<MessageThreadEntries> entries;
    Vst3ProgramList vst3ProgramList;

    // The MIDI bridge of processBlock. clockState is guarded by processorLock;
    // the rest belongs to the audio thread.
    MidiClockState clockState;
    MidiClockState::TransportFollower hostTransport;
    HostMidiForwarder hostForwarder;
    HostMidiMirror hostMirror;
    ToHostMidiBuffer takenToHost;
    PortsOutput bridgeOutput { engine };
    EngineStatusSink statusSink { engine };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VanticAudioProcessor)
};
