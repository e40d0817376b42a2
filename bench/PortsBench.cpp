#include "engine/MidiCntrState.h"
#include "standins/VirtualMidiBackend.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <thread>

// Sending a parameter row to the instrument through the engine, into an open
// virtual output: from the message thread (which takes the ports' lock) and
// from the audio thread (which only tries it).

namespace
{
struct BenchEngine
{
    BenchEngine()
    {
        backend.setRecording (false);
        backend.addOutput ("Bench A", "bench-a");
        backend.addOutput ("Bench B", "bench-b");
        engine.ports->updateDeviceList (false);
        engine.openPort (false, 0);
    }

    TemporaryFolder folder { "ports-bench-" }; // outlives the engine, which writes its files as it shuts down
    VirtualMidiBackend backend;
    std::unique_ptr<MidiCntrState> engineHolder = std::make_unique<MidiCntrState> (folder.getFolder(), &backend);
    MidiCntrState& engine = *engineHolder;
};

const int levelRow = ParameterTable::mixerRowOf (3, MixerRow::level);
} // namespace

static void BM_SendParameter_MessageThread (benchmark::State& state)
{
    BenchEngine bench;
    int value = 0;

    for (auto _ : state)
        bench.engine.sendParameter (levelRow, value++ % 120 - 96, 0, 0.0);

    state.SetItemsProcessed (state.iterations());
    bench.backend.waitUntilDelivered ("bench-a", 10000);
}
BENCHMARK (BM_SendParameter_MessageThread)->Repetitions (10)->ReportAggregatesOnly (true);

static void BM_SendParameter_AudioThread_LockFree (benchmark::State& state)
{
    BenchEngine bench;
    const MIDI_PORTS_Control::NonBlockingSends audioThread;
    int value = 0;

    for (auto _ : state)
        bench.engine.sendParameter (levelRow, value++ % 120 - 96, 5, 48000.0);

    state.SetItemsProcessed (state.iterations());
    bench.backend.waitUntilDelivered ("bench-a", 10000);
}
BENCHMARK (BM_SendParameter_AudioThread_LockFree)->Repetitions (10)->ReportAggregatesOnly (true);

// The lock is held by a device being opened on another thread: every send
// goes into the queue. 512 sends per run stay well inside the queue.
static void BM_SendParameter_AudioThread_WhileAnOutputOpens (benchmark::State& state)
{
    BenchEngine bench;
    bench.backend.setOpenDelay ("bench-b", 50);
    std::thread opener ([&]
                        { bench.engine.ports->openOutput (1); });

    while (bench.backend.getOpensInProgress() == 0)
        std::this_thread::yield();

    {
        const MIDI_PORTS_Control::NonBlockingSends audioThread;
        int value = 0;

        for (auto _ : state)
            bench.engine.sendParameter (levelRow, value++ % 120 - 96, 5, 48000.0);
    }

    const auto stillOpening = bench.backend.getOpensInProgress() > 0;
    opener.join();

    if (! stillOpening)
        state.SkipWithError ("the open finished before the sends");

    state.SetItemsProcessed (state.iterations());
    bench.backend.waitUntilDelivered ("bench-b", 10000);
}
BENCHMARK (BM_SendParameter_AudioThread_WhileAnOutputOpens)->Iterations (512)->Repetitions (20)->ReportAggregatesOnly (true);

// The same audio-thread call into an output that takes the block and does
// nothing with it: what the engine and the ports cost on their own, without
// the virtual device's recording and thread hand-over.
namespace
{
class NullBackend : public MidiBackend
{
public:
    struct Output : public MidiOutputPort
    {
        void startBackgroundThread() override {}
        void sendBlockOfMessages (const juce::MidiBuffer& buffer, double, double) override { benchmark::DoNotOptimize (buffer.getNumEvents()); }
    };

    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override { return {}; }
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override { return { juce::MidiDeviceInfo ("Null", "null") }; }
    std::unique_ptr<MidiInputPort> openInput (const juce::String&, juce::MidiInputCallback&) override { return nullptr; }
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String&) override { return std::make_unique<Output>(); }
};
} // namespace

static void BM_SendParameter_AudioThread_NullOutput (benchmark::State& state)
{
    const TemporaryFolder folder { "ports-bench-" };
    {
        NullBackend backend;
        MidiCntrState engine (folder.getFolder(), &backend);
        engine.ports->updateDeviceList (false);
        engine.openPort (false, 0);

        const MIDI_PORTS_Control::NonBlockingSends audioThread;
        int value = 0;

        for (auto _ : state)
            engine.sendParameter (levelRow, value++ % 120 - 96, 5, 48000.0);

        state.SetItemsProcessed (state.iterations());
    }
}
BENCHMARK (BM_SendParameter_AudioThread_NullOutput)->Repetitions (10)->ReportAggregatesOnly (true);
