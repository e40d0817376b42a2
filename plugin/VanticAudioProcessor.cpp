#include "plugin/VanticAudioProcessor.h"

#include "engine/ArrangementBank.h"
#include "engine/LatencySettings.h"
#include "params/ParameterNames.h"
#include "plugin/ArrangementFiles.h"
#include "plugin/Rounding.h"
#include "plugin/ToHostSpreader.h"

namespace
{
constexpr int multiRow = ParameterTable::globalRowOf (GlobalRow::multi);
constexpr int playingModeRow = ParameterTable::globalRowOf (GlobalRow::playingMode);

constexpr int programRowOf (int channel) noexcept { return ParameterTable::mixerRowOf (channel, MixerRow::program); }

bool isOnMessageThread()
{
    // Without a message manager there is no message thread to post to.
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm == nullptr || mm->isThisTheMessageThread();
}
} // namespace

//==============================================================================
VanticAudioProcessor::VanticAudioProcessor()
    : VanticAudioProcessor (EngineOptions {})
{
}

VanticAudioProcessor::VanticAudioProcessor (const EngineOptions& options)
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , ownedEngine (std::make_unique<MidiCntrState> (options.dataFolder,
                                                    options.midiBackend,
                                                    options.clock,
                                                    options.hostExecutable == juce::File() ? juce::File::getSpecialLocation (juce::File::hostApplicationPath) : options.hostExecutable))
    , engine (*ownedEngine)
    , entries (std::make_unique<MessageThreadEntries> (static_cast<juce::ChangeListener&> (*this), [this]
                                                       { sendCurrentArrangementNow(); }))
{
    setLatencySamples (0);

    const auto rows = engine.parameterTable.size();
    touchedFlags.assign ((size_t) rows, 0);

    // What the host restores a parameter to: the value this instance started with.
    defaultValues.reserve ((size_t) rows);
    for (int row = 0; row < rows; ++row)
        defaultValues.push_back (normalisedValue (row, engine.parameterTable.value (row)));

    // The arrangements of the last session, or the factory ones. Nothing is
    // applied or sent: the values are those the engine started with.
    ArrangementFiles::loadBank (engine.plugBank, engine.getDataFolder());

    // Last: the saved input is open already and the changes it brought may
    // be waiting for the listener, which reads everything built above. The
    // relay is the broadcaster's first listener: none of its change messages
    // has been posted, and none can be before the relay is in its list, so
    // adding it is safe where the message thread does not come in time.
    MessageThreadHold hold;
    hold.acquire();
    engine.getHandlerComp().addChangeListener (&entries->hostChanges);
}

VanticAudioProcessor::~VanticAudioProcessor()
{
    // Released when the last member is gone: until then no timer, update or
    // change message of the processor or its engine runs.
    const auto held = lifetimeHold.acquire();

    if (held)
    {
        entries->arrangementSender.cancelPendingUpdate();
        engine.getHandlerComp().removeChangeListener (&entries->hostChanges);
    }
    else
    {
        if (afterGivingUpTheMessageThread)
            afterGivingUpTheMessageThread();

        // The message thread may be inside a callback of ours or come to one
        // at any moment: none gets in once the gate is closed, and one inside
        // is waited for, since it reads this processor. Such a callback tells
        // the host of changes through the processor's base, which must live
        // meanwhile (setParameterNotifyingHost, beginParameterChangeGesture):
        // JUCE's LV2 wrapper only notes them, but JUCE's VST3 wrapper calls
        // the host's beginEdit and performEdit there. A host whose code there
        // waits for a lock that its thread deleting us holds keeps this wait
        // from ever ending; going on instead would free what that call still
        // reads once the lock is let go.
        entries->gate.close();
    }

    for (auto row : touchedRows)
        endParameterChangeGesture (row);

    ArrangementFiles::saveCurrentArrangement (engine.plugBank, engine.parameterTable, engine.currentArrangement.load(), engine.getDataFolder());
    ArrangementFiles::saveBank (engine.plugBank, engine.getDataFolder());

    // The engine's timers, updates and change messages may be running or
    // due, and its change broadcaster still lists the relay.
    if (! held)
        MessageThreadEntries::handOver (std::move (entries), std::move (ownedEngine));
}

//==============================================================================
const juce::String VanticAudioProcessor::getName() const { return "Tessarin VST"; }

void VanticAudioProcessor::prepareToPlay (double rate, int samplesPerBlock)
{
    // A host's scan never prepares: only an instance that plays pays for
    // its queues' memory, and its audio thread takes no page fault in them.
    engine.prefaultQueues();

    const auto wholeRate = std::trunc (rate);
    engine.sampleRate.store (wholeRate);
    engine.sampleRateIndex.store (LatencySettings::sampleRateIndexOf (wholeRate));
    engine.blockSize.store (samplesPerBlock);

    if (getLatencySamples() != 0)
        setLatencySamples (0);

    {
        const juce::ScopedLock sl (processorLock);
        clockState.prepare (samplesPerBlock);
        clockState.setClockEnabled (engine.sendClock.load());
    }

    engine.clearToHostMessages();
}

void VanticAudioProcessor::releaseResources()
{
    {
        const juce::ScopedLock sl (processorLock);
        clockState.setClockEnabled (engine.sendClock.load());
    }

    engine.clearToHostMessages();
}

bool VanticAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& out = layouts.getMainOutputChannelSet();
    return (out == juce::AudioChannelSet::stereo() || out == juce::AudioChannelSet::mono())
           && layouts.getMainInputChannelSet() == out;
}

void VanticAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Some hosts call this from the message thread; the audio work must
    // still never wait for the ports.
    const MIDI_PORTS_Control::NonBlockingSends noWaiting;

    const auto numSamples = buffer.getNumSamples();
    const auto rate = std::trunc (getSampleRate());

    if (rate > 0.0 && rate != engine.sampleRate.load())
    {
        engine.sampleRate.store (rate);
        engine.sampleRateIndex.store (LatencySettings::sampleRateIndexOf (rate));
    }

    engine.blockSize.store (numSamples);

    const auto sampleRate = engine.sampleRate.load();
    const auto transport = hostTransport.next (getPlayHead(), numSamples, sampleRate);
    const auto startMs = juce::Time::getMillisecondCounterHiRes() + sendLatency();

    // Every lock here is only tried: processorLock, then engineLock, then
    // the ports' lock. What cannot be done now is done in a later block.
    {
        const juce::ScopedTryLock stl (processorLock);

        if (stl.isLocked())
            clockState.processBlock (transport, numSamples, sampleRate, engine.sendClock.load(), bridgeOutput, startMs);
        else
            clockState.noteMissedBlock (numSamples);
    }

    hostForwarder.forward (midi, engine.forwardHostMidi.load(), bridgeOutput, startMs, sampleRate);
    hostMirror.mirror (midi);
    hostMirror.flush (statusSink);

    if (engine.engineLock.tryEnter())
    {
        engine.takeToHostMessages (takenToHost);
        engine.engineLock.exit();
    }
    else
    {
        takenToHost.clear(); // the engine keeps them for the next block
    }

    ToHostSpreader::replaceHostMidi (midi, takenToHost, numSamples);
    takenToHost.clear();

    // No sound of our own: inputs pass through, outputs without an input are cleared.
    for (auto ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);
}

bool VanticAudioProcessor::PortsOutput::isOutputOpen() const
{
    return engine.ports != nullptr && engine.ports->isOutputOpen();
}

void VanticAudioProcessor::PortsOutput::sendPiece (const juce::MidiBuffer& messages, double startMs, double samplesPerSecond)
{
    if (engine.ports != nullptr)
        engine.ports->sendBuffer (messages, startMs, samplesPerSecond);
}

bool VanticAudioProcessor::EngineStatusSink::tryPushStatusEvents (const juce::uint32* words, int count)
{
    if (! engine.engineLock.tryEnter())
        return false;

    // The lock is recursive: each push takes it again without waiting.
    for (int i = 0; i < count; ++i)
        engine.pushStatusEvent ((int) words[i]);

    engine.engineLock.exit();
    return true;
}

double VanticAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool VanticAudioProcessor::acceptsMidi() const { return true; }
bool VanticAudioProcessor::producesMidi() const { return true; }
bool VanticAudioProcessor::isMidiEffect() const { return false; }

namespace
{
std::atomic<VanticAudioProcessor::EditorMaker> editorMaker { nullptr };
} // namespace

void VanticAudioProcessor::setEditorMaker (EditorMaker maker) noexcept
{
    editorMaker.store (maker);
}

juce::AudioProcessorEditor* VanticAudioProcessor::createEditor()
{
    const auto maker = editorMaker.load();
    return maker != nullptr ? maker (*this) : nullptr;
}

bool VanticAudioProcessor::hasEditor() const { return editorMaker.load() != nullptr; }

//==============================================================================
int VanticAudioProcessor::getNumPrograms() { return ArrangementBank::numRecords; }

int VanticAudioProcessor::getCurrentProgram() { return engine.currentArrangement.load(); }

void VanticAudioProcessor::setCurrentProgram (int index)
{
    if (! ArrangementBank::isValidIndex (index))
        return;

    engine.currentArrangement.store (index);
    auto& bank = engine.plugBank;
    bank.applyRecord (bank.getRecord (index), engine.parameterTable);
    sendCurrentArrangement();
}

const juce::String VanticAudioProcessor::getProgramName (int index)
{
    return engine.plugBank.getName (index);
}

void VanticAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    if (! ArrangementBank::isValidIndex (index))
        return;

    engine.plugBank.setName (index, newName);
    engine.currentArrangement.store (index);
}

void VanticAudioProcessor::tellHostArrangementsChanged (int slot)
{
    jassert (isOnMessageThread());

    // The names first: a host that re-reads its state when told finds them.
    vst3ProgramList.namesChanged (getNumParameters(), ArrangementBank::isValidIndex (slot) ? slot : allSlots);

    // A VST3 host marks its project changed only for state outside the
    // parameters, and an LV2 host hears of it only so.
    updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
}

void VanticAudioProcessor::tellHostProgramApplied()
{
    jassert (isOnMessageThread());
    updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true).withProgramChanged (true));
}

void VanticAudioProcessor::setIComponentHandler (Steinberg::FUnknown* handler)
{
    vst3ProgramList.setComponentHandler (handler);
}

//==============================================================================
void VanticAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    engine.plugBank.appendBankChunk (destData);
}

void VanticAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    engine.plugBank.appendArrangementChunk (destData, engine.parameterTable, engine.currentArrangement.load());
}

void VanticAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    engine.plugBank.restoreBankChunk (data, sizeInBytes);
}

void VanticAudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    if (engine.plugBank.applyArrangementChunk (data, sizeInBytes, engine.parameterTable))
        sendCurrentArrangement();
}

//==============================================================================
int VanticAudioProcessor::getNumParameters()
{
    return engine.parameterTable.size();
}

const juce::String VanticAudioProcessor::getParameterName (int row)
{
    if (! isParameterRow (row))
        return {};

    const auto& table = engine.parameterTable;
    const auto name = parameterDisplayName (table, row);
    const auto group = table.group (row);

    // Each channel has its own copy of these rows: the host needs to tell them apart.
    if (group == ParameterGroup::mixer || group == ParameterGroup::controller)
        return name + " Ch." + juce::String (table.channel (row) + 1);

    return name;
}

juce::String VanticAudioProcessor::getParameterID (int row)
{
    // Hosts that keep parameters by a symbol (LV2) need one that starts with
    // a letter: bare indexes would all collapse into the same symbol.
    return "row" + juce::String (row);
}

float VanticAudioProcessor::getParameter (int row)
{
    if (! isParameterRow (row))
        return 0.0f;

    return normalisedValue (row, engine.parameterTable.value (row));
}

const juce::String VanticAudioProcessor::getParameterText (int row)
{
    if (! isParameterRow (row))
        return {};

    const auto& table = engine.parameterTable;
    const auto format = table.formatCode (row);
    auto value = table.value (row);

    // A program-number half names the whole program: bank x 128 + number.
    if (format == 2102)
        value += table.value (row - 1) * 128;

    return engine.model.formatValue (format, value);
}

float VanticAudioProcessor::getParameterDefaultValue (int row)
{
    return isParameterRow (row) && (size_t) row < defaultValues.size() ? defaultValues[(size_t) row] : 0.0f;
}

float VanticAudioProcessor::normalisedValue (int row, int value) const
{
    const auto& table = engine.parameterTable;
    const auto low = table.minValue (row);
    const auto high = table.maxValue (row);

    if (high <= low)
        return 0.0f;

    // The host only knows 0..1: a value stored outside the range reads as its end.
    const auto offset = juce::jlimit ((int64_t) 0, (int64_t) high - low, (int64_t) value - low);
    return (float) offset / (float) (high - low);
}

int VanticAudioProcessor::valueForNormalised (int row, float x) const
{
    const auto& table = engine.parameterTable;
    const auto low = table.minValue (row);
    const auto high = table.maxValue (row);

    if (! (x >= 0.0f)) // NaN as well
        x = 0.0f;
    else if (x > 1.0f)
        x = 1.0f;

    const auto product = (float) (high - low) * x;
    return low + roundHalfToEven (product);
}

void VanticAudioProcessor::setParameter (int row, float x)
{
    if (! isParameterRow (row))
        return;

    // JUCE's VST3 and LV2 wrappers call this inside the audio callback:
    // sends and events only try the locks, and what a busy lock refuses is
    // kept for its holder or the next taker.
    const MIDI_PORTS_Control::NonBlockingSends noWaiting;

    auto& table = engine.parameterTable;
    const auto v = valueForNormalised (row, x);
    const auto type = table.sendType (row);

    if (type == SendType::programNumber)
    {
        // Sent even when unchanged: the host replays a program choice this way.
        if (! engine.programChangeViaAutomation.load())
            return;

        engine.storeParameterValue (row, v);
        const auto program = table.value (row - 1) * 128 + v;
        sendParameterToInstrument (row - 4, program);
        engine.pushParameterEventWithoutWaiting (row - 4, program);
        return;
    }

    if (v == table.value (row))
        return;

    switch (type)
    {
        case SendType::programSelect:
        case SendType::multiSelect:
        case SendType::programBank:
            engine.storeParameterValue (row, v);
            return;

        case SendType::insertChain:
        case SendType::aux1Chain:
        case SendType::aux2Chain:
            return;

        case SendType::multiBank:
        case SendType::multiNumber:
        {
            engine.storeParameterValue (row, v);
            const auto bankRow = ParameterTable::globalRowOf (GlobalRow::multiBank);
            const auto numberRow = ParameterTable::globalRowOf (GlobalRow::multiNumber);
            const auto multi = table.value (bankRow) * 128 + table.value (numberRow);
            sendParameterToInstrument (multiRow, multi);
            engine.pushParameterEventWithoutWaiting (multiRow, multi);
            return;
        }

        default:
            storeAndSend (row, v);
            return;
    }
}

void VanticAudioProcessor::storeAndSend (int row, int value)
{
    engine.storeParameterValue (row, value);
    sendParameterToInstrument (row, value);
    engine.pushParameterEventWithoutWaiting (row, value);
}

const juce::String VanticAudioProcessor::getInputChannelName (int channelIndex) const { return juce::String (channelIndex + 1); }
const juce::String VanticAudioProcessor::getOutputChannelName (int channelIndex) const { return juce::String (channelIndex + 1); }
bool VanticAudioProcessor::isInputChannelStereoPair (int) const { return true; }
bool VanticAudioProcessor::isOutputChannelStereoPair (int) const { return true; }

//==============================================================================
void VanticAudioProcessor::beginParameterGesture (int row)
{
    if (row < 0)
        return;

    if ((size_t) row >= touchedFlags.size())
        touchedFlags.resize ((size_t) row + 1, 0);

    if (touchedFlags[(size_t) row] != 0)
        return;

    touchedFlags[(size_t) row] = 1;
    touchedRows.push_back (row);

    if (isParameterRow (row))
        beginParameterChangeGesture (row);
}

void VanticAudioProcessor::notifyHost (int row, float normalised)
{
    // Runs setParameter on this thread first, then tells the host's listeners.
    setParameterNotifyingHost (row, normalised);
}

void VanticAudioProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &engine.getHandlerComp())
        return;

    for (const auto& change : engine.takeHostChanges())
    {
        if (! isParameterRow (change.row))
            continue;

        beginParameterGesture (change.row);
        notifyHost (change.row, normalisedValue (change.row, change.value));
    }
}

void VanticAudioProcessor::applyParameterEdit (int row, int value)
{
    if (! isParameterRow (row))
        return;

    auto& table = engine.parameterTable;
    value = juce::jlimit (table.minValue (row), table.maxValue (row), value);

    switch (table.sendType (row))
    {
        case SendType::programSelect:
            // The instrument hears of it when the host sets the number half.
            engine.loadProgramToChannel (value, table.channel (row));
            engine.queueHostProgramHalves (table.channel (row), value);
            return;

        case SendType::multiSelect:
            engine.storeParameterValue (row, value);
            beginParameterGesture (row);
            notifyHost (row, normalisedValue (row, value));
            return;

        case SendType::insertChain:
        case SendType::aux1Chain:
        case SendType::aux2Chain:
            rebuildChannelChains (row, value);
            break;

        default:
            break;
    }

    // Sent by the host's setParameter while the stored value still differs.
    beginParameterGesture (row);
    notifyHost (row, normalisedValue (row, value));
    engine.storeParameterValue (row, value);
}

void VanticAudioProcessor::rebuildChannelChains (int row, int value)
{
    const auto& table = engine.parameterTable;
    const auto channel = table.channel (row);
    auto chains = std::array<int, 3> { table.value (ParameterTable::mixerRowOf (channel, MixerRow::insertChain)),
                                       table.value (ParameterTable::mixerRowOf (channel, MixerRow::aux1Chain)),
                                       table.value (ParameterTable::mixerRowOf (channel, MixerRow::aux2Chain)) };

    switch (table.sendType (row))
    {
        case SendType::insertChain:
            chains[0] = value;
            break;
        case SendType::aux1Chain:
            chains[1] = value;
            break;
        default:
            chains[2] = value;
            break;
    }

    engine.buildChannelControllers (channel, chains[0], chains[1], chains[2]);
}

void VanticAudioProcessor::setInstrumentMode (int mode)
{
    if (mode == 1 || mode == 2)
        startInputMute();

    engine.model.instrumentMode.store (mode);
    beginParameterGesture (playingModeRow);
    applyParameterEdit (playingModeRow, mode == 2 ? 2 : 1);
}

void VanticAudioProcessor::sendCurrentArrangement()
{
    if (isOnMessageThread())
        sendCurrentArrangementNow();
    else
        entries->arrangementSender.triggerAsyncUpdate();
}

void VanticAudioProcessor::sendCurrentArrangementNow()
{
    const auto& table = engine.parameterTable;

    if (table.value (playingModeRow) == 0)
        engine.storeParameterValue (playingModeRow, 1);

    const auto mode = table.value (playingModeRow);

    if (mode == 1)
    {
        setInstrumentMode (1);
    }
    else if (mode == 2)
    {
        setInstrumentMode (2);
        engine.applyParameterValue (multiRow, table.value (multiRow), true);
    }

    // Each queues its program's halves; the host's setting of the number
    // half sends the program select.
    for (int channel = 0; channel < ParameterTable::numChannels; ++channel)
        engine.applyParameterValue (programRowOf (channel), table.value (programRowOf (channel)), true);

    engine.pushStatusEvent ((int) EngineQueues::refreshEvent);
}

int VanticAudioProcessor::sendLatency() const
{
    return engine.sendLatency();
}

//==============================================================================
void VanticAudioProcessor::sendParameterToInstrument (int row, int value)
{
    engine.sendParameter (row, value, sendLatency(), engine.sampleRate.load());
}

void VanticAudioProcessor::startInputMute()
{
    engine.inputMute.start();
}
