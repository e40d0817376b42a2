#include "engine/FileWriter.h"

#include <algorithm>
#include <cstring>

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

bool FileWriter::writeWhole (const juce::File& target, const void* data, size_t numBytes)
{
    if (target == juce::File() || target.isDirectory())
        return false;

    if (numBytes > 0 && data == nullptr)
        return false;

    if (! target.getParentDirectory().createDirectory().wasOk())
        return false;

    // Every instance saves its settings and arrangements when it goes, most
    // often unchanged: a file that already holds the bytes is left alone
    // rather than written and synced to the disk again.
    if (holdsExactly (target, data, numBytes))
        return true;

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk())
            return false;

        if (numBytes > 0 && ! out.write (data, numBytes))
            return false;

        // flush() also syncs the file to the disk, so the rename below can
        // never publish a file whose bytes are still only in memory.
        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    // A short write (a full disk, a size limit) is not always reported by the
    // stream, so the size on disk is the final word.
    if (temporary.getFile().getSize() != (juce::int64) numBytes)
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}

bool FileWriter::writeWhole (const juce::File& target, const juce::MemoryBlock& data)
{
    return writeWhole (target, data.getData(), data.getSize());
}
