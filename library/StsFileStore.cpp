#include "library/StsFileStore.h"

#include "engine/FileWriter.h"
#include "library/DefaultLibrary.h"
#include "library/LibraryEntry.h"
#include "library/LibraryMerge.h"
#include "library/LibraryRecovery.h"

#include <utility>
#include <vector>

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

/** A recovery file held, and the list it keeps. */
struct HeldRecovery
{
    LibraryRecoveryFiles::Held file;
    LibraryRecovery kept;
};

/** The end of what is told of a recovery that was set aside, or could not
    be. */
juce::String whereItLiesNow (bool setAside)
{
    return setAside ? " It is left under this name and is not offered again."
                    : " It could not be moved aside, and is offered again.";
}

/** What becomes of a claimed file that cannot be read. */
enum class Unreadable
{
    /** Set aside under a name that is not offered, and the user told where
        it lies now: a view is there to tell. */
    setAsideAndTell,
    /** Let go of, still offered: a list kept as its window closes has no
        window left to tell from, so the next view's offer tells of it. */
    leaveOffered
};

/** The lists of the claimed files; those that cannot be read go as asked. */
std::vector<HeldRecovery> readClaimed (std::vector<LibraryRecoveryFiles::Held> claimed, Unreadable unreadable,
                                       const juce::File& libraryPath, FileDialog& dialog)
{
    std::vector<HeldRecovery> read;

    for (auto& file : claimed)
    {
        juce::String why;

        if (auto kept = readRecovery (file.getFile(), why))
        {
            read.push_back ({ std::move (file), std::move (*kept) });
            continue;
        }

        if (unreadable == Unreadable::setAsideAndTell)
        {
            const auto held = file.getFile();
            const auto aside = LibraryRecoveryFiles::setAsideUnreadable (std::move (file), libraryPath);
            dialog.tellNotRead (aside, "The library not saved last time cannot be read (" + why + ")." + whereItLiesNow (aside != held));
        }
    }

    return read;
}

/** Sets aside a recovery that no list can take, and tells the user where it
    lies now; nothing is told of one that another list took meanwhile.
    Whether the user was told. */
bool setAsideAndTell (const LibraryRecoveryFiles::Untakable& file, const juce::File& libraryPath, FileDialog& dialog)
{
    const auto aside = LibraryRecoveryFiles::setAsideUntakable (file, libraryPath);

    if (! aside.has_value())
        return false;

    const juce::String cannot = file.notOpened ? "cannot be opened (" : "cannot be locked against other library windows (";
    dialog.tellNotRead (*aside, "The library not saved last time " + cannot + file.reason + ")." + whereItLiesNow (*aside != file.file));
    return true;
}

/** How often a list is kept under the name that is offered, each time after
    taking in what another list placed there meanwhile, before it takes a
    name of its own. */
constexpr int triesUnderTheOfferedName = 3;
} // namespace

StsFileStore::StsFileStore (const juce::File& path, FileDialog& d)
    : libraryPath (path)
    , dialog (d)
{
}

// A list that goes before what it took is safe lets go of it (with
// takenRecoveries), and it is offered again.
StsFileStore::~StsFileStore() = default;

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

    removeTakenRecoveries();

    return juce::Result::ok();
}

juce::File StsFileStore::recoveryFile() const
{
    return LibraryRecoveryFiles::offeredName (libraryPath);
}

juce::Result StsFileStore::keepForRecovery()
{
    if (entries.empty())
    {
        removeTakenRecoveries();
        return juce::Result::ok();
    }

    const auto fileNow = entriesIn (libraryPath);
    const auto base = fileNow.has_value() ? *fileNow : libraryFileEntries;
    auto theirs = fileNow;
    std::vector<HeldRecovery> earlier;
    auto result = juce::Result::ok();

    for (int tries = 1;; ++tries)
    {
        // A list kept earlier that no list took is not pushed out: what the
        // file would hold had it been taken now, with this list's changes
        // on top, against this list's own base.
        for (auto& recovery : readClaimed (LibraryRecoveryFiles::claimOffered (libraryPath).files, Unreadable::leaveOffered, libraryPath, dialog))
        {
            theirs = LibraryMerge::onto (recovery.kept.base, recovery.kept.list, theirs);
            earlier.push_back (std::move (recovery));
        }

        const auto toKeep = LibraryMerge::onto (libraryFileEntries, entries, theirs);

        if (! fitsALibraryFile (toKeep))
        {
            result = juce::Result::fail ("The library would grow past the largest a library file can hold.");
            break;
        }

        if (toKeep.empty())
            break;

        // Never over a list that another placed meanwhile: that one is taken
        // in at the next try. The last try takes a name of its own, which no
        // one holds, so that it is offered too; it is the one that keeps the
        // list where something that no list can take (a folder, a socket) is
        // in the way.
        const auto lastTry = tries > triesUnderTheOfferedName;
        const auto bytes = LibraryRecovery::write (toKeep, base);
        auto write = FileWriter::begin (lastTry ? LibraryRecoveryFiles::newTakenName (libraryPath) : recoveryFile(),
                                        bytes.getData(), bytes.getSize(), FileWriter::Placement::whereNone);
        beforeRecoveryIsPlaced();
        result = write.finish();

        if (! write.foundPlaceTaken() || lastTry)
            break;
    }

    // Not kept: the earlier lists are let go of as they were found, offered.
    if (result.failed())
        return result;

    for (auto& recovery : earlier)
        recovery.file.remove();

    removeTakenRecoveries();
    return result;
}

bool StsFileStore::hasRecovery() const
{
    return LibraryRecoveryFiles::anyOffered (libraryPath);
}

bool StsFileStore::takeRecovery()
{
    auto claimed = LibraryRecoveryFiles::claimOffered (libraryPath);
    auto told = claimed.failure.isNotEmpty();

    if (told)
        dialog.tellNotRead (recoveryFile(), "The library not saved last time cannot be taken (" + claimed.failure + ").");

    for (const auto& file : claimed.untakable)
        told = setAsideAndTell (file, libraryPath, dialog) || told;

    if (! told && claimed.files.empty())
        dialog.tellNotRead (recoveryFile(), "The library not saved last time is no longer there: another library window has taken or declined it.");

    auto taken = readClaimed (std::move (claimed.files), Unreadable::setAsideAndTell, libraryPath, dialog);

    if (taken.empty())
        return false;

    // Each kept list's changes in turn, onto the list as read from the
    // library file, or as the lists taken before left it. A list that
    // stands for a missing or rejected file holds nothing of it.
    auto list = libraryFileHeldThem || ! takenRecoveries.empty() ? std::optional (entries) : std::nullopt;

    for (auto& recovery : taken)
    {
        list = LibraryMerge::onto (recovery.kept.base, recovery.kept.list, list);
        takenRecoveries.push_back (std::move (recovery.file));
    }

    entryArrayClear();
    entries = std::move (*list);
    modified = true;
    resetView();
    return true;
}

LibraryRecoveryFiles::Seen StsFileStore::recoveryOnOffer() const
{
    return LibraryRecoveryFiles::seeOffered (libraryPath);
}

void StsFileStore::dropRecovery (const LibraryRecoveryFiles::Seen& asked)
{
    auto claimed = LibraryRecoveryFiles::claimOffered (libraryPath);

    // Not deleted, whatever the answer: set aside, so that it is not asked
    // about again.
    for (const auto& file : claimed.untakable)
        setAsideAndTell (file, libraryPath, dialog);

    // The others are let go of as they go: offered again, under the taken
    // names they have now.
    for (auto& file : claimed.files)
        if (asked.contains (file))
            file.remove();
}

void StsFileStore::removeTakenRecoveries()
{
    for (auto& file : takenRecoveries)
        file.remove();

    takenRecoveries.clear();
}
