#pragma once

#include <juce_core/juce_core.h>

/** One entry of an arrangement library: a byte block of any length. Entries
    made here have a 300-byte header (the name in bytes 0..255, one byte per
    character, the rest zero) followed by the payload, a stored arrangement.
    Entries read from a file keep whatever bytes the file gave them, shorter
    ones included, so every reader below copes with any length.

    entryName and entryPayload are the library view's readings of an entry;
    they live here so the file layer and the view share one definition. */
struct LibraryEntry
{
    static constexpr size_t headerSize = 300;
    static constexpr int nameBytes = 256;

    /** The header with the name's first 256 characters (each as the low 8
        bits of its code), then the payload. */
    static juce::MemoryBlock create (const juce::String& name, const juce::MemoryBlock& payload);

    /** Rewrites the name bytes of an entry of at least 300 bytes; a shorter
        entry is left as it is. */
    static void rename (juce::MemoryBlock& entry, const juce::String& name);

    /** The name shown for an entry: header bytes 14..127 taken as
        characters, every other byte skipped, white space at the end removed.
        Empty for an entry under 300 bytes. */
    static juce::String entryName (const juce::MemoryBlock& entry);

    /** The bytes after the header; empty for an entry of 300 bytes or fewer. */
    static juce::MemoryBlock entryPayload (const juce::MemoryBlock& entry);
};
