#pragma once

class StsBut;

/** Told of every press of a StsBut, on the message thread. */
class stsbutListener
{
public:
    virtual ~stsbutListener() = default;

    virtual void stsbutClicked (StsBut* button, int buttonId) = 0;
};
