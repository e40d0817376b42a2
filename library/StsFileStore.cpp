#include "library/StsFileStore.h"

#include "engine/FileWriter.h"
#include "library/DefaultLibrary.h"
#include "library/LibraryEntry.h"
#include "library/LibraryMerge.h"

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

    if (recoveryTaken)
        dropRecovery();

    return juce::Result::ok();
}

juce::File StsFileStore::recoveryFile() const
{
    return libraryPath.getSiblingFile (libraryPath.getFileNameWithoutExtension() + " (unsaved)" + libraryPath.getFileExtension());
}

juce::Result StsFileStore::keepForRecovery()
{
    auto toKeep = entries.empty() ? ArrangementLibrary::Entries() : entriesForLibraryFile();

    // An earlier list that no one took is not pushed out by this one.
    if (! recoveryTaken)
        if (const auto earlier = entriesIn (recoveryFile()))
            toKeep = LibraryMerge::withMissingFrom (std::move (toKeep), *earlier);

    if (toKeep.empty())
        return juce::Result::ok();

    if (! fitsALibraryFile (toKeep))
        return juce::Result::fail ("The library would grow past the largest a library file can hold.");

    return FileWriter::write (recoveryFile(), ArrangementLibrary::write (toKeep));
}

bool StsFileStore::hasRecovery() const
{
    return recoveryFile().existsAsFile();
}

bool StsFileStore::takeRecovery()
{
    auto kept = entriesIn (recoveryFile());

    if (! kept)
        return false;

    // Another instance may have written the library since the list was
    // kept: what it holds now and the kept list lacks stays too.
    auto taken = LibraryMerge::withMissingFrom (std::move (*kept), entries);
    entryArrayClear();
    entries = std::move (taken);
    modified = true;
    recoveryTaken = true;
    resetView();
    return true;
}

void StsFileStore::dropRecovery()
{
    recoveryFile().deleteFile();
    recoveryTaken = false;
}
