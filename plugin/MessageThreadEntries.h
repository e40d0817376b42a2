#pragma once

#include "plugin/MessageThreadGate.h"

#include <functional>
#include <memory>

class MidiCntrState;

/** Every way into the processor from the message thread, behind one gate:
    the engine's host-change broadcaster lists the relay, not the processor,
    and the arrangement's sending is posted through the other relay.

    Where the processor's destructor could not hold the message thread, it
    closes the gate and hands these, with the engine, to the message thread
    (handOver): messages may still reach them after the processor is gone. */
class MessageThreadEntries
{
public:
    MessageThreadEntries (juce::ChangeListener& hostChangesTarget, std::function<void()> sendArrangement);

    MessageThreadGate gate;
    MessageThreadGate::ChangeRelay hostChanges;
    MessageThreadGate::CallRelay arrangementSender;

    /** Takes the engine and the relays its broadcaster lists (their gate
        closed) from a processor whose destructor could not hold the message
        thread, which may be inside a callback of the engine's or come to one
        at any moment. Their destructors run the engine's first, and write
        its settings and bank files:

        - on the message thread, between two messages, as it comes to the
          one posted here, after those posted before it;
        - at JUCE's shut-down where that message never runs, freed with
          JUCE's message queue after JUCE's other objects are gone;
        - where the message loop was told to stop before (the message is
          not posted then), at JUCE's shut-down as well, among the objects
          JUCE deletes there: until then the message thread may still be
          inside a callback of the engine's or come to one posted before
          the stop.

        The engine's MIDI input is stopped here first: it would reach the
        engine from its own thread, and the change messages it sets off
        would be posted even as JUCE's message queue closes its socket and
        is freed. */
    static void handOver (std::unique_ptr<MessageThreadEntries> entries, std::unique_ptr<MidiCntrState> engine);

private:
    JUCE_DECLARE_NON_COPYABLE (MessageThreadEntries)
};
