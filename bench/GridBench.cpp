#include "tests/support/FactoryModel.h"
#include "widgets/StsGrid.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
// The factory program bank as the engine loads it (8191 programs, behind
// the model's lock); loaded once for every benchmark here.
const RecordBank* gridBenchPrograms()
{
    static std::unique_ptr<FactoryModel> factory;

    if (factory == nullptr && FactoryModel::factoryBanksBuiltIn())
        factory = std::make_unique<FactoryModel> (false);

    return factory != nullptr ? &factory->model().programBank->bank : nullptr;
}

// The list types with the arguments the pages ask for.
constexpr int gridBenchLists[][2] = { { 0, 0 }, { 1, 0 }, { 1, 100 }, { 2, 7 }, { 2, 0 }, { 4, 0 } };

/** Styled as the program list styles its grid. */
void styleGridBench (StsGrid& grid)
{
    grid.setColumnWidths ({ 50, 180, 0, 0 });
    grid.columnCount = 2;
    grid.setSize (274, 510);
    grid.gridId = 11;
}
} // namespace

// Rebuilding the list from the 8191 factory programs, as a filter button
// or the opening of the program page does.
static void GridSetContent (benchmark::State& state)
{
    const auto* bank = gridBenchPrograms();
    if (bank == nullptr)
    {
        state.SkipWithError ("no factory banks built in");
        return;
    }

    const auto* list = gridBenchLists[state.range (0)];
    StsGrid grid (bank);
    styleGridBench (grid);

    for (auto _ : state)
    {
        grid.setContent (list[0], list[1]);
        benchmark::DoNotOptimize (grid.getShownCount());
    }

    state.SetLabel ("type " + std::to_string (list[0]) + " argument " + std::to_string (list[1]) + ": "
                    + std::to_string (grid.getShownCount()) + " rows");
}
BENCHMARK (GridSetContent)->DenseRange (0, 5)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);

// One paint of the program list's 274 x 510 grid, 15 rows of factory
// programs with one selected and the thumb drawn, with the embedded images.
static void GridPaint (benchmark::State& state)
{
    const auto* bank = gridBenchPrograms();
    if (bank == nullptr)
    {
        state.SkipWithError ("no factory banks built in");
        return;
    }

    StsGrid grid (bank);
    styleGridBench (grid);
    grid.setContent (4, 0);
    grid.selectByKey (state.range (0), false);
    grid.takeEvents();

    juce::Image target (juce::Image::ARGB, 274, 510, true);
    juce::Graphics g (target);
    grid.paint (g); // fetches and decodes the images

    for (auto _ : state)
    {
        grid.paint (g);
        benchmark::ClobberMemory();
    }

    state.SetLabel ("from program " + std::to_string (grid.getEntries()[(size_t) grid.getFirstRow()]));
}
BENCHMARK (GridPaint)->Arg (1)->Arg (1000)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
