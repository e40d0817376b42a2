#include "library/LibraryRecoveryFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#if ! JUCE_WINDOWS
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
constexpr int recoveryNotHeld = -1;

/** Held where the system has no flock (Windows). */
constexpr int recoveryHeldWithoutALock = -2;

juce::File recoveryNamed (const juce::File& libraryPath, const juce::String& note)
{
    return libraryPath.getSiblingFile (libraryPath.getFileNameWithoutExtension() + " (" + note + ")" + libraryPath.getFileExtension());
}

const char* const recoveryTakenNote = "unsaved, taken ";

bool hasATakenRecoveryName (const juce::File& file, const juce::File& libraryPath)
{
    const auto name = file.getFileName();
    return name.startsWith (libraryPath.getFileNameWithoutExtension() + " (" + recoveryTakenNote)
           && name.endsWith (")" + libraryPath.getFileExtension());
}

/** Whether the path names the file open under the descriptor. */
bool namesTheOpenFile (const juce::String& path, int descriptor)
{
#if JUCE_WINDOWS
    juce::ignoreUnused (path, descriptor);
    return true;
#else
    struct stat opened
    {
    }, named {};
    return ::fstat (descriptor, &opened) == 0 && ::stat (path.toRawUTF8(), &named) == 0
           && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
#endif
}

/** The taken files beside the library. None where the system has no flock
    (Windows): there the rename that took a file is its only claim, and a
    taken file stays taken. */
std::vector<juce::File> takenRecoveriesBeside (const juce::File& libraryPath)
{
    std::vector<juce::File> taken;

#if ! JUCE_WINDOWS
    for (const auto& entry : juce::RangedDirectoryIterator (libraryPath.getParentDirectory(), false, "*", juce::File::findFiles))
        if (hasATakenRecoveryName (entry.getFile(), libraryPath))
            taken.push_back (entry.getFile());
#else
    juce::ignoreUnused (libraryPath);
#endif

    return taken;
}

/** Holds the file that has the name now: a descriptor of it with the
    exclusive lock, had at once or not at all. recoveryNotHeld when another
    holds it, or when no file has the name any more. */
int holdRecovery (const juce::File& file)
{
#if JUCE_WINDOWS
    return file.existsAsFile() ? recoveryHeldWithoutALock : recoveryNotHeld;
#else
    const auto path = file.getFullPathName();
    const auto descriptor = ::open (path.toRawUTF8(), O_RDONLY | O_CLOEXEC);

    if (descriptor < 0)
        return recoveryNotHeld;

    // The holder before may have deleted the file (its entries safe) or set
    // it aside between the open and the lock: it does so before it lets go,
    // so a file that still has the name once the lock is had is the one
    // that was locked.
    if (::flock (descriptor, LOCK_EX | LOCK_NB) == 0 && namesTheOpenFile (path, descriptor))
        return descriptor;

    ::close (descriptor);
    return recoveryNotHeld;
#endif
}
} // namespace

juce::File LibraryRecoveryFiles::offeredName (const juce::File& libraryPath)
{
    return recoveryNamed (libraryPath, "unsaved");
}

juce::File LibraryRecoveryFiles::newTakenName (const juce::File& libraryPath)
{
    return recoveryNamed (libraryPath, recoveryTakenNote + juce::Uuid().toString().substring (0, 12));
}

bool LibraryRecoveryFiles::anyOffered (const juce::File& libraryPath)
{
    if (offeredName (libraryPath).existsAsFile())
        return true;

    for (const auto& file : takenRecoveriesBeside (libraryPath))
        if (Held found (file, holdRecovery (file)); found.descriptor != recoveryNotHeld)
            return true;

    return false;
}

LibraryRecoveryFiles::Claimed LibraryRecoveryFiles::claimOffered (const juce::File& libraryPath)
{
    Claimed claimed;
    const auto offered = offeredName (libraryPath);

    // Held before it is moved, so that of several lists that claim it at
    // once exactly one has it, and no list that looks for taken files no
    // one holds finds it in between.
    if (Held first (offered, holdRecovery (offered)); first.descriptor != recoveryNotHeld)
    {
        const auto moved = newTakenName (libraryPath);

        if (std::rename (offered.getFullPathName().toRawUTF8(), moved.getFullPathName().toRawUTF8()) != 0)
        {
            if (const auto error = errno; offered.exists())
                claimed.failure = std::strerror (error);
        }
        else if (namesTheOpenFile (moved.getFullPathName(), first.descriptor))
        {
            first.file = moved;
            claimed.files.push_back (std::move (first));
        }

        // Otherwise a writer that holds no lock (an older version) put
        // another file under the name between the hold and the rename: that
        // one lies under the taken name now, held by none, and is offered.
    }

    for (const auto& file : takenRecoveriesBeside (libraryPath))
        if (Held taken (file, holdRecovery (file)); taken.descriptor != recoveryNotHeld)
            claimed.files.push_back (std::move (taken));

    // A list kept later was kept against a later library file: applied
    // last.
    std::stable_sort (claimed.files.begin(), claimed.files.end(), [] (const Held& a, const Held& b)
                      { return a.getFile().getLastModificationTime() < b.getFile().getLastModificationTime(); });

    return claimed;
}

juce::File LibraryRecoveryFiles::setAsideUnreadable (Held file, const juce::File& libraryPath)
{
    const auto aside = recoveryNamed (libraryPath, "unsaved, unreadable").getNonexistentSibling (true);

    if (std::rename (file.getFile().getFullPathName().toRawUTF8(), aside.getFullPathName().toRawUTF8()) == 0)
        return aside;

    return file.getFile();
}

//==============================================================================
LibraryRecoveryFiles::Held::Held (const juce::File& heldFile, int heldDescriptor) noexcept
    : file (heldFile)
    , descriptor (heldDescriptor)
{
}

LibraryRecoveryFiles::Held::Held (Held&& other) noexcept
    : file (std::move (other.file))
    , descriptor (std::exchange (other.descriptor, recoveryNotHeld))
{
}

LibraryRecoveryFiles::Held& LibraryRecoveryFiles::Held::operator= (Held&& other) noexcept
{
    if (this != &other)
    {
        letGo();
        file = std::move (other.file);
        descriptor = std::exchange (other.descriptor, recoveryNotHeld);
    }

    return *this;
}

LibraryRecoveryFiles::Held::~Held()
{
    letGo();
}

void LibraryRecoveryFiles::Held::remove()
{
    // Deleted while still held: a list that opened it meanwhile finds the
    // name gone once it has the lock.
    file.deleteFile();
    letGo();
}

void LibraryRecoveryFiles::Held::letGo() noexcept
{
#if ! JUCE_WINDOWS
    if (descriptor >= 0)
        ::close (descriptor);
#endif

    descriptor = recoveryNotHeld;
}
