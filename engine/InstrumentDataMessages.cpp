/*
 * Checks SysEx messages from the instrument and copies program, master and multi data from them
 * into the model. apply accepts only what isDataMessage passes. It then dispatches on the command
 * byte to one writer per kind. Each writer reads the slot, sub-type and part bytes at fixed
 * offsets and decodes the septets that follow. The multi writer copies fixed-size areas into the
 * common block, or a whole block into a zone, and then notifies the multi object's listeners; the
 * program and master writers send no notification here.
 */
#include "engine/InstrumentDataMessages.h"

#include "engine/InstrumentProtocol.h"
#include "engine/SevenBitPacking.h"
#include "model/ZJQClass.h"

namespace
{
// Byte positions within a data message, counted from the F0.
enum Offset
{
    commandAt = 5,
    slotAt = 8,
    subTypeAt = 9,
    partAt = 10,
    takenAt = 11,
    payloadAt = 12
};

constexpr int numChannels = 16;

/** The septets from position to the end (the decoder leaves out the F7). */
juce::MemoryBlock unpackFrom (const uint8_t* message, int size, int position)
{
    // A message that ends at or before the requested position gives an empty block rather than a
    // read past its end.
    if (position >= size)
        return {};

    return unpackSevenBit (message + position, (size_t) (size - position));
}

// Multi data: the common block's areas, by layout.
constexpr int multiNameSize = 20;
constexpr int multiNameAt = 12;
constexpr int multiCommonMessageSize = 85;
// The septets start right after the name area: 12 + 20 = 32.
constexpr int multiCommonSeptetsAt = 32;
constexpr int multiCommonPartSize = 45;
constexpr int multiCommonPartOffset = 23;
constexpr int multiVoiceMessageSize = 464;
constexpr int multiVoicePartSize = 394;
constexpr int multiVoiceOffsetLong = 68;
constexpr int multiVoiceOffsetShort = 50;

// Program data: the messages taken only at their fixed lengths.
constexpr int programSub2MessageSize = 119;
} // namespace

bool InstrumentDataMessages::isDataMessage (const uint8_t* message, int size) noexcept
{
    // The size is checked before bytes 5, 8 and 11 are read, so every index used below lies inside
    // the message.
    if (message == nullptr || size < minimumSize || ! InstrumentProtocol::hasInstrumentHeader (message))
        return false;

    const auto command = message[commandAt];

    return command != SysExCommand::transferReply && command >= SysExCommand::programData && command <= SysExCommand::otherData
           && message[slotAt] != notTakenSlot && message[takenAt] == 1;
}

bool InstrumentDataMessages::isMasterProgramMessage (const uint8_t* message, int size) noexcept
{
    // Only the command and sub-type are tested; slot and byte 11 are not, so this can be true for
    // a message that apply ignores.
    return message != nullptr && size >= 11 && InstrumentProtocol::hasInstrumentHeader (message)
           && message[commandAt] == SysExCommand::masterData && message[subTypeAt] == 3;
}

void InstrumentDataMessages::apply (ZJQClass& model, const uint8_t* message, int size)
{
    if (! isDataMessage (message, size))
        return;

    // Commands inside the accepted range other than these three pass the check but change nothing.
    switch (message[commandAt])
    {
        case SysExCommand::programData:
            applyProgramData (model, message, size);
            break;
        case SysExCommand::masterData:
            applyMasterData (model, message, size);
            break;
        case SysExCommand::multiData:
            applyMultiData (model, message, size);
            break;
        default:
            break;
    }
}

void InstrumentDataMessages::applyProgramData (ZJQClass& model, const uint8_t* message, int size)
{
    const auto channel = (int) message[slotAt];

    // The slot byte picks the channel's edit object; a slot beyond 16 or beyond the model's edit
    // list is dropped.
    if (channel >= numChannels || channel >= model.programEdits.size())
        return;

    auto& edit = *model.programEdits.getUnchecked (channel);

    // Sub-types 0 and 1 carry data the edit object keeps no place for.
    switch (message[subTypeAt])
    {
        case 2:
            // Only sub-type 2 is size-checked; sub-types 4 and 6 are taken at any length.
            if (size == programSub2MessageSize)
                edit.setChangeKind (ObjProgramEditClass::changeKindSub2);
            break;
        case 4:
            edit.setChangeKind (ObjProgramEditClass::changeKindSub4);
            break;
        case 6:
            // Sub-type 6 also hands over the decoded septets from byte 12 on.
            edit.storeReceivedBlock (unpackFrom (message, size, payloadAt), ObjProgramEditClass::changeKindSub6);
            break;
        default:
            break;
    }
}

void InstrumentDataMessages::applyMasterData (ZJQClass& model, const uint8_t* message, int size)
{
    const auto subType = (int) message[subTypeAt];

    // A sub-type with no block in the master object is dropped before anything is decoded.
    if (ObjMasterClass::blockForSubType (subType) == 0)
        return;

    model.master->replaceBlock (subType, unpackFrom (message, size, payloadAt));
}

void InstrumentDataMessages::applyMultiData (ZJQClass& model, const uint8_t* message, int size)
{
    auto& multi = *model.multi;
    auto& common = multi.getCommon();

    switch (message[subTypeAt])
    {
        case 0:
        {
            // The common block is written only from a message of exactly 85 bytes.
            if (size != multiCommonMessageSize)
                return;

            // The name area: a zero byte ends the name, and the rest of the
            // area is blank, as in every stored name.
            uint8_t name[multiNameSize];
            bool ended = false;

            // Once a zero byte is seen, every later position becomes a space: bytes 'A' 'B' 0 'C'
            // give "AB" followed by 18 spaces.
            for (int i = 0; i < multiNameSize; ++i)
            {
                ended = ended || message[multiNameAt + i] == 0;
                name[i] = ended ? (uint8_t) ' ' : message[multiNameAt + i];
            }

            // The name is written before the part is decoded, so a message whose part has the
            // wrong size still updates the name.
            common.writeBytes (0, name, multiNameSize);

            const auto part = unpackFrom (message, size, multiCommonSeptetsAt);
            // The part area is overwritten only when the decoded size is exactly 45; otherwise it
            // keeps its old bytes.
            if ((int) part.getSize() == multiCommonPartSize)
                common.writeBytes (multiCommonPartOffset, part.getData(), multiCommonPartSize);

            break;
        }

        case 1:
        {
            if (size != multiVoiceMessageSize)
                return;

            const auto part = unpackFrom (message, size, payloadAt);
            if ((int) part.getSize() != multiVoicePartSize)
                return;

            // The same voice bytes go to offset 68 or 50, depending on which layout the common
            // block currently has.
            common.writeBytes (common.isLongLayout() ? multiVoiceOffsetLong : multiVoiceOffsetShort, part.getData(), multiVoicePartSize);
            break;
        }

        case 2:
        {
            // Read as a signed byte, so a part byte of 0x80 or more becomes negative and is
            // rejected below.
            const auto zone = (int) (int8_t) message[partAt];

            // A zone may be at most two above the current zone count, and it must also lie below
            // the number of zone objects.
            if (zone < 0 || zone >= ObjMultiClass::numZoneObjects || zone > common.getZoneCount() + 1)
                return;

            // The listeners below are notified even when no zone object exists for this index.
            if (auto* target = multi.getZone (zone))
                target->setData (unpackFrom (message, size, payloadAt));

            break;
        }

        default:
            return;
    }

    // Reached only through a break; dropped messages and unknown sub-types return earlier and
    // notify no one.
    multi.sendChangeMessage();
}
