#include "engine/FileWriter.h"

bool FileWriter::writeWhole (const juce::File& target, const void* data, size_t numBytes)
{
    if (target == juce::File() || target.isDirectory())
        return false;

    if (numBytes > 0 && data == nullptr)
        return false;

    if (! target.getParentDirectory().createDirectory().wasOk())
        return false;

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
