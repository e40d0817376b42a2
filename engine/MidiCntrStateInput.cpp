// The engine's MIDI input: everything the instrument sends arrives here on
// the MIDI input thread. Every byte comes from outside, so each message is
// read only within its own length and malformed ones are dropped quietly.

#include "engine/InstrumentDataMessages.h"
#include "engine/InstrumentIdentityTable.h"
#include "engine/InstrumentProtocol.h"
#include "engine/MidiCntrState.h"

namespace
{
constexpr int highestProgram = 8191;
constexpr int levelRowOfChannel16 = ParameterTable::mixerRowOf (15, MixerRow::level);

bool isDataByte (uint8_t byte) noexcept
{
    return byte < 0x80;
}

/** A channel message with all its data bytes present and below 0x80. */
bool isWholeChannelMessage (const uint8_t* raw, int size) noexcept
{
    const auto kind = raw[0] & 0xF0;
    const auto needed = (kind == 0xC0 || kind == 0xD0) ? 2 : 3;

    if (size < needed)
        return false;

    for (int i = 1; i < needed; ++i)
        if (! isDataByte (raw[i]))
            return false;

    return true;
}

/** What the host hears of the instrument while copying is on: notes,
    program changes and the bank-select, modulation and all-notes-off
    controllers. */
bool isCopiedToHost (const uint8_t* raw, int size) noexcept
{
    if (raw[0] < 0x80 || raw[0] >= 0xF0 || ! isWholeChannelMessage (raw, size))
        return false;

    switch (raw[0] & 0xF0)
    {
        case 0x80:
        case 0x90:
        case 0xC0:
            return true;
        case 0xB0:
            return raw[1] == 0 || raw[1] == 1 || raw[1] == 32 || raw[1] == 123;
        default:
            return false;
    }
}

constexpr juce::uint32 statusWord (juce::uint32 kind, int channel, int data) noexcept
{
    return kind + (juce::uint32) channel * 0x10000u + (juce::uint32) data;
}
} // namespace

//==============================================================================
void MidiCntrState::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    if (inputMuted())
        return;

    const auto* raw = message.getRawData();
    const auto size = message.getRawDataSize();

    if (raw == nullptr || size <= 0)
        return;

    const auto status = raw[0];

    if (copyInstrumentMidiToHost.load())
    {
        if (status == 0xF8)
            return;

        if (isCopiedToHost (raw, size))
            copyToHost (raw, size);
    }

    const auto channel = status & 0x0F;
    const auto kind = status & 0xF0;

    if (status >= 0x80 && status < 0xF0)
    {
        // A channel message cut short or with a stray status byte inside is
        // not one the instrument sent on purpose.
        if (! isWholeChannelMessage (raw, size))
            return;

        switch (kind)
        {
            case 0x80:
            case 0x90:
                handleNote (message);
                return;

            case 0xB0:
            {
                const auto controller = (int) raw[1];
                const auto value = (int) raw[2];

                if (controller == 0 || controller == 123)
                    return;

                if (controller == 32)
                {
                    bankSelectMemory[(size_t) channel] = (uint8_t) value;
                    return;
                }

                receiveController (channel, controller, value);

                if (controller == 1)
                    pushStatusEvent ((int) statusWord (0xB0000000u, channel, 0x100 + value));

                return;
            }

            case 0xC0:
                handleProgramChange (channel, raw[1]);
                return;

            case 0xE0:
                pushStatusEvent ((int) statusWord (0xE0000000u, channel, raw[2] * 128 + raw[1]));
                return;

            default:
                break; // pressure: only ever a piece of a SysEx message below
        }
    }

    if (status == 0xF0)
    {
        sysexBuffer.clear();
    }
    else if (sysexBuffer.isEmpty())
    {
        return;
    }

    sysexBuffer.append (raw, size);

    if (sysexBuffer.isComplete())
    {
        handleSysEx (sysexBuffer.data(), sysexBuffer.size());
        sysexBuffer.clear();
    }
}

void MidiCntrState::handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double)
{
    // The pieces themselves are joined by the port and arrive whole through
    // handleIncomingMidiMessage; here only a message left open by earlier
    // pieces is handed on, complete or not, so that it cannot linger.
    if (inputMuted() || sysexBuffer.isEmpty())
        return;

    handleSysEx (sysexBuffer.data(), sysexBuffer.size());
    sysexBuffer.clear();
}

//==============================================================================
void MidiCntrState::handleNote (const juce::MidiMessage& message)
{
    const auto* raw = message.getRawData();

    if (raw == nullptr || message.getRawDataSize() < 3)
        return;

    const auto channel = raw[0] & 0x0F;
    const auto note = raw[1] & 0x7F;
    const auto velocity = raw[2] & 0x7F;

    if ((raw[0] & 0xF0) == 0x90 && velocity > 0)
        pushStatusEvent ((int) statusWord (0x90000000u, channel, note * 0x100 + velocity));
    else
        pushStatusEvent ((int) statusWord (0x80000000u, channel, note * 0x100));
}

void MidiCntrState::handleProgramChange (int channel, int program)
{
    if (! juce::isPositiveAndBelow (channel, ParameterTable::numChannels))
        return;

    const auto c = (size_t) channel;
    programChangeMemory[c] = (uint8_t) program;

    const auto number = bankSelectMemory[c] * 128 + program;

    // Bank 0 program 0 and the banks above 63 name no program.
    if (number < 1 || number > highestProgram || number == lastReceivedProgram[c])
        return;

    lastReceivedProgram[c] = (uint16_t) number;

    const auto row = ParameterTable::mixerRowOf (channel, MixerRow::program);

    if (programChangeViaAutomation.load())
    {
        applyParameterValue (row, number, false);
        return;
    }

    const juce::ScopedLock hold (engineLock);
    const auto before = parameterTable.value (row);

    loadProgramToChannel (number, channel);

    if (before != number)
    {
        queueHostProgramHalves (channel, number);
        pushParameterEvent (row, number);
    }
}

//==============================================================================
void MidiCntrState::handleSysEx (const uint8_t* message, int size)
{
    if (message == nullptr || size < 4)
        return;

    if (message[3] == 0x06)
    {
        // Only a reply: the plug-in's own request coming back through a
        // loopback must not put the instrument on line.
        if (! InstrumentIdentityTable::isIdentityReply (message, size))
            return;

        {
            const juce::ScopedLock hold (engineLock);
            modelName = InstrumentIdentityTable::nameFor (message, size, modelName);
        }

        // Channel 16's Level row with -1 tells the instrument an editor is
        // there; the row's stored value is not touched.
        sendParameter (levelRowOfChannel16, -1, 0, 0.0);
        pushStatusEvent ((int) EngineQueues::onLineEvent);
        return;
    }

    if (! InstrumentProtocol::hasInstrumentHeader (message))
        return;

    if (handOverToTransfer (message, size))
        return;

    if (InstrumentDataMessages::isDataMessage (message, size))
    {
        const juce::ScopedLock hold (engineLock);
        InstrumentDataMessages::apply (model, message, size);
    }

    if (InstrumentDataMessages::isMasterProgramMessage (message, size))
        syncProgramsWithMaster();
}

void MidiCntrState::syncProgramsWithMaster()
{
    const juce::ScopedLock hold (engineLock);

    for (int channel = 0; channel < ParameterTable::numChannels; ++channel)
    {
        // An entry beyond the block's end reads as 0; an empty or damaged
        // entry names no program.
        const auto number = model.master->getChannelProgramNumber (channel);

        if (number < 1 || number > highestProgram)
            continue;

        const auto row = ParameterTable::mixerRowOf (channel, MixerRow::program);
        const auto current = juce::jmax (1, parameterTable.value (row));

        if (current != number)
            applyParameterValue (row, number, false);
    }
}
