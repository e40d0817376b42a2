#include "engine/ArrangementBankChunk.h"
#include "engine/ArrangementChunk.h"
#include "engine/ArrangementRecord.h"
#include "library/LibraryEntry.h"
#include "library/StsFileStore.h"
#include "library/VstPresetFiles.h"
#include "tests/support/ArrangementBytes.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/ScriptedFileDialog.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>

using namespace ArrangementBytes;

namespace
{
constexpr int libraryThreadsVersions = 8;
constexpr size_t libraryThreadsNameBytes = (size_t) ArrangementRecord::nameLength;

std::string libraryThreadsName (const char* prefix, int n)
{
    auto name = std::string (prefix) + " " + std::to_string (n);
    name.resize (libraryThreadsNameBytes, ' ');
    return name;
}

/** Version v of a record: the name, then every byte v's own. */
Bytes libraryThreadsRecord (int v)
{
    Bytes bytes (ArrangementRecord::size, (uint8_t) (0x11 * (v + 1)));
    const auto name = libraryThreadsName ("Pool", v);
    std::copy (name.begin(), name.end(), bytes.begin());
    return bytes;
}

/** Every whole record the threads below can write: the name bytes are one
    of the written names, the rest one written version (stored as it is, or
    applied and built again by SET CURRENT). */
struct LibraryThreadsVersions
{
    std::set<std::string> names;
    std::set<std::string> bodies;

    bool isWhole (const uint8_t* record) const
    {
        const auto* text = reinterpret_cast<const char*> (record);
        return names.count (std::string (text, libraryThreadsNameBytes)) == 1
               && bodies.count (std::string (text + libraryThreadsNameBytes, ArrangementRecord::size - libraryThreadsNameBytes)) == 1;
    }

    /** A state read is whole: the chunk's size and header, and every record
        one written version. */
    bool isWholeState (const juce::MemoryBlock& state) const
    {
        if (state.getSize() != ArrangementBankChunk::size || ! ArrangementBankChunk::hasHeader (state.getData(), state.getSize()))
            return false;

        for (int i = 0; i < ArrangementBank::numRecords; ++i)
            if (! isWhole (ArrangementBankChunk::bankBytes (state.getData()) + ArrangementBank::offsetOf (i)))
                return false;

        return true;
    }
};

Bytes libraryThreadsBankChunk (int first)
{
    Bytes records;

    for (int i = 0; i < ArrangementBank::numRecords; ++i)
    {
        const auto one = libraryThreadsRecord ((first + i) % libraryThreadsVersions);
        records.insert (records.end(), one.begin(), one.end());
    }

    return bankChunk (records);
}
} // namespace

// The host saves and restores state, picks and renames programs on its own
// thread while the librarian, on the message thread, renames, stores the
// current arrangement (SET CURRENT), and imports and exports program, bank
// and library files. Every state the host reads is whole and every record in
// it one written version, never a mix of two writes.
TEST (LibraryThreads, HostStateCallsMeetLibrarianFileWork)
{
    ProcessorHarness harness;
    auto& processor = harness.create();
    auto& bank = processor.engine.plugBank;
    TemporaryFolder temporary;
    const auto& folder = temporary.getFolder();

    LibraryThreadsVersions versions;

    for (int v = 0; v < libraryThreadsVersions; ++v)
    {
        for (const auto* prefix : { "Pool", "Host", "Librarian", "Current" })
            versions.names.insert (libraryThreadsName (prefix, v));

        // What SET CURRENT makes of each version, found the way it runs.
        const auto record = blockOf (libraryThreadsRecord (v));
        bank.applyRecord (record, processor.engine.parameterTable);
        juce::MemoryBlock built;
        bank.buildRecord (built, processor.engine.parameterTable, "Current 0", 0);

        for (const auto& block : { record, built })
            versions.bodies.insert (std::string (static_cast<const char*> (block.getData()) + libraryThreadsNameBytes,
                                                 ArrangementRecord::size - libraryThreadsNameBytes));
    }

    std::vector<Bytes> hostStates;
    for (int first = 0; first < libraryThreadsVersions; ++first)
        hostStates.push_back (libraryThreadsBankChunk (first));

    processor.setStateInformation (hostStates[0].data(), (int) hostStates[0].size());
    const auto programChunk = arrangementChunk (libraryThreadsRecord (3));

    std::atomic<bool> stop { false };
    std::atomic<int> hostRounds { 0 };
    std::atomic<int> tornStates { 0 };
    std::atomic<int> tornNames { 0 };

    std::thread host ([&]
                      {
        for (int i = 0; ! stop; ++i)
        {
            const auto slot = (i * 7) % ArrangementBank::numRecords;

            juce::MemoryBlock state;
            processor.getStateInformation (state);

            if (! versions.isWholeState (state))
                ++tornStates;

            if (versions.names.count (processor.getProgramName (slot).toStdString()) != 1)
                ++tornNames;

            switch (i % 4)
            {
                case 0:
                {
                    const auto& next = hostStates[(size_t) i % hostStates.size()];
                    processor.setStateInformation (next.data(), (int) next.size());
                    break;
                }
                case 1:
                    processor.setCurrentProgram (slot);
                    break;
                case 2:
                    processor.changeProgramName (slot, libraryThreadsName ("Host", i % libraryThreadsVersions));
                    break;
                default:
                {
                    juce::MemoryBlock current;
                    processor.getCurrentProgramStateInformation (current);

                    if (current.getSize() != ArrangementChunk::size)
                        ++tornStates;

                    processor.setCurrentProgramStateInformation (programChunk.data(), (int) programChunk.size());
                    break;
                }
            }

            ++hostRounds;
        } });

    ScriptedFileDialog dialog;
    StsFileStore store (folder.getChildFile ("Library.tamroarrlib"), dialog);
    const auto programFile = folder.getChildFile ("Slot.fxp");
    const auto bankFile = folder.getChildFile ("Bank.fxb");
    const auto libraryFile = folder.getChildFile ("Saved.tamroarrlib");
    int fileFailures = 0;
    int rounds = 0;

    // Enough rounds for every file path to run many times against the host;
    // the host thread runs on until the last one.
    for (; rounds < 120 || hostRounds < 1000; ++rounds)
    {
        const auto slot = (rounds * 5) % ArrangementBank::numRecords;
        const auto other = (slot + 32) % ArrangementBank::numRecords;
        const auto name = libraryThreadsName ("Librarian", rounds % libraryThreadsVersions);

        bank.setName (slot, name);

        juce::MemoryBlock built;
        bank.buildRecord (built, processor.engine.parameterTable, libraryThreadsName ("Current", 0), slot);
        bank.setRecord (slot, built);

        if (! VstPresetFiles::exportProgram (bank, slot, programFile) || ! VstPresetFiles::importProgram (bank, other, programFile))
            ++fileFailures;

        if (! VstPresetFiles::exportBank (processor, bankFile) || ! VstPresetFiles::importBank (processor, bankFile))
            ++fileFailures;

        if (store.entries.size() >= 8)
            store.entryArrayClear();

        store.addEntry (name, bank.getRecord (other));
        LibraryEntry::rename (store.entries.front(), name);

        // Saved and loaded again through the dialogs, as the buttons do.
        bool saved = false, loaded = false, answered = false;
        dialog.files.push_back (libraryFile);
        dialog.files.push_back (libraryFile);
        store.saveWithChooser ([&] (bool done)
                               {
            saved = done;
            store.loadWithChooser ([&] (bool again)
                                   {
                loaded = again;
                answered = true; }); });

        if (! pumpMessagesUntil ([&]
                                 { return answered; })
            || ! saved || ! loaded)
            ++fileFailures;
    }

    stop = true;
    host.join();

    EXPECT_EQ (tornStates.load(), 0);
    EXPECT_EQ (tornNames.load(), 0);
    EXPECT_EQ (fileFailures, 0);
    EXPECT_TRUE (versions.isWholeState ([&]
                                        {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        return state; }()));
    EXPECT_GT (hostRounds.load(), 0);
}
