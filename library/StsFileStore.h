#pragma once

#include "library/ArrangementLibrary.h"
#include "library/FileDialog.h"
#include "library/FileMan.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** The library list's store: the entries, whether they changed since the
    last read or write, and the default library file. The list view derives
    from it and rebuilds its rows in resetView.

    Message thread only. A failed write is not shown to the user; it leaves
    modified set, so the library still counts as unsaved. */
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
        and false comes back. modified is cleared only by a write that
        succeeded. */
    bool writeFile (const juce::File& file);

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
        writeFile to the chosen file. The completion (optional) says whether
        the file was written. */
    void saveWithChooser (Completion completion = {});

    /** Deletes every entry, the last first. */
    void entryArrayClear();

    /** Rebuilds the list's rows from the entries; the view does it. */
    virtual void resetView() {}

    ArrangementLibrary::Entries entries;
    bool modified = false;
    const juce::File libraryPath;

protected:
    /** The entry at index was appended; the view adds its row and repaints. */
    virtual void entryAdded (int /*index*/) {}

private:
    void runDialog (int mode, int kind, const juce::String& defaultName, std::function<bool (const juce::File&)> action, Completion completion);

    FileDialog& dialog;
    std::unique_ptr<FileMan> fileMan;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StsFileStore)
};
