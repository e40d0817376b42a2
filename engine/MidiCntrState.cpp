#include "engine/MidiCntrState.h"

#include "engine/FileWriter.h"
#include "engine/HostDetection.h"
#include "engine/InstrumentProtocol.h"
#include "engine/JuceMidiBackend.h"

#include "model/BankFiles.h"
#include "model/ByteHelpers.h"
#include "model/ByteReader.h"
#include "model/ModelLock.h"
#include "model/ObjectType.h"
#include "model/ProgramLayout.h"
#include "params/ParameterNames.h"

#include <iterator>

namespace
{
// A definition block below this size is left alone; from it up to the next
// it empties its list; at or above the next it is read. Assignment blocks
// below the larger size (fewer than four assignments) are left alone too.
constexpr juce::int64 smallestDefinitionBlock = 10;
constexpr juce::int64 smallestReadBlock = 20;

// Controllers 0 and 32 select banks and are never assigned.
constexpr int bankSelectMsb = 0;
constexpr int bankSelectLsb = 32;

/** Where a program's effect block begins. The layer count byte is signed:
    a value of 128 or more, which no program holds, gives -1 (no block). */
juce::int64 effectBlockPosition (const ByteReader& program)
{
    if (program.size <= ProgramLayout::layerCountOffset)
        return ProgramLayout::firstLayerOffset;

    const auto layers = program.s8 (ProgramLayout::layerCountOffset);
    return layers < 0 ? -1 : ProgramLayout::effectBlockOffset (layers);
}

/** The size of the definition block at start in a source of length bytes,
    cut at the end of the source: a damaged count or name length then cannot
    make anyone read beyond it. */
template <typename ByteAt>
juce::int64 definitionBlockSize (ByteAt&& byteAt, juce::int64 start, juce::int64 length)
{
    const auto available = length - start;
    if (start < 0 || available <= 0)
        return 0;

    return juce::jmin (ProgramLayout::definitionBlockSize (start, byteAt), available);
}

/** Reads a copied definition block into an id list, a name list and their
    count. A block below 10 bytes leaves all three alone; one below 20 only
    empties the count. The read stops at the first entry that does not lie
    whole inside the block, and the count then tells how many were read. */
void parseDefinitionBlock (const juce::MemoryBlock& block, juce::Array<int>& ids, juce::StringArray& names, int& count)
{
    const ByteReader bytes (block);

    if (bytes.size < smallestDefinitionBlock)
        return;

    count = 0;
    if (bytes.size < smallestReadBlock)
        return;

    const auto announced = bytes.u16 (2);
    juce::int64 entry = 4;
    int read = 0;

    for (; read < announced; ++read)
    {
        if (! bytes.contains (entry, 8))
            break;

        const auto nameLength = bytes.u16 (entry + 6);
        if (! bytes.contains (entry + 8, nameLength))
            break;

        // Lists never shrink: entry j is replaced in place or appended.
        ids.set (read, bytes.u16 (entry + 2));
        names.set (read, nameFromBytes (block, (int) entry + 8, nameLength));
        entry += 8 + nameLength;
    }

    count = read;
}

/** Reads a copied assignment block: four signed bytes per assignment
    (source, definition id, value, controller), stopping at the first that
    does not lie whole inside the block. */
void parseAssignmentBlock (const juce::MemoryBlock& block, ProgramEditTables& tables)
{
    const ByteReader bytes (block);
    const auto announced = bytes.u16 (2);
    int read = 0;

    for (; read < announced; ++read)
    {
        const auto entry = 4 + 4 * (juce::int64) read;
        if (! bytes.contains (entry, 4))
            break;

        tables.assignmentSources.set (read, bytes.s8 (entry));
        tables.assignmentIds.set (read, bytes.s8 (entry + 1));
        tables.assignmentValues.set (read, bytes.s8 (entry + 2));
        tables.assignmentControllers.set (read, bytes.s8 (entry + 3));
    }

    tables.assignmentCount = read;
}

/** The program's own definitions and its assignments. A program without a
    readable effect block keeps the previous program's definitions and
    assignments; one with fewer than four assignments keeps the previous
    assignments. */
void readProgramPart (const ObjProgramEditClass& edit, const juce::MemoryBlock& programBytes, ProgramEditTables& tables)
{
    const ByteReader program (programBytes);
    const auto effectBlock = effectBlockPosition (program);

    if (! program.contains (effectBlock + 3) || program.u8 (effectBlock + 3) == 0)
        return;

    const auto blockSize = definitionBlockSize ([&program] (juce::int64 p)
                                                { return program.u8 (p); },
                                                effectBlock, program.size);
    if (blockSize < smallestReadBlock)
        return;

    parseDefinitionBlock (copyBlockRange (programBytes, (int) effectBlock, (int) blockSize),
                          tables.programIds,
                          tables.programNames,
                          tables.programCount);

    const auto tailSize = edit.getTailBlockSize();
    if (tailSize < smallestReadBlock)
        return;

    parseAssignmentBlock (copyBlockRange (programBytes, (int) (effectBlock + blockSize), tailSize), tables);
}

/** A chain's parameter-name block, which runs from the end of its effects to
    the end of its record; empty for chain 0, an absent or short chain, or one
    without a block marker. The caller holds the model lock, so the walk's end
    offset still belongs to this chain when it is read. */
juce::MemoryBlock chainNameBlock (ObjFXChainClass& chains, int chainNumber)
{
    // parseChain finds no block (and leaves end offset 0) for a record below
    // 21 bytes or without a block marker; any chain it walks ends past 0.
    chains.parseChain (chainNumber);
    const auto endOffset = (juce::int64) chains.getEndOffset();
    const auto recordLength = (juce::int64) chains.bank.getRecordLength (chainNumber);

    if (endOffset <= 0 || recordLength < 21)
        return {};

    const auto& bank = chains.bank;
    const auto blockSize = definitionBlockSize ([&bank, chainNumber] (juce::int64 p)
                                                { return bank.getRecordByte (chainNumber, (int) p); },
                                                endOffset,
                                                recordLength);

    if (blockSize <= 0)
        return {};

    return bank.readRecordBytes (chainNumber, (int) endOffset, (int) blockSize);
}

struct SourceList
{
    int source;
    ChannelControllerLists::Counts& counts;
    ChannelControllerLists::Controllers& controllers;
};

/** Where the writer may put a bank file that the rules have it write. */
FileWriter::Placement placementOf (BankFiles::Write write) noexcept
{
    switch (write)
    {
        case BankFiles::Write::whereNone:
            return FileWriter::Placement::whereNone;
        case BankFiles::Write::none:
        case BankFiles::Write::replacing:
            break;
    }

    return FileWriter::Placement::replacing;
}
} // namespace

//==============================================================================
MidiCntrState::MidiCntrState (const juce::File& folder, MidiBackend* midiDevices, Clock clock, const juce::File& host)
    : inputMute (clock)
    , queues (clock)
    , engineLock (queues.getLock())
    , dataFolder (folder)
    , hostExecutable (host)
    , midiBackend (midiDevices)
{
    if (midiBackend == nullptr)
    {
        ownedMidiBackend = std::make_unique<JuceMidiBackend>();
        midiBackend = ownedMidiBackend.get();
    }

    for (auto& program : loadedPrograms)
        program.store (-1);

    parameterTable.setLock (&model.getLock());
    model.setBankFolder (dataFolder);
    model.writesBankFilesWhenItGoes();

    initialise();
}

MidiCntrState::~MidiCntrState()
{
    settingsFile (1);

    // The banks' bytes reach the disk side by side; each file then takes its
    // place in turn, once its own bytes are there.
    const juce::File files[] = { programBankFile(), setupBankFile(), fxChainBankFile() };
    FileWriter::Begun banks[] = { beginBankFile (model.programBank->bank, bankCountsAtLoad[0], files[0]),
                                  beginBankFile (model.setupBank->bank, bankCountsAtLoad[1], files[1]),
                                  beginBankFile (model.fxChainBank->bank, bankCountsAtLoad[2], files[2]) };

    if (beforeBankFilesArePlaced)
        beforeBankFilesArePlaced();

    // A write kept from a file that another instance or process placed
    // meanwhile is as fine as one placed: that file stays, as the rules want.
    for (size_t i = 0; i < std::size (banks); ++i)
    {
        if (justBeforeABankFileIsPlaced)
            banks[i].justBeforePlacing = [this, &file = files[i]]
            { justBeforeABankFileIsPlaced (file); };

        banks[i].finish();
    }

    // Closes the input before any member goes: no callback may reach a
    // half-destroyed engine.
    ports.reset();
}

void MidiCntrState::initialise()
{
    settingsFile (0);
    settings.appendStartUpItems();

    currentChannel = 1;
    settings.normaliseChannelItem();

    buildParameterTable();

    model.loadBanks();

    bankCountsAtLoad = { model.programBank->bank.getModificationCount(),
                         model.setupBank->bank.getModificationCount(),
                         model.fxChainBank->bank.getModificationCount() };

    model.setupBank->loadSetup (1, *model.multi);

    for (int channel = 0; channel < ParameterTable::numChannels; ++channel)
        loadProgramToChannel (1, channel);

    ports = std::make_unique<MIDI_PORTS_Control> (*midiBackend);
    loadPortNames (0);

    sendClock = settings.isOn (SettingsFile::sendClockItem);
    forwardHostMidi = settings.isOn (SettingsFile::forwardHostMidiItem);
    copyInstrumentMidiToHost = settings.isOn (SettingsFile::copyInstrumentMidiToHostItem);
    programChangeViaAutomation = settings.isOn (SettingsFile::programChangeViaAutomationItem);

    // The process's own host (named, or left empty by the owner) is
    // recognised once for all instances; another executable is recognised
    // as given.
    const auto processHost = juce::File::getSpecialLocation (juce::File::hostApplicationPath);
    const auto host = hostExecutable == juce::File() || hostExecutable == processHost
                          ? HostDetection::hostOfProcess (processHost)
                          : HostDetection::recognise (hostExecutable);
    hostIsLogic = HostDetection::isLogic (host) ? 1 : 0;

    latency.initialise (settings, hostIsLogic.load() == 1);

    // The input last: from its opening on, the MIDI input thread runs into
    // an engine whose flags, latency and model are all in place.
    reopenSavedPort (false);
    reopenSavedPort (true);
}

//==============================================================================
void MidiCntrState::buildParameterTable()
{
    if (parameterTable.size() != 0)
        return;

    parameterTable.build();

    for (size_t slot = 0; slot < kontrolsRows.size(); ++slot)
        kontrolsRows[slot] = ParameterTable::controllerRowOf (0, controlsPageControllers[slot]);
}

void MidiCntrState::storeParameterValue (int row, int value)
{
    parameterTable.setValue (row, value);
}

juce::String MidiCntrState::parameterDisplayName (int row) const
{
    return ::parameterDisplayName (parameterTable, row);
}

//==============================================================================
void MidiCntrState::buildChannelControllers (int channel, int insertChain, int aux1Chain, int aux2Chain)
{
    if (! juce::isPositiveAndBelow (channel, ParameterTable::numChannels))
        return;

    // Program bytes, chain walks, tables, names and lists must all belong to
    // one state of the model, whichever thread rebuilds.
    const ScopedModelLock hold (&model.getLock());

    buildChannelControllers (channel, model.programEdits[channel]->getProgramBytes(), insertChain, aux1Chain, aux2Chain);
}

void MidiCntrState::buildChannelControllers (int channel, const juce::MemoryBlock& programBytes, int insertChain, int aux1Chain, int aux2Chain)
{
    auto& edit = *model.programEdits[channel];
    auto& tables = edit.getTables();

    readProgramPart (edit, programBytes, tables);

    auto& chains = *model.fxChainBank;
    parseDefinitionBlock (chainNameBlock (chains, insertChain), tables.insertIds, tables.insertNames, tables.insertCount);
    parseDefinitionBlock (chainNameBlock (chains, aux1Chain), tables.aux1Ids, tables.aux1Names, tables.aux1Count);
    parseDefinitionBlock (chainNameBlock (chains, aux2Chain), tables.aux2Ids, tables.aux2Names, tables.aux2Count);

    // Sources 1 to 4 of an assignment: program, AUX 1 chain, AUX 2 chain, Insert chain.
    auto& lists = channelControllers;
    const SourceList sources[] = {
        { 1, lists.programCounts, lists.programControllers },
        { 2, lists.aux1Counts, lists.aux1Controllers },
        { 3, lists.aux2Counts, lists.aux2Controllers },
        { 4, lists.insertCounts, lists.insertControllers },
    };

    std::array<bool, ChannelControllerLists::entriesPerChannel> used {};
    used[bankSelectMsb] = used[bankSelectLsb] = true;

    for (const auto& list : sources)
        list.counts[(size_t) channel] = 0;

    for (int j = 0; j < tables.assignmentCount; ++j)
    {
        const auto controller = tables.assignmentControllers[j];
        if (controller < 0 || controller >= ChannelControllerLists::entriesPerChannel)
            continue;

        const auto source = tables.assignmentSources[j];
        if (source < 1 || source > 4 || used[(size_t) controller])
            continue; // the first assignment of a controller, over all sources, wins

        const auto& list = sources[source - 1];
        auto& count = list.counts[(size_t) channel];
        list.controllers[(size_t) (channel * ChannelControllerLists::entriesPerChannel + count)] = (uint8_t) controller;
        ++count;
        used[(size_t) controller] = true;

        const auto row = ParameterTable::controllerRowOf (channel, controller);
        parameterTable.setNameCode (row, tables.nameOf (j));
        parameterTable.setValue (row, tables.assignmentValues[j]);
    }
}

void MidiCntrState::loadProgramToChannel (int program, int channel)
{
    if (program < 1 || ! juce::isPositiveAndBelow (channel, ParameterTable::numChannels))
        return;

    const ScopedModelLock hold (&model.getLock());

    if (loadedPrograms[(size_t) channel].load() == program)
        return;

    loadedPrograms[(size_t) channel].store (program);

    auto& edit = *model.programEdits[channel];
    edit.loadProgram (program, model.programBank->bank);

    const auto bytes = edit.getProgramBytes();
    const ByteReader p (bytes);

    const auto set = [this, channel] (int kind, int value)
    { parameterTable.setValue (ParameterTable::mixerRowOf (channel, kind), value); };

    // Bytes past the end of the program read as 0, one at a time.
    const auto word = [&p] (int position)
    { return 256 * p.u8 (position) + p.u8 (position + 1); };
    const auto insertChain = word (109);
    const auto aux1Chain = word (121);
    const auto aux2Chain = word (133);

    set (MixerRow::insertChain, insertChain);
    set (MixerRow::insertOut, p.u8 (108) & 1);
    set (MixerRow::aux1Chain, aux1Chain);
    set (MixerRow::aux1Level, p.u8 (111) & 0x7F);
    set (MixerRow::aux1Out, p.u8 (111) >> 7);
    set (MixerRow::aux2Chain, aux2Chain);
    set (MixerRow::aux2Level, p.u8 (112) & 0x7F);
    set (MixerRow::aux2Out, p.u8 (112) >> 7);
    // The pan byte holds a signed pan, as the level byte does; a byte past
    // the row's range would be written back changed by any host.
    const auto panRow = ParameterTable::mixerRowOf (channel, MixerRow::pan);
    set (MixerRow::pan, juce::jlimit (parameterTable.minValue (panRow), parameterTable.maxValue (panRow), p.s8 (83)));
    set (MixerRow::level, p.s8 (80));
    set (MixerRow::program, program);
    set (MixerRow::programBank, program / 128);
    set (MixerRow::programNumber, program % 128);

    // The bytes read above, still under the same hold of the model lock.
    buildChannelControllers (channel, bytes, insertChain, aux1Chain, aux2Chain);
}

//==============================================================================
juce::File MidiCntrState::programBankFile() const
{
    return ZJQClass::bankFileFor (dataFolder, toInt (ObjectType::Program));
}

juce::File MidiCntrState::setupBankFile() const
{
    return ZJQClass::bankFileFor (dataFolder, toInt (ObjectType::Setup));
}

juce::File MidiCntrState::fxChainBankFile() const
{
    return ZJQClass::bankFileFor (dataFolder, toInt (ObjectType::FxChain));
}

//==============================================================================
void MidiCntrState::settingsFile (int mode)
{
    const auto file = dataFolder.getChildFile (SettingsFile::fileName);

    if (mode == 0)
        settings.load (file);
    else if (mode == 1)
        settings.save (file);
}

juce::File MidiCntrState::portNamesFile() const
{
    return dataFolder.getChildFile (PortNamesFile::fileName);
}

void MidiCntrState::loadPortNames (int mode)
{
    if (mode != 0 && mode != 1)
        return;

    portNames.addDefaultsWhenShort();

    if (mode == 1)
    {
        writePortNames();
        return;
    }

    const auto file = portNamesFile();

    // A directory in place of the file is never written over, nor read.
    if (file.isDirectory())
        return;

    // A missing file is written with the names as they are, then read back.
    if (! file.existsAsFile())
        writePortNames();

    if (portNames.read (file) == PortNamesFile::ReadResult::tooShort)
        writePortNames();
}

void MidiCntrState::writePortNames()
{
    portNames.write (portNamesFile());
}

void MidiCntrState::reopenSavedPort (bool isInput)
{
    const auto saved = isInput ? portNames.getInputName() : portNames.getOutputName();

    if (ports == nullptr || saved.length() < 3)
        return;

    if (isInput && ports->getSelectedInput() >= 0)
        ports->closePort (true, ports->getSelectedInput());

    // The index must be one of the list that openPort indexes, so the list
    // is brought up to date first and searched afterwards.
    ports->updateDeviceList (isInput);
    const auto devices = ports->getDeviceList (isInput);

    for (int i = 0; i < devices.size(); ++i)
    {
        if (devices.getUnchecked (i)->deviceInfoName == saved)
        {
            openPort (isInput, i);
            return;
        }
    }
}

FileWriter::Begun MidiCntrState::beginBankFile (const RecordBank& bank, juce::uint64 countAtLoad, const juce::File& file) const
{
    const auto write = BankFiles::writeAtShutDown (model, bank.getObjectType(), bank.getModificationCount() != countAtLoad);

    if (write == BankFiles::Write::none)
        return FileWriter::Begun::nothingToDo();

    const auto placement = placementOf (write);

    // Whole or not at all: a failed write leaves the previous file. The
    // bytes of the moment, without a copy of the bank.
    const auto bytes = bank.getSharedData();

    if (! bytes->isConstant() || bytes->getSize() == 0)
        return FileWriter::begin (file, bytes->getData(), bytes->getSize(), placement);

    // A factory bank's straight from the plug-in's binary, without reading
    // its megabytes; what arrives must be the factory bank this instance
    // started with, or the file is left missing for a later start.
    return FileWriter::beginProgramData (file, bytes->getData(), bytes->getSize(), placement,
                                         [type = bank.getObjectType()] (const juce::File& written)
                                         { return BankFiles::holdsFactoryBank (written, type); });
}

void MidiCntrState::prefaultQueues() noexcept
{
    if (queuesPrefaulted.exchange (true))
        return;

    queues.prefault();

    if (ports != nullptr)
        ports->prefault();
}

juce::String MidiCntrState::getModelName() const
{
    const juce::ScopedLock hold (engineLock);
    return modelName;
}

void MidiCntrState::setModelName (const juce::String& name)
{
    const juce::ScopedLock hold (engineLock);
    modelName = name;
}

//==============================================================================
void MidiCntrState::queueHostProgramHalves (int channel, int program)
{
    queueHostParameterChange (ParameterTable::mixerRowOf (channel, MixerRow::programBank), program / 128);
    queueHostParameterChange (ParameterTable::mixerRowOf (channel, MixerRow::programNumber), program % 128);
}

void MidiCntrState::applyParameterValue (int row, int value, bool report)
{
    // The message thread reads what this writes: the values, the program
    // bytes and the controller rows. The model lock comes after this one.
    const juce::ScopedLock hold (engineLock);

    const auto type = parameterTable.contains (row) ? parameterTable.sendType (row) : SendType::notSent;
    const auto channel = parameterTable.channel (row);

    if (type == SendType::programSelect)
    {
        // Loading the program sets the Program row itself; the host hears of
        // the choice through its bank and number halves.
        loadProgramToChannel (value, channel);
        queueHostProgramHalves (channel, value);

        if (report)
            pushParameterEvent (row, value);

        return;
    }

    if (type == SendType::insertChain || type == SendType::aux1Chain || type == SendType::aux2Chain)
    {
        const auto chainOf = [this, channel, row, value] (int kind)
        {
            const auto chainRow = ParameterTable::mixerRowOf (channel, kind);
            return chainRow == row ? value : parameterTable.value (chainRow);
        };

        buildChannelControllers (channel, chainOf (MixerRow::insertChain), chainOf (MixerRow::aux1Chain), chainOf (MixerRow::aux2Chain));
    }

    queueHostParameterChange (row, value);
    storeParameterValue (row, value);

    if (report)
        pushParameterEvent (row, value);
}

void MidiCntrState::receiveController (int channel, int controller, int value)
{
    if (! juce::isPositiveAndBelow (channel, ParameterTable::numChannels)
        || ! juce::isPositiveAndBelow (controller, ChannelControllerLists::entriesPerChannel)
        || controller == bankSelectMsb || controller == bankSelectLsb)
        return;

    const auto row = ParameterTable::controllerRowOf (channel, controller);
    const juce::ScopedLock hold (engineLock);

    if (parameterTable.value (row) == value)
        return;

    queueHostParameterChange (row, value);
    storeParameterValue (row, value);
    pushParameterEvent (row, value);
}

//==============================================================================
bool MidiCntrState::handOverToTransfer (const uint8_t* message, int size)
{
    if (message == nullptr || size < 4 || ! InstrumentProtocol::hasInstrumentHeader (message))
        return false;

    if (! bulkMode.load() && ! (size > 5 && message[5] == SysExCommand::objectTransfer))
        return false;

    // The receiver copies the message (or drops it when full or too long);
    // either way the message belongs to the transfer.
    model.transferReceiver->handOver (message, size);
    return true;
}

//==============================================================================
void MidiCntrState::openPort (bool isInput, int index)
{
    if (ports == nullptr)
        return;

    if (isInput)
        ports->openInput (index, *this);
    else
        ports->openOutput (index);
}

void MidiCntrState::requestIdentity()
{
    // Off line until the instrument answers.
    pushStatusEvent ((int) EngineQueues::offLineEvent);

    if (ports != nullptr)
        ports->sendNow (InstrumentProtocol::identityRequest.data(), (int) InstrumentProtocol::identityRequest.size());
}

void MidiCntrState::sendParameter (int row, int value, int delay, double rate)
{
    if (ports == nullptr)
        return;

    const auto columns = InstrumentProtocol::ParameterRowColumns::of (parameterTable, row);
    ports->sendParameterMessage (InstrumentProtocol::buildParameterMessage (columns, value), delay, rate);
}

void MidiCntrState::sendAddressedEdit (int kind, int channel, int address1, int address2, int address3, int address4, int value)
{
    sendAddressedEdit (0, kind, channel, address1, address2, address3, address4, value);
}

void MidiCntrState::sendAddressedEdit (int localPatch, int kind, int channel, int address1, int address2, int address3, int address4, int value)
{
    if (localPatch != 0 && juce::isPositiveAndBelow (channel, model.programEdits.size()))
    {
        if (const auto* patch = InstrumentProtocol::findProgramBytePatch (kind, address1, address2, address3, address4))
        {
            // Read and write under one hold of the model lock, so that a
            // program loaded meanwhile is not patched with a stale byte.
            const juce::ScopedLock modelLock (model.getLock());
            auto& program = *model.programEdits.getUnchecked (channel);
            program.setProgramByte (patch->byteOffset, InstrumentProtocol::patchedProgramByte (program.getProgramByte (patch->byteOffset), *patch, value));
        }
    }

    if (ports == nullptr)
        return;

    MidiBlock block;
    InstrumentProtocol::addAddressedEdit (block, InstrumentProtocol::buildAddressedEdit (channel, kind, address1, address2, address3, address4, value));
    ports->sendAtOnce (block);
}

FIFO_Class& MidiCntrState::getTransferReceiver()
{
    return *model.transferReceiver;
}

ZJQClass& MidiCntrState::getObjectModel()
{
    return model;
}

void MidiCntrState::setBulkMode (bool shouldBeOn)
{
    bulkMode = shouldBeOn;
}

void MidiCntrState::sendStoredSysEx (const uint8_t* bytes, int count)
{
    if (ports != nullptr)
        ports->sendStoredSysEx (bytes, count);
}

void MidiCntrState::sendModWheel (int channel, int value, bool echo)
{
    // The host hears the wheel even when the instrument cannot.
    if (echo)
        echoModWheelToHost (channel, value & 0xFF);

    MidiBlock block;

    if (ports != nullptr && InstrumentProtocol::addModWheel (block, channel, value))
        ports->sendAtOnce (block);
}

void MidiCntrState::sendPitchBend (int channel, int value, bool echo)
{
    if (echo)
        echoPitchBendToHost (channel, value);

    MidiBlock block;

    if (ports != nullptr && InstrumentProtocol::addPitchBend (block, channel, value))
        ports->sendAtOnce (block);
}

void MidiCntrState::sendNoteOn (int channel, int note, int velocity)
{
    MidiBlock block;

    if (ports != nullptr && InstrumentProtocol::addNoteOn (block, channel, note, velocity))
        ports->sendAtOnce (block);
}

void MidiCntrState::sendNoteOff (int channel, int note)
{
    MidiBlock block;

    if (ports != nullptr && InstrumentProtocol::addNoteOff (block, channel, note))
        ports->sendAtOnce (block);
}

// The MIDI input callbacks are in MidiCntrStateInput.cpp.
