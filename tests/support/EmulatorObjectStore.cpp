/*
 * Plays the instrument's side of object transfers. answer checks one incoming message with
 * readRequest, records it, looks up the stored object and the faults for its id, and builds an
 * information, chunk or code reply. deliver then truncates or splits that reply, may append an
 * unsolicited message, and gives each piece the fault's delay. One mutex guards the objects, the
 * faults and the request log.
 */
#include "tests/support/EmulatorObjectStore.h"

#include "engine/SevenBitPacking.h"

#include <algorithm>

namespace
{
// readRequest matches incoming messages on the first four bytes; every reply begins with all five.
constexpr uint8_t header[] = { 0xf0, 0x07, 0x46, 0x03, 0x00 };
constexpr uint8_t transferCommand = 0x5a;

// Appends the lowest seven bits first, so 200 in two groups gives 0x48 then 0x01; any bits above
// the last group are dropped.
void add7BitGroups (std::vector<uint8_t>& out, int value, int groups)
{
    for (int i = 0; i < groups; ++i)
        out.push_back (static_cast<uint8_t> ((value >> (7 * i)) & 0x7f));
}

// Undoes add7BitGroups and ignores each byte's top bit; the caller must already know that offset
// plus groups lies inside the message.
int read7BitGroups (const std::vector<uint8_t>& message, size_t offset, int groups)
{
    int value = 0;

    for (int i = 0; i < groups; ++i)
        value |= (message[offset + (size_t) i] & 0x7f) << (7 * i);

    return value;
}

// Every reply starts with these eight bytes: header, transfer command, reply code and a zero byte.
std::vector<uint8_t> replyStart (int code)
{
    std::vector<uint8_t> reply;
    reply.reserve (64);
    reply.assign (std::begin (header), std::end (header));
    reply.push_back (transferCommand);
    reply.push_back (static_cast<uint8_t> (code));
    reply.push_back (0);
    return reply;
}
} // namespace

EmulatorObjectStore::EmulatorObjectStore() = default;
EmulatorObjectStore::~EmulatorObjectStore() = default;

void EmulatorObjectStore::setObject (int objectType, int objectId, std::vector<uint8_t> bytes, const juce::String& name)
{
    // The name is copied one UTF-8 byte at a time. A name longer than 20 bytes is cut, possibly
    // inside a character; a shorter one keeps the blank fill after it.
    std::array<uint8_t, 20> nameBytes;
    nameBytes.fill (' ');
    const auto* text = name.toRawUTF8();

    for (size_t i = 0; i < nameBytes.size() && text[i] != 0; ++i)
        nameBytes[i] = static_cast<uint8_t> (text[i]);

    setObjectWithNameBytes (objectType, objectId, std::move (bytes), nameBytes);
}

void EmulatorObjectStore::setObjectWithNameBytes (int objectType, int objectId, std::vector<uint8_t> bytes, const std::array<uint8_t, 20>& nameBytes)
{
    const std::lock_guard<std::mutex> lock (mutex);
    objects[{ objectType, objectId }] = StoredObject { std::move (bytes), nameBytes };
}

void EmulatorObjectStore::removeObject (int objectType, int objectId)
{
    const std::lock_guard<std::mutex> lock (mutex);
    objects.erase ({ objectType, objectId });
}

void EmulatorObjectStore::setFaults (int objectId, const Faults& faults)
{
    const std::lock_guard<std::mutex> lock (mutex);
    // Replaces the whole fault set for this id; it is not merged with the faults for every id.
    faultsById[objectId] = faults;
}

void EmulatorObjectStore::setFaultsForEveryId (const Faults& faults)
{
    const std::lock_guard<std::mutex> lock (mutex);
    faultsForAll = faults;
    hasFaultsForAll = true;
}

void EmulatorObjectStore::clearFaults()
{
    const std::lock_guard<std::mutex> lock (mutex);
    faultsById.clear();
    faultsForAll = {};
    hasFaultsForAll = false;
}

// The caller must hold the mutex. Faults set for this id take precedence over the faults for every
// id, and those take precedence over no faults.
EmulatorObjectStore::Faults EmulatorObjectStore::faultsFor (int objectId) const
{
    const auto found = faultsById.find (objectId);

    if (found != faultsById.end())
        return found->second;

    return hasFaultsForAll ? faultsForAll : Faults {};
}

std::vector<std::vector<uint8_t>> EmulatorObjectStore::getRequests() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return requests;
}

void EmulatorObjectStore::clearRequests()
{
    const std::lock_guard<std::mutex> lock (mutex);
    requests.clear();
}

bool EmulatorObjectStore::readRequest (const std::vector<uint8_t>& message, Request& request)
{
    // Each request is at least 13 bytes, with the transfer command at byte 5 and a closing F7. The
    // exact size for each kind is checked below.
    if (message.size() < 13 || ! std::equal (std::begin (header), std::begin (header) + 4, message.begin())
        || message[5] != transferCommand || message.back() != 0xf7)
        return false;

    request = {};
    request.objectType = read7BitGroups (message, 8, 2);
    request.objectId = read7BitGroups (message, 10, 2);

    // Byte 6 tells the kinds apart. Type and id sit at bytes 8 and 10 in both kinds, and a chunk
    // request adds three-group offset and length at bytes 12 and 15.
    if (message[6] == 0x20 && message.size() == 13)
        return true;

    if (message[6] == 0x00 && message.size() == 19)
    {
        request.isChunkRequest = true;
        request.offset = read7BitGroups (message, 12, 3);
        request.length = read7BitGroups (message, 15, 3);
        return true;
    }

    return false;
}

std::vector<EmulatorObjectStore::Reply> EmulatorObjectStore::answer (const uint8_t* message, size_t size)
{
    const std::vector<uint8_t> bytes (message, message + size);
    Request request;

    if (! readRequest (bytes, request))
        return {};

    const std::lock_guard<std::mutex> lock (mutex);
    // The request is recorded before its faults are looked up, so a request that noReply leaves
    // unanswered still appears in getRequests.
    requests.push_back (bytes);

    const auto faults = faultsFor (request.objectId);

    if (faults.noReply)
        return {};

    const auto found = objects.find ({ request.objectType, request.objectId });

    if (! request.isChunkRequest)
    {
        // A missing object gets code 3 before errorCode is checked, so an error fault only shows
        // for a stored object.
        if (found == objects.end())
            return deliver (makeCodeReply (3, request.objectType, request.objectId), faults);

        if (faults.errorCode != 0)
            return deliver (makeCodeReply (faults.errorCode, request.objectType, request.objectId), faults);

        const auto& object = found->second;
        const auto announced = faults.announceSizeZero ? 0 : static_cast<int> (object.bytes.size());
        return deliver (makeInformationReply (request.objectType + faults.informationTypeDelta,
                                              request.objectId + faults.informationIdDelta,
                                              announced, object.nameBytes),
                        faults);
    }

    // For chunk requests the scripted code is checked first, even when the object is stored.
    if (faults.chunkReplyCode != 0)
        return deliver (makeCodeReply (faults.chunkReplyCode, request.objectType, request.objectId), faults);

    if (found == objects.end())
        return deliver (makeCodeReply (4, request.objectType, request.objectId), faults);

    const auto& object = found->second;
    const auto objectSize = static_cast<int> (object.bytes.size());

    // The check uses subtraction so that offset plus length cannot overflow. With 100 stored
    // bytes, offset 90 and length 20 fail because 20 exceeds 10; offset 100 and length 0 pass with
    // no data.
    if (request.offset > objectSize || request.length > objectSize - request.offset)
        return deliver (makeCodeReply (7, request.objectType, request.objectId), faults);

    // The chunk's data, with any bytes past the object as zeros.
    const auto length = request.length + faults.chunkLengthDelta;
    // Example: with 100 stored bytes, offset 96, length 4 and chunkLengthDelta 2, the reply names
    // length 6 and carries 6 bytes, 4 from the object and 2 zeros. A negative total gives no data.
    const auto dataSize = std::max (0, length + faults.chunkByteDelta);
    std::vector<uint8_t> data ((size_t) dataSize, 0);

    for (int i = 0; i < dataSize && request.offset + i < objectSize; ++i)
        data[(size_t) i] = object.bytes[(size_t) (request.offset + i)];

    auto reply = makeChunkReply (request.objectType + faults.chunkTypeDelta, request.objectId + faults.chunkIdDelta,
                                 request.offset, length, data.data(), data.size());
    auto replies = deliver (reply, faults);

    if (faults.duplicateChunk)
    {
        // Each copy passes through deliver separately, so both are truncated and split the same
        // way and each brings its own unsolicited message.
        auto again = deliver (reply, faults);
        replies.insert (replies.end(), again.begin(), again.end());
    }

    return replies;
}

std::vector<EmulatorObjectStore::Reply> EmulatorObjectStore::deliver (std::vector<uint8_t> reply, const Faults& faults) const
{
    // The last byte kept is overwritten with F7, so a 37-byte information reply cut to 10 keeps
    // nine of its own bytes.
    if (faults.truncateReplyTo > 0 && (size_t) faults.truncateReplyTo < reply.size())
    {
        reply.resize ((size_t) faults.truncateReplyTo);
        reply.back() = 0xf7;
    }

    std::vector<Reply> replies;
    // There are never more pieces than bytes and never fewer than one. A 17-byte reply in 3 pieces
    // gives sizes 5, 5 and 7, with the last piece taking the remainder.
    const auto pieces = std::max (1, std::min (faults.splitInto, static_cast<int> (reply.size())));
    const auto pieceSize = reply.size() / (size_t) pieces;

    for (int i = 0; i < pieces; ++i)
    {
        const auto begin = (size_t) i * pieceSize;
        const auto end = i == pieces - 1 ? reply.size() : begin + pieceSize;
        replies.push_back ({ std::vector<uint8_t> (reply.begin() + (long) begin, reply.begin() + (long) end),
                             faults.delayMs });
    }

    if (faults.unsolicitedAfterReply)
        replies.push_back ({ makeUnsolicitedDataMessage(), faults.delayMs });

    return replies;
}

std::vector<uint8_t> EmulatorObjectStore::makeInformationReply (int objectType, int objectId, int size, const std::array<uint8_t, 20>& nameBytes)
{
    // The eight-byte start, two-group type, two-group id, three-group size, a zero byte, 20 name
    // bytes and F7 make 37 bytes.
    auto reply = replyStart (5);
    add7BitGroups (reply, objectType, 2);
    add7BitGroups (reply, objectId, 2);
    add7BitGroups (reply, size, 3);
    reply.push_back (0);
    reply.insert (reply.end(), nameBytes.begin(), nameBytes.end());
    reply.push_back (0xf7);
    return reply;
}

std::vector<uint8_t> EmulatorObjectStore::makeChunkReply (int objectType, int objectId, int offset, int length, const uint8_t* data, size_t numBytes)
{
    // The offset and length named in the reply need not match numBytes; the chunk faults rely on
    // this to produce their mismatches.
    auto reply = replyStart (1);
    add7BitGroups (reply, objectType, 2);
    add7BitGroups (reply, objectId, 2);
    add7BitGroups (reply, offset, 3);
    add7BitGroups (reply, length, 3);

    const auto packed = packSevenBit (data, numBytes);
    const auto* septets = static_cast<const uint8_t*> (packed.getData());
    reply.insert (reply.end(), septets, septets + packed.getSize());

    // Two bytes the receiver does not read, then the end.
    reply.push_back (0);
    reply.push_back (0);
    reply.push_back (0xf7);
    return reply;
}

std::vector<uint8_t> EmulatorObjectStore::makeCodeReply (int code, int objectType, int objectId)
{
    // A code reply is the eight-byte start plus type, id and F7, 13 bytes in all.
    auto reply = replyStart (code);
    add7BitGroups (reply, objectType, 2);
    add7BitGroups (reply, objectId, 2);
    reply.push_back (0xf7);
    return reply;
}

// The message is built from fixed bytes after the header and one eight-byte entry packed the same
// way as chunk data.
std::vector<uint8_t> EmulatorObjectStore::makeUnsolicitedDataMessage()
{
    std::vector<uint8_t> message;
    message.reserve (32);
    message.assign (std::begin (header), std::end (header));

    for (uint8_t b : { 0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0x01 })
        message.push_back (b);

    const uint8_t entry[8] = { 0, 0, 0, 1, 0, 0, 0, 0 };
    const auto packed = packSevenBit (entry, sizeof (entry));
    const auto* septets = static_cast<const uint8_t*> (packed.getData());
    message.insert (message.end(), septets, septets + packed.getSize());
    message.push_back (0xf7);
    return message;
}
