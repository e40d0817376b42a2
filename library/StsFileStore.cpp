#include "library/StsFileStore.h"

#include "engine/FileWriter.h"
#include "library/DefaultLibrary.h"
#include "library/LibraryEntry.h"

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

bool StsFileStore::writeFile (const juce::File& file)
{
    if (entries.empty())
        return false;

    if (! FileWriter::writeWhole (file, ArrangementLibrary::write (entries)))
        return false;

    modified = false;
    return true;
}

bool StsFileStore::loadFile (const juce::File& file)
{
    if (file == juce::File() || ! file.existsAsFile())
        return false;

    readLibrary (readCapped (file));
    modified = false;
    resetView();
    return true;
}

void StsFileStore::loadLibraryOrDefault()
{
    if (loadFile (libraryPath))
        return;

    readLibrary (DefaultLibrary::image());
    modified = false;
    resetView();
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
    runDialog (
        FileMan::saveMode, saveLibraryKind, "Untitled", [this] (const juce::File& file)
        { return writeFile (file); },
        std::move (completion));
}

void StsFileStore::entryArrayClear()
{
    while (! entries.empty())
        entries.pop_back();
}
