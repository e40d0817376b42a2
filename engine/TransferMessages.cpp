/*
 * Builds object and chunk requests in the stored layout from the instrument protocol's payloads,
 * and parses replies as they arrive. isTransferReply checks the framing and command byte, and
 * replyCodeOf gates on it. Each reader checks its code and minimum length, then decodes 7-bit
 * fields at fixed offsets. A DataChunk points into the message it was read from, so that message
 * must outlive it.
 */
#include "engine/TransferMessages.h"

#include "engine/InstrumentProtocol.h"

#include <algorithm>

namespace TransferMessages
{
namespace
{
constexpr uint8_t startOfExclusive = 0xf0;
constexpr uint8_t endOfExclusive = 0xf7;

// Wire offsets of a reply.
constexpr size_t commandOffset = 5;
constexpr size_t codeOffset = 6;
constexpr size_t typeOffset = 8;
constexpr size_t idOffset = 10;
constexpr size_t sizeOffset = 12;
// It is the same offset as sizeOffset: a chunk reply puts its 21-bit offset where an information
// reply puts its size.
constexpr size_t chunkOffsetOffset = 12;
constexpr size_t chunkLengthOffset = 15;
constexpr size_t nameOffset = 16;
constexpr size_t packedDataOffset = 18;
constexpr size_t closingBytes = 3; // two bytes not read, then F7

// A request in its stored layout: the placeholders, the payload the ports
// frame, then F7.
template <size_t payloadSize>
std::array<uint8_t, placeholderBytes + payloadSize + 1> storedRequest (const std::array<uint8_t, payloadSize>& payload) noexcept
{
    // The array is value-initialised, so the placeholder bytes stay zero until the ports write the
    // header over them.
    std::array<uint8_t, placeholderBytes + payloadSize + 1> request {};
    std::copy (payload.begin(), payload.end(), request.begin() + placeholderBytes);
    request.back() = endOfExclusive;
    return request;
}
} // namespace

ObjectRequest makeObjectRequest (int objectType, int objectId) noexcept
{
    return storedRequest (InstrumentProtocol::objectRequestPayload (objectType, objectId));
}

ChunkRequest makeChunkRequest (int objectType, int objectId, int offset, int length) noexcept
{
    return storedRequest (InstrumentProtocol::chunkRequestPayload (objectType, objectId, offset, length));
}

int read14 (const uint8_t* groups) noexcept
{
    // High bits are masked off. For example, groups 0x05 0x02 give 5 + 2 * 128 = 261.
    return (groups[0] & 0x7f) | ((groups[1] & 0x7f) << 7);
}

int read21 (const uint8_t* groups) noexcept
{
    // The result ranges from 0 to 2097151.
    return (groups[0] & 0x7f) | ((groups[1] & 0x7f) << 7) | ((groups[2] & 0x7f) << 14);
}

bool isTransferReply (const uint8_t* message, size_t size) noexcept
{
    // The smallest reply holds its code and the closing F7.
    if (message == nullptr || size < codeOffset + 2)
        return false;

    if (message[0] != startOfExclusive || ! InstrumentProtocol::hasInstrumentHeader (message)
        || message[size - 1] != endOfExclusive)
        return false;

    // 'Z' and '['.
    return message[commandOffset] == SysExCommand::objectTransfer || message[commandOffset] == SysExCommand::transferReply;
}

int replyCodeOf (const uint8_t* message, size_t size) noexcept
{
    // -1 never matches a TransferReplyCode, whose values run from 1 to 10.
    return isTransferReply (message, size) ? message[codeOffset] : -1;
}

bool readObjectInformation (const uint8_t* message, size_t size, ObjectInformation& result) noexcept
{
    if (replyCodeOf (message, size) != static_cast<int> (TransferReplyCode::objectInformation)
        || size < sizeOffset + 3 + 1)
        return false;

    result = {};
    result.objectType = read14 (message + typeOffset);
    result.objectId = read14 (message + idOffset);
    result.objectSize = read21 (message + sizeOffset);

    // Only bytes inside the message are copied, so the copy can include the closing F7. Name bytes
    // past the end stay 0 from the reset above.
    for (size_t i = 0; i < result.nameBytes.size() && nameOffset + i < size; ++i)
        result.nameBytes[i] = message[nameOffset + i];

    return true;
}

bool readDataChunk (const uint8_t* message, size_t size, DataChunk& result) noexcept
{
    // A chunk reply needs 18 header bytes plus 3 closing bytes. At exactly 21 bytes, packedSize is
    // 0.
    if (replyCodeOf (message, size) != static_cast<int> (TransferReplyCode::dataChunk)
        || size < packedDataOffset + closingBytes)
        return false;

    result = {};
    result.objectType = read14 (message + typeOffset);
    result.objectId = read14 (message + idOffset);
    result.offset = read21 (message + chunkOffsetOffset);
    result.length = read21 (message + chunkLengthOffset);
    // The pointer refers to the caller's message, and no bytes are copied.
    result.packedData = message + packedDataOffset;
    // For example, a 100-byte reply holds 100 - 18 - 3 = 79 packed bytes.
    result.packedSize = size - packedDataOffset - closingBytes;
    return true;
}
} // namespace TransferMessages
