#pragma once

#include <cstdint>
#include <vector>

/** The state of a receive run: the ids, the object being joined and what
    the run waits for. It is kept by the transfer receiver (FIFO_Class) for
    the engine's whole life and worked on by the progress dialog's
    ObjectReceiver, on the message thread only. */
struct TransferRunState
{
    /** transferState once a run has been started: receiving a range of ids. */
    static constexpr int receivingRange = 786;

    /** What the one outstanding request asks for. */
    enum class Awaiting
    {
        nothing,
        objectReply, // an object request: its information or its absence
        chunk // a chunk request
    };

    int lastId = 0;
    int firstId = 0;
    int transferState = 0;
    bool active = false;
    int currentId = 0;
    int objectType = 0;

    /** The size named by the latest reply taken: the object's size after its
        information, the chunk's length after a chunk. */
    int declaredSize = 0;

    /** Offset of the latest chunk requested, then received. */
    int chunkOffset = 0;

    /** The size of the object being joined; 0 after a run ends. */
    int totalSize = 0;

    /** The object's chunks joined so far; never more than totalSize bytes. */
    std::vector<uint8_t> objectBuffer;

    Awaiting awaiting = Awaiting::nothing;

    /** The length asked for by the outstanding chunk request. */
    int requestedLength = 0;

    /** Outcomes of the run so far. */
    int storedCount = 0;
    int notStoredCount = 0;
    int absentCount = 0;
};
