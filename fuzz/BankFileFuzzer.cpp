// A VST bank file as the librarian's import reads it: its bank chunk goes to
// the host state of a bank, whose every record is then read, and the bank is
// exported again.

#include "engine/ArrangementBankChunk.h"
#include "engine/ArrangementRecord.h"
#include "engine/PlugBank.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/PlainReading.h"
#include "library/VstPresetFiles.h"
#include "tests/support/ArrangementBytes.h"

#include <cstring>

namespace
{
using ArrangementBytes::Bytes;

std::vector<Bytes> bankFileSeeds()
{
    using namespace ArrangementBytes;

    const auto records = vstFactoryRecords();
    const auto chunk = bankChunk (records);
    auto chunkAt199 = Bytes (199, 'x');
    chunkAt199.insert (chunkAt199.end(), chunk.begin(), chunk.end());

    Bytes patterned;
    for (int i = 0; i < ArrangementBank::numRecords; ++i)
    {
        const auto one = pattern (ArrangementRecord::size, 10 + i);
        patterned.insert (patterned.end(), one.begin(), one.end());
    }

    return {
        vstBankFile (records),
        vstBankFile (patterned),
        chunk,
        bankChunk (records, "Version999"),
        chunkAt199,
        Bytes (chunk.begin(), chunk.end() - 1),
    };
}

bool bankFuzzSameBytes (const void* a, size_t aSize, const void* b, size_t bSize)
{
    return aSize == bSize && (aSize == 0 || std::memcmp (a, b, aSize) == 0);
}

bool bankFuzzSameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return bankFuzzSameBytes (a.getData(), a.getSize(), b.getData(), b.getSize());
}
} // namespace

TAMRO_FUZZ_TARGET (bank_file, bankFileSeeds)
{
    // The import reads no further than its limit; nothing beyond it may
    // change what comes out.
    const juce::MemoryBlock whole (data, size);
    const juce::MemoryBlock prefix (data, juce::jmin (size, VstPresetFiles::bankReadLimit));
    const auto chunk = VstPresetFiles::bankChunkInBankFile (prefix);
    FUZZ_CHECK (bankFuzzSameBytes (VstPresetFiles::bankChunkInBankFile (whole), chunk));

    if (chunk.isEmpty())
        return;

    FUZZ_CHECK (chunk.getSize() == ArrangementBankChunk::size);

    // What the processor's setStateInformation does with it.
    PlugBank bank;
    FUZZ_CHECK (bank.restoreBankChunk (chunk.getData(), (int) chunk.getSize()));
    FUZZ_CHECK (bank.holdsWholeBank());

    const auto* records = ArrangementBankChunk::bankBytes (chunk.getData());

    for (int i = 0; i < ArrangementBank::numRecords; ++i)
    {
        const auto record = bank.getRecord (i);
        FUZZ_CHECK (bankFuzzSameBytes (record.getData(), record.getSize(), records + ArrangementBank::offsetOf (i), ArrangementRecord::size));
        FUZZ_CHECK (PlainReading::sameText (bank.getName (i), PlainReading::arrangementName (records + ArrangementBank::offsetOf (i))));
    }

    // The state, exported as a bank file, imports as the same records.
    juce::MemoryBlock state;
    bank.appendBankChunk (state);
    const auto again = VstPresetFiles::bankChunkInBankFile (VstPresetFiles::bankFile (state));
    FUZZ_CHECK (bankFuzzSameBytes (again, state));
    FUZZ_CHECK (bankFuzzSameBytes (ArrangementBankChunk::bankBytes (again.getData()), ArrangementBank::size, records, ArrangementBank::size));
}
