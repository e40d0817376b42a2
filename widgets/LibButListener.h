#pragma once

class LibBut;

/** Told of every press of a LibBut, on the message thread. An owner may call
    it itself to act as if the button had been pressed. */
class LibButListener
{
public:
    virtual ~LibButListener() = default;

    virtual void libButClicked (LibBut* button, int buttonId) = 0;
};
