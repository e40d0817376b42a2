#pragma once

#include "engine/UserDataFolder.h"
#include "model/ZJQClass.h"
#include "params/ChannelControllerLists.h"
#include "params/ParameterTable.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

/** The engine: one per plug-in instance. It owns the instrument's object
    model and the parameter table, and keeps each channel's controller rows in
    step with the program and effect chains on that channel.

    Its members are read and written directly by the processor and the pages.
    Controller names and the controller lists are written under the object
    model's lock (model.getLock()); readers on other threads take it too. */
class MidiCntrState
{
public:
    /** Builds the object model with empty banks, reading and writing its bank
        files in dataFolder, then runs initialise(). */
    explicit MidiCntrState (const juce::File& dataFolder = UserDataFolder::tamro());
    ~MidiCntrState();

    /** The second start-up stage: the parameter table, the program, setup and
        effect-chain banks, setup 1 in the multi edit buffer and program 1 on
        every channel. */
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
    /** "Control Program Change with Automation": program choices reach the
        instrument through the host parameter path. */
    std::atomic<bool> programChangeViaAutomation { true };

    ParameterTable parameterTable;

    /** The rows of channel 0 that the CONTROLS page binds, in slot order; the
        page adds 128 per channel. Zero until the table is built. */
    std::array<int32_t, 27> kontrolsRows {};

    /** The program last loaded onto each channel; -1 until the first load. */
    std::array<std::atomic<int32_t>, 16> loadedPrograms;

    ChannelControllerLists channelControllers;

    ZJQClass model;

private:
    const juce::File dataFolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCntrState)
};
