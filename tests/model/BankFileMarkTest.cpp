#include "model/BankFileMark.h"
#include "tests/support/FileSystemMarks.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace
{
const juce::String markedBytes ("the bytes of a bank, as found when the file was read");

/** The file's modification time to the nanosecond (JUCE's is kept to the
    millisecond, and set to the second). */
timespec modificationTimeOf (const juce::File& file)
{
    struct stat info
    {
    };
    ::stat (file.getFullPathName().toRawUTF8(), &info);
    return info.st_mtim;
}

void setModificationTime (const juce::File& file, timespec time)
{
    const timespec times[2] = { time, time };
    ::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0);
}

/** A time seconds ago, with a part below the second, as the mark needs. */
timespec secondsAgo (int seconds)
{
    return { std::time (nullptr) - seconds, 123456789 };
}

/** A file holding markedBytes, last changed a minute ago. */
juce::File writeSettledFile (const juce::File& file)
{
    file.replaceWithText (markedBytes);
    setModificationTime (file, secondsAgo (60));
    return file;
}

/** Writes the text over the file's bytes, in the same file. */
void rewriteInPlace (const juce::File& file, const juce::String& text)
{
    juce::FileOutputStream out (file);
    out.setPosition (0);
    out.truncate();
    out.writeText (text, false, false, nullptr);
}
} // namespace

// The mark stands for the one version of the file it was set on: whatever
// writes to the file, or puts another in its place, leaves it without a
// mark, unless the writer sets the file's time back as it was.
TEST (BankFileMark, HoldsForTheBankAndTheVersionOfTheFileItWasSetOn)
{
    struct Case
    {
        const char* what;
        std::function<void (const juce::File&)> change;
        const char* askedFor;
        bool holds;
    };

    const Case cases[] = {
        { "nothing changed", [] (const juce::File&) {}, "bank A", true },
        { "asked for another bank", [] (const juce::File&) {}, "bank B", false },
        { "asked for a longer name", [] (const juce::File&) {}, "bank A;", false },
        { "rewritten in place, as long", [] (const juce::File& f)
          { rewriteInPlace (f, markedBytes.toUpperCase()); },
          "bank A", false },
        { "one byte more", [] (const juce::File& f)
          { f.appendText ("!"); },
          "bank A", false },
        { "replaced by a copy of its bytes and time", [] (const juce::File& f)
          {
              const auto time = modificationTimeOf (f);
              const auto copy = f.getSiblingFile ("copy");
              copy.replaceWithText (markedBytes);
              setModificationTime (copy, time);
              copy.moveFileTo (f);
          },
          "bank A", false },
        { "rewritten in place with its time set back", [] (const juce::File& f)
          {
              const auto time = modificationTimeOf (f);
              rewriteInPlace (f, markedBytes.toUpperCase());
              setModificationTime (f, time);
          },
          "bank A", true },
    };

    if (! temporaryFilesKeepMarks())
        GTEST_SKIP() << "this file system keeps no extended attributes or no fine file times";

    for (const auto& c : cases)
    {
        TemporaryFolder folder;
        const auto file = writeSettledFile (folder.getFolder().getChildFile ("bank.dat"));
        ASSERT_TRUE (BankFileMark::set (file, "bank A", BankFileMark::stampOf (file))) << c.what;

        c.change (file);
        EXPECT_EQ (BankFileMark::isSet (file, c.askedFor), c.holds) << c.what;
    }
}

// Only the version that was read is marked, and only once it has settled: a
// write in the same tick of the clock as the one before would leave the
// file's time unchanged.
TEST (BankFileMark, MarksOnlyTheVersionThatWasReadOnceItHasSettled)
{
    if (! temporaryFilesKeepMarks())
        GTEST_SKIP() << "this file system keeps no extended attributes or no fine file times";

    TemporaryFolder folder;
    const auto file = writeSettledFile (folder.getFolder().getChildFile ("bank.dat"));
    const auto stampWhenRead = BankFileMark::stampOf (file);
    ASSERT_TRUE (BankFileMark::set (file, "probe", stampWhenRead));

    // Changed since it was read: nothing is marked.
    file.appendText ("!");
    setModificationTime (file, secondsAgo (30));
    EXPECT_FALSE (BankFileMark::set (file, "bank A", stampWhenRead));
    EXPECT_FALSE (BankFileMark::isSet (file, "bank A"));

    // Just written: nothing is marked yet.
    file.replaceWithText (markedBytes);
    EXPECT_FALSE (BankFileMark::set (file, "bank A", BankFileMark::stampOf (file)));
    EXPECT_FALSE (BankFileMark::isSet (file, "bank A"));

    // Nor is a folder, or a file that is not there.
    const auto missing = folder.getFolder().getChildFile ("missing.dat");
    EXPECT_FALSE (BankFileMark::stampOf (folder.getFolder()).isValid());
    EXPECT_FALSE (BankFileMark::stampOf (missing).isValid());
    EXPECT_FALSE (BankFileMark::isSet (missing, "bank A"));
}
