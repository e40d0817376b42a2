#include "model/ZJQClass.h"
#include "params/ParameterTable.h"
#include "params/ValueFormat.h"
#include "tests/support/FactoryModel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
/** The (format, value) pair of every parameter row as a host sees it: the
    table's formats and initial values, with the record rows on record 1 so
    that each of them looks a name up. */
std::vector<std::pair<int, int>> parameterRows()
{
    ParameterTable table;
    table.build();

    std::vector<std::pair<int, int>> rows;

    for (int row = 0; row < table.size(); ++row)
    {
        const auto code = table.formatCode (row);
        const auto value = table.value (row);
        rows.emplace_back (code, code > 2000 && value <= 0 ? 1 : value);
    }

    return rows;
}
} // namespace

// A host asking for the text of every parameter: 2314 rows.
static void FormatEveryParameterText (benchmark::State& state)
{
    FactoryModel loaded (false);
    const auto& model = loaded.model();
    const auto rows = parameterRows();

    for (auto _ : state)
        for (const auto& [code, value] : rows)
            benchmark::DoNotOptimize (model.formatValue (code, value));

    state.counters["rows"] = (double) rows.size();
    state.SetItemsProcessed (state.iterations() * (int64_t) rows.size());
}
BENCHMARK (FormatEveryParameterText)->Unit (benchmark::kMicrosecond);

// The largest pick list: an effect-chain row over 0..8192, 8193 items with
// a name lookup each.
static void BuildChainPickItems (benchmark::State& state)
{
    FactoryModel loaded (false);
    const auto& model = loaded.model();

    for (auto _ : state)
        benchmark::DoNotOptimize (buildPickItems (model, 2200, 0, 8192));

    // How many items carry a chain's name (the rest are absent records).
    int named = 0;
    for (const auto& item : buildPickItems (model, 2200, 0, 8192))
        named += item.second.trimEnd().containsChar (' ') ? 1 : 0;

    state.counters["named"] = named;
    state.SetItemsProcessed (state.iterations() * 8193);
}
BENCHMARK (BuildChainPickItems)->Unit (benchmark::kMillisecond);

// The Program row's list: 8191 programs.
static void BuildProgramPickItems (benchmark::State& state)
{
    FactoryModel loaded (false);
    const auto& model = loaded.model();

    for (auto _ : state)
        benchmark::DoNotOptimize (buildPickItems (model, 2100, 1, 8191));

    state.SetItemsProcessed (state.iterations() * 8191);
}
BENCHMARK (BuildProgramPickItems)->Unit (benchmark::kMillisecond);
