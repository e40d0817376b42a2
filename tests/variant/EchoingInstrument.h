#pragma once

#include "standins/VirtualMidiBackend.h"
#include "support/InstrumentEmulator.h"

#include <juce_core/juce_core.h>

/** The emulated instrument on two virtual devices, "Tamro Out" (the plug-in
    sends on it) and "Tamro In" (the plug-in listens to it), answering what it
    takes in a way a host sees once the plug-in copies the instrument's MIDI
    to the host:
    - a note-on is played straight back;
    - a plain controller (channel c, number n, value v) comes back as a
      note-off on channel c, key n, velocity v;
    - a complete AddressedEdit group comes back on its channel as bank
      select MSBs carrying kind, the four address fields and the value
      field's high and low halves, then an all-notes-off (value 0);
    - a program select comes back on its channel as two bank select MSBs
      carrying the program's high and low halves, then an all-notes-off
      with value 1, all 2.5 s later (past the input mute that choosing an
      arrangement starts);
    - a clock tick comes back as a note-on on channel 16, key 127,
      velocity 1; a start as velocity 2, a continue as 3, a stop as 4.
    Everything it takes is also recorded as the emulator does. */
class EchoingInstrument
{
public:
    static constexpr const char* outputId = "tamro-out";
    static constexpr const char* inputId = "tamro-in";

    EchoingInstrument();
    ~EchoingInstrument();

    VirtualMidiBackend backend;

private:
    void receive (const uint8_t* data, int size);

    InstrumentEmulator emulator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EchoingInstrument)
};
