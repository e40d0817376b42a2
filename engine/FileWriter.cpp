#include "engine/FileWriter.h"

#include "engine/ProgramFileRegion.h"

#include <algorithm>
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

juce::Result failedBecause (const juce::Result& status, const char* fallback)
{
    return status.failed() ? status : juce::Result::fail (fallback);
}

/** Fills the new file with the program's constant bytes straight from the
    binary's file and syncs it to the disk. False, with no file left, when
    that could not be done: the caller then writes the bytes itself. */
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

    // The sync before the rename, as for any write.
    const auto copied = region.copyTo (out) && ::fsync (out) == 0;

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
    return replace (target, data, numBytes, false);
}

juce::Result FileWriter::writeProgramData (const juce::File& target, const void* data, size_t numBytes)
{
    return replace (target, data, numBytes, true);
}

juce::Result FileWriter::replace (const juce::File& target, const void* data, size_t numBytes, bool isProgramData)
{
    if (target == juce::File())
        return juce::Result::fail ("No file was given.");

    if (target.isDirectory())
        return juce::Result::fail ("A folder of that name is in the way.");

    if (numBytes > 0 && data == nullptr)
        return juce::Result::fail ("Nothing to write.");

    if (const auto folder = target.getParentDirectory().createDirectory(); folder.failed())
        return folder;

    // Every instance saves its settings and arrangements when it goes, most
    // often unchanged: a file that already holds the bytes is left alone
    // rather than written and synced to the disk again.
    if (holdsExactly (target, data, numBytes))
        return juce::Result::ok();

    if (isReadOnly (target))
        return juce::Result::fail ("The file is read-only.");

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    if (! (isProgramData && numBytes > 0 && copiedFromProgramFile (temporary.getFile(), data, numBytes)))
    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk())
            return failedBecause (out.getStatus(), "The file could not be created.");

        if (numBytes > 0 && ! out.write (data, numBytes))
            return failedBecause (out.getStatus(), incompleteWrite);

        // flush() also syncs the file to the disk, so the rename below can
        // never publish a file whose bytes are still only in memory.
        out.flush();

        if (out.getStatus().failed())
            return out.getStatus();
    }

    // The size on disk is the final word on a short write.
    if (temporary.getFile().getSize() != (juce::int64) numBytes)
        return juce::Result::fail (incompleteWrite);

    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("The file could not be replaced.");

    return juce::Result::ok();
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
