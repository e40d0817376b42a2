#pragma once

#include "engine/MidiCntrState.h"
#include "standins/VirtualMidiBackend.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

/** Lists one virtual instrument port pair ("tamro-out" to the instrument,
    "tamro-in" from it) and opens both on the engine, as a user choosing the
    ports in the MIDI setup window would. */
inline void openVirtualInstrumentPorts (VirtualMidiBackend& backend, MidiCntrState& engine)
{
    backend.addOutput ("Tamro MIDI", "tamro-out");
    backend.addInput ("Tamro MIDI", "tamro-in");
    engine.ports->updateDeviceList (false);
    engine.ports->updateDeviceList (true);
    engine.openPort (false, 0);
    engine.openPort (true, 0);
}

/** Waits, however long the machine takes, until what the engine was asked to
    send has reached the instrument's port: the messages queued for the
    message thread (the host's halves among them) have run, the hold of
    repeated program selects has ended and sent what it held, and every
    message has been delivered at its due time; then until what the
    instrument answered has been handled, and what the engine sent in turn
    (an identity reply's editor notice) has arrived too. Waits for no time
    beyond that, so a check made afterwards that nothing else was sent does
    not depend on how fast the machine is. */
inline bool settleSends (VirtualMidiBackend& backend, MidiCntrState& engine)
{
    const auto sendsOut = [&backend, &engine]
    {
        return pumpQueuedMessages()
               && pumpMessagesUntil ([&engine]
                                     { return ! engine.ports->isSelectTimerRunning(); })
               && pumpQueuedMessages() && backend.waitUntilDelivered ("tamro-out", hangLimitMilliseconds);
    };

    return sendsOut() && backend.waitUntilInputIdle ("tamro-in", hangLimitMilliseconds) && sendsOut();
}

/** Every message the engine has sent to the instrument's port since the last
    call, in order, once the backend has delivered them; forgets them. The
    emulator's own records are cleared with them, so the two stay in step. */
template <typename Instrument>
std::vector<std::vector<uint8_t>> takeSentToInstrument (VirtualMidiBackend& backend, Instrument& instrument)
{
    EXPECT_TRUE (backend.waitUntilDelivered ("tamro-out", hangLimitMilliseconds));
    std::vector<std::vector<uint8_t>> result;

    for (const auto& block : backend.getRecordedBlocks ("tamro-out"))
        for (const auto& m : block.messages)
            result.push_back (m.bytes);

    backend.clearRecordedBlocks ("tamro-out");
    instrument.clearRecords();
    return result;
}
