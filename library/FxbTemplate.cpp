#include "library/FxbTemplate.h"

#include "engine/ArrangementBank.h"
#include "engine/ArrangementBankChunk.h"
#include "library/VstFileHeader.h"

namespace
{
juce::MemoryBlock fxbBuildTemplate()
{
    // Bytes 28..155 are reserved and stay zero.
    juce::MemoryBlock block (FxbTemplate::size, true);

    VstFileHeader::write (block, {
                                     { 0, VstFileHeader::fourCharacters ("CcnK") }, // chunk magic
                                     { 4, FxbTemplate::size - 8 }, // bytes after this field: 19,379
                                     { 8, VstFileHeader::fourCharacters ("FBCh") }, // a bank held as an opaque chunk
                                     { 12, 1 }, // format version
                                     { 16, VstFileHeader::fourCharacters ("Tmro") }, // plug-in identifier
                                     { 20, 0x00010000 }, // plug-in version
                                     { 24, ArrangementBank::numRecords }, // number of programs
                                     { 156, (uint32_t) ArrangementBankChunk::size }, // chunk size: 19,227
                                 });

    const auto records = ArrangementBank::factoryFill();
    juce::MemoryBlock chunk;
    ArrangementBankChunk::append (chunk, records.getData(), records.getSize());
    block.copyFrom (chunk.getData(), (int) FxbTemplate::chunkOffset, chunk.getSize());

    jassert (FxbTemplate::chunkOffset + chunk.getSize() == FxbTemplate::size);
    return block;
}
} // namespace

const juce::MemoryBlock& FxbTemplate::bytes()
{
    static const juce::MemoryBlock block = fxbBuildTemplate();
    return block;
}
