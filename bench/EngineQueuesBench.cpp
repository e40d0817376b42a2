/*
 * Measures the cost of each kind of push into EngineQueues in a tight loop. Each drain is timed
 * after the queue is refilled with the timer paused. HostChangeQueue is also timed alone, for
 * single pushes and for the push that arrives once it is full. The queues get a time function that
 * returns a constant 1000 and one counting listener. Items processed are set per event, so the
 * results read as cost per event.
 */
#include "engine/EngineQueues.h"

#include <benchmark/benchmark.h>

// What a push costs the MIDI input and audio threads, and what a drain costs
// the editor and the audio block, with one editor registered.
namespace
{
// Stands for the one registered editor; stateChanged only counts calls.
struct QuietListener : public stateListener
{
    void stateChanged() override { ++calls; }
    int calls = 0;
};

std::unique_ptr<EngineQueues> makeQueues (QuietListener& listener)
{
    // The function given to the constructor returns 1000 on every call.
    auto queues = std::make_unique<EngineQueues> ([]
                                                  { return (juce::uint32) 1000; });
    queues->addStateListener (&listener);
    return queues;
}
} // namespace

static void BM_PushStatusEvent (benchmark::State& state)
{
    QuietListener listener;
    auto queues = makeQueues (listener);
    int word = 0;

    for (auto _ : state)
        queues->pushStatusEvent (++word);

    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_PushStatusEvent);

static void BM_PushParameterEvent (benchmark::State& state)
{
    QuietListener listener;
    auto queues = makeQueues (listener);
    int value = 0;

    for (auto _ : state)
    {
        ++value;
        // Keeps rows in the range 0 to 2313; value 2315 maps to row 1.
        queues->pushParameterEvent (value % 2314, value);
    }

    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_PushParameterEvent);

// Includes the broadcaster's change message (posted once, then only flagged).
static void BM_QueueHostParameterChange (benchmark::State& state)
{
    QuietListener listener;
    auto queues = makeQueues (listener);
    int value = 0;

    for (auto _ : state)
    {
        ++value;
        // Uses the same row range as the parameter push, so the two figures compare directly.
        queues->queueHostParameterChange (value % 2314, value);
    }

    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_QueueHostParameterChange);

// The host-change queue alone, folding included once it fills up.
static void BM_HostChangeQueuePush (benchmark::State& state)
{
    auto queue = std::make_unique<HostChangeQueue>();
    int value = 0;

    for (auto _ : state)
    {
        ++value;
        // Pushes with no EngineQueues and no listener around, so this is the queue's own cost.
        queue->push (value % 2314, value);
    }

    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_HostChangeQueuePush);

static void BM_EchoModWheelToHost (benchmark::State& state)
{
    QuietListener listener;
    auto queues = makeQueues (listener);
    int value = 0;

    // The value wraps through 1 to 127 and then 0.
    for (auto _ : state)
        queues->echoModWheelToHost (1, ++value & 0x7F);

    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_EchoModWheelToHost);

// The editor's drain of a full status queue; items are the words taken.
static void BM_TakeStatusEvents (benchmark::State& state)
{
    QuietListener listener;
    auto queues = makeQueues (listener);
    const int n = (int) state.range (0);

    for (auto _ : state)
    {
        state.PauseTiming();
        // The refill is untimed; only the take counts, and items are iterations times n.
        for (int i = 0; i < n; ++i)
            queues->pushStatusEvent (i);
        state.ResumeTiming();

        auto taken = queues->takeStatusEvents();
        benchmark::DoNotOptimize (taken.data());
    }

    state.SetItemsProcessed (state.iterations() * n);
}
// 16 words is a light drain; QueueLimit is a queue filled to its limit.
BENCHMARK (BM_TakeStatusEvents)->Arg (16)->Arg (EngineQueues::QueueLimit);

static void BM_TakeHostChanges (benchmark::State& state)
{
    QuietListener listener;
    auto queues = makeQueues (listener);
    const int n = (int) state.range (0);

    for (auto _ : state)
    {
        state.PauseTiming();
        // For n = 2314 each row from 0 to 2313 is queued once, matching the row range the push
        // benchmarks use.
        for (int i = 0; i < n; ++i)
            queues->queueHostParameterChange (i, i);
        state.ResumeTiming();

        auto taken = queues->takeHostChanges();
        benchmark::DoNotOptimize (taken.data());
    }

    state.SetItemsProcessed (state.iterations() * n);
}
BENCHMARK (BM_TakeHostChanges)->Arg (16)->Arg (2314);

// The audio block's drain of the host MIDI.
static void BM_TakeToHostMessages (benchmark::State& state)
{
    QuietListener listener;
    auto queues = makeQueues (listener);
    // Made once and reused, so each drain writes into the same block.
    auto block = std::make_unique<ToHostMidiBuffer>();
    const int n = (int) state.range (0);
    const juce::uint8 note[] = { 0x90, 60, 100 };

    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < n; ++i)
            queues->copyToHost (note, 3);
        state.ResumeTiming();

        queues->takeToHostMessages (*block);
        benchmark::DoNotOptimize (block->size());
    }

    state.SetItemsProcessed (state.iterations() * n);
}
BENCHMARK (BM_TakeToHostMessages)->Arg (4)->Arg (256);

// One fold of a full host-change queue: the longest a push can hold the lock.
static void BM_HostChangeQueueFold (benchmark::State& state)
{
    auto queue = std::make_unique<HostChangeQueue>();
    const int rowSpan = (int) state.range (0);

    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<HostChange> drained;
        // Empties the queue before refilling it to exactly capacity.
        queue->takeAll (drained);
        for (int i = 0; i < HostChangeQueue::capacity; ++i)
            queue->push (i % rowSpan + (rowSpan > 4096 ? 100000 : 0), i);
        state.ResumeTiming();

        // One push past capacity, timed alone.
        queue->push (0, 0);
    }
}
BENCHMARK (BM_HostChangeQueueFold)->Arg (2314)->Arg (8192)->Unit (benchmark::kMicrosecond);
