#include "engine/MidiCntrState.h"

#include <benchmark/benchmark.h>

// The engine's start-up on a folder without bank files: the parameter table,
// the three factory banks, setup 1 and program 1 on all 16 channels.
static void EngineStartUp (benchmark::State& state)
{
    const auto folder = juce::File::createTempFile ("startup-bench");

    for (auto _ : state)
    {
        MidiCntrState engine (folder);
        benchmark::DoNotOptimize (&engine);
    }

    folder.deleteRecursively();
}
BENCHMARK (EngineStartUp)->Unit (benchmark::kMillisecond)->Repetitions (9)->ReportAggregatesOnly (true);
