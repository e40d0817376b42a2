// The arrangement bank file that the plug-in reads at construction, with any
// bytes in it: the bank holds either the file's records or the factory fill,
// and a bank it loaded is saved and loaded again unchanged.

#include "engine/ArrangementBankChunk.h"
#include "engine/ArrangementRecord.h"
#include "engine/PlugBank.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/PlainReading.h"
#include "plugin/ArrangementFiles.h"
#include "tests/support/ArrangementBytes.h"

#include <cstring>

namespace
{
using ArrangementBytes::Bytes;

std::vector<Bytes> arrangementFileSeeds()
{
    using namespace ArrangementBytes;

    const auto records = vstFactoryRecords();
    const auto chunk = bankChunk (records);
    auto longer = chunk;
    longer.insert (longer.end(), 300, 0x5a);

    return {
        chunk,
        bankChunk (pattern (ArrangementBank::size, 4)),
        bankChunk (records, "Version2"),
        longer,
        Bytes (chunk.begin(), chunk.end() - 1),
        Bytes (chunk.begin(), chunk.begin() + 27),
    };
}

/** One folder for the whole run, removed at exit. A save syncs the file to
    the disk, which on a disk costs milliseconds per input; in memory it
    costs nothing, so the folder lies there where the system has one. */
struct ArrangementFileFuzzFolder
{
    ArrangementFileFuzzFolder() { FUZZ_CHECK (folder.createDirectory().wasOk()); }
    ~ArrangementFileFuzzFolder() { folder.deleteRecursively(); }

    static juce::File parent()
    {
        const juce::File memory ("/dev/shm");
        return memory.isDirectory() && memory.hasWriteAccess() ? memory : juce::File::getSpecialLocation (juce::File::tempDirectory);
    }

    const juce::File folder = parent().getNonexistentChildFile ("tamro-fuzz-arrangements", {});
};

const juce::File& arrangementFileFuzzFolder()
{
    static const ArrangementFileFuzzFolder holder;
    return holder.folder;
}

const juce::MemoryBlock& arrangementFileFactoryBank()
{
    static const auto factory = []
    {
        PlugBank bank;
        bank.applyFactoryFill();
        return bank.getBank();
    }();
    return factory;
}
} // namespace

TAMRO_FUZZ_TARGET (arrangement_file, arrangementFileSeeds)
{
    const auto& folder = arrangementFileFuzzFolder();
    FUZZ_CHECK (ArrangementFiles::bankFile (folder).replaceWithData (data, size));

    PlugBank bank;
    const auto loaded = ArrangementFiles::loadBank (bank, folder);
    const auto whole = size >= ArrangementBankChunk::size && ArrangementBankChunk::hasHeader (data, size);
    FUZZ_CHECK (loaded == whole);

    const auto held = bank.getBank();
    FUZZ_CHECK (held.getSize() == ArrangementBank::size);

    if (! loaded)
    {
        FUZZ_CHECK (held == arrangementFileFactoryBank());
        return;
    }

    FUZZ_CHECK (std::memcmp (held.getData(), ArrangementBankChunk::bankBytes (data), ArrangementBank::size) == 0);

    for (int i = 0; i < ArrangementBank::numRecords; ++i)
        FUZZ_CHECK (PlainReading::sameText (bank.getName (i), PlainReading::arrangementName (ArrangementBankChunk::bankBytes (data) + ArrangementBank::offsetOf (i))));

    FUZZ_CHECK (ArrangementFiles::saveBank (bank, folder));
    PlugBank again;
    FUZZ_CHECK (ArrangementFiles::loadBank (again, folder));
    FUZZ_CHECK (again.getBank() == held);
}
