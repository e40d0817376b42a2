/*
 * Writes and recognises the stored bank. append adds a fixed 19,227 bytes (the 27-byte header,
 * then at most 19,200 bank bytes), and hasHeader compares only the name part.
 */
#include "engine/ArrangementBankChunk.h"

#include <cstring>

void ArrangementBankChunk::append (juce::MemoryBlock& dest, const void* bank, size_t bankSize)
{
    const auto start = dest.getSize();
    // Passing true zeroes the new room, so a null or short bank leaves zeros where its bytes are
    // missing.
    dest.setSize (start + size, true);

    auto* out = static_cast<char*> (dest.getData()) + start;
    std::memcpy (out, namePart, namePartLength);
    std::memcpy (out + namePartLength, versionPart, headerSize - namePartLength);

    if (bank != nullptr)
        std::memcpy (out + headerSize, bank, juce::jmin (bankSize, ArrangementBank::size));
}

bool ArrangementBankChunk::hasHeader (const void* data, size_t numBytes) noexcept
{
    // The whole 27-byte header must be present, even though only its first 17 bytes are compared.
    return data != nullptr && numBytes >= headerSize && std::memcmp (data, namePart, namePartLength) == 0;
}
