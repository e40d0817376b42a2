/*
 * Checks that setting a library file aside never overwrites a file another process put at the same
 * name in the meantime. beforeSettingAside is called with each name about to be used; on its first
 * call the test writes its own file there, as another process would. Both routes are covered: a
 * claimed file set aside as unreadable, and a file left untakable because every lock fails, each
 * under its own note in the name.
 */
#include "library/LibraryRecoveryFiles.h"

#include "support/FileSizeLimit.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>

namespace
{
/** A lock that fails for want of locks, as on a file system whose locks
    have run out. */
int libraryRecoveryFilesLockWithoutLocksLeft (int)
{
    // Returning -1 with ENOLCK makes claimOffered list the offered file as untakable instead of
    // claimed.
    errno = ENOLCK;
    return -1;
}
} // namespace

// Processes that set files aside at the same moment may find the same name
// free: the file another set there first, perhaps a whole list that only
// failed its lock, must stay, and ours go to a name of its own.
TEST (LibraryRecoveryFiles, AFileSetAsideNeverReplacesOneSetAsideUnderTheSameNameMeanwhile)
{
    const TemporaryFolder temporary;
    const auto libraryPath = temporary.getFolder().getChildFile ("library").getChildFile ("Lib.tamroarrlib");
    const auto offered = LibraryRecoveryFiles::offeredName (libraryPath);

    struct Case
    {
        const char* what;
        const char* asideNote;
        std::function<std::optional<juce::File>()> setAside;
    };
    const Case cases[] = {
        { "one that cannot be read", "unsaved, unreadable", [&]() -> std::optional<juce::File>
          {
              auto claimed = LibraryRecoveryFiles::claimOffered (libraryPath);
              EXPECT_EQ (claimed.files.size(), 1u);
              return claimed.files.empty() ? std::nullopt : std::optional (LibraryRecoveryFiles::setAsideUnreadable (std::move (claimed.files[0]), libraryPath));
          } },
        { "one that no list can take", "unsaved, cannot be taken", [&]() -> std::optional<juce::File>
          {
              // ScopedValueSetter puts the real lock back when the lambda returns, so the next
              // case locks normally.
              const juce::ScopedValueSetter<int (*) (int)> noLocks (LibraryRecoveryFiles::lockFile, libraryRecoveryFilesLockWithoutLocksLeft);
              const auto claimed = LibraryRecoveryFiles::claimOffered (libraryPath);
              EXPECT_EQ (claimed.untakable.size(), 1u);
              return claimed.untakable.empty() ? std::nullopt : LibraryRecoveryFiles::setAsideUntakable (claimed.untakable[0], libraryPath);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto folder = libraryPath.getParentDirectory();
        // Each case starts from an empty library folder holding only the offered file.
        ASSERT_TRUE (folder.deleteRecursively() && folder.createDirectory().wasOk());
        ASSERT_TRUE (offered.replaceWithText ("mine"));

        juce::File theirs;
        std::optional<juce::File> mine;
        {
            const juce::ScopedValueSetter<std::function<void (const juce::File&)>> anotherProcess (
                LibraryRecoveryFiles::beforeSettingAside, [&theirs] (const juce::File& aside)
                {
                    // Only the first name offered is taken, so a retry under another name stays
                    // free.
                    if (theirs == juce::File())
                    {
                        theirs = aside;
                        EXPECT_TRUE (aside.replaceWithText ("theirs"));
                    } });
            mine = c.setAside();
        }

        ASSERT_TRUE (mine.has_value());
        EXPECT_TRUE (theirs.getFileName().startsWith (juce::String ("Lib (") + c.asideNote + ")")) << theirs.getFileName();
        EXPECT_EQ (theirs.loadFileAsString().toStdString(), "theirs") << "left as the other process put it";
        EXPECT_NE (mine->getFileName().toStdString(), theirs.getFileName().toStdString());
        EXPECT_TRUE (mine->getFileName().startsWith (juce::String ("Lib (") + c.asideNote + ")")) << mine->getFileName();
        EXPECT_EQ (mine->loadFileAsString().toStdString(), "mine");

        // Comparing with both names shows the folder holds these two files and nothing else.
        juce::StringArray beside { theirs.getFileName(), mine->getFileName() };
        beside.sort (false);
        EXPECT_EQ (namesIn (folder).joinIntoString ("|").toStdString(), beside.joinIntoString ("|").toStdString());
    }
}
