#include "library/VstPresetFiles.h"

#include "engine/ArrangementRecord.h"
#include "engine/FileWriter.h"
#include "engine/PlugBank.h"
#include "library/FxbTemplate.h"
#include "library/FxpTemplate.h"
#include "library/findMarker.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>

namespace
{
/** At most the first maxBytes of a file; empty for a missing file, a folder
    or a file that cannot be opened. Files picked by the user may be of any
    size: what lies beyond the furthest place a chunk could end is never
    read. */
juce::MemoryBlock vstReadPrefix (const juce::File& file, size_t maxBytes)
{
    if (! file.existsAsFile())
        return {};

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return {};

    juce::MemoryBlock data (maxBytes);
    size_t numRead = 0;

    while (numRead < maxBytes)
    {
        const auto got = in.read (static_cast<char*> (data.getData()) + numRead, (int) (maxBytes - numRead));

        if (got <= 0)
            break;

        numRead += (size_t) got;
    }

    data.setSize (numRead);
    return data;
}

/** The bytes of `data` from `offset` on, `numBytes` of them, when the data
    holds them all; empty otherwise. */
juce::MemoryBlock vstSlice (const juce::MemoryBlock& data, int offset, size_t numBytes)
{
    if (offset < 0 || data.getSize() < (size_t) offset + numBytes)
        return {};

    return { static_cast<const char*> (data.getData()) + offset, numBytes };
}
} // namespace

juce::String VstPresetFiles::defaultProgramName (const PlugBank& bank, int slot)
{
    // The instrument's names may hold characters a file name cannot: "/"
    // would name a folder that does not exist, ".." the folder above.
    const juce::String forbidden ("/\\:*?\"<>|");
    juce::String legal;

    for (const auto character : bank.getName (slot).trim())
        legal << (character < 32 || character == 127 || forbidden.containsChar (character) ? (juce::juce_wchar) '-' : character);

    // Nor may it start with a dot (a hidden file) or end with a dot or a
    // blank, which some systems drop.
    return legal.trimCharactersAtStart (". ").trimCharactersAtEnd (". ");
}

//==============================================================================
juce::MemoryBlock VstPresetFiles::programFile (const juce::MemoryBlock& record)
{
    if (record.getSize() < ArrangementRecord::size)
        return {};

    auto file = FxpTemplate::bytes();
    file.copyFrom (record.getData(), (int) FxpTemplate::nameOffset, FxpTemplate::namePartWritten);
    file.copyFrom (record.getData(), (int) (FxpTemplate::chunkOffset + ArrangementChunk::headerSize), ArrangementRecord::size);
    return file;
}

namespace
{
/** A program file laid out as ours are: the chunk at its fixed place. Its
    name field comes before the chunk and may spell the marker itself (an
    arrangement may be named so), so such a file is not searched. */
bool holdsChunkAtItsPlace (const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const char*> (data.getData());
    return data.getSize() >= FxpTemplate::chunkOffset + ArrangementChunk::namePartLength
           && std::memcmp (bytes, "CcnK", 4) == 0
           && std::memcmp (bytes + 8, "FPCh", 4) == 0
           && std::memcmp (bytes + FxpTemplate::chunkOffset, ArrangementChunk::namePart, ArrangementChunk::namePartLength) == 0;
}
} // namespace

juce::MemoryBlock VstPresetFiles::recordInProgramFile (const juce::MemoryBlock& data)
{
    const auto marker = holdsChunkAtItsPlace (data) ? (int) FxpTemplate::chunkOffset
                                                    : findMarker (ArrangementChunk::namePart, data, programScanLength);

    if (marker < 0)
        return {};

    return vstSlice (data, marker + (int) ArrangementChunk::headerSize, ArrangementRecord::size);
}

juce::Result VstPresetFiles::exportProgram (const PlugBank& bank, int slot, const juce::File& file)
{
    const auto bytes = programFile (bank.getRecord (slot));

    if (bytes.isEmpty())
        return juce::Result::fail ("There is no such arrangement.");

    return FileWriter::write (file, bytes);
}

bool VstPresetFiles::importProgram (PlugBank& bank, int slot, const juce::File& file)
{
    if (bank.getRecord (slot).isEmpty())
        return false;

    const auto record = recordInProgramFile (vstReadPrefix (file, programReadLimit));

    if (record.isEmpty())
        return false;

    bank.setRecord (slot, record);
    return true;
}

//==============================================================================
juce::MemoryBlock VstPresetFiles::bankFile (const juce::MemoryBlock& bankChunk)
{
    if (bankChunk.getSize() < ArrangementBankChunk::size
        || ! ArrangementBankChunk::hasHeader (bankChunk.getData(), bankChunk.getSize()))
        return {};

    auto file = FxbTemplate::bytes();
    file.copyFrom (ArrangementBankChunk::bankBytes (bankChunk.getData()),
                   (int) (FxbTemplate::chunkOffset + ArrangementBankChunk::headerSize),
                   ArrangementBank::size);
    return file;
}

juce::MemoryBlock VstPresetFiles::bankChunkInBankFile (const juce::MemoryBlock& data)
{
    return vstSlice (data, findMarker (ArrangementBankChunk::namePart, data, bankScanLength), ArrangementBankChunk::size);
}

juce::Result VstPresetFiles::exportBank (juce::AudioProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    const auto bytes = bankFile (state);

    if (bytes.isEmpty())
        return juce::Result::fail ("The arrangements could not be read.");

    return FileWriter::write (file, bytes);
}

bool VstPresetFiles::importBank (juce::AudioProcessor& processor, const juce::File& file)
{
    const auto chunk = bankChunkInBankFile (vstReadPrefix (file, bankReadLimit));

    if (chunk.isEmpty())
        return false;

    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    return true;
}
