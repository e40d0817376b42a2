#include "plugin/VanticAudioProcessor.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <array>
#include <memory>

namespace
{
VanticAudioProcessor::EngineOptions optionsIn (const juce::File& folder)
{
    VanticAudioProcessor::EngineOptions options;
    options.dataFolder = folder;
    return options;
}

size_t heapInUse()
{
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace

// What a host does when it scans or opens the plug-in: one instance made,
// then destroyed (which writes the arrangement, settings and bank files).
static void ProcessorCreateDestroy (benchmark::State& state)
{
    TemporaryFolder bench { "processor-bench-" }; // later instances start as a returning user does
    const auto options = optionsIn (bench.getFolder());

    for (auto _ : state)
    {
        VanticAudioProcessor processor (options);
        benchmark::DoNotOptimize (&processor);
    }
}
BENCHMARK (ProcessorCreateDestroy)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);

// Construction alone: until the instance is ready for the host.
static void ProcessorReady (benchmark::State& state)
{
    TemporaryFolder bench { "processor-bench-" };
    const auto options = optionsIn (bench.getFolder());

    for (auto _ : state)
    {
        auto processor = std::make_unique<VanticAudioProcessor> (options);
        benchmark::DoNotOptimize (processor.get());

        state.PauseTiming();
        processor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (ProcessorReady)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);

// The heap one instance holds while it lives.
static void ProcessorMemory (benchmark::State& state)
{
    TemporaryFolder bench { "processor-bench-" };
    const auto options = optionsIn (bench.getFolder());
    double held = 0;

    for (auto _ : state)
    {
        const auto before = heapInUse();
        auto processor = std::make_unique<VanticAudioProcessor> (options);
        held = (double) (heapInUse() - before);
        benchmark::DoNotOptimize (processor.get());
    }

    state.counters["heldMB"] = held / (1024.0 * 1024.0);
}
BENCHMARK (ProcessorMemory)->Unit (benchmark::kMillisecond)->Iterations (3);

// Eight instances at once, as in a song with the plug-in on eight tracks;
// with 1, each has received an object into the largest bank (the setups),
// which it then holds a copy of.
static void EightProcessors (benchmark::State& state)
{
    TemporaryFolder bench { "processor-bench-" };
    const auto options = optionsIn (bench.getFolder());
    const bool changeTheSetups = state.range (0) != 0;
    int round = 0;
    double held = 0;

    for (auto _ : state)
    {
        const auto before = heapInUse();
        std::array<std::unique_ptr<VanticAudioProcessor>, 8> processors;

        for (auto& processor : processors)
        {
            processor = std::make_unique<VanticAudioProcessor> (options);

            // Bytes no bank holds yet: the same bytes again would change nothing.
            const auto text = juce::String ("received setup ") + juce::String (++round).paddedLeft ('0', 25);
            const juce::MemoryBlock received (text.toRawUTF8(), 40);

            if (changeTheSetups && ! processor->engine.model.setupBank->bank.replaceRecord (2, received, "Received Setup      ", 20))
                state.SkipWithError ("the setup bank refused the record");
        }

        held = (double) (heapInUse() - before);
        benchmark::DoNotOptimize (processors.data());
    }

    state.counters["heldMB"] = held / (1024.0 * 1024.0);
    state.counters["perInstanceMB"] = held / 8 / (1024.0 * 1024.0);
}
BENCHMARK (EightProcessors)->Unit (benchmark::kMillisecond)->Iterations (3)->Arg (0)->Arg (1);
