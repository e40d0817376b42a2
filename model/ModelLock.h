#pragma once

#include <juce_core/juce_core.h>

/** Holds the object model's lock, when the object was given one, for the life
    of a scope.

    The whole object model shares one recursive lock, owned by ZJQClass and
    handed to every object it creates (setLock). An object made on its own,
    as in a unit test, has none and locks nothing. */
class ScopedModelLock
{
public:
    explicit ScopedModelLock (const juce::CriticalSection* lockToHold) noexcept
        : lock (lockToHold)
    {
        if (lock != nullptr)
            lock->enter();
    }

    ~ScopedModelLock()
    {
        if (lock != nullptr)
            lock->exit();
    }

private:
    const juce::CriticalSection* lock;

    JUCE_DECLARE_NON_COPYABLE (ScopedModelLock)
};
