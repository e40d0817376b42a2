/*
 * Closes the gate under the same recursive lock that pass() holds, and routes change messages and
 * posted calls through pass(), so none reaches its target once close() has returned.
 */
#include "plugin/MessageThreadGate.h"

void MessageThreadGate::close()
{
    // Waits here until any call passing on another thread has returned.
    const juce::ScopedLock closing (lock);
    open = false;
}

//==============================================================================
MessageThreadGate::ChangeRelay::ChangeRelay (MessageThreadGate& g, juce::ChangeListener& t)
    : gate (g)
    , target (t)
{
}

void MessageThreadGate::ChangeRelay::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    gate.pass ([this, source]
               { target.changeListenerCallback (source); });
}

//==============================================================================
MessageThreadGate::CallRelay::CallRelay (MessageThreadGate& g, std::function<void()> f)
    : gate (g)
    , function (std::move (f))
{
}

MessageThreadGate::CallRelay::~CallRelay()
{
    // Drops a post that has not run yet.
    cancelPendingUpdate();
}

void MessageThreadGate::CallRelay::handleAsyncUpdate()
{
    gate.pass (function);
}
