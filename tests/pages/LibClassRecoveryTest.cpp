// The LIBRARY view's recovery: a list that could not be saved as its view
// closed is kept beside the library file and offered by the next view.
#include "pages/LibClass.h"

#include "library/LibraryRecoveryFiles.h"
#include "library/StsFileStore.h"
#include "tests/pages/LibClassFixture.h"
#include "tests/support/NamesInTheWay.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** Views of two instances on one library file, with the steps the tests of
    the recovery share. */
class LibClassRecoveryFixture : public LibClassFixture
{
protected:
    LibClassRecoveryFixture() { other.create(); }

    const juce::File recovery = libraryPath.getSiblingFile ("Lib (unsaved).tamroarrlib");

    /** A view that cannot save its list (the file is read-only) and goes
        with its window: the list is kept for the next view. */
    void keptAfter (const std::function<void (LibClass&)>& edit)
    {
        ASSERT_TRUE (libraryPath.setReadOnly (true));
        {
            auto view = build();
            edit (*view);
        }
        ASSERT_TRUE (libraryPath.setReadOnly (false));
        ASSERT_TRUE (recovery.existsAsFile());
    }

    static void addCurrent (LibClass& view, const juce::String& name)
    {
        press (view, LibClass::addCurrentIndex);
        answer (view, LibClass::addCurrentId, PromptAnswer::ok, name);
    }

    static void renameEntry (LibClass& view, int entry, const juce::String& name)
    {
        select (view, entry);
        press (view, LibClass::renameIndex);
        answer (view, LibClass::renameId, PromptAnswer::ok, name);
    }

    static bool offersRecovery (LibClass& view)
    {
        return view.getPrompt() != nullptr && view.getPrompt()->isVisible()
               && view.getPrompt()->getTitleText() == "Load the library not saved last time?";
    }

    juce::StringArray filesBesideTheLibrary() const { return namesIn (libraryPath.getParentDirectory()); }

    ProcessorHarness other;
};
} // namespace

TEST_F (LibClassRecoveryFixture, ATakenRecoveryKeepsTheLostViewsRenamesAndDeletionsAndWhatAnotherInstanceAdded)
{
    writeLibrary (defaults);
    keptAfter ([] (LibClass& view)
               {
                   renameEntry (view, 0, "Techno");
                   select (view, 2);
                   press (view, LibClass::deleteIndex);
                   answer (view, LibClass::deleteId, PromptAnswer::ok); });

    {
        auto another = buildOn (*other.processor);
        answer (*another, LibClass::recoveryId, PromptAnswer::cancel);
        addCurrent (*another, "Other");
    }
    ASSERT_EQ (libClassNamesInFile (libraryPath), juce::StringArray ({ "EDM", "Hip Hop", "Rock", "Other" }));

    auto next = build();
    ASSERT_TRUE (offersRecovery (*next));
    answer (*next, LibClass::recoveryId, PromptAnswer::ok);
    EXPECT_EQ (namesOf (*next), juce::StringArray ({ "Techno", "Hip Hop", "Other" }));
    EXPECT_TRUE (dialog.alerts.empty());

    next.reset();
    EXPECT_EQ (libClassNamesInFile (libraryPath), juce::StringArray ({ "Techno", "Hip Hop", "Other" }));
    EXPECT_EQ (filesBesideTheLibrary(), juce::StringArray ("Lib.tamroarrlib"));
}

TEST_F (LibClassRecoveryFixture, OfTwoViewsOfferedOneRecoveryOneTakesItAndEachEntryIsWrittenOnce)
{
    const juce::StringArray withKept { "EDM", "Hip Hop", "Rock", "Kept" };

    for (const bool takerClosesFirst : { true, false })
    {
        SCOPED_TRACE (takerClosesFirst ? "the view that took it closes first" : "the other view closes first");
        writeLibrary (defaults);
        dialog = {};
        keptAfter ([] (LibClass& view)
                   { addCurrent (view, "Kept"); });

        auto a = build();
        auto b = buildOn (*other.processor);
        ASSERT_TRUE (offersRecovery (*a));
        ASSERT_TRUE (offersRecovery (*b));

        answer (*a, LibClass::recoveryId, PromptAnswer::ok);
        EXPECT_EQ (namesOf (*a), withKept);
        EXPECT_TRUE (dialog.alerts.empty());

        answer (*b, LibClass::recoveryId, PromptAnswer::ok);
        EXPECT_EQ (namesOf (*b), defaults) << "nothing left to take";

        (takerClosesFirst ? a : b).reset();
        (takerClosesFirst ? b : a).reset();
        EXPECT_EQ (libClassNamesInFile (libraryPath), withKept);
        EXPECT_EQ (filesBesideTheLibrary(), juce::StringArray ("Lib.tamroarrlib"));

        ASSERT_EQ (dialog.alerts.size(), 1u) << "the view that was overtaken says so";
        EXPECT_TRUE (dialog.alerts[0].notRead);
        EXPECT_EQ (dialog.alerts[0].file, recovery);
    }

    // While one view holds what it took, the other cannot save its own
    // change and keeps it: the taker's save leaves that offered.
    writeLibrary (defaults);
    keptAfter ([] (LibClass& view)
               { addCurrent (view, "Kept"); });
    auto a = build();
    auto b = buildOn (*other.processor);
    answer (*a, LibClass::recoveryId, PromptAnswer::ok);
    answer (*b, LibClass::recoveryId, PromptAnswer::cancel);
    addCurrent (*b, "Later");
    ASSERT_TRUE (libraryPath.setReadOnly (true));
    b.reset();
    ASSERT_TRUE (libraryPath.setReadOnly (false));
    a.reset();
    EXPECT_EQ (libClassNamesInFile (libraryPath), withKept);

    auto next = build();
    ASSERT_TRUE (offersRecovery (*next));
    answer (*next, LibClass::recoveryId, PromptAnswer::ok);
    next.reset();
    EXPECT_EQ (libClassNamesInFile (libraryPath), juce::StringArray ({ "EDM", "Hip Hop", "Rock", "Kept", "Later" }));
    EXPECT_EQ (filesBesideTheLibrary(), juce::StringArray ("Lib.tamroarrlib"));
}

TEST_F (LibClassRecoveryFixture, ARecoveryThatCannotBeReadIsToldOnceAndNotOfferedAgain)
{
    juce::MemoryBlock damaged (40);
    damaged.fillWith (0xff); // a count that no library has

    struct Case
    {
        const char* what;
        bool foundWhileKeeping;
    };
    const Case cases[] = {
        { "taken with YES", false },
        { "found by a view that keeps its list as it closes", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        dialog = {};
        libraryPath.getParentDirectory().deleteRecursively();
        writeLibrary (defaults);
        ASSERT_TRUE (recovery.replaceWithData (damaged.getData(), damaged.getSize()));

        if (c.foundWhileKeeping)
        {
            keptAfter ([] (LibClass& view)
                       {
                           ASSERT_TRUE (offersRecovery (view));
                           answer (view, LibClass::recoveryId, PromptAnswer::cancel);
                           addCurrent (view, "Mine"); });

            // The closing view had no window left to tell from: the next
            // view's offer tells of it, and takes what the closing view kept.
            EXPECT_TRUE (dialog.alerts.empty());
            auto next = build();
            ASSERT_TRUE (offersRecovery (*next));
            answer (*next, LibClass::recoveryId, PromptAnswer::ok);
            EXPECT_EQ (namesOf (*next), juce::StringArray ({ "EDM", "Hip Hop", "Rock", "Mine" }));
            next.reset();
        }
        else
        {
            auto view = build();
            ASSERT_TRUE (offersRecovery (*view));
            answer (*view, LibClass::recoveryId, PromptAnswer::ok);
            EXPECT_EQ (namesOf (*view), defaults);
        }

        ASSERT_EQ (dialog.alerts.size(), 1u) << "told once";
        const auto told = dialog.alerts[0];
        EXPECT_TRUE (told.notRead);
        EXPECT_TRUE (told.reason.isNotEmpty());
        EXPECT_EQ (told.file.getParentDirectory(), libraryPath.getParentDirectory());
        EXPECT_NE (told.file, recovery) << "told where it lies now, under a name that is not offered";

        juce::MemoryBlock setAside;
        ASSERT_TRUE (told.file.loadFileAsData (setAside));
        EXPECT_EQ (setAside, damaged) << "kept as it was";

        // Nothing is offered again.
        EXPECT_FALSE (offersRecovery (*build()));
        EXPECT_EQ (dialog.alerts.size(), 1u);

        juce::StringArray beside { told.file.getFileName(), juce::String ("Lib.tamroarrlib") };
        beside.sort (false);
        EXPECT_EQ (filesBesideTheLibrary(), beside);
    }
}

// What the user declines is what was offered as the question was asked:
// another view's list that takes an offered file's place meanwhile stays.
TEST_F (LibClassRecoveryFixture, NoDeletesOnlyTheListsOnOfferWhenTheQuestionWasAsked)
{
    struct Case
    {
        const char* what;
        /** While the question is open; the library file is read-only. */
        std::function<void()> meanwhile;
        /** What the next view takes, or nothing when nothing is offered. */
        std::optional<juce::StringArray> offeredAfter;
    };
    const Case cases[] = {
        { "another view keeps its list, taking in the offered one", [this]
          {
              auto b = build();
              answer (*b, LibClass::recoveryId, PromptAnswer::cancel);
              addCurrent (*b, "From B");
          },
          juce::StringArray ({ "EDM", "Hip Hop", "Rock", "From A", "From B" }) },
        { "another view takes and saves the offered one, a third keeps its list", [this]
          {
              ASSERT_TRUE (libraryPath.setReadOnly (false));
              {
                  auto d = buildOn (*other.processor);
                  answer (*d, LibClass::recoveryId, PromptAnswer::ok);
              }
              ASSERT_TRUE (libraryPath.setReadOnly (true));
              auto e = buildOn (*other.processor);
              addCurrent (*e, "From E");
          },
          juce::StringArray ({ "EDM", "Hip Hop", "Rock", "From A", "From E" }) },
        { "another list takes the offered one and lets go of it, its entries not safe", [this]
          {
              StsFileStore taker (libraryPath, dialog);
              taker.loadLibraryOrDefault();
              ASSERT_TRUE (taker.takeRecovery());
          },
          std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        dialog = {};
        libraryPath.setReadOnly (false);
        libraryPath.getParentDirectory().deleteRecursively();
        writeLibrary (defaults);
        keptAfter ([] (LibClass& view)
                   { addCurrent (view, "From A"); });

        ASSERT_TRUE (libraryPath.setReadOnly (true));
        auto asking = build();
        ASSERT_TRUE (offersRecovery (*asking));
        c.meanwhile();
        answer (*asking, LibClass::recoveryId, PromptAnswer::no);
        EXPECT_EQ (namesOf (*asking), defaults);
        asking.reset();
        ASSERT_TRUE (libraryPath.setReadOnly (false));

        auto next = build();
        EXPECT_EQ (offersRecovery (*next), c.offeredAfter.has_value());

        if (c.offeredAfter.has_value())
        {
            answer (*next, LibClass::recoveryId, PromptAnswer::ok);
            EXPECT_EQ (namesOf (*next), *c.offeredAfter);
        }

        next.reset();
        EXPECT_EQ (filesBesideTheLibrary(), juce::StringArray ("Lib.tamroarrlib"));
        EXPECT_TRUE (dialog.alerts.empty());
    }
}

namespace
{
/** Puts a lock of another file system in place of flock for as long as it
    lives. */
class LibClassLockInPlace
{
public:
    explicit LibClassLockInPlace (int (*lock) (int))
        : before (std::exchange (LibraryRecoveryFiles::lockFile, lock))
    {
    }
    ~LibClassLockInPlace() { LibraryRecoveryFiles::lockFile = before; }

private:
    int (*before) (int);
};

/** NFS's: flock is emulated with a POSIX lock, and an exclusive one needs a
    file open for writing. */
int libClassLockAsNfsDoes (int descriptor)
{
    if ((::fcntl (descriptor, F_GETFL) & O_ACCMODE) == O_RDONLY)
    {
        errno = EBADF;
        return -1;
    }

    return ::flock (descriptor, LOCK_EX | LOCK_NB);
}

/** The file whose lock fails for want of locks; others lock as usual. */
ino_t libClassFileWithoutLocks = 0;

int libClassLockWithoutLocksLeft (int descriptor)
{
    struct stat opened
    {
    };

    if (::fstat (descriptor, &opened) == 0 && opened.st_ino == libClassFileWithoutLocks)
    {
        errno = ENOLCK;
        return -1;
    }

    return ::flock (descriptor, LOCK_EX | LOCK_NB);
}
} // namespace

TEST_F (LibClassRecoveryFixture, ARecoveryIsTakenWhereTheLockNeedsTheFileOpenForWriting)
{
    const LibClassLockInPlace nfs (libClassLockAsNfsDoes);
    writeLibrary (defaults);
    keptAfter ([] (LibClass& view)
               { addCurrent (view, "Kept"); });

    auto next = build();
    ASSERT_TRUE (offersRecovery (*next));
    answer (*next, LibClass::recoveryId, PromptAnswer::ok);
    EXPECT_EQ (namesOf (*next), juce::StringArray ({ "EDM", "Hip Hop", "Rock", "Kept" }));
    EXPECT_TRUE (dialog.alerts.empty());

    next.reset();
    EXPECT_EQ (libClassNamesInFile (libraryPath), juce::StringArray ({ "EDM", "Hip Hop", "Rock", "Kept" }));
    EXPECT_EQ (filesBesideTheLibrary(), juce::StringArray ("Lib.tamroarrlib"));
}

// Neither held by another view nor gone: what keeps a recovery from being
// taken is told once, and the file is set aside rather than offered for
// ever.
TEST_F (LibClassRecoveryFixture, ARecoveryThatCannotBeOpenedOrLockedIsToldOnceAndNotOfferedAgain)
{
    struct Case
    {
        const char* what;
        bool socket; // else a kept list that cannot be locked
        int answerId;
        bool foundWhileKeeping;
        bool linked = false; // the offered name a link to the kept list
    };
    const Case cases[] = {
        { "a lock that fails for want of locks, YES", false, PromptAnswer::ok, false },
        { "a lock that fails for want of locks, NO", false, PromptAnswer::no, false },
        { "a lock that fails, found by a view that keeps its list as it closes, then YES", false, PromptAnswer::ok, true },
        { "a lock that fails on the list a link under the offered name leads to, YES", false, PromptAnswer::ok, false, true },
        { "a socket under the offered name, YES", true, PromptAnswer::ok, false },
        { "a socket under the offered name, NO", true, PromptAnswer::no, false },
    };
    const auto linkedList = folder.getFolder().getChildFile ("Elsewhere.tamroarrlib");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        dialog = {};
        removeFolderWithSockets (libraryPath.getParentDirectory());
        writeLibrary (defaults);
        std::optional<LibClassLockInPlace> noLocks;
        juce::MemoryBlock kept;

        if (c.socket)
        {
            bindSocketAt (recovery);
        }
        else
        {
            keptAfter ([] (LibClass& view)
                       { addCurrent (view, "Kept"); });
            ASSERT_TRUE (recovery.loadFileAsData (kept));

            if (c.linked)
            {
                ASSERT_TRUE (recovery.moveFileTo (linkedList));
                ASSERT_TRUE (linkedList.createSymbolicLink (recovery, true));
            }

            struct stat keptFile
            {
            };
            ASSERT_EQ (::stat (recovery.getFullPathName().toRawUTF8(), &keptFile), 0);
            libClassFileWithoutLocks = keptFile.st_ino;
            noLocks.emplace (libClassLockWithoutLocksLeft);
        }

        auto listAfter = defaults;

        if (c.foundWhileKeeping)
        {
            // No window is left to tell from: the file stays offered, and
            // the closing view's list is kept beside it.
            ASSERT_TRUE (libraryPath.setReadOnly (true));
            {
                auto closing = build();
                ASSERT_TRUE (offersRecovery (*closing));
                answer (*closing, LibClass::recoveryId, PromptAnswer::cancel);
                addCurrent (*closing, "Mine");
            }
            ASSERT_TRUE (libraryPath.setReadOnly (false));
            EXPECT_TRUE (dialog.alerts.empty());
            listAfter.add ("Mine");
        }

        auto view = build();
        ASSERT_TRUE (offersRecovery (*view));
        answer (*view, LibClass::recoveryId, c.answerId);
        EXPECT_EQ (namesOf (*view), listAfter);
        view.reset();

        ASSERT_EQ (dialog.alerts.size(), 1u) << "told once";
        const auto told = dialog.alerts[0];
        EXPECT_TRUE (told.notRead);
        EXPECT_TRUE (told.reason.contains (std::strerror (c.socket ? ENXIO : ENOLCK))) << told.reason;
        EXPECT_EQ (told.file.getParentDirectory(), libraryPath.getParentDirectory());
        EXPECT_NE (told.file, recovery) << "told where it lies now, under a name that is not offered";

        if (c.socket)
        {
            EXPECT_TRUE (std::filesystem::is_socket (told.file.getFullPathName().toStdString()));
        }
        else
        {
            juce::MemoryBlock setAside;
            ASSERT_TRUE (told.file.loadFileAsData (setAside));
            EXPECT_EQ (setAside, kept) << "kept as it was";
        }

        EXPECT_FALSE (offersRecovery (*build()));
        EXPECT_EQ (dialog.alerts.size(), 1u);
        EXPECT_EQ (libClassNamesInFile (libraryPath), listAfter);

        juce::StringArray beside { told.file.getFileName(), juce::String ("Lib.tamroarrlib") };
        beside.sort (false);
        EXPECT_EQ (filesBesideTheLibrary(), beside);
    }

    removeFolderWithSockets (libraryPath.getParentDirectory());
}

// A view that closes has no window left to tell from: whatever is in the way
// under the offered name, which no list can take, its list is kept under a
// name of its own and offered by the next view, the thing in the way left as
// it is.
TEST_F (LibClassRecoveryFixture, AClosingViewsListIsKeptWhateverIsInTheWayUnderTheOfferedName)
{
    const auto elsewhere = folder.getFolder().getChildFile ("Elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory().wasOk());

    auto withKept = defaults;
    withKept.add ("Kept");

    for (const auto& c : namesInTheWay())
    {
        SCOPED_TRACE (c.what);
        dialog = {};
        removeFolderWithSockets (libraryPath.getParentDirectory());
        writeLibrary (defaults);
        c.putUnder (recovery, elsewhere);

        ASSERT_TRUE (libraryPath.setReadOnly (true));
        {
            auto closing = build();
            addCurrent (*closing, "Kept");
        }
        ASSERT_TRUE (libraryPath.setReadOnly (false));
        EXPECT_TRUE (dialog.alerts.empty());
        EXPECT_EQ (std::filesystem::symlink_status (recovery.getFullPathName().toStdString()).type(), c.left);

        auto next = build();
        ASSERT_TRUE (offersRecovery (*next));
        answer (*next, LibClass::recoveryId, PromptAnswer::ok);
        EXPECT_EQ (namesOf (*next), withKept);
        next.reset();
        EXPECT_EQ (libClassNamesInFile (libraryPath), withKept);
    }

    removeFolderWithSockets (libraryPath.getParentDirectory());
}
