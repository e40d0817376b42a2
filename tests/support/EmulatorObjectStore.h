#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

/** The instrument's side of object transfers, for the instrument emulator and
    for tests that script the instrument directly: a store of objects per
    type and id that answers object requests ('Z' 0x20) with the object's
    information or its absence, and chunk requests ('Z' 0x00) with data
    chunks in the 7-in-8 packing.

    Faults can be switched on per id (or for every id) to play an instrument
    that misbehaves. Requests are read here on their own terms, not with the
    plug-in's parser, so the two check each other. Thread-safe. */
class EmulatorObjectStore
{
public:
    struct Faults
    {
        /** Requests get no answer at all. */
        bool noReply = false;

        /** The object request is answered with this reply code (2, 4, 6 to
            10, or any other) in place of the information. */
        int errorCode = 0;

        /** Chunk requests are answered with this reply code in place of the
            data (3: the object has gone since its information was sent). */
        int chunkReplyCode = 0;

        /** The information names another type or id than asked for. */
        int informationTypeDelta = 0;
        int informationIdDelta = 0;

        /** Chunks name another type or id than asked for. */
        int chunkTypeDelta = 0;
        int chunkIdDelta = 0;

        /** Every chunk is sent twice. */
        bool duplicateChunk = false;

        /** Chunks carry this many more (negative: fewer) packed bytes than
            their length names (the length itself stays as asked). */
        int chunkByteDelta = 0;

        /** Chunks name this much more than asked for (their data follows the
            length they name). */
        int chunkLengthDelta = 0;

        /** The information announces size 0. */
        bool announceSizeZero = false;

        /** Replies are cut to this many bytes, F7 included (0: whole). */
        int truncateReplyTo = 0;

        /** A master data message follows each reply at once. */
        bool unsolicitedAfterReply = false;

        /** Each reply is delivered as this many pieces: the first without its
            F7, the others without F0. */
        int splitInto = 1;

        /** Delay of the replies to a request. */
        double delayMs = 0.0;
    };

    /** One message to send, delayMs after the request came in; the replies
        to one request share their delay and go out in the order given. */
    struct Reply
    {
        std::vector<uint8_t> bytes;
        double delayMs = 0.0;
    };

    EmulatorObjectStore();
    ~EmulatorObjectStore();

    /** Stores an object: its bytes and its 20 name bytes (a shorter name is
        padded with blanks). */
    void setObject (int objectType, int objectId, std::vector<uint8_t> bytes, const juce::String& name);
    void setObjectWithNameBytes (int objectType, int objectId, std::vector<uint8_t> bytes, const std::array<uint8_t, 20>& nameBytes);
    void removeObject (int objectType, int objectId);

    void setFaults (int objectId, const Faults& faults);
    void setFaultsForEveryId (const Faults& faults);
    void clearFaults();

    /** The answer to one message on the wire (F0 ... F7): no reply for
        anything but a transfer request. */
    std::vector<Reply> answer (const uint8_t* message, size_t size);

    /** Every transfer request answered (or not), as on the wire. */
    std::vector<std::vector<uint8_t>> getRequests() const;
    void clearRequests();

    //==============================================================================
    // The replies as the instrument frames them.
    static std::vector<uint8_t> makeInformationReply (int objectType, int objectId, int size, const std::array<uint8_t, 20>& nameBytes);
    static std::vector<uint8_t> makeChunkReply (int objectType, int objectId, int offset, int length, const uint8_t* data, size_t numBytes);
    static std::vector<uint8_t> makeCodeReply (int code, int objectType, int objectId);

    /** A master data message (command 4, sub-type 3), as the instrument
        sends when its master data changes. */
    static std::vector<uint8_t> makeUnsolicitedDataMessage();

    /** A request read back from the wire. */
    struct Request
    {
        bool isChunkRequest = false;
        int objectType = 0;
        int objectId = 0;
        int offset = 0;
        int length = 0;
    };

    /** False for anything but a 13-byte object request or a 19-byte chunk
        request. */
    static bool readRequest (const std::vector<uint8_t>& message, Request& request);

private:
    struct StoredObject
    {
        std::vector<uint8_t> bytes;
        std::array<uint8_t, 20> nameBytes {};
    };

    Faults faultsFor (int objectId) const;
    std::vector<Reply> deliver (std::vector<uint8_t> reply, const Faults& faults) const;

    mutable std::mutex mutex;
    std::map<std::pair<int, int>, StoredObject> objects;
    std::map<int, Faults> faultsById;
    Faults faultsForAll;
    bool hasFaultsForAll = false;
    std::vector<std::vector<uint8_t>> requests;
};
