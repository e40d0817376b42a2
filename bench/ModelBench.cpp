/*
 * Benchmarks building and using the model in an empty folder, where the banks come from the
 * factory data. loadedModel sets the folder and loads the program, setup and FX chain banks. One
 * benchmark times the whole start-up, with setup 1 in the multi and program 1 in each edit,
 * leaving destruction out of the timing. Another repeatedly loads the setup with the longest
 * record. The last builds the FX chain bank untimed and times only the category lists.
 */
#include "model/Factory_Banks_Tamro.h"
#include "model/ZJQClass.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
std::unique_ptr<ZJQClass> loadedModel (const juce::File& folder)
{
    auto model = std::make_unique<ZJQClass>();
    model->setBankFolder (folder);

    for (auto type : { ObjectType::Program, ObjectType::Setup, ObjectType::FxChain })
        model->loadBank (toInt (type));

    return model;
}

/** The setup with the longest record. */
int largestSetup (const ZJQClass& model)
{
    // Starts at setup 1; the strict comparison keeps the lower number on ties, so if setups 3 and
    // 7 share the longest length, 3 is returned.
    int largest = 1;

    for (int n = 1; n <= ZJQClass::setupRecordCount; ++n)
        if (model.setupBank->bank.getRecordLength (n) > model.setupBank->bank.getRecordLength (largest))
            largest = n;

    return largest;
}
} // namespace

// The model as the engine's start-up leaves it without bank files: built,
// the three factory banks indexed, setup 1 in the multi and
// program 1 on every channel.
static void ModelReadyFromFactoryBanks (benchmark::State& state)
{
    const TemporaryFolder empty; // no bank files: every bank comes from the factory data

    for (auto _ : state)
    {
        auto model = loadedModel (empty.getFolder());
        // Loaded after the three banks, since setup and programs are read from the banks just
        // loaded.
        model->setupBank->loadSetup (1, *model->multi);

        for (auto* edit : model->programEdits)
            edit->loadProgram (1, model->programBank->bank);

        benchmark::DoNotOptimize (model->multi->getZoneLength (0));

        // Destruction is paused out, so only building and loading are timed.
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (ModelReadyFromFactoryBanks)->Unit (benchmark::kMillisecond)->Repetitions (7)->ReportAggregatesOnly (true);

static void ModelLoadSetupLargest (benchmark::State& state)
{
    const TemporaryFolder empty; // no bank files: every bank comes from the factory data
    auto model = loadedModel (empty.getFolder());
    // Chosen once before timing, so the search does not count in the loop.
    const auto setup = largestSetup (*model);
    state.SetLabel ("setup " + std::to_string (setup) + ", "
                    + std::to_string (model->setupBank->bank.getRecordLength (setup)) + " bytes");

    for (auto _ : state)
    {
        model->setupBank->loadSetup (setup, *model->multi);
        // Reads zone 4's length so the load has a result the optimizer cannot drop.
        benchmark::DoNotOptimize (model->multi->getZoneLength (4));
    }
}
BENCHMARK (ModelLoadSetupLargest)->Unit (benchmark::kMicrosecond)->Repetitions (7)->ReportAggregatesOnly (true);

static void ModelBuildCategoryLists (benchmark::State& state)
{
    juce::MemoryBlock chainBytes;
    // The factory FX chain bytes are made once and reused by every round.
    Factory_Banks_Tamro().appendFxChainBank (chainBytes);

    for (auto _ : state)
    {
        // A fresh bank per round, built untimed, so buildCategoryLists never starts from lists a
        // previous round left.
        state.PauseTiming();
        auto chains = std::make_unique<ObjFXChainClass>();
        chains->bank.build (ObjectType::FxChain, chainBytes, ZJQClass::fxChainRecordCount);
        state.ResumeTiming();

        chains->buildCategoryLists();
        benchmark::DoNotOptimize (chains->getCategoryList (0).size());

        state.PauseTiming();
        chains.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (ModelBuildCategoryLists)->Unit (benchmark::kMillisecond)->Repetitions (7)->ReportAggregatesOnly (true);
