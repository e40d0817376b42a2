#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** A gate on the ways from the message thread into an object that another
    thread may destroy while the message thread is not held (see
    MessageThreadHold). Each way in is a relay that the message thread calls
    in the object's place and that passes the call on only while the gate is
    open.

    Closing the gate returns once a call that is passing already has
    returned; none passes afterwards. The relays must then outlive every
    message that may still reach them, which the object's owner sees to by
    handing them to the message thread. */
class MessageThreadGate
{
public:
    MessageThreadGate() = default;

    /** Runs f unless the gate is closed, keeping it from closing meanwhile. */
    template <typename Function>
    void pass (Function&& f)
    {
        const juce::ScopedLock passing (lock);

        if (open)
            f();
    }

    /** Shuts the gate, after a call passing on any thread has returned. */
    void close();

    /** Passes a change message on to a listener. */
    class ChangeRelay : public juce::ChangeListener
    {
    public:
        ChangeRelay (MessageThreadGate& gate, juce::ChangeListener& target);
        void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    private:
        MessageThreadGate& gate;
        juce::ChangeListener& target;

        JUCE_DECLARE_NON_COPYABLE (ChangeRelay)
    };

    /** A call posted to the message thread (any number of posts before it
        runs make one call), which runs through the gate. */
    class CallRelay : public juce::AsyncUpdater
    {
    public:
        CallRelay (MessageThreadGate& gate, std::function<void()> function);
        ~CallRelay() override;
        void handleAsyncUpdate() override;

    private:
        MessageThreadGate& gate;
        std::function<void()> function;

        JUCE_DECLARE_NON_COPYABLE (CallRelay)
    };

private:
    // Recursive: a call that passes may run a nested message loop, and a
    // call of another relay then passes inside it.
    juce::CriticalSection lock;
    bool open = true;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadGate)
};
