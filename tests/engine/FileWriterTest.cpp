#include "engine/FileWriter.h"

#include "support/FileSizeLimit.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock utf8BytesOf (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::MemoryBlock patternOf (size_t numBytes)
{
    juce::MemoryBlock block (numBytes);
    for (size_t i = 0; i < numBytes; ++i)
        block[i] = (char) (i * 7 + 3);
    return block;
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
    TemporaryFolder temporary;
    juce::File folder = temporary.getFolder();
};

TEST_F (FileWriterTest, CreatesMissingFoldersAndWritesTheExactBytes)
{
    const auto target = folder.getChildFile ("a/b/settings.dat");
    const auto data = patternOf (70000);

    ASSERT_TRUE (FileWriter::writeWhole (target, data));
    EXPECT_EQ (writtenBytes (target), data);
    EXPECT_EQ (namesIn (target.getParentDirectory()), juce::StringArray ("settings.dat"));
}

TEST_F (FileWriterTest, ReplacesOldContentAndEmptyDataLeavesAnEmptyFile)
{
    const auto target = folder.getChildFile ("bank.dat");
    ASSERT_TRUE (FileWriter::writeWhole (target, utf8BytesOf ("a much longer old content")));

    ASSERT_TRUE (FileWriter::writeWhole (target, utf8BytesOf ("new")));
    EXPECT_EQ (writtenBytes (target), utf8BytesOf ("new"));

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

    EXPECT_FALSE (FileWriter::writeWhole (notAFolder.getChildFile ("x.dat"), utf8BytesOf ("data")));
    EXPECT_FALSE (FileWriter::writeWhole (notAFolder.getChildFile ("deeper/x.dat"), utf8BytesOf ("data")));
    EXPECT_EQ (notAFolder.loadFileAsString(), "I am a file");
    EXPECT_FALSE (FileWriter::writeWhole (juce::File(), utf8BytesOf ("data")));
}

// A write that runs out of space (here: the process's file-size limit) must
// leave the previous file exactly as it was, for small buffered writes as well
// as for large direct ones.
TEST_F (FileWriterTest, AFailedWriteKeepsTheOldFile)
{
    for (size_t newSize : { (size_t) 3000, (size_t) 200000 })
    {
        SCOPED_TRACE (newSize);
        const auto target = folder.getChildFile ("O_ProgramData.dat");
        const auto oldContent = patternOf (900);
        ASSERT_TRUE (FileWriter::writeWhole (target, oldContent));

        bool written = true;
        {
            FileSizeLimit limit (1024);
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
    const juce::Time longAgo (2001, 0, 1, 12, 0);
    const auto data = patternOf (70000);

    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
        bool rewritten;
    };

    auto lastByteChanged = data;
    lastByteChanged[69999] = (char) (lastByteChanged[69999] + 1);

    const Case cases[] = {
        { "the same bytes", data, false },
        { "one byte changed", lastByteChanged, true },
        { "one byte fewer", juce::MemoryBlock (data.getData(), 69999), true },
        { "nothing", {}, true },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (FileWriter::writeWhole (target, data));
        ASSERT_TRUE (target.setLastModificationTime (longAgo));

        EXPECT_TRUE (FileWriter::writeWhole (target, c.bytes)) << c.what;
        EXPECT_EQ (writtenBytes (target), c.bytes) << c.what;
        EXPECT_EQ (target.getLastModificationTime() != longAgo, c.rewritten) << c.what;
    }
}
