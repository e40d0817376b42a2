#include "library/FxpTemplate.h"

#include "engine/ArrangementChunk.h"
#include "engine/FactoryArrangement.h"
#include "library/VstFileHeader.h"

#include <cstring>

namespace
{
juce::MemoryBlock fxpBuildTemplate()
{
    juce::MemoryBlock block (FxpTemplate::size, true);

    VstFileHeader::write (block, {
                                     { 0, VstFileHeader::fourCharacters ("CcnK") }, // chunk magic
                                     { 4, FxpTemplate::size - 8 }, // bytes after this field: 381
                                     { 8, VstFileHeader::fourCharacters ("FPCh") }, // a program held as an opaque chunk
                                     { 12, 1 }, // format version
                                     { 16, VstFileHeader::fourCharacters ("Tmro") }, // plug-in identifier
                                     { 20, 0x00010000 }, // plug-in version
                                     { 24, 2314 }, // number of parameters
                                     { 56, (uint32_t) ArrangementChunk::size }, // chunk size: 329
                                 });

    // The program name: 24 characters padded with spaces, then four zero bytes.
    const char name[] = "Hip Hop";
    auto* bytes = static_cast<uint8_t*> (block.getData());
    std::memset (bytes + FxpTemplate::nameOffset, ' ', 24);
    std::memcpy (bytes + FxpTemplate::nameOffset, name, sizeof (name) - 1);

    const auto& hipHop = FactoryArrangement::examples()[1];
    jassert (juce::String (hipHop.name) == name);

    juce::MemoryBlock chunk;
    ArrangementChunk::append (chunk, hipHop.record().getData());
    block.copyFrom (chunk.getData(), (int) FxpTemplate::chunkOffset, chunk.getSize());

    jassert (FxpTemplate::chunkOffset + chunk.getSize() == FxpTemplate::size);
    return block;
}
} // namespace

const juce::MemoryBlock& FxpTemplate::bytes()
{
    static const juce::MemoryBlock block = fxpBuildTemplate();
    return block;
}
