/*
 * Tests where the arrangement files live, how a bank file is loaded into a PlugBank, and how the
 * bank and the current arrangement are saved. Each test gets a fresh temporary root, deleted with
 * everything under it when the fixture is destroyed, and a ParameterTable built up front for
 * saving the current arrangement. Loading returns true only for a file that holds at least one
 * whole bank chunk; any other file, or no file, returns false and leaves the bank holding the
 * factory fill. Saves go through temporary files that are renamed, so a failed save leaves the
 * earlier file as it was.
 */
#include "plugin/ArrangementFiles.h"
#include "engine/ArrangementBank.h"
#include "engine/PlugBank.h"
#include "params/ParameterTable.h"
#include "tests/support/ArrangementBytes.h"

#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

using namespace ArrangementBytes;

namespace
{
struct ArrangementFilesTest : ::testing::Test
{
    // Built here so every test starts with a filled table for saveCurrentArrangement.
    ArrangementFilesTest() { table.build(); }

    // Removes root and everything written under it, so no test sees another test's files.
    ~ArrangementFilesTest() override { root.deleteRecursively(); }

    // Creates the folder first, because the tests start without one. An ASSERT inside a helper
    // returns only from the helper, so a failure here is reported but the calling test goes on.
    void writeBankFile (const Bytes& bytes) const
    {
        ASSERT_TRUE (folder.createDirectory().wasOk());
        ASSERT_TRUE (ArrangementFiles::bankFile (folder).replaceWithData (bytes.data(), bytes.size()));
    }

    static Bytes contentOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return bytesOf (block);
    }

    juce::File root = juce::File::createTempFile ("arrangements");
    // Has the same name as the default folder, which FilesLiveInTheGivenFolder checks.
    juce::File folder = root.getChildFile ("Vantic Tamro");
    ParameterTable table;
    PlugBank bank;
};

} // namespace

TEST_F (ArrangementFilesTest, FilesLiveInTheGivenFolder)
{
    EXPECT_EQ (ArrangementFiles::bankFile (folder), folder.getChildFile ("preset bank.tamroarrbank"));
    EXPECT_EQ (ArrangementFiles::currentArrangementFile (folder), folder.getChildFile ("preset.tamroarr"));
    EXPECT_EQ (ArrangementFiles::bankFile().getParentDirectory().getFileName(), "Vantic Tamro");
}

TEST_F (ArrangementFilesTest, AWholeBankFileIsLoaded)
{
    // 19200 bytes is a whole bank's content; with its header the chunk is 19227 bytes.
    const auto content = pattern (19200, 3);

    struct Case
    {
        const char* what;
        Bytes file;
    };

    auto oversized = bankChunk (content);
    // Adds 5000 bytes after a whole chunk: loading still succeeds and keeps only the first bank's
    // worth.
    oversized.resize (oversized.size() + 5000, 0x5A);

    const std::vector<Case> cases {
        { "exactly one bank", bankChunk (content) },
        { "another version", bankChunk (content, "Version200") },
        { "more than a bank", oversized },
    };

    for (const auto& c : cases)
    {
        writeBankFile (c.file);
        PlugBank fresh;

        EXPECT_TRUE (ArrangementFiles::loadBank (fresh, folder)) << c.what;
        EXPECT_EQ (bytesOf (fresh.getBank()), content) << c.what;
    }
}

TEST_F (ArrangementFilesTest, ABankFileThatGivesNoWholeBankGivesTheFactoryFill)
{
    const auto content = pattern (19200, 3);
    // Removing one byte from a whole chunk gives 19226 bytes, which must already be refused.
    auto shortByOne = bankChunk (content);
    shortByOne.pop_back();
    auto foreign = bankChunk (content);
    foreign[0] = 'X';

    struct Case
    {
        const char* what;
        Bytes file;
    };

    const std::vector<Case> cases {
        { "empty", {} },
        { "100 bytes with the right header", bankChunk (pattern (73, 1)) },
        { "one byte short", shortByOne },
        { "another header", foreign },
        { "a single arrangement", arrangementChunk (pattern (300, 1)) },
    };

    for (const auto& c : cases)
    {
        writeBankFile (c.file);

        // Loaded over a bank that already held something, the file still
        // decides alone.
        PlugBank loaded;
        // 19227 is the full size of a bank chunk. The bank is first filled with other content so
        // the test can see that content replaced by the factory fill, not kept.
        loaded.restoreBankChunk (bankChunk (pattern (19200, 8)).data(), 19227);

        EXPECT_FALSE (ArrangementFiles::loadBank (loaded, folder)) << c.what;
        EXPECT_EQ (bytesOf (loaded.getBank()), bytesOf (ArrangementBank::factoryFill())) << c.what;
    }
}

TEST_F (ArrangementFilesTest, NoBankFileGivesTheFactoryFill)
{
    // No folder at all.
    EXPECT_FALSE (ArrangementFiles::loadBank (bank, folder));
    EXPECT_EQ (bytesOf (bank.getBank()), bytesOf (ArrangementBank::factoryFill()));
    // Loading never creates the folder; only saving does.
    EXPECT_FALSE (folder.exists());

    // A folder where the file should be.
    ASSERT_TRUE (ArrangementFiles::bankFile (folder).createDirectory().wasOk());
    PlugBank other;
    EXPECT_FALSE (ArrangementFiles::loadBank (other, folder));
    EXPECT_EQ (bytesOf (other.getBank()), bytesOf (ArrangementBank::factoryFill()));
}

TEST_F (ArrangementFilesTest, FirstSaveCreatesTheFolderAndBothFiles)
{
    ArrangementFiles::loadBank (bank, folder);

    EXPECT_TRUE (ArrangementFiles::saveCurrentArrangement (bank, table, 0, folder));
    EXPECT_TRUE (ArrangementFiles::saveBank (bank, folder));

    const auto bankBytes = contentOf (ArrangementFiles::bankFile (folder));
    const auto currentBytes = contentOf (ArrangementFiles::currentArrangementFile (folder));

    EXPECT_EQ (bankBytes.size(), 19227u);
    EXPECT_EQ (bankBytes, bankChunk (bytesOf (ArrangementBank::factoryFill())));

    // One arrangement chunk is 329 bytes. Bytes 29 through 52 hold the name of arrangement 0,
    // padded with blanks to 24 characters.
    ASSERT_EQ (currentBytes.size(), 329u);
    juce::MemoryBlock expectedCurrent;
    bank.appendArrangementChunk (expectedCurrent, table, 0);
    EXPECT_EQ (currentBytes, bytesOf (expectedCurrent));
    EXPECT_EQ (std::string (currentBytes.begin() + 29, currentBytes.begin() + 53), "EDM" + std::string (21, ' '));

    // Nothing else is left in the folder: the temporary files were renamed.
    EXPECT_EQ (namesIn (folder), juce::StringArray ({ "preset bank.tamroarrbank", "preset.tamroarr" }));
}

TEST_F (ArrangementFilesTest, SavedBankLoadsBackUnchanged)
{
    ArrangementFiles::loadBank (bank, folder);
    bank.setName (40, "Saved And Loaded");
    // Changes a name and a record, so a save or load that dropped edits would show up as a
    // difference.
    bank.setRecord (41, blockOf (pattern (300, 41)));

    ASSERT_TRUE (ArrangementFiles::saveBank (bank, folder));

    PlugBank loaded;
    EXPECT_TRUE (ArrangementFiles::loadBank (loaded, folder));
    EXPECT_EQ (bytesOf (loaded.getBank()), bytesOf (bank.getBank()));
}

TEST_F (ArrangementFilesTest, SavingReplacesALongerOldFile)
{
    // 50000 bytes is longer than a bank chunk, so a save that wrote in place without truncating
    // would leave the old tail behind.
    writeBankFile (Bytes (50000, 0x11));
    ArrangementFiles::loadBank (bank, folder);

    ASSERT_TRUE (ArrangementFiles::saveBank (bank, folder));
    EXPECT_EQ (contentOf (ArrangementFiles::bankFile (folder)), bankChunk (bytesOf (ArrangementBank::factoryFill())));
}

TEST_F (ArrangementFilesTest, AFailedSaveKeepsTheOldFile)
{
    ArrangementFiles::loadBank (bank, folder);
    ASSERT_TRUE (ArrangementFiles::saveBank (bank, folder));
    const auto saved = contentOf (ArrangementFiles::bankFile (folder));

    bank.setName (0, "Never Written");
    {
        // While the 4096-byte limit is active, the 19227-byte bank cannot be written, so the save
        // must fail. The limit ends with the scope, before the old file is read back.
        FileSizeLimit limit (4096);
        ASSERT_TRUE (limit.active);
        EXPECT_FALSE (ArrangementFiles::saveBank (bank, folder));
    }

    EXPECT_EQ (contentOf (ArrangementFiles::bankFile (folder)), saved);
    // Only the bank file remains, so the partly written temporary file must not be left behind.
    EXPECT_EQ (namesIn (folder), juce::StringArray ({ "preset bank.tamroarrbank" }));
}

TEST_F (ArrangementFilesTest, AFolderWhereAFileBelongsIsLeftAlone)
{
    ArrangementFiles::loadBank (bank, folder);
    ASSERT_TRUE (ArrangementFiles::currentArrangementFile (folder).createDirectory().wasOk());

    // Saving the current arrangement fails and leaves the directory in place, while the bank save
    // beside it still succeeds.
    EXPECT_FALSE (ArrangementFiles::saveCurrentArrangement (bank, table, 0, folder));
    EXPECT_TRUE (ArrangementFiles::currentArrangementFile (folder).isDirectory());
    EXPECT_TRUE (ArrangementFiles::saveBank (bank, folder));
}
