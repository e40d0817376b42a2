/*
 * Tests StsFileStore, the in-memory list of arrangement entries behind a .tamroarrlib library
 * file: adding within the caps, loading, rejecting and writing files, and load and save through a
 * ScriptedFileDialog whose answers arrive later on the message loop. The shared-file tests open
 * several stores on one library, as separate instances would. They check that a save merges what
 * others wrote meanwhile, and that a list which cannot be saved is kept in a recovery file that a
 * later store can take, drop or merge. StsFileStoreProbe counts view rebuilds and added rows, and
 * lets a test act just before a recovery is placed.
 */
#include "library/StsFileStore.h"
#include "library/ArrangementLibrary.h"
#include "library/DefaultLibrary.h"
#include "library/LibraryEntry.h"
#include "library/LibraryRecovery.h"
#include "support/ArrangementBytes.h"
#include "support/FileSizeLimit.h"
#include "support/MessagePump.h"
#include "support/ScriptedFileDialog.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
/** Counts the rebuilds of the rows, as the list view would do them. */
struct StsFileStoreProbe final : StsFileStore
{
    using StsFileStore::StsFileStore;

    // Loads that succeed must bump this to at least 1; loads that fail must leave it at 0.
    void resetView() override { ++resets; }
    // Indices in order of adding; an add refused by a cap must push nothing here.
    void entryAdded (int index) override { added.push_back (index); }
    // KeepingAListNeverWritesOverOneThatAnotherPlacedMeanwhile sets whileKeeping to write a
    // competing recovery at this moment. Left empty, the hook does nothing.
    void beforeRecoveryIsPlaced() override
    {
        if (whileKeeping)
            whileKeeping();
    }

    int resets = 0;
    std::vector<int> added;
    /** What another process does while this list is being kept. */
    std::function<void()> whileKeeping;
};

// Reads the whole file so tests can compare it byte for byte with ArrangementLibrary::write
// output.
juce::MemoryBlock stsFileStoreBytes (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

// The payload every entry in these tests carries: 329 bytes built from the seed.
juce::MemoryBlock stsFileStorePayload (int seed)
{
    return ArrangementBytes::blockOf (ArrangementBytes::pattern (329, seed));
}

// Each test gets a fresh temporary folder. The library's parent folder is not created up front, so
// tests that need the file first make that folder.
class StsFileStoreTest : public ::testing::Test
{
protected:
    TemporaryFolder temporary;
    const juce::File folder = temporary.getFolder();
    const juce::File libraryPath = folder.getChildFile ("Vantic Tamro").getChildFile ("Lib.tamroarrlib");
    ScriptedFileDialog dialog;
    // Declared after libraryPath and dialog, so both are initialised before the store is built
    // from them.
    StsFileStoreProbe store { libraryPath, dialog };

    // An ASSERT failing here returns from this helper only; the calling test goes on.
    void addThree()
    {
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE (store.addEntry ("Entry " + juce::String (i), stsFileStorePayload (i)));
    }

    /** Runs a dialog to its end: the completion's result, or nothing when it
        never came. */
    std::optional<bool> finish (const std::function<void (StsFileStore::Completion)>& start)
    {
        // A completion called before start returns counts as a failure: answers must arrive
        // through the message loop. If no answer ever comes, the empty optional fails the caller's
        // comparison with true or false.
        std::optional<bool> result;
        start ([&result] (bool done)
               { result = done; });
        EXPECT_FALSE (result.has_value()) << "completed inside the call";
        pumpMessagesUntil ([&result]
                           { return result.has_value(); });
        return result;
    }
};
} // namespace

TEST_F (StsFileStoreTest, AddedEntriesAreWrittenAndLoadedBack)
{
    addThree();
    // Adding marks the list modified; a successful write clears the flag.
    EXPECT_TRUE (store.modified);
    EXPECT_EQ (store.added, (std::vector<int> { 0, 1, 2 }));

    ASSERT_TRUE (store.writeFile (libraryPath));
    EXPECT_FALSE (store.modified);
    EXPECT_EQ (stsFileStoreBytes (libraryPath), ArrangementLibrary::write (store.entries));

    StsFileStoreProbe other (libraryPath, dialog);
    // Set first so the test shows that loadFile clears it.
    other.modified = true;
    ASSERT_TRUE (other.loadFile (libraryPath));
    EXPECT_EQ (other.entries, store.entries);
    EXPECT_FALSE (other.modified);
    EXPECT_GE (other.resets, 1);
    EXPECT_EQ (LibraryEntry::entryName (other.entries[1]), "Entry 1");
}

TEST_F (StsFileStoreTest, LoadingWhatIsNoFileChangesNothing)
{
    addThree();
    const auto before = store.entries;
    folder.getChildFile ("a folder").createDirectory();

    // A default-constructed File, a missing path and a folder are all refused. Entries, the
    // modified flag and the view stay untouched, with no reset.
    for (const auto& file : { juce::File(), folder.getChildFile ("missing.tamroarrlib"), folder.getChildFile ("a folder") })
    {
        EXPECT_FALSE (store.loadFile (file)) << file.getFullPathName();
        EXPECT_EQ (store.entries, before);
        EXPECT_TRUE (store.modified);
        EXPECT_EQ (store.resets, 0);
    }
}

// A file that exists but holds no acceptable library still counts as loaded: loadFile returns true
// and clears modified, but the entries stay as they were.
TEST_F (StsFileStoreTest, RejectedFilesKeepTheEntriesButCountAsLoaded)
{
    addThree();
    const auto before = store.entries;

    struct Case
    {
        const char* what;
        juce::MemoryBlock content;
    };
    const Case cases[] {
        { "empty", {} },
        { "11 bytes", ArrangementBytes::blockOf (ArrangementBytes::Bytes (11, 1)) },
        { "count 0", ArrangementBytes::blockOf (ArrangementBytes::Bytes (40, 0)) },
    };

    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile ("rejected.tamroarrlib");
        // Deleted first so create() makes an empty file and appendData leaves only this case's
        // bytes.
        file.deleteFile();
        ASSERT_TRUE (file.create().wasOk());
        ASSERT_TRUE (file.appendData (c.content.getData(), c.content.getSize()));
        // Set again each round so every case shows the flag being cleared.
        store.modified = true;

        EXPECT_TRUE (store.loadFile (file)) << c.what;
        EXPECT_EQ (store.entries, before) << c.what;
        EXPECT_FALSE (store.modified) << c.what;
    }

    // Larger than any library: not read past the cap. A sparse file of a
    // valid beginning shows the size alone rejects it.
    const auto huge = folder.getChildFile ("huge.tamroarrlib");
    const auto image = ArrangementLibrary::write ({ stsFileStorePayload (9) });
    ASSERT_TRUE (huge.replaceWithData (image.getData(), image.getSize()));
    std::filesystem::resize_file (huge.getFullPathName().toStdString(), (uintmax_t) ArrangementLibrary::maxBytes + 1);

    // Refused like the short files: it counts as loaded and the entries stay.
    EXPECT_TRUE (store.loadFile (huge));
    EXPECT_EQ (store.entries, before);
}

// readLibrary returns false and keeps entries and flag when the image is refused. Unlike loadFile,
// a taken image marks the list modified.
TEST_F (StsFileStoreTest, ReadingAnImageReplacesTheEntriesOnlyWhenItIsTaken)
{
    addThree();
    store.modified = false;

    // A twelve-byte image the reader refuses.
    EXPECT_FALSE (store.readLibrary (ArrangementBytes::blockOf ({ 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 })));
    EXPECT_EQ (store.entries.size(), 3u);
    EXPECT_FALSE (store.modified);

    EXPECT_TRUE (store.readLibrary (DefaultLibrary::image()));
    ASSERT_EQ (store.entries.size(), 3u);
    EXPECT_TRUE (store.modified);
    EXPECT_EQ (LibraryEntry::entryName (store.entries[0]), "EDM");
    EXPECT_EQ (LibraryEntry::entryName (store.entries[1]), "Hip Hop");
    EXPECT_EQ (LibraryEntry::entryName (store.entries[2]), "Rock");

    store.entryArrayClear();
    EXPECT_TRUE (store.entries.empty());
}

// loadLibraryOrDefault falls back to DefaultLibrary only when no file stands at the path: missing,
// or a folder. A file that is refused gives an empty list, not the default. In every case the list
// ends unmodified and its view reset.
TEST_F (StsFileStoreTest, TheDefaultLibraryStandsInOnlyForAMissingFile)
{
    const auto mine = ArrangementLibrary::write ({ LibraryEntry::create ("Mine", stsFileStorePayload (1)) });

    struct Case
    {
        const char* what;
        std::function<void()> prepare;
        std::vector<juce::String> names;
    };
    const Case cases[] {
        { "no file", [] {}, { "EDM", "Hip Hop", "Rock" } },
        { "a folder", [this]
          { libraryPath.createDirectory(); },
          { "EDM", "Hip Hop", "Rock" } },
        { "a rejected file", [this]
          { libraryPath.replaceWithText ("short"); },
          {} },
        { "a library", [this, &mine]
          { libraryPath.replaceWithData (mine.getData(), mine.getSize()); },
          { "Mine" } },
    };

    for (const auto& c : cases)
    {
        // deleteRecursively also removes the folder that the "a folder" case made at the library
        // path.
        libraryPath.deleteRecursively();
        libraryPath.getParentDirectory().createDirectory();
        c.prepare();

        StsFileStoreProbe list (libraryPath, dialog);
        list.loadLibraryOrDefault();

        std::vector<juce::String> names;
        for (const auto& entry : list.entries)
            names.push_back (LibraryEntry::entryName (entry));
        EXPECT_EQ (names, c.names) << c.what;
        EXPECT_FALSE (list.modified) << c.what;
        EXPECT_GE (list.resets, 1) << c.what;
    }
}

// A store with no entries refuses to write. The old file keeps its bytes and the flag stays set.
TEST_F (StsFileStoreTest, AnEmptyLibraryWritesNothing)
{
    const auto old = DefaultLibrary::image();
    ASSERT_TRUE (libraryPath.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (libraryPath.replaceWithData (old.getData(), old.getSize()));
    store.modified = true;

    EXPECT_FALSE (store.writeFile (libraryPath));
    EXPECT_EQ (stsFileStoreBytes (libraryPath), old);
    EXPECT_TRUE (store.modified);
}

TEST_F (StsFileStoreTest, WritesReplaceFilesAndMakeFolders)
{
    addThree();
    // Two levels of missing folders above the target must be made by the write.
    const auto deep = folder.getChildFile ("new").getChildFile ("deeper").getChildFile ("Lib.tamroarrlib");
    ASSERT_TRUE (store.writeFile (deep));
    EXPECT_EQ (stsFileStoreBytes (deep), ArrangementLibrary::write (store.entries));

    // The second write holds one entry. Matching the shorter image shows the file was replaced
    // whole, with no tail of the longer one left.
    store.entries.resize (1);
    ASSERT_TRUE (store.writeFile (deep));
    EXPECT_EQ (stsFileStoreBytes (deep), ArrangementLibrary::write (store.entries));
}

TEST_F (StsFileStoreTest, AFailedWriteKeepsTheOldFileAndTheChanges)
{
    const auto old = DefaultLibrary::image();
    ASSERT_TRUE (libraryPath.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (libraryPath.replaceWithData (old.getData(), old.getSize()));

    // Ten entries of 329-byte payloads plus names make an image the 4096-byte limit below refuses,
    // as the expected failure shows.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE (store.addEntry ("Entry", stsFileStorePayload (i)));

    bool written = true;
    {
        FileSizeLimit limit (4096);
        // Without an active limit the write would succeed and the test would prove nothing. The
        // inner scope lifts the limit before the checks.
        ASSERT_TRUE (limit.active);
        written = store.writeFile (libraryPath);
    }

    EXPECT_FALSE (written);
    EXPECT_EQ (stsFileStoreBytes (libraryPath), old);
    // Only the library file is in the folder, so nothing written on the way is left beside it.
    EXPECT_EQ (namesIn (libraryPath.getParentDirectory()), juce::StringArray ("Lib.tamroarrlib"));
    EXPECT_TRUE (store.modified);
}

TEST_F (StsFileStoreTest, AddingPastACapChangesNothing)
{
    // Filled with empty blocks to one below maxEntries, so exactly one more add fits.
    store.entries.resize ((size_t) ArrangementLibrary::maxEntries - 1);
    EXPECT_TRUE (store.addEntry ("Last", stsFileStorePayload (1)));
    store.modified = false;

    // At the cap the add fails with no side effect: the count, the flag and the added list all
    // stay.
    EXPECT_FALSE (store.addEntry ("One too many", stsFileStorePayload (2)));
    EXPECT_EQ ((int64_t) store.entries.size(), ArrangementLibrary::maxEntries);
    EXPECT_FALSE (store.modified);
    EXPECT_EQ (store.added.size(), 1u);

    store.entries.clear();
    // A payload of maxEntryBytes alone is refused even by an empty list.
    EXPECT_FALSE (store.addEntry ("Huge", juce::MemoryBlock ((size_t) ArrangementLibrary::maxEntryBytes, true)));
    EXPECT_TRUE (store.entries.empty());
}

TEST_F (StsFileStoreTest, LoadAndSaveThroughTheDialogs)
{
    const auto other = folder.getChildFile ("Other.tamroarrlib");
    const auto image = DefaultLibrary::image();
    ASSERT_TRUE (other.replaceWithData (image.getData(), image.getSize()));

    dialog.files.push_back (other);
    // The loaded default image holds three entries.
    EXPECT_EQ (finish ([this] (auto done)
                       { store.loadWithChooser (done); }),
               true);
    EXPECT_EQ (store.entries.size(), 3u);
    ASSERT_EQ (dialog.asked.size(), 1u);
    EXPECT_FALSE (dialog.asked[0].request.save);
    EXPECT_EQ (dialog.asked[0].request.title, "Load Arrangements");
    EXPECT_EQ (dialog.asked[0].request.patterns, "*.tamroarrlib");

    ASSERT_TRUE (store.addEntry ("Added", stsFileStorePayload (4)));
    const auto saved = folder.getChildFile ("Saved");
    // Chosen without an extension; the file appears as Saved.tamroarrlib.
    dialog.files.push_back (saved);
    EXPECT_EQ (finish ([this] (auto done)
                       { store.saveWithChooser (done); }),
               true);
    ASSERT_EQ (dialog.asked.size(), 2u);
    EXPECT_TRUE (dialog.asked[1].request.save);
    EXPECT_EQ (dialog.asked[1].request.title, "Save Arrangements");
    EXPECT_EQ (dialog.asked[1].request.start.getFileName(), "Untitled");
    EXPECT_EQ (stsFileStoreBytes (folder.getChildFile ("Saved.tamroarrlib")), ArrangementLibrary::write (store.entries));
    EXPECT_FALSE (store.modified);

    // Cancelled: nothing is read or written.
    store.modified = true;
    // The script holds no more files, so both dialogs end cancelled: each completion gets false
    // and the list and flag stay.
    EXPECT_EQ (finish ([this] (auto done)
                       { store.loadWithChooser (done); }),
               false);
    EXPECT_EQ (finish ([this] (auto done)
                       { store.saveWithChooser (done); }),
               false);
    EXPECT_EQ (store.entries.size(), 4u);
    EXPECT_TRUE (store.modified);
}

TEST_F (StsFileStoreTest, ChainedDialogsRunInOrder)
{
    // Save, then load from the save's completion (LOAD answered YES).
    addThree();
    const auto other = folder.getChildFile ("Other.tamroarrlib");
    const auto image = DefaultLibrary::image();
    ASSERT_TRUE (other.replaceWithData (image.getData(), image.getSize()));
    // Files are handed out in order: the save gets Mine, the load that follows gets Other.
    dialog.files = { folder.getChildFile ("Mine.tamroarrlib"), other };

    std::vector<juce::String> steps;
    // The load starts inside the save's completion. The steps show the save's answer comes before
    // the load's.
    store.saveWithChooser ([&] (bool saved)
                           {
        steps.push_back (saved ? "saved" : "not saved");
        store.loadWithChooser ([&] (bool loaded) { steps.push_back (loaded ? "loaded" : "not loaded"); }); });

    pumpMessagesUntil ([&]
                       { return steps.size() == 2; });
    EXPECT_EQ (steps, (std::vector<juce::String> { "saved", "loaded" }));
    EXPECT_TRUE (folder.getChildFile ("Mine.tamroarrlib").existsAsFile());
    // Entries now come from Other, which holds the default library.
    EXPECT_EQ (LibraryEntry::entryName (store.entries[0]), "EDM");
}

TEST_F (StsFileStoreTest, ADeletedStoreHearsNoAnswer)
{
    // Declared outside the inner scope so the dialog outlives the store.
    ScriptedFileDialog ownDialog;
    ownDialog.files.push_back (folder.getChildFile ("x.tamroarrlib"));
    bool called = false;

    {
        StsFileStoreProbe shortLived (libraryPath, ownDialog);
        ASSERT_TRUE (shortLived.addEntry ("A", stsFileStorePayload (1)));
        shortLived.saveWithChooser ([&called] (bool)
                                    { called = true; });
    }

    // Time for the scripted answer to arrive. It must neither call the completion nor write the
    // file, since the store is gone.
    pumpMessages (50);
    EXPECT_FALSE (called);
    EXPECT_FALSE (folder.getChildFile ("x.tamroarrlib").exists());
}

namespace
{
/** Stores on one library file, as two instances have them. */
class StsFileStoreSharedTest : public StsFileStoreTest
{
protected:
    /** The names, joined by "|". */
    juce::String namesOf (const ArrangementLibrary::Entries& entries) const
    {
        juce::StringArray names;
        for (const auto& entry : entries)
            names.add (LibraryEntry::entryName (entry));
        return names.joinIntoString ("|");
    }

    juce::String namesInFile (const juce::File& file) const
    {
        const auto data = stsFileStoreBytes (file);
        const auto entries = ArrangementLibrary::read (data.getData(), data.getSize());
        return entries ? namesOf (*entries) : juce::String ("<none>");
    }

    void writeLibrary (const juce::StringArray& names)
    {
        ArrangementLibrary::Entries entries;
        for (int i = 0; i < names.size(); ++i)
            entries.push_back (LibraryEntry::create (names[i], stsFileStorePayload (i)));
        const auto image = ArrangementLibrary::write (entries);
        ASSERT_TRUE (libraryPath.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (libraryPath.replaceWithData (image.getData(), image.getSize()));
    }

    std::unique_ptr<StsFileStoreProbe> opened()
    {
        auto list = std::make_unique<StsFileStoreProbe> (libraryPath, dialog);
        list->loadLibraryOrDefault();
        return list;
    }

    /** Keeps the library file's list with one entry added, as a list
        that cannot save it (the file is read-only) does. */
    void keepWithAdded (const juce::String& name, int seed)
    {
        ASSERT_TRUE (libraryPath.setReadOnly (true));
        auto list = opened();
        ASSERT_TRUE (list->addEntry (name, stsFileStorePayload (seed)));
        ASSERT_TRUE (list->saveLibrary().failed());
        ASSERT_TRUE (list->keepForRecovery().wasOk());
        ASSERT_TRUE (libraryPath.setReadOnly (false));
    }

    /** The names in the order of their characters, joined by "|". */
    juce::String sortedNamesOf (const ArrangementLibrary::Entries& entries) const
    {
        // For merges whose order is not fixed, such as two recoveries placed at once.
        auto names = juce::StringArray::fromTokens (namesOf (entries), "|", {});
        names.sort (false);
        return names.joinIntoString ("|");
    }

    const juce::StringArray three { "EDM", "Hip Hop", "Rock" };
};
} // namespace

TEST_F (StsFileStoreSharedTest, WhatAnotherListWroteMeanwhileStaysAndThisListsChangesJoinIt)
{
    writeLibrary (three);
    auto a = opened();
    // Both stores read the same three-entry file before either changes it.
    auto b = opened();

    ASSERT_TRUE (a->addEntry ("Added in A", stsFileStorePayload (7)));
    ASSERT_TRUE (a->saveLibrary().wasOk());
    EXPECT_EQ (namesInFile (libraryPath), "EDM|Hip Hop|Rock|Added in A");

    // B made no change of its own, so it does not differ from the file, even though the file now
    // also holds A's entry. Its save leaves the file as A wrote it.
    EXPECT_FALSE (b->differsFromLibraryFile());
    ASSERT_TRUE (b->saveLibrary().wasOk());
    EXPECT_EQ (namesInFile (libraryPath), "EDM|Hip Hop|Rock|Added in A") << "B only looked";

    LibraryEntry::rename (b->entries[0], "Renamed in B");
    b->modified = true;
    // B's rename joins A's addition instead of replacing it. B's list is then rebuilt from what it
    // wrote, which is why resets reach 2 (load, then save).
    ASSERT_TRUE (b->saveLibrary().wasOk());
    EXPECT_EQ (namesInFile (libraryPath), "Renamed in B|Hip Hop|Rock|Added in A");
    EXPECT_EQ (namesOf (b->entries), namesInFile (libraryPath)) << "the list shows what it wrote";
    EXPECT_FALSE (b->modified);
    EXPECT_GE (b->resets, 2);

    // A file gone or damaged meanwhile holds nothing to keep.
    for (const bool damaged : { false, true })
    {
        SCOPED_TRACE (damaged);
        writeLibrary (three);
        auto c = opened();
        ASSERT_TRUE (c->addEntry ("Added in C", stsFileStorePayload (8)));
        libraryPath.deleteFile();

        if (damaged)
        {
            ASSERT_TRUE (libraryPath.replaceWithText ("short"));
        }

        ASSERT_TRUE (c->saveLibrary().wasOk());
        EXPECT_EQ (namesInFile (libraryPath), "EDM|Hip Hop|Rock|Added in C");
    }
}

TEST_F (StsFileStoreSharedTest, ASaveThatFailsSaysWhyAndKeepsTheFileAndTheEntries)
{
    struct Case
    {
        const char* what;
        bool readOnly;
        // A size limit of 0 means none; RLIM_INFINITY is passed to FileSizeLimit in that case.
        rlim_t sizeLimit; // 0: none
    };
    const Case cases[] = {
        { "no room", false, 2048 },
        { "read-only", true, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Clears the read-only flag a previous case may have left, so writeLibrary can replace the
        // file.
        libraryPath.setReadOnly (false);
        writeLibrary (three);
        const auto old = stsFileStoreBytes (libraryPath);
        auto list = opened();
        ASSERT_TRUE (list->addEntry ("Mine", stsFileStorePayload (7)));
        const auto entries = list->entries;
        ASSERT_TRUE (libraryPath.setReadOnly (c.readOnly));

        juce::Result saved = juce::Result::ok();
        {
            FileSizeLimit limit (c.sizeLimit > 0 ? c.sizeLimit : RLIM_INFINITY);
            saved = list->saveLibrary();
        }

        // Both a full disk and a read-only file give a failed Result with a message. The file,
        // entries and flag stay, and the list still differs from the file.
        EXPECT_TRUE (saved.failed());
        EXPECT_TRUE (saved.getErrorMessage().isNotEmpty());
        EXPECT_EQ (stsFileStoreBytes (libraryPath), old);
        EXPECT_EQ (list->entries, entries);
        EXPECT_TRUE (list->modified);
        EXPECT_TRUE (list->differsFromLibraryFile()) << "still to be saved";
    }
}

TEST_F (StsFileStoreSharedTest, WhatCouldNotBeSavedIsKeptForTheNextListToTake)
{
    writeLibrary (three);
    ASSERT_TRUE (libraryPath.setReadOnly (true));
    // The recovery sits beside the library as "Lib (unsaved).tamroarrlib".
    EXPECT_EQ (libraryPath.getSiblingFile ("Lib (unsaved).tamroarrlib"), opened()->recoveryFile());

    {
        auto first = opened();
        EXPECT_FALSE (first->hasRecovery());
        ASSERT_TRUE (first->addEntry ("First", stsFileStorePayload (7)));
        ASSERT_TRUE (first->saveLibrary().failed());
        ASSERT_TRUE (first->keepForRecovery().wasOk());
    }
    // Keeping leaves the library file alone; the unsaved list goes only to the recovery file.
    EXPECT_EQ (namesInFile (libraryPath), "EDM|Hip Hop|Rock");
    EXPECT_EQ (namesInFile (opened()->recoveryFile()), "EDM|Hip Hop|Rock|First");

    // A list that leaves the recovery alone does not push it out.
    {
        auto second = opened();
        EXPECT_TRUE (second->hasRecovery());
        ASSERT_TRUE (second->addEntry ("Second", stsFileStorePayload (8)));
        ASSERT_TRUE (second->saveLibrary().failed());
        ASSERT_TRUE (second->keepForRecovery().wasOk());
    }
    // The second list read only the library, not the recovery. Its keep merges into the recovery
    // rather than replacing it, so First stays.
    EXPECT_EQ (namesInFile (opened()->recoveryFile()), "EDM|Hip Hop|Rock|First|Second");

    // Taken, it is the list; kept again, it replaces itself.
    {
        auto third = opened();
        ASSERT_TRUE (third->takeRecovery());
        EXPECT_EQ (namesOf (third->entries), "EDM|Hip Hop|Rock|First|Second");
        // A taken recovery is marked modified because it is not yet in the library file.
        EXPECT_TRUE (third->modified);
        EXPECT_GE (third->resets, 2);
        third->entries.pop_back();
        // A list that took the recovery and keeps again replaces it, so the removed Second is gone
        // from the recovery.
        ASSERT_TRUE (third->keepForRecovery().wasOk());
    }
    EXPECT_EQ (namesInFile (opened()->recoveryFile()), "EDM|Hip Hop|Rock|First");

    // Taken by a list that goes before it is safe, it is offered again.
    {
        auto taker = opened();
        ASSERT_TRUE (taker->takeRecovery());
        EXPECT_FALSE (taker->hasRecovery());
        // While taken, it is offered to no list, the taker included.
        EXPECT_FALSE (opened()->hasRecovery()) << "held by the list that took it";
    }
    // The taker was destroyed without saving, so the recovery is offered again.
    EXPECT_TRUE (opened()->hasRecovery());

    // Saved at last, it is gone, and nothing taken is left beside it.
    ASSERT_TRUE (libraryPath.setReadOnly (false));
    {
        auto fourth = opened();
        ASSERT_TRUE (fourth->takeRecovery());
        // Writable again, the save puts the taken list into the library. Neither the recovery nor
        // its taken copy is left in the folder.
        ASSERT_TRUE (fourth->saveLibrary().wasOk());
    }
    EXPECT_EQ (namesInFile (libraryPath), "EDM|Hip Hop|Rock|First");
    EXPECT_EQ (namesIn (libraryPath.getParentDirectory()), juce::StringArray ("Lib.tamroarrlib"));

    // Declined, it is gone too.
    {
        auto fifth = opened();
        ASSERT_TRUE (fifth->addEntry ("Fifth", stsFileStorePayload (9)));
        // Kept without a failed save first: keeping works whether or not a save was tried.
        ASSERT_TRUE (fifth->keepForRecovery().wasOk());
    }
    auto sixth = opened();
    ASSERT_TRUE (sixth->hasRecovery());
    // Dropping removes the offered recovery; the list keeps only what it loaded from the library.
    sixth->dropRecovery (sixth->recoveryOnOffer());
    EXPECT_FALSE (sixth->hasRecovery());
    EXPECT_FALSE (sixth->takeRecovery());
    EXPECT_EQ (namesOf (sixth->entries), "EDM|Hip Hop|Rock|First");
}

TEST_F (StsFileStoreSharedTest, ATakenRecoveryKeepsWhatAnotherListWroteSinceItWasKept)
{
    writeLibrary (three);
    ASSERT_TRUE (libraryPath.setReadOnly (true));
    {
        auto first = opened();
        ASSERT_TRUE (first->addEntry ("Kept", stsFileStorePayload (7)));
        ASSERT_TRUE (first->saveLibrary().failed());
        ASSERT_TRUE (first->keepForRecovery().wasOk());
    }

    ASSERT_TRUE (libraryPath.setReadOnly (false));
    {
        auto other = opened();
        ASSERT_TRUE (other->addEntry ("Other", stsFileStorePayload (8)));
        // Added after the recovery was kept, while the file was writable.
        ASSERT_TRUE (other->saveLibrary().wasOk());
    }

    auto next = opened();
    ASSERT_TRUE (next->takeRecovery());
    ASSERT_TRUE (next->saveLibrary().wasOk());
    // Taking applies the kept change to the file as it is now: Other stays, and Kept follows it.
    EXPECT_EQ (namesInFile (libraryPath), "EDM|Hip Hop|Rock|Other|Kept");
    EXPECT_FALSE (next->hasRecovery());
}

TEST_F (StsFileStoreSharedTest, ATakenRecoveryAppliesEachKeptListsChangesToWhatTheFileHoldsThen)
{
    // A list that cannot be saved (the file is read-only) and is kept.
    const auto keptAfter = [this] (const std::function<void (StsFileStoreProbe&)>& edit)
    {
        ASSERT_TRUE (libraryPath.setReadOnly (true));
        auto list = opened();
        edit (*list);
        // Edits made straight on entries leave the flag unset. Without it, the save would treat
        // the list as unchanged and need no write, so it would not fail on the read-only file.
        list->modified = true;
        ASSERT_TRUE (list->saveLibrary().failed());
        ASSERT_TRUE (list->keepForRecovery().wasOk());
        ASSERT_TRUE (libraryPath.setReadOnly (false));
    };
    const auto otherAdds = [this]
    {
        auto other = opened();
        ASSERT_TRUE (other->addEntry ("Other", stsFileStorePayload (8)));
        ASSERT_TRUE (other->saveLibrary().wasOk());
    };
    // Index 0 is EDM and index 2 is Rock in the three-entry file that writeLibrary makes.
    const auto renameEdm = [] (StsFileStoreProbe& list)
    { LibraryEntry::rename (list.entries[0], "Techno"); };
    const auto deleteRock = [] (StsFileStoreProbe& list)
    { list.entries.erase (list.entries.begin() + 2); };

    struct Case
    {
        const char* what;
        std::function<void()> before;
        juce::String taken;
    };
    // Case 1 traced: the base was EDM|Hip Hop|Rock, and the kept list renamed EDM to Techno and
    // deleted Rock. The file became EDM|Hip Hop|Rock|Other. Applying both changes to it gives
    // Techno|Hip Hop|Other. In case 2 the second keep deletes Rock against the four-entry file,
    // and the two changes together give the same list.
    const Case cases[] {
        { "renamed and deleted, another added since", [&]
          {
              keptAfter ([&] (auto& list)
                         { renameEdm (list); deleteRock (list); });
              otherAdds();
          },
          "Techno|Hip Hop|Other" },
        { "two lists kept, each against the file it read", [&]
          {
              keptAfter (renameEdm);
              otherAdds();
              keptAfter (deleteRock);
          },
          "Techno|Hip Hop|Other" },
        { "renamed and deleted, the library file gone since", [&]
          {
              keptAfter ([&] (auto& list)
                         { renameEdm (list); deleteRock (list); });
              libraryPath.deleteFile();
          },
          "Techno|Hip Hop" },
        { "kept by an older version, without its base", [&]
          {
              const auto image = ArrangementLibrary::write ({ LibraryEntry::create ("Techno", stsFileStorePayload (0)),
                                                              LibraryEntry::create ("Hip Hop", stsFileStorePayload (1)) });
              ASSERT_TRUE (opened()->recoveryFile().replaceWithData (image.getData(), image.getSize()));
              otherAdds();
          },
          "Techno|Hip Hop|EDM|Rock|Other" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        libraryPath.setReadOnly (false);
        writeLibrary (three);
        // Removes a recovery left by an earlier case so each case starts with none.
        opened()->recoveryFile().deleteFile();
        c.before();

        auto next = opened();
        ASSERT_TRUE (next->takeRecovery());
        EXPECT_EQ (namesOf (next->entries), c.taken);
        ASSERT_TRUE (next->saveLibrary().wasOk());
        EXPECT_EQ (namesInFile (libraryPath), c.taken);
        // Once saved, the library is the only file left in the folder.
        EXPECT_EQ (namesIn (libraryPath.getParentDirectory()), juce::StringArray ("Lib.tamroarrlib"));
    }
}

// Two processes keep their lists at once: the one that places its recovery
// second must take in the first one's, never write over it.
TEST_F (StsFileStoreSharedTest, KeepingAListNeverWritesOverOneThatAnotherPlacedMeanwhile)
{
    struct Case
    {
        const char* what;
        int timesPlaced; // at most
    };
    const Case cases[] = {
        { "once", 1 },
        { "at every try", 1000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        libraryPath.setReadOnly (false);
        libraryPath.getParentDirectory().deleteRecursively();
        writeLibrary (three);
        ASSERT_TRUE (libraryPath.setReadOnly (true));

        auto list = opened();
        ASSERT_TRUE (list->addEntry ("Mine", stsFileStorePayload (7)));

        // The other process's list: the library file's with an entry added.
        juce::StringArray placed;
        // Each time the store is about to place its recovery, another process's recovery appears
        // first, up to timesPlaced times. It is built against the current file, with one new
        // entry.
        list->whileKeeping = [&]
        {
            if (placed.size() == c.timesPlaced)
                return;

            placed.add ("Other " + juce::String (placed.size() + 1));
            const auto file = stsFileStoreBytes (libraryPath);
            const auto base = *ArrangementLibrary::read (file.getData(), file.getSize());
            auto theirs = base;
            theirs.push_back (LibraryEntry::create (placed[placed.size() - 1], stsFileStorePayload (20 + placed.size())));
            const auto image = LibraryRecovery::write (theirs, base);
            ASSERT_TRUE (list->recoveryFile().replaceWithData (image.getData(), image.getSize()));
        };

        ASSERT_TRUE (list->keepForRecovery().wasOk());
        // Placed at every try, the store stops after a few and places its recovery under another
        // name. Fewer than ten placings show that.
        EXPECT_LT (placed.size(), 10) << "a few tries, then a name of its own";
        list.reset();

        auto next = opened();
        ASSERT_TRUE (next->takeRecovery());
        auto expected = three;
        expected.add ("Mine");
        expected.addArray (placed);
        expected.sort (false);
        // The order of the merged entries is not fixed, so sorted names are compared. Every entry,
        // placed by either side, must be there.
        EXPECT_EQ (sortedNamesOf (next->entries), expected.joinIntoString ("|"));
        // Recoveries under every name are taken together.
        EXPECT_FALSE (opened()->hasRecovery()) << "all taken";
        // Keeping through the race shows the user no alert.
        EXPECT_TRUE (dialog.alerts.empty());
    }
}

// A process that took a recovery and ended before its entries were safe
// (it crashed, or was killed) leaves the file under its taken name.
TEST_F (StsFileStoreSharedTest, ARecoveryTakenByAProcessThatEndedIsOfferedAgain)
{
    writeLibrary (three);
    keepWithAdded ("Kept", 7);

    // The child takes the recovery and leaves with _exit, so no destructor runs and no gtest
    // teardown happens in the child. Its exit status reports whether the take succeeded and the
    // file left its usual name.
    const auto child = ::fork();
    ASSERT_GE (child, 0);

    if (child == 0)
    {
        // Ends without running a destructor, as a crash does.
        auto taker = opened();
        ::_exit (taker->takeRecovery() && ! taker->recoveryFile().exists() ? 0 : 1);
    }

    int status = 0;
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    ASSERT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << "the other process took it";

    // The taker is gone, so its taken file is offered again and holds the kept list.
    auto next = opened();
    EXPECT_TRUE (next->hasRecovery());
    ASSERT_TRUE (next->takeRecovery());
    EXPECT_EQ (namesOf (next->entries), "EDM|Hip Hop|Rock|Kept");
    ASSERT_TRUE (next->saveLibrary().wasOk());
    // After the save no taken copy is left in the folder.
    EXPECT_EQ (namesIn (libraryPath.getParentDirectory()), juce::StringArray ("Lib.tamroarrlib"));
}

// A list that already holds a recovery it took, its entries only in memory,
// takes one kept since: neither file may go before the entries are safe.
TEST_F (StsFileStoreSharedTest, ARecoveryTakenWhileTheListHoldsAnotherLeavesBothUntilTheyAreSafe)
{
    writeLibrary (three);
    keepWithAdded ("First", 7);

    auto list = opened();
    ASSERT_TRUE (list->takeRecovery());
    // The library was never saved, so Second is kept against the three-entry file while the list
    // still holds First.
    keepWithAdded ("Second", 8);
    ASSERT_TRUE (list->takeRecovery());
    EXPECT_EQ (namesOf (list->entries), "EDM|Hip Hop|Rock|First|Second");

    // It goes without saving: both are offered again.
    list.reset();
    // Both files must still be there to take. The order between them is not fixed, so sorted names
    // are compared.
    auto next = opened();
    ASSERT_TRUE (next->takeRecovery());
    EXPECT_EQ (sortedNamesOf (next->entries), "EDM|First|Hip Hop|Rock|Second");
}

TEST_F (StsFileStoreTest, ASaveThroughTheDialogThatFailsIsToldAndACancelledOneIsNot)
{
    addThree();
    const auto plain = folder.getChildFile ("plain");
    ASSERT_TRUE (plain.replaceWithText ("I am a file"));
    // A path under a regular file, so the save cannot create it.
    const auto impossible = plain.getChildFile ("Saved.tamroarrlib");

    dialog.files.push_back (impossible);
    // The failed save ends with false, records the failure, shows one alert naming the file with a
    // reason, and leaves the list modified.
    EXPECT_EQ (finish ([this] (auto done)
                       { store.saveWithChooser (done); }),
               false);
    EXPECT_TRUE (store.lastSaveFailed());
    ASSERT_EQ (dialog.alerts.size(), 1u);
    EXPECT_EQ (dialog.alerts[0].file, impossible);
    EXPECT_TRUE (dialog.alerts[0].reason.isNotEmpty());
    EXPECT_TRUE (store.modified);

    // No file is scripted now, so the dialog is cancelled: still false, but lastSaveFailed clears
    // and no new alert is shown.
    EXPECT_EQ (finish ([this] (auto done)
                       { store.saveWithChooser (done); }),
               false);
    EXPECT_FALSE (store.lastSaveFailed()) << "cancelled";
    EXPECT_EQ (dialog.alerts.size(), 1u);
}
