#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The listener list of a widget that tells its owners of a gesture through
    an interface of its own (a button's click, a control's report).

    A listener is added once; there is no removal, because the listeners are
    the widget's owners and outlive it. Notifying calls the listeners from the
    last added to the first, with the lock released, so a listener may add
    listeners or delete the widget from inside its callback: the widget is
    checked before every call, and once it has gone nothing of it (this list
    included) is touched again. Listeners added during a notification are not
    told of it. Message thread. */
template <typename ListenerType>
class ListenerArray
{
public:
    ListenerArray() = default;

    /** Adds the listener unless it is there already. */
    void add (ListenerType* listener)
    {
        const juce::ScopedLock sl (lock);
        listeners.addIfNotAlreadyThere (listener);
    }

    int size() const
    {
        const juce::ScopedLock sl (lock);
        return listeners.size();
    }

    /** Calls `call (listener)` for every listener, from the last added to the
        first, for as long as `notifier` (the widget that owns this list)
        exists. */
    template <typename Callback>
    void callLastAddedFirst (juce::Component& notifier, Callback&& call)
    {
        const juce::Component::SafePointer<juce::Component> alive (&notifier);
        const int count = size();

        for (int i = count - 1; i >= 0; --i)
        {
            if (alive == nullptr)
                return;

            ListenerType* listener = nullptr;
            {
                const juce::ScopedLock sl (lock);
                listener = listeners[i];
            }

            if (listener != nullptr)
                call (*listener);
        }
    }

private:
    juce::Array<ListenerType*> listeners;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE (ListenerArray)
};
