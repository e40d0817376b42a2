#include "engine/FileWriter.h"

#include "engine/ProgramFileRegion.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#if ! JUCE_WINDOWS
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
// A short write (a full disk, a size limit) is not always reported with an
// error of its own.
const char* const incompleteWrite = "Not every byte could be written: the disk may be full.";
const char* const placeTakenMeanwhile = "Another file took its place meanwhile.";

juce::Result failedBecause (const juce::Result& status, const char* fallback)
{
    return status.failed() ? status : juce::Result::fail (fallback);
}

/** Has the system start writing the file's bytes to the disk now, without
    waiting for them: the next file is written meanwhile. Where the system
    cannot be asked, they go when it decides, or when the file is synced. */
void startWritingToDisk (const juce::File& file)
{
#if JUCE_LINUX
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);

    if (fd >= 0)
    {
        ::sync_file_range (fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        ::close (fd);
    }
#else
    juce::ignoreUnused (file);
#endif
}

/** Whether anything (a file, a folder, a link) has the name. */
bool nameIsTaken (const char* path)
{
#if JUCE_WINDOWS
    return juce::File (juce::CharPointer_UTF8 (path)).exists();
#else
    struct stat info;
    return ::lstat (path, &info) == 0;
#endif
}

/** Why no file can take the target's place, when something that a file
    cannot replace has its name (or a link there leads to one): nullptr when
    nothing is in the way. A rename over a folder fails, and one over a
    socket or a disk would drop it without a word. (Not
    juce::File::isDirectory, which takes a socket or a disk for a folder.) */
const char* whatIsInTheWay (const juce::File& target)
{
#if JUCE_WINDOWS
    return target.isDirectory() ? "A folder of that name is in the way." : nullptr;
#else
    struct stat info;

    if (::stat (target.getFullPathName().toRawUTF8(), &info) != 0)
        return nullptr;

    if (S_ISDIR (info.st_mode))
        return "A folder of that name is in the way.";

    if (S_ISSOCK (info.st_mode))
        return "A socket of that name is in the way.";

    if (S_ISBLK (info.st_mode))
        return "A disk of that name is in the way.";

    return nullptr;
#endif
}

/** Whether anything has the target's name that the placement may not
    replace. */
bool placeIsTaken (const juce::File& target, FileWriter::Placement placement)
{
    return placement == FileWriter::Placement::whereNone && nameIsTaken (target.getFullPathName().toRawUTF8());
}

enum class Placed
{
    yes,
    taken,
    failed
};

/** Puts the written file in the target's place where no file is there:
    what another writer put there since the caller looked stays, and the
    written file is left to be dropped. (No call of the system replaces a
    file only while it is empty, so an empty file is another writer's too.) */
Placed placeUnlessTaken (const juce::File& written, const juce::File& target, const std::function<void()>& justBeforePlacing)
{
    if (justBeforePlacing != nullptr)
        justBeforePlacing();

    if (FileWriter::renameUnlessTaken (written, target))
        return Placed::yes;

    return errno == EEXIST ? Placed::taken : Placed::failed;
}

/** Fills the new file with the program's constant bytes straight from the
    binary's file. False, with no file left, when that could not be done:
    the caller then writes the bytes itself. */
bool copiedFromProgramFile (const juce::File& file, const void* data, size_t numBytes)
{
#if JUCE_WINDOWS
    juce::ignoreUnused (file, data, numBytes);
    return false;
#else
    const auto region = ProgramFileRegion::of (data, numBytes);

    if (! region.isValid())
        return false;

    const auto out = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);

    if (out < 0)
        return false;

    const auto copied = region.copyTo (out);

    if (::close (out) != 0 || ! copied)
    {
        file.deleteFile();
        return false;
    }

    return true;
#endif
}
} // namespace

bool FileWriter::holdsExactly (const juce::File& file, const void* data, size_t numBytes)
{
    if (! file.existsAsFile() || file.getSize() != (juce::int64) numBytes)
        return false;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return false;

    const auto* expected = static_cast<const char*> (data);
    juce::HeapBlock<char> buffer (1 << 16);

    for (size_t done = 0; done < numBytes;)
    {
        const auto chunk = (int) std::min<size_t> (numBytes - done, 1 << 16);

        if (in.read (buffer.get(), chunk) != chunk || std::memcmp (buffer.get(), expected + done, (size_t) chunk) != 0)
            return false;

        done += (size_t) chunk;
    }

    return true;
}

bool FileWriter::renameUnlessTaken (const juce::File& from, const juce::File& to)
{
    const auto source = from.getFullPathName();
    const auto destination = to.getFullPathName();

#if JUCE_LINUX
#if ! defined(RENAME_NOREPLACE)
#error "renameat2 (RENAME_NOREPLACE) is needed: without it a rename that may not replace could replace a file that another process put under the name"
#endif
    if (::renameat2 (AT_FDCWD, source.toRawUTF8(), AT_FDCWD, destination.toRawUTF8(), RENAME_NOREPLACE) == 0)
        return true;

    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif

    // The system cannot rename without replacing (a file system without it,
    // or not Linux): a plain rename(2) right after a look, which leaves only
    // the moment between the two open. Not JUCE's replaceFileIn or
    // moveFileTo, which would delete a file that appeared and then rename.
    if (nameIsTaken (destination.toRawUTF8()))
    {
        errno = EEXIST;
        return false;
    }

    return std::rename (source.toRawUTF8(), destination.toRawUTF8()) == 0;
}

bool FileWriter::isReadOnly (const juce::File& file)
{
#if JUCE_WINDOWS
    return file.existsAsFile() && ! file.hasWriteAccess();
#else
    struct stat info;

    if (stat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return false;

    if (info.st_uid == geteuid())
        return (info.st_mode & S_IWUSR) == 0;

    auto inGroup = info.st_gid == getegid();

    if (! inGroup)
    {
        gid_t groups[256];
        const auto count = getgroups (256, groups);

        for (int i = 0; i < count && ! inGroup; ++i)
            inGroup = groups[i] == info.st_gid;
    }

    return (info.st_mode & (inGroup ? S_IWGRP : S_IWOTH)) == 0;
#endif
}

juce::Result FileWriter::write (const juce::File& target, const void* data, size_t numBytes)
{
    return begin (target, data, numBytes).finish();
}

juce::Result FileWriter::writeProgramData (const juce::File& target, const void* data, size_t numBytes)
{
    return beginProgramData (target, data, numBytes).finish();
}

FileWriter::Begun FileWriter::begin (const juce::File& target, const void* data, size_t numBytes, Placement placement)
{
    return begin (target, data, numBytes, false, placement, {});
}

FileWriter::Begun FileWriter::beginProgramData (const juce::File& target, const void* data, size_t numBytes, Placement placement,
                                                const Check& check)
{
    return begin (target, data, numBytes, true, placement, check);
}

FileWriter::Begun FileWriter::begin (const juce::File& target, const void* data, size_t numBytes, bool isProgramData,
                                     Placement placement, const Check& check)
{
    if (target == juce::File())
        return Begun (juce::Result::fail ("No file was given."));

    if (numBytes > 0 && data == nullptr)
        return Begun (juce::Result::fail ("Nothing to write."));

    // Taken before a byte is written: a file already there is another
    // writer's, even one that holds the same bytes, and what is no file (a
    // folder, a socket) is in the way as much; either way the caller may go
    // on to a name of its own.
    if (placeIsTaken (target, placement))
        return Begun::keptFromATakenPlace();

    if (const auto* inTheWay = whatIsInTheWay (target))
        return Begun (juce::Result::fail (inTheWay));

    if (const auto folder = target.getParentDirectory().createDirectory(); folder.failed())
        return Begun (folder);

    // Every instance saves its settings and arrangements when it goes, most
    // often unchanged: a file that already holds the bytes is left alone
    // rather than written and synced to the disk again.
    if (holdsExactly (target, data, numBytes))
        return Begun (juce::Result::ok());

    if (isReadOnly (target))
        return Begun (juce::Result::fail ("The file is read-only."));

    auto temporary = std::make_unique<juce::TemporaryFile> (target, juce::TemporaryFile::useHiddenFile);

    if (! (isProgramData && numBytes > 0 && copiedFromProgramFile (temporary->getFile(), data, numBytes)))
    {
        // Unbuffered: the one write reports every failure here.
        juce::FileOutputStream out (temporary->getFile(), 0);

        if (! out.openedOk())
            return Begun (failedBecause (out.getStatus(), "The file could not be created."));

        if (numBytes > 0 && ! out.write (data, numBytes))
            return Begun (failedBecause (out.getStatus(), incompleteWrite));
    }

    if (check != nullptr && ! check (temporary->getFile()))
        return Begun (juce::Result::fail ("The bytes written are not the ones meant: the plug-in's file has changed."));

    startWritingToDisk (temporary->getFile());
    return Begun (std::move (temporary), numBytes, placement);
}

//==============================================================================
FileWriter::Begun::Begun (juce::Result finishedWith)
    : result (std::move (finishedWith))
{
}

FileWriter::Begun FileWriter::Begun::keptFromATakenPlace()
{
    Begun kept (juce::Result::fail (placeTakenMeanwhile));
    kept.placeTaken = true;
    return kept;
}

FileWriter::Begun::Begun (std::unique_ptr<juce::TemporaryFile> written, size_t numBytes, Placement placeAs)
    : temporary (std::move (written))
    , size (numBytes)
    , placement (placeAs)
{
}

FileWriter::Begun::Begun (Begun&&) noexcept = default;
FileWriter::Begun& FileWriter::Begun::operator= (Begun&&) noexcept = default;
FileWriter::Begun::~Begun() = default;

juce::Result FileWriter::Begun::finish()
{
    if (temporary == nullptr)
        return result;

    const auto file = temporary->getFile();

    {
        // Synced before the rename, so that the rename can never publish a
        // file whose bytes are still only in memory: a crash leaves the old
        // file or the whole new one. (flush() syncs.)
        juce::FileOutputStream again (file, 0);

        if (! again.openedOk())
            result = failedBecause (again.getStatus(), incompleteWrite);
        else
        {
            again.flush();
            result = again.getStatus();
        }
    }

    // The size on disk is the final word on a short write.
    if (result.wasOk() && file.getSize() != (juce::int64) size)
        result = juce::Result::fail (incompleteWrite);

    if (result.wasOk())
    {
        if (placement == Placement::replacing)
        {
            if (justBeforePlacing != nullptr)
                justBeforePlacing();

            if (! temporary->overwriteTargetFileWithTemporary())
                result = juce::Result::fail ("The file could not be replaced.");
        }
        else
        {
            const auto placed = placeUnlessTaken (file, temporary->getTargetFile(), justBeforePlacing);

            placeTaken = placed == Placed::taken;

            if (placeTaken)
                result = juce::Result::fail (placeTakenMeanwhile);
            else if (placed == Placed::failed)
                result = juce::Result::fail ("The file could not be put in place.");
        }
    }

    temporary.reset();
    return result;
}

juce::Result FileWriter::write (const juce::File& target, const juce::MemoryBlock& data)
{
    return write (target, data.getData(), data.getSize());
}

bool FileWriter::writeWhole (const juce::File& target, const void* data, size_t numBytes)
{
    return write (target, data, numBytes).wasOk();
}

bool FileWriter::writeWhole (const juce::File& target, const juce::MemoryBlock& data)
{
    return writeWhole (target, data.getData(), data.getSize());
}
