#pragma once

#include <juce_core/juce_core.h>

/** The engine's status queue as the audio thread reaches it: the editor reads
    the host's notes, controllers, bend and program changes from it.

    The audio thread must not wait for the queue's lock, so a push either
    appends every word given, in order, or none of them. */
class StatusEventSink
{
public:
    virtual ~StatusEventSink() = default;

    /** Appends the `StatusEvent` words in order and returns true, or appends
        nothing and returns false when another thread holds the queue's lock. */
    virtual bool tryPushStatusEvents (const juce::uint32* words, int count) = 0;
};
