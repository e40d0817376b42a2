#pragma once

/** Told of every action in the MIDI setup window, on the message thread. */
class MIDI_SetupListener
{
public:
    virtual ~MIDI_SetupListener() = default;

    /** code: a MIDI_Setup::Code; value: 1 or 0 for a check box, the index
        into the port names for a port pick, 0 for a button. */
    virtual void midiSetupChanged (int code, int value) = 0;
};
