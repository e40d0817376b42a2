#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <functional>
#include <optional>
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
    unreadable).tamroarrlib", and one that no list can take (it cannot be
    opened, or not locked) under "Lib (unsaved, cannot be taken).tamroarrlib"
    (or a numbered sibling of either), which are never offered. A file is
    set aside under the first of those names that nothing has, and never
    over what has one: processes that set files aside at the same moment
    may find the same name free, and each file keeps a name of its own (see
    FileWriter::renameUnlessTaken for file systems that cannot rename
    without replacing).

    Holding is an exclusive flock on a descriptor of the file that the holder
    keeps open. The lock belongs to that open file: another open of the file,
    in this process or another, cannot have it, so two views of one process
    exclude each other as two processes do; and the system lets go of it
    when the process ends, however it ends. The file is opened for reading
    and writing where it may be: NFS emulates flock with a POSIX lock, which
    is exclusive only on a file open for writing. */
struct LibraryRecoveryFiles
{
    class Held;
    class Seen;

    /** The name that is offered. */
    static juce::File offeredName (const juce::File& libraryPath);

    /** A taken name that no file has had. */
    static juce::File newTakenName (const juce::File& libraryPath);

    /** Whether a file is offered: one under the first name, or a taken one
        that no list holds. */
    static bool anyOffered (const juce::File& libraryPath);

    /** A file on offer that no list can take: it could not be opened, or
        not locked, for another reason than that another list holds it or
        that it is gone (another owner's file, something other than a file,
        a file system whose lock fails). */
    struct Untakable
    {
        juce::File file;
        /** Whether it could not be opened; else it could not be locked. */
        bool notOpened = false;
        /** The system's reason. */
        juce::String reason;
        /** Which file had the name then, known again after a move: its
            device and number, and, since a number is given again once its
            file is gone, its size and its modification time to the
            nanosecond (a move changes its change time, not those). */
        std::array<juce::int64, 5> identity {};
    };

    struct Claimed
    {
        /** Held now, the oldest first. */
        std::vector<Held> files;
        /** On offer, and no list can take them: they stay offered. */
        std::vector<Untakable> untakable;
        /** Why the file under the first name could not be taken, if it
            could not: it stays offered. */
        juce::String failure;
    };

    /** Takes and holds every file on offer: the one under the first name
        (renamed to a taken name of its own) and each taken one that no list
        holds. Of several lists claiming at once, in any process, each file
        goes to one. */
    static Claimed claimOffered (const juce::File& libraryPath);

    /** The files on offer now, each kept open (Seen), without taking any:
        what a list that asks about them may later take or delete. */
    static Seen seeOffered (const juce::File& libraryPath);

    /** Moves a held file to a name that is never offered, and lets go of it.
        Where it lies now: its held name still when it cannot be moved. */
    static juce::File setAsideUnreadable (Held file, const juce::File& libraryPath);

    /** Moves a file that no list can take to a name that is never offered.
        Where it lies now: its offered name still when it cannot be moved.
        Nothing when it is no longer found under that name (another list
        took it, or another file has the name, which is left on offer). */
    static std::optional<juce::File> setAsideUntakable (const Untakable& file, const juce::File& libraryPath);

    /** Takes the exclusive lock on an open recovery file at once or not at
        all, as flock (descriptor, LOCK_EX | LOCK_NB) does, which it is in
        the plug-in: 0, or -1 with errno. A seam for tests only, which put in
        the locks of other file systems. */
    static int (*lockFile) (int descriptor);

    /** Runs just before a file is moved to the name chosen to set it aside
        under: a seam for tests only, which put another process's file
        there at that moment. Empty in the plug-in. */
    static std::function<void (const juce::File& aside)> beforeSettingAside;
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
    friend class LibraryRecoveryFiles::Seen;

    Held (const juce::File& heldFile, int heldDescriptor) noexcept;
    void letGo() noexcept;

    juce::File file;
    int descriptor = -1;

    JUCE_DECLARE_NON_COPYABLE (Held)
};

/** The files that were on offer at one moment, each kept open without a
    lock, so that it is known again under whatever name it has later (a file
    that is open keeps its number, which no other file can be given
    meanwhile). Letting go of them (destroying this) closes them. */
class LibraryRecoveryFiles::Seen
{
public:
    Seen() = default;
    Seen (Seen&& other) noexcept;
    Seen& operator= (Seen&& other) noexcept;
    ~Seen();

    /** Whether the held file is one of these, whatever its name now. Where
        the system has no flock (Windows) nothing was kept open, and every
        file counts as one of these. */
    bool contains (const Held& file) const;

private:
    friend struct LibraryRecoveryFiles;

    void close() noexcept;

    std::vector<int> descriptors;

    JUCE_DECLARE_NON_COPYABLE (Seen)
};
