#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/** The reply byte of an object transfer (offset 6 of a 'Z' reply). Codes 2,
    4 and 6 to 10 report errors; the receiver waits on them. */
enum class TransferReplyCode : int
{
    dataChunk = 1,
    badChecksum = 2,
    objectAbsent = 3,
    objectNotFound = 4,
    objectInformation = 5,
    objectNotPrepared = 6,
    sizeOrOffsetBad = 7,
    noMemoryToProcess = 8,
    objectBeingEdited = 9,
    mismatchedTypeAndId = 10
};

/** Layouts of the object-transfer requests and replies. Every number is
    sent in 7-bit groups, least significant group first.

    Requests are built in the stored layout that the ports' framing expects:
    four placeholder bytes that are replaced by F0 07 46 03 and the device
    byte, then the command and its data, then F7. Replies are read as they
    arrive on the wire, F0 at offset 0. */
namespace TransferMessages
{
/** The most object bytes asked for in one chunk. */
constexpr int maxChunkBytes = 2048;

/** The placeholder bytes in front of a stored request. */
constexpr int placeholderBytes = 4;

/** 'Z' 0x20: type and id (12 stored bytes, 13 on the wire). */
using ObjectRequest = std::array<uint8_t, 12>;

/** 'Z' 0x00: type, id, chunk offset and length (18 stored bytes, 19 on the
    wire). */
using ChunkRequest = std::array<uint8_t, 18>;

ObjectRequest makeObjectRequest (int objectType, int objectId) noexcept;
ChunkRequest makeChunkRequest (int objectType, int objectId, int offset, int length) noexcept;

/** A 14-bit or 21-bit number read from its 7-bit groups. */
int read14 (const uint8_t* groups) noexcept;
int read21 (const uint8_t* groups) noexcept;

/** True for a complete instrument message (F0 07 46 03 ... F7) whose command
    byte is 'Z' or '['. */
bool isTransferReply (const uint8_t* message, size_t size) noexcept;

/** The reply code of a transfer reply (-1 when the message is none). */
int replyCodeOf (const uint8_t* message, size_t size) noexcept;

/** An object-information reply: its type, id, size and 20 name bytes (the
    bytes the message holds at offsets 16 to 35; what the message does not
    reach is left 0). */
struct ObjectInformation
{
    int objectType = 0;
    int objectId = 0;
    int objectSize = 0;
    std::array<uint8_t, 20> nameBytes {};
};

/** Reads an object-information reply; false when the message is not one or
    is too short to hold its size. */
bool readObjectInformation (const uint8_t* message, size_t size, ObjectInformation& result) noexcept;

/** A data-chunk reply: type, id, chunk offset and length, and where its
    packed data lies inside the message. */
struct DataChunk
{
    int objectType = 0;
    int objectId = 0;
    int offset = 0;
    int length = 0;
    const uint8_t* packedData = nullptr;
    size_t packedSize = 0;
};

/** Reads a data-chunk reply; false when the message is not one or is too
    short for its header and its three closing bytes. */
bool readDataChunk (const uint8_t* message, size_t size, DataChunk& result) noexcept;
} // namespace TransferMessages
