#include "library/LibraryRecoveryFiles.h"

#include "engine/FileWriter.h"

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

/** How many set-aside names a file tries, each found taken by a file set
    aside before or meanwhile, before it stays where it is. */
constexpr int asideNamesToTry = 1000;

/** The set-aside name of that number: "Lib (note).tamroarrlib", then
    "Lib (note)(2).tamroarrlib" and on. */
juce::File asideNamed (const juce::File& libraryPath, const juce::String& note, int number)
{
    const auto first = recoveryNamed (libraryPath, note);

    if (number == 1)
        return first;

    return first.getSiblingFile (first.getFileNameWithoutExtension() + "(" + juce::String (number) + ")" + first.getFileExtension());
}

/** Moves the file to the first set-aside name of the note that nothing has.
    Never over what has one: another process may be setting a file aside
    under the same name at the same moment. Where it lies now; nothing, with
    the system's error, when it could not be moved. */
std::optional<juce::File> moveAside (const juce::File& file, const juce::String& note, const juce::File& libraryPath, int& error)
{
    for (int number = 1; number <= asideNamesToTry; ++number)
    {
        const auto aside = asideNamed (libraryPath, note, number);

        if (LibraryRecoveryFiles::beforeSettingAside != nullptr)
            LibraryRecoveryFiles::beforeSettingAside (aside);

        if (FileWriter::renameUnlessTaken (file, aside))
            return aside;

        error = errno;

        if (error != EEXIST)
            return std::nullopt;
    }

    return std::nullopt;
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

/** Which file has the name now (lstat: the name's own entry, as a move
    takes it), or nothing when no file has it. */
std::optional<std::array<juce::int64, 5>> identityOf (const juce::File& file)
{
#if JUCE_WINDOWS
    juce::ignoreUnused (file);
    return std::nullopt;
#else
    struct stat info
    {
    };

    if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return std::nullopt;

    return std::array<juce::int64, 5> { (juce::int64) info.st_dev, (juce::int64) info.st_ino, (juce::int64) info.st_size,
                                        (juce::int64) info.st_mtim.tv_sec, (juce::int64) info.st_mtim.tv_nsec };
#endif
}

/** What became of an attempt to hold a file. */
struct Hold
{
    /** The descriptor that holds it, or recoveryNotHeld. */
    int descriptor = recoveryNotHeld;
    /** Set when no list can take it; otherwise a file not held is held by
        another, or gone. */
    std::optional<LibraryRecoveryFiles::Untakable> untakable;
};

#if ! JUCE_WINDOWS
/** A file that could not be opened: which file has the name is looked up
    again, as nothing of it is open. This is the best that can be done: a
    list that another view places under the name meanwhile is taken for it,
    and set aside in its place. */
Hold untakableNamed (const juce::File& file, const juce::String& reason)
{
    const auto identity = identityOf (file);

    // Gone meanwhile: another list took it.
    if (! identity.has_value())
        return {};

    return { recoveryNotHeld, LibraryRecoveryFiles::Untakable { file, true, reason, *identity } };
}

/** A file that was opened, and then could not be held: called while the
    descriptor is still open, so that its number is no other file's. It is
    set aside only while the name leads to it; a file that another view
    placed under the name since stays on offer. The name's own entry is what
    a move takes: looked at before the file the name leads to, so that an
    entry placed in between never passes for the open file. */
Hold untakableOpen (const juce::File& file, int descriptor, bool notOpened, const juce::String& reason)
{
    struct stat opened
    {
    }, led {};

    if (::fstat (descriptor, &opened) != 0)
        return untakableNamed (file, reason);

    const auto identity = identityOf (file);

    if (! identity.has_value() || ::stat (file.getFullPathName().toRawUTF8(), &led) != 0
        || led.st_dev != opened.st_dev || led.st_ino != opened.st_ino)
        return {};

    return { recoveryNotHeld, LibraryRecoveryFiles::Untakable { file, notOpened, reason, *identity } };
}
#endif

/** Holds the file that has the name now: a descriptor of it with the
    exclusive lock, had at once or not at all. Not held when another holds
    it or when no file has the name any more; not held and untakable when
    no list can hold it. */
Hold holdRecovery (const juce::File& file)
{
#if JUCE_WINDOWS
    return { file.existsAsFile() ? recoveryHeldWithoutALock : recoveryNotHeld, std::nullopt };
#else
    const auto path = file.getFullPathName();
    // Never waits on the open: something other than a file (a pipe) may have
    // the name.
    constexpr int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    auto descriptor = ::open (path.toRawUTF8(), O_RDWR | flags);

    // A file that this user may only read (another's, or on a disk mounted
    // read-only) can still be locked where flock is the system's own.
    if (descriptor < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        descriptor = ::open (path.toRawUTF8(), O_RDONLY | flags);

    if (descriptor < 0)
    {
        // Renamed by the list that took it, or deleted, since it was listed.
        if (errno == ENOENT)
            return {};

        return untakableNamed (file, std::strerror (errno));
    }

    struct stat opened
    {
    };

    if (::fstat (descriptor, &opened) != 0 || ! S_ISREG (opened.st_mode))
    {
        auto untakable = untakableOpen (file, descriptor, true, "it is not a file");
        ::close (descriptor);
        return untakable;
    }

    int locked = 0;

    while ((locked = LibraryRecoveryFiles::lockFile (descriptor)) != 0 && errno == EINTR)
    {
    }

    const auto lockError = errno;

    // The holder before may have deleted the file (its entries safe) or set
    // it aside between the open and the lock: it does so before it lets go,
    // so a file that still has the name once the lock is had is the one
    // that was locked. One that no longer has it was taken by another list,
    // whether or not the lock was had.
    if (locked == 0 && namesTheOpenFile (path, descriptor))
        return { descriptor, std::nullopt };

    Hold notHeld;

    if (locked != 0 && lockError != EWOULDBLOCK)
        notHeld = untakableOpen (file, descriptor, false, std::strerror (lockError));

    ::close (descriptor);
    return notHeld;
#endif
}
} // namespace

#if JUCE_WINDOWS
int (*LibraryRecoveryFiles::lockFile) (int) = nullptr;
#else
int (*LibraryRecoveryFiles::lockFile) (int) = [] (int descriptor)
{ return ::flock (descriptor, LOCK_EX | LOCK_NB); };
#endif

std::function<void (const juce::File&)> LibraryRecoveryFiles::beforeSettingAside;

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
#if JUCE_WINDOWS
    if (offeredName (libraryPath).existsAsFile())
        return true;
#else
    // Anything but a folder under the name is offered, to be taken or told
    // of (juce::File takes a socket for a folder).
    struct stat offered
    {
    };

    if (::stat (offeredName (libraryPath).getFullPathName().toRawUTF8(), &offered) == 0 && ! S_ISDIR (offered.st_mode))
        return true;
#endif

    for (const auto& file : takenRecoveriesBeside (libraryPath))
        if (auto hold = holdRecovery (file); hold.untakable.has_value())
            return true;
        else if (Held found (file, hold.descriptor); found.descriptor != recoveryNotHeld)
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
    auto hold = holdRecovery (offered);

    if (hold.untakable.has_value())
        claimed.untakable.push_back (std::move (*hold.untakable));

    if (Held first (offered, hold.descriptor); first.descriptor != recoveryNotHeld)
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
    {
        hold = holdRecovery (file);

        if (hold.untakable.has_value())
            claimed.untakable.push_back (std::move (*hold.untakable));
        else if (Held taken (file, hold.descriptor); taken.descriptor != recoveryNotHeld)
            claimed.files.push_back (std::move (taken));
    }

    // A list kept later was kept against a later library file: applied
    // last.
    std::stable_sort (claimed.files.begin(), claimed.files.end(), [] (const Held& a, const Held& b)
                      { return a.getFile().getLastModificationTime() < b.getFile().getLastModificationTime(); });

    return claimed;
}

LibraryRecoveryFiles::Seen LibraryRecoveryFiles::seeOffered (const juce::File& libraryPath)
{
    Seen seen;

#if ! JUCE_WINDOWS
    const auto keep = [&seen] (const juce::File& file)
    {
        const auto descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);

        if (descriptor >= 0)
            seen.descriptors.push_back (descriptor);

        return descriptor;
    };

    // One that cannot be opened is not deleted, whatever the answer: no list
    // can take it.
    keep (offeredName (libraryPath));

    // A taken one only while no list holds it, as only then is it offered;
    // opened again while it is held here, so that what is kept open is the
    // file that was offered, whoever holds it next.
    for (const auto& file : takenRecoveriesBeside (libraryPath))
    {
        if (Held found (file, holdRecovery (file).descriptor); found.descriptor != recoveryNotHeld)
        {
            const auto descriptor = keep (file);

            if (descriptor >= 0 && ! namesTheOpenFile (file.getFullPathName(), descriptor))
            {
                ::close (descriptor);
                seen.descriptors.pop_back();
            }
        }
    }
#else
    juce::ignoreUnused (libraryPath);
#endif

    return seen;
}

std::optional<juce::File> LibraryRecoveryFiles::setAsideUntakable (const Untakable& file, const juce::File& libraryPath)
{
    if (identityOf (file.file) != file.identity)
        return std::nullopt;

    int error = 0;
    const auto aside = moveAside (file.file, "unsaved, cannot be taken", libraryPath, error);

    if (! aside.has_value())
        return error == ENOENT ? std::nullopt : std::optional (file.file);

    if (identityOf (*aside) == file.identity)
        return aside;

    // The name led to another file by the time of the move: after the look
    // above, the one that failed went (another list took it, or set it
    // aside) and another view kept its list under the offered name. That
    // list goes back on offer, under a taken name that no list holds.
    FileWriter::renameUnlessTaken (*aside, newTakenName (libraryPath));
    return std::nullopt;
}

juce::File LibraryRecoveryFiles::setAsideUnreadable (Held file, const juce::File& libraryPath)
{
    int error = 0;
    return moveAside (file.getFile(), "unsaved, unreadable", libraryPath, error).value_or (file.getFile());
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

//==============================================================================
LibraryRecoveryFiles::Seen::Seen (Seen&& other) noexcept
    : descriptors (std::exchange (other.descriptors, {}))
{
}

LibraryRecoveryFiles::Seen& LibraryRecoveryFiles::Seen::operator= (Seen&& other) noexcept
{
    if (this != &other)
    {
        close();
        descriptors = std::exchange (other.descriptors, {});
    }

    return *this;
}

LibraryRecoveryFiles::Seen::~Seen()
{
    close();
}

bool LibraryRecoveryFiles::Seen::contains (const Held& file) const
{
#if JUCE_WINDOWS
    juce::ignoreUnused (file);
    return true;
#else
    struct stat held
    {
    };

    if (file.descriptor < 0 || ::fstat (file.descriptor, &held) != 0)
        return false;

    return std::any_of (descriptors.begin(), descriptors.end(), [&held] (int descriptor)
                        {
                            struct stat seen
                            {
                            };
                            return ::fstat (descriptor, &seen) == 0 && seen.st_dev == held.st_dev && seen.st_ino == held.st_ino; });
#endif
}

void LibraryRecoveryFiles::Seen::close() noexcept
{
#if ! JUCE_WINDOWS
    for (const auto descriptor : descriptors)
        ::close (descriptor);
#endif

    descriptors.clear();
}
