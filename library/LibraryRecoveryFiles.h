#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The recovery files beside a library file "Lib.tamroarrlib", and which
    list holds which.

    "Lib (unsaved).tamroarrlib" is a list kept from a view that could not save
    it, offered by the next view. A list that takes it renames it to a name of
    its own, "Lib (unsaved, taken <id>).tamroarrlib", and holds it there until
    its entries are safe (then it deletes the file) or until the list goes
    (then it lets go of it). A taken file that no list holds, because the
    process that took it ended first, is offered again just as the first name
    is. A file that cannot be read lies under "Lib (unsaved,
    unreadable).tamroarrlib" (or a numbered sibling), which is never offered.

    Holding is an exclusive flock on a descriptor of the file that the holder
    keeps open. The lock belongs to that open file: another open of the file,
    in this process or another, cannot have it, so two views of one process
    exclude each other as two processes do; and the system lets go of it
    when the process ends, however it ends. */
struct LibraryRecoveryFiles
{
    class Held;

    /** The name that is offered. */
    static juce::File offeredName (const juce::File& libraryPath);

    /** A taken name that no file has had. */
    static juce::File newTakenName (const juce::File& libraryPath);

    /** Whether a file is offered: one under the first name, or a taken one
        that no list holds. */
    static bool anyOffered (const juce::File& libraryPath);

    struct Claimed
    {
        /** Held now, the oldest first. */
        std::vector<Held> files;
        /** Why the file under the first name could not be taken, if it
            could not: it stays offered. */
        juce::String failure;
    };

    /** Takes and holds every file on offer: the one under the first name
        (renamed to a taken name of its own) and each taken one that no list
        holds. Of several lists claiming at once, in any process, each file
        goes to one. */
    static Claimed claimOffered (const juce::File& libraryPath);

    /** Moves a held file to a name that is never offered, and lets go of it.
        Where it lies now. */
    static juce::File setAsideUnreadable (Held file, const juce::File& libraryPath);
};

/** A recovery file this process holds; letting go of it (destroying it)
    offers it again. */
class LibraryRecoveryFiles::Held
{
public:
    Held (Held&& other) noexcept;
    Held& operator= (Held&& other) noexcept;
    ~Held();

    const juce::File& getFile() const noexcept { return file; }

    /** Deletes the file, then lets go of it: what it held is safe now. */
    void remove();

private:
    friend struct LibraryRecoveryFiles;

    Held (const juce::File& heldFile, int heldDescriptor) noexcept;
    void letGo() noexcept;

    juce::File file;
    int descriptor = -1;

    JUCE_DECLARE_NON_COPYABLE (Held)
};
