#pragma once

#include <cstdint>

/** Where the receive run sends its requests: in the plug-in, the engine's
    framed SysEx send; in tests, a fake instrument. */
class TransferRequestSender
{
public:
    virtual ~TransferRequestSender() = default;

    /** A request in the stored layout (four placeholder bytes for the
        header, the command, its data, F7). Only queues it for sending: it
        never waits for the instrument. */
    virtual void sendStoredSysEx (const uint8_t* bytes, int count) = 0;
};
