#include "library/StsFileStore.h"

#include "engine/FileWriter.h"
#include "library/DefaultLibrary.h"
#include "library/LibraryEntry.h"
#include "library/LibraryMerge.h"
#include "library/LibraryRecovery.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace
{
constexpr int loadLibraryKind = 9;
constexpr int saveLibraryKind = 109;

/** The whole file, or an empty block when it cannot be read or is larger
    than any library: a damaged or foreign file is never read further than
    the cap. */
juce::MemoryBlock readCapped (const juce::File& file)
{
    juce::FileInputStream in (file);

    if (! in.openedOk())
        return {};

    juce::MemoryBlock data;
    const auto limit = (size_t) ArrangementLibrary::maxBytes + 1;

    if (in.readIntoMemoryBlock (data, (ssize_t) limit) >= limit)
        return {};

    return data;
}

/** The entries a library file holds; nothing for a missing or rejected one. */
std::optional<ArrangementLibrary::Entries> entriesIn (const juce::File& file)
{
    if (! file.existsAsFile())
        return std::nullopt;

    const auto image = readCapped (file);
    return ArrangementLibrary::read (image.getData(), image.getSize());
}

/** The recovery file's name with a note in place of "unsaved". */
juce::File recoveryNamed (const juce::File& libraryPath, const juce::String& note)
{
    return libraryPath.getSiblingFile (libraryPath.getFileNameWithoutExtension() + " (" + note + ")" + libraryPath.getFileExtension());
}

/** A recovery file moved away from the name that is offered: no file when
    there was none to move (another list took it first), a reason when it
    could not be moved. */
struct ClaimedRecovery
{
    juce::File file;
    juce::String reason;

    bool failed() const { return reason.isNotEmpty(); }
};

/** One rename, so that of several lists (in this process or another) that
    claim the file at once exactly one gets it. The new name is this claim's
    own; it is not offered, and keeps the library extension, so that a
    file left there (the process ended before the list was safe) still
    loads as a library. */
ClaimedRecovery claimRecovery (const juce::File& offered, const juce::File& libraryPath)
{
    const auto claimed = recoveryNamed (libraryPath, "unsaved, taken " + juce::Uuid().toString().substring (0, 12));

    if (std::rename (offered.getFullPathName().toRawUTF8(), claimed.getFullPathName().toRawUTF8()) == 0)
        return { claimed, {} };

    const auto error = errno;

    if (! offered.exists())
        return {};

    return { {}, std::strerror (error) };
}

/** Gives a claimed file back its offered name, unless a newer one lies
    there: then it stays where it is, not offered but not lost. */
void putBack (const juce::File& claimed, const juce::File& offered)
{
    if (! offered.exists())
        std::rename (claimed.getFullPathName().toRawUTF8(), offered.getFullPathName().toRawUTF8());
}

/** A recovery that cannot be read is never deleted: it moves to a name that
    is not offered, where the user can look at it. Where it lies now. */
juce::File setAsideUnreadable (const juce::File& claimed, const juce::File& libraryPath)
{
    const auto aside = recoveryNamed (libraryPath, "unsaved, unreadable").getNonexistentSibling (true);
    return claimed.moveFileTo (aside) ? aside : claimed;
}

/** The kept list of a recovery file, or nothing, with why. */
std::optional<LibraryRecovery> readRecovery (const juce::File& file, juce::String& why)
{
    juce::FileInputStream in (file);

    if (! in.openedOk())
    {
        why = in.getStatus().getErrorMessage();
        return std::nullopt;
    }

    juce::MemoryBlock data;
    const auto limit = (size_t) ArrangementLibrary::maxBytes + 1;

    if (in.readIntoMemoryBlock (data, (ssize_t) limit) >= limit)
    {
        why = "it is larger than any library";
        return std::nullopt;
    }

    auto kept = LibraryRecovery::read (data.getData(), data.getSize());

    if (! kept)
        why = "it holds no library";

    return kept;
}

/** Whether a file of these entries reads back whole. */
bool fitsALibraryFile (const ArrangementLibrary::Entries& entries)
{
    return (int64_t) entries.size() <= ArrangementLibrary::maxEntries
           && ArrangementLibrary::writtenSize (entries) <= ArrangementLibrary::maxBytes;
}
} // namespace

StsFileStore::StsFileStore (const juce::File& path, FileDialog& d)
    : libraryPath (path)
    , dialog (d)
{
}

StsFileStore::~StsFileStore()
{
    // A list that goes before what it took is safe gives it back to be
    // offered again.
    if (takenRecovery.existsAsFile())
        putBack (takenRecovery, recoveryFile());
}

bool StsFileStore::addEntry (const juce::String& name, const juce::MemoryBlock& payload)
{
    if (! ArrangementLibrary::canAdd (entries, LibraryEntry::headerSize + payload.getSize()))
        return false;

    entries.push_back (LibraryEntry::create (name, payload));
    modified = true;
    entryAdded ((int) entries.size() - 1);
    return true;
}

bool StsFileStore::readLibrary (const juce::MemoryBlock& image)
{
    auto read = ArrangementLibrary::read (image.getData(), image.getSize());

    if (! read)
        return false;

    modified = true;
    entryArrayClear();
    entries = std::move (*read);
    resetView();
    return true;
}

juce::Result StsFileStore::writeFile (const juce::File& file)
{
    if (entries.empty())
        return juce::Result::fail ("The library has no entries.");

    const auto result = FileWriter::write (file, ArrangementLibrary::write (entries));

    if (result.failed())
        return result;

    modified = false;

    if (file == libraryPath)
        rememberLibraryFile (true);

    return result;
}

bool StsFileStore::loadFile (const juce::File& file)
{
    if (file == juce::File() || ! file.existsAsFile())
        return false;

    const auto taken = readLibrary (readCapped (file));
    modified = false;
    resetView();

    if (taken && file == libraryPath)
        rememberLibraryFile (true);

    return true;
}

void StsFileStore::loadLibraryOrDefault()
{
    if (loadFile (libraryPath))
    {
        // A rejected file left the list as it was: empty, and nothing read.
        if (entries.empty())
            rememberLibraryFile (false);

        return;
    }

    readLibrary (DefaultLibrary::image());
    modified = false;
    resetView();
    rememberLibraryFile (false);
}

void StsFileStore::rememberLibraryFile (bool fileHoldsThem)
{
    libraryFileEntries = entries;
    libraryFileHeldThem = fileHoldsThem;
}

void StsFileStore::runDialog (int mode, int kind, const juce::String& defaultName, std::function<bool (const juce::File&)> action, Completion completion)
{
    // A dialog started while another is open replaces it: the older one's
    // answer is dropped with its FileMan.
    fileMan = std::make_unique<FileMan> (dialog);
    auto* man = fileMan.get();

    man->setupDialog (mode, kind, defaultName, [man, action = std::move (action), completion = std::move (completion)] (bool confirmed)
                      {
        // The completion may start the next dialog, which replaces the
        // FileMan: take the file first.
        const auto done = confirmed && action (man->chosenFile);

        if (completion)
            completion (done); });
}

void StsFileStore::loadWithChooser (Completion completion)
{
    runDialog (
        FileMan::openMode, loadLibraryKind, {}, [this] (const juce::File& file)
        { return loadFile (file); },
        std::move (completion));
}

void StsFileStore::saveWithChooser (Completion completion)
{
    saveFailed = false;
    runDialog (
        FileMan::saveMode, saveLibraryKind, "Untitled", [this] (const juce::File& file)
        {
            const auto result = writeFile (file);
            saveFailed = result.failed() && ! entries.empty();

            if (saveFailed)
                dialog.tellNotWritten (file, result.getErrorMessage());

            return result.wasOk(); },
        std::move (completion));
}

void StsFileStore::entryArrayClear()
{
    while (! entries.empty())
        entries.pop_back();
}

//==============================================================================
bool StsFileStore::differsFromLibraryFile() const
{
    return ! entries.empty() && entries != libraryFileEntries;
}

ArrangementLibrary::Entries StsFileStore::entriesForLibraryFile() const
{
    const auto now = entriesIn (libraryPath);
    const bool changedSinceRead = now.has_value() != libraryFileHeldThem
                                  || (now.has_value() && *now != libraryFileEntries);

    // A file gone or damaged meanwhile holds nothing to keep.
    if (changedSinceRead && now.has_value())
        return LibraryMerge::merge (libraryFileEntries, entries, *now);

    return entries;
}

juce::Result StsFileStore::saveLibrary()
{
    if (differsFromLibraryFile())
    {
        auto toWrite = entriesForLibraryFile();

        if (! fitsALibraryFile (toWrite))
            return juce::Result::fail ("The library would grow past the largest a library file can hold.");

        if (! toWrite.empty())
        {
            if (const auto result = FileWriter::write (libraryPath, ArrangementLibrary::write (toWrite)); result.failed())
                return result;

            if (toWrite != entries)
            {
                entries = std::move (toWrite);
                resetView();
            }

            modified = false;
            rememberLibraryFile (true);
        }
    }

    releaseTakenRecovery();

    return juce::Result::ok();
}

juce::File StsFileStore::recoveryFile() const
{
    return libraryPath.getSiblingFile (libraryPath.getFileNameWithoutExtension() + " (unsaved)" + libraryPath.getFileExtension());
}

juce::Result StsFileStore::keepForRecovery()
{
    if (entries.empty())
    {
        releaseTakenRecovery();
        return juce::Result::ok();
    }

    const auto fileNow = entriesIn (libraryPath);
    auto theirs = fileNow;
    const auto earlier = claimRecovery (recoveryFile(), libraryPath);

    if (earlier.failed())
        return juce::Result::fail ("A list kept earlier lies in its place and cannot be moved (" + earlier.reason + ").");

    juce::File earlierTaken;

    if (earlier.file != juce::File())
    {
        juce::String why;

        if (const auto kept = readRecovery (earlier.file, why))
        {
            theirs = LibraryMerge::onto (kept->base, kept->list, fileNow);
            earlierTaken = earlier.file;
        }
        else
        {
            setAsideUnreadable (earlier.file, libraryPath);
        }
    }

    // What the file would hold had the earlier list been taken now: this
    // list's changes go on top, against this list's own base.
    const auto toKeep = LibraryMerge::onto (libraryFileEntries, entries, theirs);
    const auto base = fileNow.has_value() ? *fileNow : libraryFileEntries;
    auto result = juce::Result::ok();

    if (! fitsALibraryFile (toKeep))
        result = juce::Result::fail ("The library would grow past the largest a library file can hold.");
    else if (! toKeep.empty())
        result = FileWriter::write (recoveryFile(), LibraryRecovery::write (toKeep, base));

    if (earlierTaken != juce::File())
    {
        if (result.wasOk())
            earlierTaken.deleteFile();
        else
            putBack (earlierTaken, recoveryFile());
    }

    if (result.wasOk())
        releaseTakenRecovery();

    return result;
}

bool StsFileStore::hasRecovery() const
{
    return recoveryFile().existsAsFile();
}

StsFileStore::TakenRecovery StsFileStore::takeRecovery()
{
    const auto offered = recoveryFile();
    const auto claimed = claimRecovery (offered, libraryPath);

    if (claimed.failed())
        return { false, offered, "The library not saved last time cannot be taken (" + claimed.reason + ")." };

    if (claimed.file == juce::File())
        return { false, offered, "The library not saved last time is no longer there: another library window has taken or declined it." };

    juce::String why;
    const auto kept = readRecovery (claimed.file, why);

    if (! kept)
    {
        const auto aside = setAsideUnreadable (claimed.file, libraryPath);
        return { false, aside, "The library not saved last time cannot be read (" + why + "). It is left under this name and is not offered again." };
    }

    // A list that stands for a missing or rejected file holds nothing of it.
    auto taken = LibraryMerge::onto (kept->base, kept->list, libraryFileHeldThem ? std::optional (entries) : std::nullopt);
    releaseTakenRecovery();
    takenRecovery = claimed.file;
    entryArrayClear();
    entries = std::move (taken);
    modified = true;
    resetView();
    return { true, {}, {} };
}

void StsFileStore::dropRecovery()
{
    recoveryFile().deleteFile();
}

void StsFileStore::releaseTakenRecovery()
{
    if (takenRecovery != juce::File())
        takenRecovery.deleteFile();

    takenRecovery = juce::File();
}
