/*
 * Locates the bank and current-arrangement files in a folder and moves chunks between them and a
 * PlugBank. Loading reads exactly one bank chunk's size and falls back to the bank's factory fill
 * on any failure. Saving builds the chunk in memory and hands it whole to FileWriter.
 */
#include "plugin/ArrangementFiles.h"

#include "engine/ArrangementBankChunk.h"
#include "engine/FileWriter.h"
#include "engine/PlugBank.h"

juce::File ArrangementFiles::bankFile (const juce::File& folder)
{
    return folder.getChildFile ("preset bank.tamroarrbank");
}

juce::File ArrangementFiles::currentArrangementFile (const juce::File& folder)
{
    return folder.getChildFile ("preset.tamroarr");
}

bool ArrangementFiles::loadBank (PlugBank& bank, const juce::File& folder)
{
    const auto file = bankFile (folder);

    if (file.existsAsFile())
    {
        // Read no more than a whole chunk: whatever follows the 64th record
        // plays no part, and the file may be anything at all.
        juce::FileInputStream in (file);

        if (in.openedOk())
        {
            juce::MemoryBlock chunk (ArrangementBankChunk::size);
            const auto numRead = in.read (chunk.getData(), (int) chunk.getSize());

            // A short read fails the size check before restoreBankChunk runs, so a truncated file
            // never reaches the bank parser.
            if (numRead == (int) chunk.getSize() && bank.restoreBankChunk (chunk.getData(), numRead))
                return true;
        }
    }

    // Reached alike for a missing file, a failed open, a short read or a refused chunk.
    bank.applyFactoryFill();
    return false;
}

bool ArrangementFiles::saveBank (const PlugBank& bank, const juce::File& folder)
{
    juce::MemoryBlock chunk;
    bank.appendBankChunk (chunk);
    return FileWriter::writeWhole (bankFile (folder), chunk);
}

bool ArrangementFiles::saveCurrentArrangement (PlugBank& bank, const ParameterTable& values, int currentIndex,
                                               const juce::File& folder)
{
    juce::MemoryBlock chunk;
    bank.appendArrangementChunk (chunk, values, currentIndex);
    return FileWriter::writeWhole (currentArrangementFile (folder), chunk);
}
