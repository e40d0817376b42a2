#pragma once

/** Opens the MIDI input or output at an index of that direction's device
    list; the engine implements it for the MIDI setup window. */
class MIDI_OUTListener
{
public:
    virtual ~MIDI_OUTListener() = default;

    virtual void openPort (bool isInput, int index) = 0;
};
