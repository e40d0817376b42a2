/*
 * Builds the bytes the plug-in sends to the instrument and adds them to a MidiBlock. It frames
 * SysEx payloads, builds select and transfer-request payloads, and encodes an addressed edit as
 * seven control changes. It also maps a parameter row's columns to a message and a route through
 * the mixer address table, and adds single note, mod-wheel and pitch-bend messages. Every data
 * byte is cut to seven bits before it is written. Helpers that add to a block report with false
 * when their input is out of range or the block has no room. nameCharCode, outside the namespace,
 * turns a one-character string into the instrument's character code.
 */
#include "engine/InstrumentProtocol.h"

#include "params/ParameterTable.h"

namespace InstrumentProtocol
{
namespace
{
// Keeps the low seven bits: 200 becomes 72.
constexpr uint8_t sevenBits (int value) noexcept
{
    return (uint8_t) (value & 0x7F);
}

// Zero-based channel, clamped to 0..15; used where the row's channel goes straight into the status
// byte.
int channelInRange (int channel) noexcept
{
    return juce::jlimit (0, 15, channel);
}

// Upper nibbles of channel status bytes; the channel is added in the low nibble.
constexpr uint8_t kindControlChange = 0xB0;
constexpr uint8_t kindNoteOn = 0x90;
constexpr uint8_t kindNoteOff = 0x80;
constexpr uint8_t kindPitchBend = 0xE0;

// One-based voice channels 1..16, with 0 also accepted; channelStatus treats 0 like 1.
constexpr bool isVoiceChannel (int channel) noexcept
{
    return channel >= 0 && channel <= 16;
}
} // namespace

//==============================================================================
int frameSysEx (const uint8_t* payload, int count, int deviceByte, uint8_t* out, int outCapacity) noexcept
{
    // Nothing is written unless the whole frame fits in out: 5 header bytes, count payload bytes
    // and the closing F7.
    if (count < 0 || (count > 0 && payload == nullptr) || out == nullptr || count + frameOverhead > outCapacity)
        return 0;

    out[0] = 0xF0;
    out[1] = manufacturerId;
    out[2] = productFamily;
    out[3] = familyMember;
    // The device byte is masked like the payload so that it cannot be read as a status byte.
    out[4] = sevenBits (deviceByte);

    // Masking each payload byte keeps every byte between F0 and F7 a MIDI data byte.
    for (int i = 0; i < count; ++i)
        out[5 + i] = sevenBits (payload[i]);

    out[5 + count] = 0xF7;
    return count + frameOverhead;
}

bool addSysExFrame (MidiBlock& block, const uint8_t* payload, int count, int deviceByte) noexcept
{
    std::array<uint8_t, MidiBlock::maxBytes> frame;
    // The frame is built on the stack at the block's maximum size, so a payload too long for a
    // block fails the framing and adds nothing.
    const auto size = frameSysEx (payload, count, deviceByte, frame.data(), (int) frame.size());
    return size > 0 && block.add (frame.data(), size);
}

bool addStoredSysEx (MidiBlock& block, const uint8_t* bytes, int count, int deviceByte) noexcept
{
    // Fewer than five bytes leave no command to send.
    if (bytes == nullptr || count < 5)
        return false;

    // Bytes 4 .. count - 2 are the command and its data; the caller's last
    // byte is its F7.
    return addSysExFrame (block, bytes + 4, count - 5, deviceByte);
}

//==============================================================================
std::array<uint8_t, 4> programSelectPayload (int channel, int program) noexcept
{
    // The program number is clamped, then split into high and low septets: 300 gives 2 and 44.
    const auto p = juce::jlimit (minProgramNumber, maxProgramNumber, program);
    return { SysExCommand::programSelect, (uint8_t) channelInRange (channel), sevenBits (p / 128), sevenBits (p % 128) };
}

std::array<uint8_t, 3> multiSelectPayload (int multi) noexcept
{
    const auto m = juce::jlimit (minMultiNumber, maxMultiNumber, multi);
    return { SysExCommand::multiSelect, sevenBits (m / 128), sevenBits (m % 128) };
}

std::array<uint8_t, 2> channelSelectPayload (int channel) noexcept
{
    return { SysExCommand::channelSelect, (uint8_t) channelInRange (channel) };
}

std::array<uint8_t, 7> objectRequestPayload (int objectType, int objectId) noexcept
{
    // Type and id each go as two septets, low first: id 200 gives 72, 1.
    return { SysExCommand::objectTransfer, 0x20, 0x00,
             sevenBits (objectType), sevenBits (objectType >> 7),
             sevenBits (objectId), sevenBits (objectId >> 7) };
}

std::array<uint8_t, 13> chunkRequestPayload (int objectType, int objectId, int offset, int length) noexcept
{
    // Offset and length each take three septets, low first: offset 20000 gives 32, 28, 1.
    return { SysExCommand::objectTransfer, 0x00, 0x00,
             sevenBits (objectType), sevenBits (objectType >> 7),
             sevenBits (objectId), sevenBits (objectId >> 7),
             sevenBits (offset), sevenBits (offset >> 7), sevenBits (offset >> 14),
             sevenBits (length), sevenBits (length >> 7), sevenBits (length >> 14) };
}

//==============================================================================
std::array<uint8_t, 21> buildAddressedEdit (int channel, int kind, int address1, int address2, int address3, int address4, int value) noexcept
{
    // Cut to the field's 14 bits in unsigned arithmetic: a value near the
    // ends of int must wrap like any other, not overflow.
    const auto sum = (int) (((unsigned) value + 8192u) & 0x3FFFu);
    // Channel and addresses are only narrowed here; addAddressedEdit caps the channel and masks
    // the data bytes.
    const auto c = (uint8_t) channel;

    // Seven (channel, controller, data) triples; the value, offset by 8192, ends the edit as high
    // and low septets: 0 gives 64, 0 and -1 gives 63, 127.
    return { c, 110, (uint8_t) kind,
             c, 111, (uint8_t) address1,
             c, 112, (uint8_t) address2,
             c, 113, (uint8_t) address3,
             c, 114, (uint8_t) address4,
             c, 118, (uint8_t) (sum / 128),
             c, 119, (uint8_t) (sum % 128) };
}

bool addAddressedEdit (MidiBlock& block, const std::array<uint8_t, 21>& edit) noexcept
{
    // Room for all seven events and 21 bytes is checked first, so an edit is never added in part.
    if (block.getNumEvents() + 7 > MidiBlock::maxEvents || block.getNumBytes() + 21 > MidiBlock::maxBytes)
        return false;

    for (size_t i = 0; i < edit.size(); i += 3)
    {
        // Channels above 15 are capped rather than carried into the status byte's upper nibble.
        const auto status = (uint8_t) (kindControlChange + juce::jmin ((int) edit[i], 15));
        block.add ({ status, sevenBits (edit[i + 1]), sevenBits (edit[i + 2]) });
    }

    return true;
}

// The rows FxAlloc, Aux1Out and Aux2Out have no message towards the instrument;
// Program, Solo, Mute and the program halves never take this road.
const std::array<MixerAddress, 16> mixerAddresses { {
    { true, 1, { 0, 5, 0, 1 } }, // InsertChain
    { true, 1, { 0, 5, 0, 0 } }, // InsertOut
    { false, 0, { 0, 0, 0, 0 } }, // FxAlloc
    { true, 1, { 0, 5, 1, 1 } }, // Aux1Chain
    { true, 1, { 0, 5, 0, 2 } }, // Aux1Level
    { false, 0, { 0, 0, 0, 0 } }, // Aux1Out
    { true, 1, { 0, 5, 2, 1 } }, // Aux2Chain
    { true, 1, { 0, 5, 0, 3 } }, // Aux2Level
    { false, 0, { 0, 0, 0, 0 } }, // Aux2Out
    { true, 1, { 0, 1, 0, 22 } }, // Pan
    { true, 1, { 0, 1, 0, 20 } }, // Level
    { false, 0, { 0, 0, 0, 0 } }, // Program
    { false, 0, { 0, 0, 0, 0 } }, // Solo
    { false, 0, { 0, 0, 0, 0 } }, // Mute
    { false, 0, { 0, 0, 0, 0 } }, // ProgramBank
    { false, 0, { 0, 0, 0, 0 } }, // ProgramNumber
} };

// Mixer addresses whose program byte is patched by a mask; findProgramBytePatch returns null for
// every other address.
const std::array<ProgramBytePatch, 3> programBytePatches { {
    { 1, { 0, 5, 0, 0 }, 108, 0x01 }, // InsertOut
    { 1, { 0, 5, 0, 2 }, 111, 0x7F }, // Aux1Level
    { 1, { 0, 5, 0, 3 }, 112, 0x7F }, // Aux2Level
} };

// Linear search for an exact match of kind and all four address parts.
const ProgramBytePatch* findProgramBytePatch (int kind, int address1, int address2, int address3, int address4) noexcept
{
    for (const auto& patch : programBytePatches)
        if (patch.kind == kind && patch.address[0] == address1 && patch.address[1] == address2
            && patch.address[2] == address3 && patch.address[3] == address4)
            return &patch;

    return nullptr;
}

uint8_t patchedProgramByte (int oldByte, const ProgramBytePatch& patch, int value) noexcept
{
    // Bits outside the mask keep the old byte's value and bits inside take the new value: old
    // 0x46, mask 0x01, value 3 gives 0x47.
    return (uint8_t) ((oldByte & ~patch.mask) | (value & patch.mask));
}

uint8_t panControllerValue (int value) noexcept
{
    // Maps a centred pan to controller range: -63 or less gives 0, 0 gives 63, and 64 or more
    // gives 127.
    if (value <= -63)
        return 0;

    return (uint8_t) juce::jmin (127, value + 63);
}

//==============================================================================
ParameterRowColumns ParameterRowColumns::of (const ParameterTable& table, int row) noexcept
{
    // Copies the five columns the builder reads, so buildParameterMessage needs no table.
    ParameterRowColumns columns;
    columns.sendType = table.sendType (row);
    columns.paramNumber = table.paramNumber (row);
    columns.group = table.group (row);
    columns.channel = table.channel (row);
    columns.paramIndex = table.paramIndex (row);
    return columns;
}

ParameterMessage buildParameterMessage (const ParameterRowColumns& row, int value) noexcept
{
    ParameterMessage message;
    const auto isMixerRow = row.group == ParameterGroup::mixer;
    const auto channel = channelInRange (row.channel);

    // The pan controller change is added before the switch and survives only where a case returns
    // message; the Pan row's addressed edit then follows it in the same block.
    if (isMixerRow && row.paramIndex == MixerRow::pan)
        message.block.add ({ (uint8_t) (kindControlChange + channel), 10, panControllerValue (value) });

    // These mixer rows produce an empty message whatever their send type.
    if (isMixerRow && (row.paramIndex == MixerRow::fxAlloc || row.paramIndex == MixerRow::aux1Out || row.paramIndex == MixerRow::aux2Out))
        return {};

    switch (row.sendType)
    {
        case SendType::addressedEdit:
        case SendType::insertChain:
        case SendType::aux1Chain:
        case SendType::aux2Chain:
        {
            // paramIndex indexes mixerAddresses directly, so it must be a mixer row inside the
            // table.
            if (! isMixerRow || row.paramIndex < 0 || row.paramIndex >= (int) mixerAddresses.size())
                return {};

            const auto& address = mixerAddresses[(size_t) row.paramIndex];

            // Rows marked as not sending give an empty message.
            if (! address.sends)
                return {};

            addAddressedEdit (message.block, buildAddressedEdit (channel, address.kind, address.address[0], address.address[1], address.address[2], address.address[3], value));
            message.route = ParameterMessage::Route::channelBlock;
            return message;
        }

        case SendType::programSelect:
            // No bytes are built here; the route carries the channel and number for the caller to
            // send, and the cleared block drops any pan controller change.
            message.route = ParameterMessage::Route::programSelect;
            message.channel = channel;
            message.number = value;
            message.block.clear();
            return message;

        case SendType::multiSelect:
            message.route = ParameterMessage::Route::multiSelect;
            message.number = value;
            message.block.clear();
            return message;

        case 4:
        case SendType::controlChange:
            // The row's paramNumber is the controller number; a value of 130 is sent as 2.
            message.block.add ({ (uint8_t) (kindControlChange + channel), sevenBits (row.paramNumber), sevenBits (value) });
            message.route = ParameterMessage::Route::channelBlock;
            return message;

        case SendType::playingMode:
            // Only values 1 and 2 produce a message.
            if (value != 1 && value != 2)
                return {};

            message.block.clear();
            // Sent on channel 0 whatever the row's channel.
            addAddressedEdit (message.block, buildAddressedEdit (0, 12, 0, 0, 0, 11, value));
            message.route = ParameterMessage::Route::playingMode;
            return message;

        default:
            return {};
    }
}

//==============================================================================
uint8_t channelStatus (uint8_t kind, int channel) noexcept
{
    // One-based channel into the low nibble: kind 0x90 with channel 3 gives 0x92, and channel 16
    // gives 0x9F.
    return (uint8_t) (kind | ((juce::jmax (1, channel) - 1) & 0x0F));
}

bool addNoteOn (MidiBlock& block, int channel, int note, int velocity) noexcept
{
    // The note out of range is rejected, while velocity is clamped to 0..127.
    if (note < 0 || note > 127 || ! isVoiceChannel (channel))
        return false;

    return block.add ({ channelStatus (kindNoteOn, channel), (uint8_t) note, (uint8_t) juce::jlimit (0, 127, velocity) });
}

bool addNoteOff (MidiBlock& block, int channel, int note) noexcept
{
    if (note < 0 || note > 127 || ! isVoiceChannel (channel))
        return false;

    // The note-off is sent with velocity 0.
    return block.add ({ channelStatus (kindNoteOff, channel), (uint8_t) note, 0 });
}

bool addModWheel (MidiBlock& block, int channel, int value) noexcept
{
    if (! isVoiceChannel (channel))
        return false;

    // Controller 1, with the value masked to seven bits rather than clamped.
    return block.add ({ channelStatus (kindControlChange, channel), 0x01, sevenBits (value) });
}

bool addPitchBend (MidiBlock& block, int channel, int value) noexcept
{
    if (! isVoiceChannel (channel))
        return false;

    // A 14-bit value goes low septet first: 8192 gives 0, 64.
    return block.add ({ channelStatus (kindPitchBend, channel), sevenBits (value), sevenBits (value >> 7) });
}
} // namespace InstrumentProtocol

//==============================================================================
int nameCharCode (const juce::String& text)
{
    // The instrument's character set covers code points 20 to 159.
    if (text.length() == 1)
    {
        // Only a single-character string is looked up; its first code unit is taken as the code.
        const auto code = (int) text[0];

        if (code >= 20 && code <= 159)
            return code;
    }

    // Empty strings, longer strings and characters outside the set all become 32, a space: "é"
    // (233) gives 32.
    return 32;
}
