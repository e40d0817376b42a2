#pragma once

#include "engine/MidiBlock.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

class ParameterTable;

/** The command byte of an instrument SysEx message, after the header
    F0 07 46 03 <device>. */
struct SysExCommand
{
    enum : uint8_t
    {
        programData = 0x02,
        masterData = 0x04,
        multiData = 0x0B,
        otherData = 0x0D,
        multiSelect = 0x11,
        programSelect = 0x20,
        channelSelect = 0x40,
        objectTransfer = 0x5A, // requests to the instrument and its replies
        transferReply = 0x5B
    };
};

/** The messages the plug-in sends to the instrument, as bytes. Pure
    functions: nothing here touches a port, a lock or the model.

    Numbers that come from host state, arrangement records or the instrument
    are brought into range before they are framed, and every data byte of a
    frame is cut to seven bits: a byte of 0x80 or above inside a SysEx frame
    would end the frame on the wire. */
namespace InstrumentProtocol
{
constexpr uint8_t manufacturerId = 0x07;
constexpr uint8_t productFamily = 0x46;
constexpr uint8_t familyMember = 0x03;

/** True when a message's header names this instrument (46 03 after F0 07);
    the caller makes sure the message holds at least four bytes. */
constexpr bool hasInstrumentHeader (const uint8_t* message) noexcept
{
    return message[2] == productFamily && message[3] == familyMember;
}

/** The header, the device byte and the closing F7 around a payload. */
constexpr int frameOverhead = 6;

constexpr int minProgramNumber = 1, maxProgramNumber = 8191;
constexpr int minMultiNumber = 1, maxMultiNumber = 8191;

/** The Universal Identity Request, sent unframed. */
constexpr std::array<uint8_t, 6> identityRequest { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };

//==============================================================================
/** Writes F0 07 46 03 <device> <payload> F7 into out (payload count + 6
    bytes), every byte between F0 and F7 cut to seven bits. Returns the
    number of bytes written; 0 when out is too small or count is negative. */
int frameSysEx (const uint8_t* payload, int count, int deviceByte, uint8_t* out, int outCapacity) noexcept;

/** Adds the framed payload to the block as one message; false when it does
    not fit. */
bool addSysExFrame (MidiBlock& block, const uint8_t* payload, int count, int deviceByte) noexcept;

/** A message its builder laid out in full: four placeholder bytes, then the
    command, its data and F7. Adds F0 07 46 03 <device> and the caller's bytes
    from the fifth on (count + 1 bytes), the data cut to seven bits and the
    message closed by F7 whatever the caller's last byte is. Fewer than 5
    bytes add nothing (false). */
bool addStoredSysEx (MidiBlock& block, const uint8_t* bytes, int count, int deviceByte) noexcept;

//==============================================================================
/** 20 <channel> <program / 128> <program mod 128>; the channel is brought
    into 0..15 and the program into 1..8191. */
std::array<uint8_t, 4> programSelectPayload (int channel, int program) noexcept;

/** 11 <multi / 128> <multi mod 128>; the multi is brought into 1..8191. */
std::array<uint8_t, 3> multiSelectPayload (int multi) noexcept;

/** 40 <channel>, the channel brought into 0..15. */
std::array<uint8_t, 2> channelSelectPayload (int channel) noexcept;

/** 5A 20 00 <type> <id>, each number in two seven-bit groups, least
    significant first (a thirteen-byte message once framed). */
std::array<uint8_t, 7> objectRequestPayload (int objectType, int objectId) noexcept;

/** 5A 00 00 <type> <id> <offset> <length>: type and id in two seven-bit
    groups, offset and length in three, least significant first (nineteen
    bytes once framed). */
std::array<uint8_t, 13> chunkRequestPayload (int objectType, int objectId, int offset, int length) noexcept;

//==============================================================================
/** The seven controllers of an AddressedEdit as triples of channel byte,
    controller and data byte: 110 kind, 111..114 the address, 118 and 119 the
    high and low seven bits of value + 8192 (division and remainder
    truncated towards zero). */
std::array<uint8_t, 21> buildAddressedEdit (int channel, int kind, int address1, int address2, int address3, int address4, int value) noexcept;

/** Adds the seven control changes: status 0xB0 plus the channel byte (0xBF
    for a channel byte above 14), data bytes cut to seven bits. */
bool addAddressedEdit (MidiBlock& block, const std::array<uint8_t, 21>& edit) noexcept;

/** The kind and address of the AddressedEdit of a mixer row. */
struct MixerAddress
{
    bool sends; // false: the row has no message towards the instrument
    uint8_t kind;
    uint8_t address[4];
};

/** Indexed by MixerRow (0..15). */
extern const std::array<MixerAddress, 16> mixerAddresses;

/** A byte of a channel's program bytes that an AddressedEdit, sent with a
    local patch, also changes in the plug-in's copy of the program: the bits
    of mask take the value's bits. */
struct ProgramBytePatch
{
    uint8_t kind;
    uint8_t address[4];
    int byteOffset;
    uint8_t mask;
};

/** The edits that change a program byte: insert out (byte 108 bit 0), the
    AUX 1 and AUX 2 send levels (bits 0-6 of bytes 111 and 112). */
extern const std::array<ProgramBytePatch, 3> programBytePatches;

/** The patch of an edit, or nullptr for an edit that changes no program byte. */
const ProgramBytePatch* findProgramBytePatch (int kind, int address1, int address2, int address3, int address4) noexcept;

/** The program byte after the patch. */
uint8_t patchedProgramByte (int oldByte, const ProgramBytePatch& patch, int value) noexcept;

/** The data byte of the pan controller (control change 10) for a Pan row
    value: value + 63, 0 at or below -63, 127 at or above 64. */
uint8_t panControllerValue (int value) noexcept;

//==============================================================================
/** The columns of a ParameterTable row that decide what it sends; all 0 for
    a row outside the table. */
struct ParameterRowColumns
{
    int sendType = 0;
    int paramNumber = 0;
    int group = 0;
    int channel = 0;
    int paramIndex = 0;

    static ParameterRowColumns of (const ParameterTable& table, int row) noexcept;
};

/** What one row sends for one value. */
struct ParameterMessage
{
    enum class Route
    {
        nothing,
        channelBlock, // block: controllers, delayed by the caller's latency
        programSelect, // channel and number: through the held program selects
        multiSelect, // number: a multi select, at once
        playingMode // block: the playing-mode AddressedEdit, at once
    };

    Route route = Route::nothing;
    MidiBlock block;
    int channel = 0;
    int number = 0;
};

ParameterMessage buildParameterMessage (const ParameterRowColumns& row, int value) noexcept;

//==============================================================================
/** Channel messages for channels 1 to 16, 0 counting as 1; a channel above
    16 or below 0 adds nothing (false). */
bool addNoteOn (MidiBlock& block, int channel, int note, int velocity) noexcept;
bool addNoteOff (MidiBlock& block, int channel, int note) noexcept;
bool addModWheel (MidiBlock& block, int channel, int value) noexcept;
bool addPitchBend (MidiBlock& block, int channel, int value) noexcept;

/** The status byte of a channel message kind on channel 1..16 (0 as 1). */
uint8_t channelStatus (uint8_t kind, int channel) noexcept;
} // namespace InstrumentProtocol

/** The instrument's character code of a one-character text: its code point
    when that lies in 20..159, else 32 (also for an empty text or more than
    one character). */
int nameCharCode (const juce::String& text);
