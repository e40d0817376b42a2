#include "library/StsFileStore.h"
#include "library/ArrangementLibrary.h"
#include "library/DefaultLibrary.h"
#include "library/LibraryEntry.h"
#include "support/ArrangementBytes.h"
#include "support/FileSizeLimit.h"
#include "support/MessagePump.h"
#include "support/ScriptedFileDialog.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace
{
/** Counts the rebuilds of the rows, as the list view would do them. */
struct StsFileStoreProbe final : StsFileStore
{
    using StsFileStore::StsFileStore;

    void resetView() override { ++resets; }
    void entryAdded (int index) override { added.push_back (index); }

    int resets = 0;
    std::vector<int> added;
};

juce::MemoryBlock stsFileStoreBytes (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

juce::MemoryBlock stsFileStorePayload (int seed)
{
    return ArrangementBytes::blockOf (ArrangementBytes::pattern (329, seed));
}

class StsFileStoreTest : public ::testing::Test
{
protected:
    TemporaryFolder temporary;
    const juce::File folder = temporary.getFolder();
    const juce::File libraryPath = folder.getChildFile ("Vantic Tamro").getChildFile ("Lib.tamroarrlib");
    ScriptedFileDialog dialog;
    StsFileStoreProbe store { libraryPath, dialog };

    void addThree()
    {
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE (store.addEntry ("Entry " + juce::String (i), stsFileStorePayload (i)));
    }

    /** Runs a dialog to its end: the completion's result, or nothing when it
        never came. */
    std::optional<bool> finish (const std::function<void (StsFileStore::Completion)>& start)
    {
        std::optional<bool> result;
        start ([&result] (bool done)
               { result = done; });
        EXPECT_FALSE (result.has_value()) << "completed inside the call";
        pumpMessagesUntil ([&result]
                           { return result.has_value(); },
                           2000);
        return result;
    }
};
} // namespace

TEST_F (StsFileStoreTest, AddedEntriesAreWrittenAndLoadedBack)
{
    addThree();
    EXPECT_TRUE (store.modified);
    EXPECT_EQ (store.added, (std::vector<int> { 0, 1, 2 }));

    ASSERT_TRUE (store.writeFile (libraryPath));
    EXPECT_FALSE (store.modified);
    EXPECT_EQ (stsFileStoreBytes (libraryPath), ArrangementLibrary::write (store.entries));

    StsFileStoreProbe other (libraryPath, dialog);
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

    for (const auto& file : { juce::File(), folder.getChildFile ("missing.tamroarrlib"), folder.getChildFile ("a folder") })
    {
        EXPECT_FALSE (store.loadFile (file)) << file.getFullPathName();
        EXPECT_EQ (store.entries, before);
        EXPECT_TRUE (store.modified);
        EXPECT_EQ (store.resets, 0);
    }
}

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
        file.deleteFile();
        ASSERT_TRUE (file.create().wasOk());
        ASSERT_TRUE (file.appendData (c.content.getData(), c.content.getSize()));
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

    EXPECT_TRUE (store.loadFile (huge));
    EXPECT_EQ (store.entries, before);
}

TEST_F (StsFileStoreTest, ReadingAnImageReplacesTheEntriesOnlyWhenItIsTaken)
{
    addThree();
    store.modified = false;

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
    const auto deep = folder.getChildFile ("new").getChildFile ("deeper").getChildFile ("Lib.tamroarrlib");
    ASSERT_TRUE (store.writeFile (deep));
    EXPECT_EQ (stsFileStoreBytes (deep), ArrangementLibrary::write (store.entries));

    store.entries.resize (1);
    ASSERT_TRUE (store.writeFile (deep));
    EXPECT_EQ (stsFileStoreBytes (deep), ArrangementLibrary::write (store.entries));
}

TEST_F (StsFileStoreTest, AFailedWriteKeepsTheOldFileAndTheChanges)
{
    const auto old = DefaultLibrary::image();
    ASSERT_TRUE (libraryPath.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (libraryPath.replaceWithData (old.getData(), old.getSize()));

    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE (store.addEntry ("Entry", stsFileStorePayload (i)));

    bool written = true;
    {
        FileSizeLimit limit (4096);
        ASSERT_TRUE (limit.active);
        written = store.writeFile (libraryPath);
    }

    EXPECT_FALSE (written);
    EXPECT_EQ (stsFileStoreBytes (libraryPath), old);
    EXPECT_EQ (namesIn (libraryPath.getParentDirectory()), juce::StringArray ("Lib.tamroarrlib"));
    EXPECT_TRUE (store.modified);
}

TEST_F (StsFileStoreTest, AddingPastACapChangesNothing)
{
    store.entries.resize ((size_t) ArrangementLibrary::maxEntries - 1);
    EXPECT_TRUE (store.addEntry ("Last", stsFileStorePayload (1)));
    store.modified = false;

    EXPECT_FALSE (store.addEntry ("One too many", stsFileStorePayload (2)));
    EXPECT_EQ ((int64_t) store.entries.size(), ArrangementLibrary::maxEntries);
    EXPECT_FALSE (store.modified);
    EXPECT_EQ (store.added.size(), 1u);

    store.entries.clear();
    EXPECT_FALSE (store.addEntry ("Huge", juce::MemoryBlock ((size_t) ArrangementLibrary::maxEntryBytes, true)));
    EXPECT_TRUE (store.entries.empty());
}

TEST_F (StsFileStoreTest, LoadAndSaveThroughTheDialogs)
{
    const auto other = folder.getChildFile ("Other.tamroarrlib");
    const auto image = DefaultLibrary::image();
    ASSERT_TRUE (other.replaceWithData (image.getData(), image.getSize()));

    dialog.files.push_back (other);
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
    dialog.files = { folder.getChildFile ("Mine.tamroarrlib"), other };

    std::vector<juce::String> steps;
    store.saveWithChooser ([&] (bool saved)
                           {
        steps.push_back (saved ? "saved" : "not saved");
        store.loadWithChooser ([&] (bool loaded) { steps.push_back (loaded ? "loaded" : "not loaded"); }); });

    pumpMessagesUntil ([&]
                       { return steps.size() == 2; },
                       2000);
    EXPECT_EQ (steps, (std::vector<juce::String> { "saved", "loaded" }));
    EXPECT_TRUE (folder.getChildFile ("Mine.tamroarrlib").existsAsFile());
    EXPECT_EQ (LibraryEntry::entryName (store.entries[0]), "EDM");
}

TEST_F (StsFileStoreTest, ADeletedStoreHearsNoAnswer)
{
    ScriptedFileDialog ownDialog;
    ownDialog.files.push_back (folder.getChildFile ("x.tamroarrlib"));
    bool called = false;

    {
        StsFileStoreProbe shortLived (libraryPath, ownDialog);
        ASSERT_TRUE (shortLived.addEntry ("A", stsFileStorePayload (1)));
        shortLived.saveWithChooser ([&called] (bool)
                                    { called = true; });
    }

    pumpMessages (50);
    EXPECT_FALSE (called);
    EXPECT_FALSE (folder.getChildFile ("x.tamroarrlib").exists());
}
