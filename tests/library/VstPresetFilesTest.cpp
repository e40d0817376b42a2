/*
 * Tests VstPresetFiles, which exports one PlugBank slot as a program file or the whole processor
 * state as a bank file, imports them back, and proposes a file name for a slot. Expected bytes
 * come from the ArrangementBytes builders and are compared byte for byte with what is written or
 * stored. Imports get files that are shifted, cut or padded on purpose, which pins how near the
 * start the chunk must begin and how many bytes must follow it. Each test gets a fresh fixture
 * with a factory-filled bank and its own temporary folder.
 */
#include "library/VstPresetFiles.h"

#include "engine/PlugBank.h"
#include "library/FxbTemplate.h"
#include "library/FxpTemplate.h"
#include "tests/support/ArrangementBytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace ArrangementBytes;

namespace
{
Bytes vstFilesContentOf (const juce::File& file)
{
    juce::MemoryBlock block;
    // A missing or unreadable file leaves the block empty, so the result is then an empty Bytes.
    file.loadFileAsData (block);
    return bytesOf (block);
}

void vstFilesWrite (const juce::File& file, const Bytes& bytes)
{
    // ASSERT_TRUE inside a void helper ends only this helper, not the calling test.
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
}

/** Count filler bytes that hold no marker, then the given bytes. */
Bytes vstFilesAfter (size_t count, const Bytes& bytes)
{
    // The 'x' filler holds no marker, so the appended bytes start exactly at offset count.
    Bytes out (count, 'x');
    out.insert (out.end(), bytes.begin(), bytes.end());
    return out;
}

Bytes vstFilesJoin (Bytes first, const Bytes& second)
{
    first.insert (first.end(), second.begin(), second.end());
    return first;
}

Bytes vstFilesCut (Bytes bytes, size_t size)
{
    bytes.resize (size);
    return bytes;
}

Bytes vstFilesWithTail (Bytes bytes, size_t tail)
{
    // The tail is 0x5A bytes appended after everything else, so the content stays a valid file
    // followed by junk.
    bytes.resize (bytes.size() + tail, 0x5A);
    return bytes;
}

/** A record named in its first bytes, the rest differing from every
    built-in arrangement. */
Bytes vstFilesRecord (const std::string& name, int seed)
{
    // The name must fit the 24-byte field: the field is blanked first, then the name overwrites
    // its start, so "Rock" becomes "Rock" plus 20 blanks.
    auto bytes = pattern (300, seed);
    std::fill (bytes.begin(), bytes.begin() + 24, ' ');
    std::copy (name.begin(), name.end(), bytes.begin());
    return bytes;
}

Bytes vstFilesPatternedRecords (int seed)
{
    Bytes records;
    // 64 slots of 300 bytes make 19200 bytes of records, each named and seeded apart so that a
    // record put in the wrong slot shows.
    for (int slot = 0; slot < 64; ++slot)
    {
        const auto rec = vstFilesRecord ("Slot " + std::to_string (slot), seed + slot);
        records.insert (records.end(), rec.begin(), rec.end());
    }
    return records;
}

Bytes vstFilesStateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return bytesOf (block);
}

struct VstPresetFilesTest : ::testing::Test
{
    // The factory fill gives every test the same known bank, which the export tests compare
    // against.
    VstPresetFilesTest() { bank.applyFactoryFill(); }

    juce::File fileNamed (const char* name) const { return temporary.getFolder().getChildFile (name); }

    TemporaryFolder temporary;
    PlugBank bank;
};
} // namespace

//==============================================================================
TEST_F (VstPresetFilesTest, TheTemplatesHoldTheListedHeadersAndBuiltInArrangements)
{
    // The shipped templates must equal what the builders produce, so the builders can stand for
    // the templates in the later tests.
    EXPECT_EQ (bytesOf (FxpTemplate::bytes()), vstProgramFile ("Hip Hop", record (hipHop(), true)));
    EXPECT_EQ (bytesOf (FxbTemplate::bytes()), vstBankFile (vstFactoryRecords()));
}

TEST_F (VstPresetFilesTest, ExportingTheEdmExampleGivesTheListedProgramFile)
{
    const auto file = fileNamed ("EDM.fxp");

    // Slot 0 of the factory bank is expected to export as the listed EDM program file of 389
    // bytes.
    EXPECT_TRUE (VstPresetFiles::exportProgram (bank, 0, file));
    EXPECT_EQ (vstFilesContentOf (file), vstEdmProgramFile());
    EXPECT_EQ (file.getSize(), 389);
}

TEST_F (VstPresetFilesTest, AnExportedProgramCarriesTheRecordAndTheFirst23NameBytes)
{
    const std::string names[] = {
        "ABCDEFGHIJKLMNOPQRSTUVWX", // 24 characters: the last one is dropped
        "Rock",
        "",
        "  Centred name  ",
    };

    for (const auto& name : names)
    {
        // Seeding by name length keeps each case's record bytes different.
        const auto rec = vstFilesRecord (name, (int) name.size());
        bank.setRecord (17, blockOf (rec));
        const auto file = fileNamed ("slot.fxp");

        EXPECT_TRUE (VstPresetFiles::exportProgram (bank, 17, file)) << name;
        // The program name field takes the record's first 23 bytes as they stand, blanks included:
        // the 24-character name loses its X, and the empty name gives 23 blanks.
        EXPECT_EQ (vstFilesContentOf (file), vstProgramFile (std::string (rec.begin(), rec.begin() + 23), rec)) << name;
    }
}

TEST_F (VstPresetFilesTest, AnArrangementNamedLikeTheMarkerComesBackWhole)
{
    // The name field lies before the chunk; the import must not take it for
    // the chunk's start.
    const auto rec = vstFilesRecord ("TamroPluginSettings", 7);
    bank.setRecord (17, blockOf (rec));
    const auto file = fileNamed ("marker.fxp");
    ASSERT_TRUE (VstPresetFiles::exportProgram (bank, 17, file));

    // The slot is overwritten first, so the check after the import proves that the record came
    // from the file.
    bank.setRecord (17, blockOf (vstFilesRecord ("Other", 8)));
    ASSERT_TRUE (VstPresetFiles::importProgram (bank, 17, file));
    EXPECT_EQ (bytesOf (bank.getRecord (17)), rec);
}

TEST_F (VstPresetFilesTest, TheProposedNameIsTheSlotNameWithoutOuterBlanks)
{
    struct Case
    {
        std::string stored;
        juce::String expected;
    };

    // Only outer blanks go: inner double blanks stay, and a name made only of dashes is kept
    // whole.
    const Case cases[] = {
        { "Rock" + std::string (20, ' '), "Rock" },
        { "   Hip Hop", "Hip Hop" },
        { " Two  words ", "Two  words" },
        { std::string (24, '-'), juce::String (std::string (24, '-')) },
        { "", "" },
    };

    for (const auto& c : cases)
    {
        bank.setRecord (40, blockOf (vstFilesRecord (c.stored, 1)));
        EXPECT_EQ (VstPresetFiles::defaultProgramName (bank, 40), c.expected) << c.stored;
    }
}

TEST_F (VstPresetFilesTest, TheProposedNameHoldsNoPathAndNoCharacterAFileNameMayNotHold)
{
    struct Case
    {
        std::string stored;
        juce::String expected;
    };

    // Each character a path may not hold becomes '-', and then leading dots and trailing dots and
    // blanks are stripped. So "../../Up" becomes "..-..-Up" and then "-..-Up", while ".." is left
    // empty.
    const Case cases[] = {
        { "Pad/Lead", "Pad-Lead" },
        { "A\\B:C*D?E\"F<G>H|I", "A-B-C-D-E-F-G-H-I" },
        { "Tab\there", "Tab-here" },
        { "..", "" },
        { "../../Up", "-..-Up" },
        { ".Hidden", "Hidden" },
        { "Dots...  ", "Dots" },
    };

    for (const auto& c : cases)
    {
        bank.setRecord (40, blockOf (vstFilesRecord (c.stored, 1)));
        EXPECT_EQ (VstPresetFiles::defaultProgramName (bank, 40), c.expected) << c.stored;
    }
}

TEST_F (VstPresetFilesTest, AProgramImportStoresTheRecordFoundNearTheStartAndNothingElse)
{
    const auto rec = vstFilesRecord ("Imported", 77);
    const auto chunk = arrangementChunk (rec);
    auto foreignHeader = vstProgramFile ("Not this name", rec);
    // Overwriting eight header bytes from offset 8 shows that the import does not depend on that
    // header field.
    std::copy_n ("FBChXXXX", 8, foreignHeader.begin() + 8);

    struct Case
    {
        const char* what;
        Bytes file;
        bool imports;
    };

    // The marker may start at offset 299 but not at 300. Enough bytes must follow it, which is why
    // a 310-byte cut and a file one byte short of 389 both fail.
    const std::vector<Case> cases {
        { "a program file named otherwise", vstProgramFile ("Program name", rec), true },
        { "another header", foreignHeader, true },
        { "a bare chunk", chunk, true },
        { "marker at 299", vstFilesAfter (299, chunk), true },
        { "marker at 300", vstFilesAfter (300, chunk), false },
        { "a partial marker first", vstFilesJoin (vstFilesCut (chunk, 18), vstFilesAfter (3, chunk)), true },
        { "a long tail", vstFilesWithTail (vstProgramFile ("", rec), 1 << 20), true },
        { "310 bytes with the marker at 0", vstFilesCut (chunk, 310), false },
        { "one byte short", vstFilesCut (vstProgramFile ("", rec), 388), false },
        { "a bank file", vstBankFile (vstFactoryRecords()), false },
        { "no marker", pattern (1000, 3), false },
        { "empty", {}, false },
    };

    // Kept so that every case starts from, and is compared against, the same bank.
    const auto before = bytesOf (bank.getBank());

    for (const auto& c : cases)
    {
        // The bank is reset each round, so one case's import cannot show up in the next case's
        // check.
        bank.restoreBankChunk (bankChunk (before).data(), 19227);
        const auto file = fileNamed ("in.fxp");
        vstFilesWrite (file, c.file);

        EXPECT_EQ (VstPresetFiles::importProgram (bank, 9, file), c.imports) << c.what;

        auto expected = before;
        // Only slot 9 changes, at bytes 2700 to 2999 (9 × 300).
        if (c.imports)
            std::copy (rec.begin(), rec.end(), expected.begin() + 9 * 300);

        EXPECT_EQ (bytesOf (bank.getBank()), expected) << c.what;
        EXPECT_TRUE (bank.getCurrentRecord().isEmpty()) << c.what << ": nothing is applied";
    }
}

TEST_F (VstPresetFilesTest, AProgramImportWithoutAFileOrSlotChangesNothing)
{
    const auto file = fileNamed ("good.fxp");
    vstFilesWrite (file, vstProgramFile ("", vstFilesRecord ("Good", 5)));
    const auto folder = fileNamed ("folder.fxp");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto before = bytesOf (bank.getBank());

    EXPECT_FALSE (VstPresetFiles::importProgram (bank, 3, fileNamed ("missing.fxp")));
    EXPECT_FALSE (VstPresetFiles::importProgram (bank, 3, folder));
    // A file without end: only as much is read as a chunk could reach.
    EXPECT_FALSE (VstPresetFiles::importProgram (bank, 3, juce::File ("/dev/zero")));
    // Slots run from 0 to 63, so -1 and 64 are both refused before any change is made.
    EXPECT_FALSE (VstPresetFiles::importProgram (bank, -1, file));
    EXPECT_FALSE (VstPresetFiles::importProgram (bank, 64, file));
    EXPECT_EQ (bytesOf (bank.getBank()), before);

    // A refused export must not create the file either.
    EXPECT_FALSE (VstPresetFiles::exportProgram (bank, 64, fileNamed ("none.fxp")));
    EXPECT_FALSE (fileNamed ("none.fxp").exists());
}

//==============================================================================
TEST_F (VstPresetFilesTest, TheFactoryBankExportsAsTheListedBankFile)
{
    ProcessorHarness harness;
    auto& processor = harness.create();
    const auto file = fileNamed ("factory.fxb");

    EXPECT_TRUE (VstPresetFiles::exportBank (processor, file));
    EXPECT_EQ (vstFilesContentOf (file), vstBankFile (vstFactoryRecords()));
    // The factory bank file is 19387 bytes: the 19227-byte state chunk plus the bank file's
    // header.
    EXPECT_EQ (file.getSize(), 19387);
}

TEST_F (VstPresetFilesTest, AnExportedBankImportsIntoAFreshProcessorRecordForRecord)
{
    const auto records = vstFilesPatternedRecords (11);
    const auto file = fileNamed ("bank.fxb");

    {
        ProcessorHarness source;
        auto& processor = source.create();
        // A state chunk is 19227 bytes: the 27-byte header that the "header alone" case cuts to,
        // plus 64 × 300 record bytes.
        processor.setStateInformation (bankChunk (records).data(), 19227);
        ASSERT_TRUE (VstPresetFiles::exportBank (processor, file));
    }

    EXPECT_EQ (vstFilesContentOf (file), vstBankFile (records));

    ProcessorHarness fresh;
    auto& processor = fresh.create();
    // The current record and program are taken before the import, to show that importing stores
    // the bank but applies nothing.
    const auto currentBefore = bytesOf (processor.engine.plugBank.getCurrentRecord());
    const auto programBefore = processor.getCurrentProgram();

    EXPECT_TRUE (VstPresetFiles::importBank (processor, file));
    EXPECT_EQ (vstFilesStateOf (processor), bankChunk (records));

    // The bank is stored, not applied.
    EXPECT_EQ (bytesOf (processor.engine.plugBank.getCurrentRecord()), currentBefore);
    EXPECT_EQ (processor.getCurrentProgram(), programBefore);
}

TEST_F (VstPresetFilesTest, ABankImportTakesTheChunkFoundNearTheStart)
{
    const auto records = vstFilesPatternedRecords (21);
    const auto chunk = bankChunk (records);
    // The first 17 bytes of a bank chunk serve as its marker in the cases below.
    const auto marker = vstFilesCut (chunk, 17);

    struct Case
    {
        const char* what;
        Bytes file;
        bool imports;
    };

    // The chunk may start at offset 199 but not at 200. The two 215-byte cases put the marker at
    // 198 to 214, and at 199 cut off at byte 215, so neither leaves room for a chunk after it.
    const std::vector<Case> cases {
        { "a bank file", vstBankFile (records), true },
        { "a bare chunk", chunk, true },
        { "another version", bankChunk (records, "Version200"), true },
        { "chunk at 199", vstFilesAfter (199, chunk), true },
        { "a long tail", vstFilesWithTail (vstBankFile (records), 1 << 20), true },
        { "chunk at 200", vstFilesAfter (200, chunk), false },
        { "one byte short", vstFilesCut (chunk, 19226), false },
        { "a program file", vstEdmProgramFile(), false },
        { "empty", {}, false },
        { "the marker alone", marker, false },
        { "the header alone", vstFilesCut (chunk, 27), false },
        { "215 bytes ending in the marker", vstFilesAfter (198, marker), false },
        { "215 bytes, the marker across the end", vstFilesCut (vstFilesAfter (199, marker), 215), false },
    };

    ProcessorHarness harness;
    auto& processor = harness.create();
    const auto before = bankChunk (vstFilesPatternedRecords (5));

    for (const auto& c : cases)
    {
        // The state is reset before each case, so a rejected import can be seen to leave it
        // unchanged.
        processor.setStateInformation (before.data(), (int) before.size());
        const auto file = fileNamed ("in.fxb");
        vstFilesWrite (file, c.file);

        EXPECT_EQ (VstPresetFiles::importBank (processor, file), c.imports) << c.what;
        EXPECT_EQ (vstFilesStateOf (processor), c.imports ? chunk : before) << c.what;
    }

    EXPECT_FALSE (VstPresetFiles::importBank (processor, fileNamed ("missing.fxb")));
    // /dev/zero never ends, and it must still fail rather than be read without limit.
    EXPECT_FALSE (VstPresetFiles::importBank (processor, juce::File ("/dev/zero")));
    EXPECT_EQ (vstFilesStateOf (processor), before);
}

//==============================================================================
TEST_F (VstPresetFilesTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    ProcessorHarness harness;
    auto& processor = harness.create();

    struct Case
    {
        const char* name;
        std::function<bool (const juce::File&)> write;
    };

    // The lambdas capture the fixture's bank and this test's processor by reference, and both
    // outlive the loop.
    const Case cases[] = {
        { "old.fxp", [&] (const juce::File& f)
          { return VstPresetFiles::exportProgram (bank, 0, f); } },
        { "old.fxb", [&] (const juce::File& f)
          { return VstPresetFiles::exportBank (processor, f); } },
    };

    for (const auto& c : cases)
    {
        TemporaryFolder folder;
        const auto file = folder.getFolder().getChildFile (c.name);
        const auto oldContent = pattern (64, 9);
        vstFilesWrite (file, oldContent);

        bool written = true;
        {
            // Both exports are larger than 100 bytes (389 and 19387), so within this scope the
            // write is expected to fail. The scope ends before the checks, so reading the file
            // back is not limited.
            FileSizeLimit limit (100);
            ASSERT_TRUE (limit.active);
            written = c.write (file);
        }

        EXPECT_FALSE (written) << c.name;
        EXPECT_EQ (vstFilesContentOf (file), oldContent) << c.name;
        // The folder holds only the original file, so the failed write left no temporary file
        // behind.
        EXPECT_EQ (namesIn (folder.getFolder()), juce::StringArray (c.name)) << c.name;
    }
}
