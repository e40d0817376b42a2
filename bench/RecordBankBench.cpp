#include "model/RecordBank.h"
#include "tests/support/BankBuilder.h"

#include <benchmark/benchmark.h>

#include <map>

namespace
{
void indexBank (benchmark::State& state, ObjectType type, const juce::MemoryBlock& bytes, int numRecords)
{
    RecordBank bank;

    for (auto _ : state)
    {
        bank.build (type, bytes, numRecords);
        benchmark::DoNotOptimize (bank.getRecordStart (numRecords));
    }

    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bytes.getSize());
}

juce::MemoryBlock bankOfRecords (ObjectType type, int first, int last, int payloadSize)
{
    return BankBuilder::makeUniformBank (type, first, last, BankBuilder::makePayload ("Record", payloadSize));
}
} // namespace

// A bank cut short: records 1 to 192 present, 8000 absent after them.
static void RecordBankIndexAbsentTail (benchmark::State& state)
{
    static const auto bytes = bankOfRecords (ObjectType::Program, 1, 192, 2000);
    indexBank (state, ObjectType::Program, bytes, 8191);
}
BENCHMARK (RecordBankIndexAbsentTail)->Unit (benchmark::kMillisecond)->Repetitions (9)->ReportAggregatesOnly (true);

// The worst damage for a record-by-record search: records 1 to 7999 absent,
// each of which would scan the whole 2 MB to its end.
static void RecordBankIndexAbsentHead (benchmark::State& state)
{
    static const auto bytes = bankOfRecords (ObjectType::Program, 8000, 8191, 10000);
    indexBank (state, ObjectType::Program, bytes, 8191);
}
BENCHMARK (RecordBankIndexAbsentHead)->Unit (benchmark::kMillisecond)->Repetitions (9)->ReportAggregatesOnly (true);

// A setup-sized bank: 8191 records of about 2 KB, mostly zeros, about 18 MB.
static void RecordBankIndexLargeBank (benchmark::State& state)
{
    static const auto bytes = bankOfRecords (ObjectType::Setup, 1, 8191, 2200);
    indexBank (state, ObjectType::Setup, bytes, 8191);
}
BENCHMARK (RecordBankIndexLargeBank)->Unit (benchmark::kMillisecond)->Repetitions (9)->ReportAggregatesOnly (true);

// Replacing a record near the start of the large bank moves nearly all of it.
static void RecordBankReplaceEarlyRecord (benchmark::State& state)
{
    static const auto bytes = bankOfRecords (ObjectType::Setup, 1, 8191, 2200);
    RecordBank bank;
    bank.build (ObjectType::Setup, bytes, 8191);
    const auto shorter = BankBuilder::makePayload ("Shorter", 2000);
    const auto longer = BankBuilder::makePayload ("Longer", 2400);
    bool flip = false;

    for (auto _ : state)
    {
        flip = ! flip;
        benchmark::DoNotOptimize (bank.replaceRecord (2, flip ? longer : shorter, nullptr, 0));
    }
}
BENCHMARK (RecordBankReplaceEarlyRecord)->Unit (benchmark::kMillisecond)->Repetitions (9)->ReportAggregatesOnly (true);
