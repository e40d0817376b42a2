/*
 * Writes one arrangement chunk by appending the 29-byte header and the 300-byte record, and finds
 * the record inside one.
 */
#include "engine/ArrangementChunk.h"

#include <cstring>

void ArrangementChunk::append (juce::MemoryBlock& dest, const void* record)
{
    dest.append (namePart, namePartLength);
    dest.append (versionPart, headerSize - namePartLength);
    dest.append (record, ArrangementRecord::size);
}

const uint8_t* ArrangementChunk::findRecord (const void* data, size_t numBytes) noexcept
{
    // A matching name is not enough: fewer than 329 bytes are rejected too, so a returned pointer
    // always has a full record behind it.
    if (data == nullptr || numBytes < size || std::memcmp (data, namePart, namePartLength) != 0)
        return nullptr;

    return static_cast<const uint8_t*> (data) + headerSize;
}
