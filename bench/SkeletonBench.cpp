/*
 * Times building and destroying one default-constructed processor per iteration, in milliseconds.
 */
#include "plugin/VanticAudioProcessor.h"

#include <benchmark/benchmark.h>

static void ProcessorCreateDestroy (benchmark::State& state)
{
    for (auto _ : state)
    {
        VanticAudioProcessor p;
        // Keeps the unused instance from being optimized away.
        benchmark::DoNotOptimize (&p);
    }
}
BENCHMARK (ProcessorCreateDestroy)->Unit (benchmark::kMillisecond);
