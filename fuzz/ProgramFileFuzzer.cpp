// A VST program file as the librarian's import reads it, stored in a slot,
// and exported again.

#include "engine/ArrangementRecord.h"
#include "engine/PlugBank.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/PlainReading.h"
#include "library/VstPresetFiles.h"
#include "tests/support/ArrangementBytes.h"

namespace
{
using ArrangementBytes::Bytes;

// Six seeds: a complete program file, one whose program name is the marker text itself, one with a
// full 24-character name over a patterned payload, a bare arrangement chunk, the same chunk with
// 299 filler bytes in front, and the chunk one byte short.
std::vector<Bytes> programFileSeeds()
{
    using namespace ArrangementBytes;

    const auto chunk = arrangementChunk (record (rock(), true));
    // The chunk begins at byte 299 here, so the import must look at least that far into the file
    // to find it.
    auto markerAt299 = Bytes (299, 'x');
    markerAt299.insert (markerAt299.end(), chunk.begin(), chunk.end());

    return {
        vstEdmProgramFile(),
        vstProgramFile ("TamroPluginSettings", record (hipHop(), true)),
        vstProgramFile ("Twenty-four characters!!", pattern (300, 6)),
        chunk,
        markerAt299,
        Bytes (chunk.begin(), chunk.end() - 1),
    };
}

bool programFuzzSameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    // Size is checked first, and two empty blocks count as equal without their data being read.
    return a.getSize() == b.getSize() && (a.isEmpty() || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
}

PlugBank& programFuzzBank()
{
    // One bank serves every input, so slots keep records that earlier inputs stored.
    static PlugBank bank;
    // The comma expression runs the factory fill once, when the static is first initialised.
    static const bool filled = (bank.applyFactoryFill(), true);
    juce::ignoreUnused (filled);
    return bank;
}
} // namespace

TAMRO_FUZZ_TARGET (program_file, programFileSeeds)
{
    // The import reads no further than its limit; nothing beyond it may
    // change what comes out.
    const juce::MemoryBlock whole (data, size);
    // The prefix is the input cut to the import's limit; the whole-input reading on the next line
    // must give the same bytes.
    const juce::MemoryBlock prefix (data, juce::jmin (size, VstPresetFiles::programReadLimit));
    const auto record = VstPresetFiles::recordInProgramFile (prefix);
    FUZZ_CHECK (programFuzzSameBytes (VstPresetFiles::recordInProgramFile (whole), record));

    // An empty result means no record was found, so there is nothing to store or export.
    if (record.isEmpty())
        return;

    FUZZ_CHECK (record.getSize() == ArrangementRecord::size);

    auto& bank = programFuzzBank();
    // The slot follows the input's size, so different inputs spread over all the bank's slots.
    const auto slot = (int) (size % ArrangementBank::numRecords);
    bank.setRecord (slot, record);
    FUZZ_CHECK (programFuzzSameBytes (bank.getRecord (slot), record));
    // The name the bank shows must be exactly the record's first 24 bytes, with the zero bytes
    // dropped.
    FUZZ_CHECK (PlainReading::sameText (bank.getName (slot), PlainReading::arrangementName (static_cast<const uint8_t*> (record.getData()))));

    // Exported again, the slot reads back unchanged.
    const auto file = VstPresetFiles::programFile (bank.getRecord (slot));
    // The exported file is read back with the same import, so the round trip must give the stored
    // record byte for byte.
    FUZZ_CHECK (programFuzzSameBytes (VstPresetFiles::recordInProgramFile (file), record));
}
