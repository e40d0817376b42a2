/*
 * Builds, renames and reads library entries: a zero-filled 300-byte header whose first 256 bytes
 * hold the name, then the payload. rename and entryName act only on entries long enough for the
 * header, so shorter entries read from a file pass through unchanged.
 */
#include "library/LibraryEntry.h"

#include <algorithm>

juce::MemoryBlock LibraryEntry::create (const juce::String& name, const juce::MemoryBlock& payload)
{
    juce::MemoryBlock entry (headerSize, true);
    rename (entry, name);
    entry.append (payload.getData(), payload.getSize());
    return entry;
}

void LibraryEntry::rename (juce::MemoryBlock& entry, const juce::String& name)
{
    if (entry.getSize() < headerSize)
        return;

    auto* bytes = static_cast<uint8_t*> (entry.getData());
    // Clearing first keeps a shorter new name from leaving the tail of the old one behind.
    std::fill (bytes, bytes + nameBytes, (uint8_t) 0);

    auto character = name.getCharPointer();

    // Characters past the 256th are dropped, and a code above 255 keeps only its low 8 bits.
    for (int i = 0; i < nameBytes && ! character.isEmpty(); ++i)
        bytes[i] = (uint8_t) (character.getAndAdvance() & 0xff);
}

juce::String LibraryEntry::entryName (const juce::MemoryBlock& entry)
{
    if (entry.getSize() < headerSize)
        return {};

    const auto* bytes = static_cast<const int8_t*> (entry.getData());
    juce::String name;
    name.preallocateBytes (nameBytes);

    // Signed bytes: 128..255 read as negative and are skipped with the
    // control codes, so a stored accented letter never shows.
    for (int i = 0; i < nameBytes; ++i)
        if (bytes[i] >= 14)
            name += (juce::juce_wchar) bytes[i];

    return name.trimEnd();
}

juce::MemoryBlock LibraryEntry::entryPayload (const juce::MemoryBlock& entry)
{
    // An entry of exactly 300 bytes is all header, so it has no payload.
    if (entry.getSize() <= headerSize)
        return {};

    return { static_cast<const char*> (entry.getData()) + headerSize, entry.getSize() - headerSize };
}
