// The host's state of the arrangements: the bank chunk a host restores
// (setStateInformation) and the arrangement chunk of its current program
// (setCurrentProgramStateInformation), both as any bytes a host may hand
// over.

#include "engine/ArrangementBankChunk.h"
#include "engine/ArrangementChunk.h"
#include "engine/PlugBank.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/PlainReading.h"
#include "params/ParameterTable.h"
#include "tests/support/ArrangementBytes.h"

namespace
{
using ArrangementBytes::Bytes;

std::vector<Bytes> hostStateSeeds()
{
    using namespace ArrangementBytes;

    const auto records = vstFactoryRecords();
    const auto chunk = bankChunk (records);

    return {
        chunk,
        Bytes (chunk.begin(), chunk.begin() + 27 + 450),
        bankChunk (records, "Version2"),
        arrangementChunk (record (edm(), true)),
        arrangementChunk (pattern (300, 7)),
        Bytes (chunk.begin(), chunk.begin() + 27),
    };
}

ParameterTable& hostStateTable()
{
    static ParameterTable table;
    table.build();
    return table;
}
} // namespace

TAMRO_FUZZ_TARGET (host_state, hostStateSeeds)
{
    auto& table = hostStateTable();
    PlugBank bank;
    bank.applyFactoryFill();
    const auto before = bank.getBank();

    // A restore takes a chunk's records over the bank from its start and
    // keeps the rest; anything else leaves the bank alone.
    if (bank.restoreBankChunk (data, (int) size))
    {
        const auto count = ArrangementBankChunk::bankByteCount (size);
        const auto after = bank.getBank();
        FUZZ_CHECK (after.getSize() == ArrangementBank::size);
        FUZZ_CHECK (count == 0 || std::memcmp (after.getData(), data + ArrangementBankChunk::headerSize, count) == 0);
        FUZZ_CHECK (std::memcmp (after.begin() + count, before.begin() + count, ArrangementBank::size - count) == 0);
    }
    else
    {
        FUZZ_CHECK (bank.getBank() == before);
    }

    juce::MemoryBlock state;
    bank.appendBankChunk (state);
    FUZZ_CHECK (state.getSize() == ArrangementBankChunk::size);

    const auto* records = ArrangementBankChunk::bankBytes (state.getData());

    for (int i = 0; i < ArrangementBank::numRecords; ++i)
        FUZZ_CHECK (PlainReading::sameText (bank.getName (i), PlainReading::arrangementName (records + ArrangementBank::offsetOf (i))));

    // An applied arrangement leaves every value inside its row's range.
    if (bank.applyArrangementChunk (data, (int) size, table))
        for (int row = 0; row < table.size(); ++row)
            FUZZ_CHECK (table.value (row) >= table.minValue (row) && table.value (row) <= table.maxValue (row));

    juce::MemoryBlock current;
    bank.appendArrangementChunk (current, table, (int) (size % ArrangementBank::numRecords));
    FUZZ_CHECK (current.getSize() == ArrangementChunk::size);
}
