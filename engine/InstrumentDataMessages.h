#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

class ZJQClass;

/** The instrument's program, master and multi data messages
    (F0 07 46 03 <device> <command> .. <slot> <sub-type> <part> 01 <septets> F7)
    written into the object model.

    Each message is read only inside its own bytes and each write is bounded
    by the object it goes into; a message that does not fit is dropped. The
    caller holds the engine lock (the message thread reads what is written);
    the model objects take the model lock themselves. */
class InstrumentDataMessages
{
public:
    static constexpr int minimumSize = 14;
    static constexpr int notTakenSlot = 0x20;

    /** Whether a message (F0 through F7) is a data message the model takes:
        at least 14 bytes, command 2 to 13 (0x5B never), slot byte not 0x20
        and byte 11 equal to 1. */
    static bool isDataMessage (const uint8_t* message, int size) noexcept;

    /** Writes a data message into the model; anything else does nothing. */
    static void apply (ZJQClass& model, const uint8_t* message, int size);

    /** Whether the message asks for the channels' programs to follow the
        master data: at least 11 bytes, command 4, sub-type 3. */
    static bool isMasterProgramMessage (const uint8_t* message, int size) noexcept;

private:
    static void applyProgramData (ZJQClass& model, const uint8_t* message, int size);
    static void applyMasterData (ZJQClass& model, const uint8_t* message, int size);
    static void applyMultiData (ZJQClass& model, const uint8_t* message, int size);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstrumentDataMessages)
};
