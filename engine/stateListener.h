#pragma once

/** Told that the engine pushed to one of the editor's queues. Called with the
    engine lock held, on whichever thread pushed: an implementation only
    schedules an update on the message thread and returns at once. */
class stateListener
{
public:
    virtual ~stateListener() = default;

    virtual void stateChanged() = 0;
};
