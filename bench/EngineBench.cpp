/*
 * Times engine construction and destruction over a temporary folder in four cases. The cases are
 * start-up that reads the bank files an earlier run wrote, start-up after those files are deleted,
 * shut-down with the banks unchanged, and shut-down after one program record is replaced. Pausing
 * and resuming the timer keeps the other half of each life out of the figure. Every case runs 10
 * iterations per repetition over 7 repetitions and reports only the aggregates.
 */
#include "engine/MidiCntrState.h"
#include "standins/VirtualMidiBackend.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <memory>

// A whole life of the engine over a data folder: start-up (settings, table,
// banks, setup 1, program 1 on every channel, ports) and shut-down (settings
// and the bank files it has to write). Virtual MIDI devices keep the system's
// device enumeration out of the numbers.
namespace
{
// Holds the folder and the virtual devices, which stay in place across every make and reset of one
// benchmark.
struct EngineFolder
{
    EngineFolder()
    {
        // One start and stop leaves the three bank files behind.
        make().reset();
    }

    std::unique_ptr<MidiCntrState> make()
    {
        return std::make_unique<MidiCntrState> (folder.getFolder(), &devices, MidiCntrState::Clock(), juce::File ("/usr/bin/benchhost"));
    }

    void removeBankFiles()
    {
        // Deletes the file for each of the three bank types, so the next make finds none of them.
        for (auto type : { ObjectType::Program, ObjectType::Setup, ObjectType::FxChain })
            ZJQClass::bankFileFor (folder.getFolder(), toInt (type)).deleteFile();
    }

    TemporaryFolder folder { "engine-bench-" };
    VirtualMidiBackend devices;
};

void changeOneProgram (MidiCntrState& engine)
{
    // Replaces record 1 with a 44-byte block and a 20-character padded name. The program bank then
    // differs from what was loaded, so shut-down has a changed bank to write.
    const juce::MemoryBlock received ("a received program .........................", 44);
    engine.model.programBank->bank.replaceRecord (1, received, "Received            ", 20);
}
} // namespace

static void EngineStartUpFromBankFiles (benchmark::State& state)
{
    EngineFolder f;

    for (auto _ : state)
    {
        auto engine = f.make();
        benchmark::DoNotOptimize (engine.get());

        // Destruction, which writes the settings, stays out of the start-up figure.
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (EngineStartUpFromBankFiles)->Unit (benchmark::kMillisecond)->Iterations (10)->Repetitions (7)->ReportAggregatesOnly (true);

static void EngineStartUpFromFactoryBanks (benchmark::State& state)
{
    EngineFolder f;

    for (auto _ : state)
    {
        state.PauseTiming();
        // Done with the timer paused, so each timed make starts with no bank files present.
        f.removeBankFiles();
        state.ResumeTiming();

        auto engine = f.make();
        benchmark::DoNotOptimize (engine.get());

        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (EngineStartUpFromFactoryBanks)->Unit (benchmark::kMillisecond)->Iterations (10)->Repetitions (7)->ReportAggregatesOnly (true);

static void EngineShutDownWithUnchangedBanks (benchmark::State& state)
{
    EngineFolder f;

    for (auto _ : state)
    {
        state.PauseTiming();
        auto engine = f.make();
        state.ResumeTiming();

        // Only destruction is timed; the engine was made and, in the changed-bank case, edited
        // with the timer paused.
        engine.reset();
    }
}
BENCHMARK (EngineShutDownWithUnchangedBanks)->Unit (benchmark::kMillisecond)->Iterations (10)->Repetitions (7)->ReportAggregatesOnly (true);

static void EngineShutDownWithOneChangedBank (benchmark::State& state)
{
    EngineFolder f;

    for (auto _ : state)
    {
        state.PauseTiming();
        auto engine = f.make();
        changeOneProgram (*engine);
        state.ResumeTiming();

        engine.reset();
    }
}
BENCHMARK (EngineShutDownWithOneChangedBank)->Unit (benchmark::kMillisecond)->Iterations (10)->Repetitions (7)->ReportAggregatesOnly (true);
