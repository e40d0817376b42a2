/*
 * Tests FileWriter inside a temporary folder. Whole-file writes must create missing folders and
 * leave no stray names behind. Writes must be refused where a folder, a socket, read-only bits or
 * a size limit stands in the way, and a file already holding the same bytes must be left
 * untouched. Program data must be written without growing resident memory, and begin-then-finish
 * writes must change their targets only at finish. FileSizeLimit lowers the process's file-size
 * limit inside a scope to act as a full disk, and namesIn checks that nothing but the target is
 * left in the folder.
 */
#include "engine/FileWriter.h"
#include "FactoryBankData.h"

#include "support/FileSizeLimit.h"
#include "support/NamesInTheWay.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Raw UTF-8 bytes with no trailing null, so file contents compare byte for byte with what was
// written.
juce::MemoryBlock utf8BytesOf (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// Byte i is (i*7+3) mod 256, giving 3, 10, 17 and so on. The sequence repeats every 256 bytes
// because 7 and 256 share no factor, so a truncated or shifted write cannot match it.
juce::MemoryBlock patternOf (size_t numBytes)
{
    juce::MemoryBlock block (numBytes);
    for (size_t i = 0; i < numBytes; ++i)
        block[i] = (char) (i * 7 + 3);
    return block;
}

// This process's resident memory in MiB, read from Linux's /proc/self/statm. The second field
// counts resident pages; it is multiplied by the page size and divided by 1024*1024.
double residentMegabytes()
{
    juce::MemoryBlock statm;
    juce::File ("/proc/self/statm").loadFileAsData (statm);
    const auto fields = juce::StringArray::fromTokens (statm.toString(), " ", {});
    return fields[1].getDoubleValue() * (double) sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
}

juce::MemoryBlock writtenBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

} // namespace

class FileWriterTest : public ::testing::Test
{
protected:
    // Removes the folder with a helper that also copes with the sockets a test binds inside it.
    ~FileWriterTest() override { removeFolderWithSockets (folder); }

    TemporaryFolder temporary;
    // Initialised from temporary, so it must stay declared after it.
    juce::File folder = temporary.getFolder();
};

TEST_F (FileWriterTest, CreatesMissingFoldersAndWritesTheExactBytes)
{
    // Neither a nor b exists yet, so writeWhole must create both.
    const auto target = folder.getChildFile ("a/b/settings.dat");
    const auto data = patternOf (70000);

    ASSERT_TRUE (FileWriter::writeWhole (target, data));
    EXPECT_EQ (writtenBytes (target), data);
    // The folder holds only the target, with no temporary file left beside it.
    EXPECT_EQ (namesIn (target.getParentDirectory()), juce::StringArray ("settings.dat"));
}

TEST_F (FileWriterTest, ReplacesOldContentAndEmptyDataLeavesAnEmptyFile)
{
    const auto target = folder.getChildFile ("bank.dat");
    ASSERT_TRUE (FileWriter::writeWhole (target, utf8BytesOf ("a much longer old content")));

    // A shorter write must truncate the file rather than leave the tail of the old content.
    ASSERT_TRUE (FileWriter::writeWhole (target, utf8BytesOf ("new")));
    EXPECT_EQ (writtenBytes (target), utf8BytesOf ("new"));

    // Null data with size 0 still produces the file, now empty.
    ASSERT_TRUE (FileWriter::writeWhole (target, nullptr, 0));
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (target.getSize(), 0);
    EXPECT_EQ (namesIn (folder), juce::StringArray ("bank.dat"));
}

TEST_F (FileWriterTest, NeverWritesOverADirectory)
{
    const auto target = folder.getChildFile ("tamroports.dat");
    ASSERT_TRUE (target.createDirectory().wasOk());
    ASSERT_TRUE (target.getChildFile ("inside.txt").replaceWithText ("keep"));

    // A directory at the target name makes the write fail, and the directory and its contents stay
    // untouched.
    EXPECT_FALSE (FileWriter::writeWhole (target, utf8BytesOf ("NONE")));
    EXPECT_TRUE (target.isDirectory());
    EXPECT_EQ (target.getChildFile ("inside.txt").loadFileAsString(), "keep");
    EXPECT_EQ (namesIn (folder), juce::StringArray ("tamroports.dat"));
}

// Tests run as root, which ignores permissions; a folder that is really a
// regular file cannot be written even by root.
TEST_F (FileWriterTest, FailsQuietlyWhenTheFolderCannotBeCreated)
{
    const auto notAFolder = folder.getChildFile ("plain");
    ASSERT_TRUE (notAFolder.replaceWithText ("I am a file"));

    // The parent path is a regular file, so neither that folder nor a deeper one can be made; the
    // file itself is not changed.
    EXPECT_FALSE (FileWriter::writeWhole (notAFolder.getChildFile ("x.dat"), utf8BytesOf ("data")));
    EXPECT_FALSE (FileWriter::writeWhole (notAFolder.getChildFile ("deeper/x.dat"), utf8BytesOf ("data")));
    EXPECT_EQ (notAFolder.loadFileAsString(), "I am a file");
    // A default juce::File has no path, so writing to it fails as well.
    EXPECT_FALSE (FileWriter::writeWhole (juce::File(), utf8BytesOf ("data")));
}

// A write that runs out of space (here: the process's file-size limit) must
// leave the previous file exactly as it was, for small buffered writes as well
// as for large direct ones.
TEST_F (FileWriterTest, AFailedWriteKeepsTheOldFile)
{
    // Both sizes are larger than the 1024-byte limit set below.
    for (size_t newSize : { (size_t) 3000, (size_t) 200000 })
    {
        SCOPED_TRACE (newSize);
        const auto target = folder.getChildFile ("O_ProgramData.dat");
        const auto oldContent = patternOf (900);
        ASSERT_TRUE (FileWriter::writeWhole (target, oldContent));

        bool written = true;
        {
            // The limit is lifted when this scope ends, before the file is read back.
            FileSizeLimit limit (1024);
            // Stops the test unless the limit took effect, since otherwise the write could succeed
            // and prove nothing.
            ASSERT_TRUE (limit.active);
            written = FileWriter::writeWhole (target, patternOf (newSize));
        }

        EXPECT_FALSE (written);
        EXPECT_EQ (writtenBytes (target), oldContent);
        EXPECT_EQ (namesIn (folder), juce::StringArray ("O_ProgramData.dat"));
    }
}

TEST_F (FileWriterTest, ATargetHoldingExactlyTheBytesIsNotWrittenAgain)
{
    // Each instance saves its files when it goes, most often unchanged.
    const auto target = folder.getChildFile ("settings.dat");
    // A fixed old modification time is set before each trial; if the time is unchanged afterwards,
    // the file was not rewritten.
    const juce::Time longAgo (2001, 0, 1, 12, 0);
    const auto data = patternOf (70000);

    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
        bool rewritten;
    };

    auto lastByteChanged = data;
    // The length is the same and only the last byte differs, so a check by size alone would miss
    // the change.
    lastByteChanged[69999] = (char) (lastByteChanged[69999] + 1);

    const Case cases[] = {
        { "the same bytes", data, false },
        { "one byte changed", lastByteChanged, true },
        { "one byte fewer", juce::MemoryBlock (data.getData(), 69999), true },
        { "nothing", {}, true },
    };

    for (const auto& c : cases)
    {
        // Each case starts again from the full 70000 bytes with the old time.
        ASSERT_TRUE (FileWriter::writeWhole (target, data));
        ASSERT_TRUE (target.setLastModificationTime (longAgo));

        EXPECT_TRUE (FileWriter::writeWhole (target, c.bytes)) << c.what;
        EXPECT_EQ (writtenBytes (target), c.bytes) << c.what;
        // Only the identical case keeps the old time. Every other case must rewrite the file, even
        // when the new content is empty.
        EXPECT_EQ (target.getLastModificationTime() != longAgo, c.rewritten) << c.what;
    }
}

// Tests run as root, whom the system lets write anything: the bits decide.
TEST_F (FileWriterTest, AFileWhosePermissionBitsForbidWritingIsNotReplaced)
{
    const auto target = folder.getChildFile ("Lib.tamroarrlib");
    const auto oldContent = patternOf (900);

    struct Case
    {
        int mode;
        bool replaced;
    };
    // Modes without the owner's write bit (0444, 0400, 0555) count as read-only; 0644 and 0200
    // have that bit, so those files may be replaced.
    const Case cases[] = {
        { 0444, false },
        { 0400, false },
        { 0555, false },
        { 0644, true },
        { 0200, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::formatted ("%o", c.mode));
        // Deleted first because the previous case may have left a file whose bits refuse writing.
        target.deleteFile();
        ASSERT_TRUE (FileWriter::writeWhole (target, oldContent));
        ASSERT_EQ (chmod (target.getFullPathName().toRawUTF8(), (mode_t) c.mode), 0);

        EXPECT_EQ (FileWriter::isReadOnly (target), ! c.replaced);
        // write returns a juce::Result, so a refusal carries a reason that the next test inspects.
        const auto result = FileWriter::write (target, patternOf (500));
        EXPECT_EQ (result.wasOk(), c.replaced);
        EXPECT_EQ (writtenBytes (target), c.replaced ? patternOf (500) : oldContent);
        EXPECT_EQ (namesIn (folder), juce::StringArray ("Lib.tamroarrlib"));

        // Asked to write what it holds, even a read-only file is fine as it is.
        EXPECT_TRUE (FileWriter::writeWhole (target, writtenBytes (target)));
    }

    // Neither a missing file nor a folder counts as read-only.
    EXPECT_FALSE (FileWriter::isReadOnly (folder.getChildFile ("missing")));
    EXPECT_FALSE (FileWriter::isReadOnly (folder));
}

TEST_F (FileWriterTest, AFailedWriteSaysWhy)
{
    const auto plain = folder.getChildFile ("plain");
    ASSERT_TRUE (plain.replaceWithText ("I am a file"));
    const auto readOnly = folder.getChildFile ("locked.fxb");
    ASSERT_TRUE (readOnly.replaceWithText ("old"));
    ASSERT_TRUE (readOnly.setReadOnly (true));
    const auto aFolder = folder.getChildFile ("a folder");
    ASSERT_TRUE (aFolder.createDirectory().wasOk());
    const auto linkToAFolder = folder.getChildFile ("a link");
    // The link resolves to a folder, so the expected reason is the same as for the folder itself.
    ASSERT_TRUE (aFolder.createSymbolicLink (linkToAFolder, true));
    const auto aSocket = folder.getChildFile ("a socket");
    // Leaves a socket at this path, which is why the fixture uses its socket-aware cleanup.
    bindSocketAt (aSocket);

    struct Case
    {
        const char* what;
        juce::File target;
        size_t limit; // 0: none
        const char* reason; // nullptr: any text
    };
    const Case cases[] = {
        { "read-only", readOnly, 0, "The file is read-only." },
        { "a folder in the way", aFolder, 0, "A folder of that name is in the way." },
        { "a link to a folder in the way", linkToAFolder, 0, "A folder of that name is in the way." },
        { "a socket in the way", aSocket, 0, "A socket of that name is in the way." },
        { "a file where the folder should be", plain.getChildFile ("x.fxb"), 0, nullptr },
        { "no room", folder.getChildFile ("big.fxb"), 1024, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Result result = juce::Result::ok();
        {
            // A limit of 0 in the table becomes RLIM_INFINITY, so only the last case is limited;
            // its 19387 bytes are larger than that case's 1024-byte limit.
            FileSizeLimit limit (c.limit > 0 ? (rlim_t) c.limit : RLIM_INFINITY);
            result = FileWriter::write (c.target, patternOf (19387));
        }

        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty());
        if (c.reason != nullptr)
        {
            EXPECT_EQ (result.getErrorMessage(), juce::String (c.reason));
        }
    }
}

// The factory banks are written at a first shut-down, as a host's first scan
// makes and drops an instance: reading their megabytes made the process's
// resident memory grow by as much, and took a page fault per few pages.
TEST_F (FileWriterTest, ProgramDataIsWrittenWithoutBeingReadIntoTheProcess)
{
    const auto& bank = tamro::factory::setupPieceB;

    // Builds without factory banks have an empty bank, which could not show any memory growth.
    if (bank.size == 0)
        GTEST_SKIP() << "no factory banks in this build";

    const auto target = folder.getChildFile ("O_SetupData.dat");
    const auto before = residentMegabytes();
    ASSERT_TRUE (FileWriter::writeProgramData (target, bank.data, bank.size).wasOk());
    const auto growth = residentMegabytes() - before;

    // Growth must stay under a quarter of the bank's size; an 8 MiB bank, for example, allows less
    // than 2 MiB.
    EXPECT_LT (growth, (double) bank.size / (1024.0 * 1024.0) / 4.0);
    EXPECT_TRUE (writtenBytes (target) == juce::MemoryBlock (bank.data, bank.size));
    EXPECT_EQ (namesIn (folder), juce::StringArray ("O_SetupData.dat"));

    // Bytes that are not the program's are written all the same.
    const auto ordinary = patternOf (70000);
    ASSERT_TRUE (FileWriter::writeProgramData (target, ordinary.getData(), ordinary.getSize()).wasOk());
    EXPECT_EQ (writtenBytes (target), ordinary);

    {
        // A disk that fills up after the first megabyte.
        FileSizeLimit limit (1 << 20);
        ASSERT_TRUE (limit.active);
        // Writing the bank fails under the limit, and the ordinary content written just before
        // must stay whole.
        EXPECT_TRUE (FileWriter::writeProgramData (target, bank.data, bank.size).failed());
    }

    EXPECT_EQ (writtenBytes (target), ordinary);
    EXPECT_EQ (namesIn (folder), juce::StringArray ("O_SetupData.dat"));
}

// The engine begins its bank files' writes together, so that their bytes
// reach the disk side by side, and finishes them in turn.
TEST_F (FileWriterTest, ABegunWriteReplacesItsTargetOnlyWhenFinished)
{
    const auto existing = folder.getChildFile ("O_ProgramData.dat");
    const auto missing = folder.getChildFile ("O_SetupData.dat");
    const auto dropped = folder.getChildFile ("O_FX_Chain_Data.dat");
    ASSERT_TRUE (FileWriter::writeWhole (existing, utf8BytesOf ("old programs")));
    ASSERT_TRUE (FileWriter::writeWhole (dropped, utf8BytesOf ("old chains")));

    const auto programs = patternOf (300000);
    const auto setups = patternOf (5000);
    // begin prepares each write but leaves its target as it was until finish is called.
    auto first = FileWriter::begin (existing, programs.getData(), programs.getSize());
    auto second = FileWriter::begin (missing, setups.getData(), setups.getSize());
    // Aimed at the folder itself. The error is reported by finish, not by begin.
    auto failed = FileWriter::begin (folder, setups.getData(), setups.getSize());

    {
        // Dropped without finish, so its target keeps the old chains.
        auto unfinished = FileWriter::begin (dropped, setups.getData(), setups.getSize());
    }

    EXPECT_EQ (writtenBytes (existing), utf8BytesOf ("old programs"));
    EXPECT_FALSE (missing.exists());

    EXPECT_TRUE (first.finish().wasOk());
    EXPECT_TRUE (second.finish().wasOk());
    EXPECT_EQ (failed.finish().getErrorMessage(), "A folder of that name is in the way.");

    EXPECT_EQ (writtenBytes (existing), programs);
    EXPECT_EQ (writtenBytes (missing), setups);
    EXPECT_EQ (writtenBytes (dropped), utf8BytesOf ("old chains"));
    // Exactly the three targets remain, with no temporary file from any begun write, whether
    // finished, failed or dropped.
    EXPECT_EQ (namesIn (folder), juce::StringArray ("O_FX_Chain_Data.dat", "O_ProgramData.dat", "O_SetupData.dat"));
}

// A write made because its target was missing must neither replace a file
// that another writer placed, an empty one included, nor pass for one that
// was placed: its caller may still have to keep its bytes elsewhere.
TEST_F (FileWriterTest, AWriteThatMayNotReplaceSaysWhenAnotherFileTookItsPlace)
{
    using Placement = FileWriter::Placement;
    const auto target = folder.getChildFile ("Lib (unsaved).tamroarrlib");
    const auto mine = utf8BytesOf ("mine");
    const auto theirs = utf8BytesOf ("theirs");
    const juce::MemoryBlock empty;

    struct Case
    {
        const char* what;
        Placement placement;
        const juce::MemoryBlock* atBegin; // nullptr: no file
        const juce::MemoryBlock* meanwhile; // nullptr: left as it is
        bool placed;
    };
    const Case cases[] = {
        { "none, nothing appears", Placement::whereNone, nullptr, nullptr, true },
        { "none, a file appears", Placement::whereNone, nullptr, &theirs, false },
        { "none, an empty file appears", Placement::whereNone, nullptr, &empty, false },
        { "none, a file already there", Placement::whereNone, &theirs, nullptr, false },
        { "none, the same bytes already there", Placement::whereNone, &mine, nullptr, false },
        { "none, an empty file already there", Placement::whereNone, &empty, nullptr, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Cleared at the start of each case, so atBegin alone decides what is at the name when
        // begin runs.
        target.deleteFile();

        if (c.atBegin != nullptr)
        {
            ASSERT_TRUE (FileWriter::writeWhole (target, *c.atBegin));
        }

        // With whereNone, the write may be placed only if no file holds the name.
        auto write = FileWriter::begin (target, mine.getData(), mine.getSize(), c.placement);

        if (c.meanwhile != nullptr)
        {
            ASSERT_TRUE (FileWriter::writeWhole (target, *c.meanwhile));
        }

        // Captured before finish, because a refused write must leave the target exactly as it was
        // at that moment.
        const auto there = writtenBytes (target);
        const auto result = write.finish();

        EXPECT_EQ (result.wasOk(), c.placed) << result.getErrorMessage();
        // foundPlaceTaken is true exactly when finish refused because something already held the
        // name, so the caller can move on to another name.
        EXPECT_EQ (write.foundPlaceTaken(), ! c.placed);
        EXPECT_EQ (writtenBytes (target), c.placed ? mine : there);
        EXPECT_EQ (namesIn (folder), juce::StringArray (target.getFileName())) << "no temporary file left";
    }
}

// Whatever has the name keeps such a write from its place, not a file only:
// a folder or a socket there must send its caller on to another name, as a
// file would, rather than fail it.
TEST_F (FileWriterTest, AWriteThatMayNotReplaceFindsItsPlaceTakenByWhateverHasTheName)
{
    const auto target = folder.getChildFile ("Lib (unsaved).tamroarrlib");
    const auto elsewhere = folder.getChildFile ("Elsewhere");
    const auto mine = utf8BytesOf ("mine");

    ASSERT_TRUE (elsewhere.createDirectory().wasOk());

    // Each entry gives a kind of thing to put at the name, a way to place it and the file type
    // expected to remain.
    for (const auto& c : namesInTheWay())
    {
        SCOPED_TRACE (c.what);
        // remove_all clears whatever the previous case left, including a folder or a link.
        std::filesystem::remove_all (target.getFullPathName().toStdString());
        c.putUnder (target, elsewhere);

        auto write = FileWriter::begin (target, mine.getData(), mine.getSize(), FileWriter::Placement::whereNone);
        const auto result = write.finish();

        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (write.foundPlaceTaken()) << result.getErrorMessage();
        // symlink_status does not follow links, so a link left at the name is seen as a link
        // rather than as its target.
        EXPECT_EQ (std::filesystem::symlink_status (target.getFullPathName().toStdString()).type(), c.left);
        // Only Elsewhere and the name remain, so the refused write left no temporary file.
        EXPECT_EQ (namesIn (folder), juce::StringArray ("Elsewhere", target.getFileName()));
    }
}
