#pragma once

#include "engine/MidiCntrState.h"
#include "engine/VirtualMidiBackend.h"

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
