/*
 * Checks that pushing into every EngineQueues queue and draining to-host MIDI never allocates,
 * even when three times the queue limit is pushed, by counting allocations inside a scope.
 */
#include "engine/EngineQueues.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
struct QuietListener : public stateListener
{
    void stateChanged() override { ++calls; }
    int calls = 0;
};
} // namespace

// The audio and MIDI threads push and drain these; none of it may allocate,
// not even when the queues are full.
TEST (EngineQueuesAllocation, PushesAndTheAudioThreadsDrainNeverAllocate)
{
    // The queues, buffers and listener are all made before the counted scope, so their own
    // allocations are not counted.
    auto queues = std::make_unique<EngineQueues> ([]
                                                  { return (juce::uint32) 1234; });
    auto block = std::make_unique<ToHostMidiBuffer>();
    auto hostChanges = std::make_unique<HostChangeQueue>();
    QuietListener editor;
    queues->addStateListener (&editor);

    {
        const ScopedAllocationCount count;
        for (int i = 0; i < 3 * EngineQueues::QueueLimit; ++i)
        {
            queues->pushStatusEvent (i);
            queues->pushParameterEvent (i % 2314, i);
            hostChanges->push (i % 2314, i);
            queues->echoModWheelToHost (1, i & 0x7F);
            queues->echoPitchBendToHost (2, i & 0x3FFF);
            const juce::uint8 note[] = { 0x90, 60, 1 };
            queues->copyToHost (note, 3);
            if (i % 64 == 0)
                queues->takeToHostMessages (*block);
        }
        EXPECT_EQ (count.count(), 0);
    }

    // Two state changes per iteration reach the listener, 6 × QueueLimit over 3 × QueueLimit
    // iterations, even after the queues are full.
    EXPECT_EQ (editor.calls, 6 * EngineQueues::QueueLimit);
    // The expected size is 2314 rows plus the pushes beyond HostChangeQueue::capacity.
    EXPECT_EQ (hostChanges->size(), 2314 + (3 * EngineQueues::QueueLimit - HostChangeQueue::capacity));
}
