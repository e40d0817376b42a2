#pragma once

#include "library/ArrangementLibrary.h"
#include "library/FileDialog.h"
#include "library/FileMan.h"
#include "library/LibraryRecoveryFiles.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

/** The library list's store: the entries, whether they changed since the
    last read or write, and the default library file. The list view derives
    from it and rebuilds its rows in resetView.

    Several instances (a plug-in and the standalone program, two plug-ins)
    share the default library file. The list is written back to it only when
    it differs from what this list last read from or wrote to that file, and
    what another instance wrote meanwhile is kept: this list's additions,
    renames and deletions are applied to what the file holds by then
    (LibraryMerge).

    A write that fails leaves the old file as it was and the entries in
    memory, and modified set; a write through the save dialog tells the
    user why (FileDialog::tellNotWritten). What cannot be saved when the
    list goes is kept in a recovery file beside the library, which the next
    list offers (takeRecovery; the files: LibraryRecoveryFiles). A recovery
    file that cannot be read, or that no list can take, is told
    (FileDialog::tellNotRead) and set aside.

    Message thread only. */
class StsFileStore
{
public:
    using Completion = std::function<void (bool done)>;

    StsFileStore (const juce::File& libraryPath, FileDialog& dialog);
    virtual ~StsFileStore();

    /** Appends an entry (the name's first 256 characters, then the payload)
        and sets modified. Refused, changing nothing, when the library would
        pass a cap of the file format. */
    bool addEntry (const juce::String& name, const juce::MemoryBlock& payload);

    /** Replaces the entries from a library image and sets modified; a
        rejected image changes nothing. True when the image was taken. */
    bool readLibrary (const juce::MemoryBlock& image);

    /** Writes the entries as a library file, replacing the file only once
        the whole image is on the disk. With no entries nothing is written
        and a failure comes back. modified is cleared only by a write that
        succeeded. */
    juce::Result writeFile (const juce::File& file);

    /** False, changing nothing, for no path, a missing file or a folder.
        Otherwise reads the file (a file past the size cap, or unreadable,
        counts as a rejected image), clears modified, rebuilds the rows and
        returns true, also when the image was rejected. */
    bool loadFile (const juce::File& file);

    /** What the list reads when the library view is built: the default
        library file, or the built-in DefaultLibrary when that file cannot be
        loaded (missing, a folder). A file that exists but is rejected leaves
        the list as it was, without the built-in entries. modified ends
        false. */
    void loadLibraryOrDefault();

    /** The open dialog for library files, then loadFile of the chosen file.
        The completion (optional) says whether a file was chosen. */
    void loadWithChooser (Completion completion = {});

    /** The save dialog for library files ("Untitled" proposed), then
        writeFile to the chosen file; a write that fails is told to the user.
        The completion (optional) says whether the file was written. */
    void saveWithChooser (Completion completion = {});

    /** Whether the last save through the dialog failed (rather than being
        written or cancelled). */
    bool lastSaveFailed() const noexcept { return saveFailed; }

    /** Deletes every entry, the last first. */
    void entryArrayClear();

    /** Rebuilds the list's rows from the entries; the view does it. */
    virtual void resetView() {}

    //==============================================================================
    /** Whether the list has entries and differs from what it last read from
        or wrote to the default library file (the built-in examples stand
        for a missing one). Only then is the file written when the list goes:
        a list that only looked leaves the file alone, and so does one that
        was cleared. */
    bool differsFromLibraryFile() const;

    /** Writes the list to the default library file when it differs from it.
        When the file changed since this list read it (another instance
        wrote it), this list's changes are applied to what it holds now, and
        the list becomes what was written. A failure says why and changes
        nothing. The recoveries this list took are deleted once their
        entries are safe (written, or nothing left to write). */
    juce::Result saveLibrary();

    /** Beside the library file: where a list that could not be saved as
        its view closed is kept, with what the library file held then
        (LibraryRecovery; it loads as a library file of the list). */
    juce::File recoveryFile() const;

    /** Keeps the list in the recovery file, with the library file's
        entries as its base. Earlier recoveries on offer are not pushed out:
        their changes are applied to the library file's entries first and
        this list's on top of them, so the kept list holds every list's
        changes and the file's entries are its base. The file is never
        written over one that another list places meanwhile: that one is
        taken in too and the list kept again, and after a few tries it is
        kept under a name of its own, offered as well; so it is when
        something other than a file has the name (a folder, a socket),
        which is left as it is. An earlier one that cannot be read stays
        offered, for the next view to tell of: this runs as a window
        closes, with nothing left to tell from. Once kept, the recoveries
        this list took are deleted. */
    juce::Result keepForRecovery();

    /** Whether a recovery is there to offer. */
    bool hasRecovery() const;

    /** The recoveries on offer now, as the user is asked about them: those
        that dropRecovery may delete. Each is kept open until this is let
        go of. */
    LibraryRecoveryFiles::Seen recoveryOnOffer() const;

    /** Takes every recovery on offer, each claimed in one step so that of
        several lists asked at once (in any process) each goes to one; then
        applies their changes in turn to the list as read from the library
        file (LibraryMerge::onto), which becomes modified. A taken file stays,
        held by this list under a name that is not offered, until saveLibrary
        or keepForRecovery has the entries safe; a list that goes before
        that lets go of it, to be offered again, and so does a process that
        ends. What stops a recovery from being taken is told to the user: one
        that cannot be read or that no list can take (opened or locked; both
        left under a name that is not offered), one that cannot be moved, or
        none left because another list took it first. False when nothing was
        taken. */
    bool takeRecovery();

    /** Deletes the recoveries that were on offer when the user was asked
        (recoveryOnOffer) and are still: the user does not want them. What
        took an offered one's name since, such as another list kept as its
        view closed, stays offered. One that no list can take is set aside
        and told of, as by takeRecovery. */
    void dropRecovery (const LibraryRecoveryFiles::Seen& asked);

    ArrangementLibrary::Entries entries;
    bool modified = false;
    const juce::File libraryPath;

protected:
    /** The entry at index was appended; the view adds its row and repaints. */
    virtual void entryAdded (int /*index*/) {}

    /** Runs in keepForRecovery while the kept list's bytes lie beside the
        recovery file, before they take its place: a seam for tests only,
        which place another process's recovery there. Empty in the
        plug-in. */
    virtual void beforeRecoveryIsPlaced() {}

private:
    void runDialog (int mode, int kind, const juce::String& defaultName, std::function<bool (const juce::File&)> action, Completion completion);
    /** The list as the default library file should now hold it. */
    ArrangementLibrary::Entries entriesForLibraryFile() const;
    void rememberLibraryFile (bool fileHoldsThem);
    /** Deletes the recoveries this list took: their entries are safe now. */
    void removeTakenRecoveries();

    FileDialog& dialog;
    std::unique_ptr<FileMan> fileMan;
    bool saveFailed = false;

    /** What this list last read from or wrote to the default library file
        (or the built-in examples it showed in place of a missing one), and
        whether the file itself held them. */
    ArrangementLibrary::Entries libraryFileEntries;
    bool libraryFileHeldThem = false;
    /** The recovery files this list took and holds, their entries in the
        list. */
    std::vector<LibraryRecoveryFiles::Held> takenRecoveries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StsFileStore)
};
