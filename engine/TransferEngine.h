#pragma once

#include "engine/TransferRequestSender.h"

class FIFO_Class;
class ZJQClass;

/** What the receive dialog needs of the engine: the transfer receiver and
    the object model it stores into, the request send, and the transfer mode
    in which the MIDI input hands every instrument message to the receiver. */
class TransferEngine : public TransferRequestSender
{
public:
    ~TransferEngine() override = default;

    virtual FIFO_Class& getTransferReceiver() = 0;
    virtual ZJQClass& getObjectModel() = 0;

    /** Sets or clears the engine's bulk (transfer) mode. */
    virtual void setBulkMode (bool shouldBeOn) = 0;
};
