#pragma once

#include "engine/ArrangementRecord.h"

#include <juce_core/juce_core.h>

/** One arrangement as it is stored: a 29-byte text header without terminator
    (the name part "TamroPluginSettings", then the version part "Version100")
    followed by the 300-byte record. It is the host's current-program state
    and the content of the current-arrangement file.

    Readers recognise a chunk by its name part alone; the version part is
    skipped, so later versions stay readable. */
struct ArrangementChunk
{
    static constexpr char namePart[] = "TamroPluginSettings";
    static constexpr char versionPart[] = "Version100";
    static constexpr size_t namePartLength = sizeof (namePart) - 1;
    static constexpr size_t headerSize = namePartLength + sizeof (versionPart) - 1; // 29
    static constexpr size_t size = headerSize + ArrangementRecord::size; // 329

    /** Appends the header and the 300 bytes of the record. */
    static void append (juce::MemoryBlock& dest, const void* record);

    /** The record inside a chunk, or nullptr when the bytes are no
        arrangement chunk (fewer than 329 bytes, or another name part).
        Nothing beyond the 329th byte is looked at. */
    static const uint8_t* findRecord (const void* data, size_t numBytes) noexcept;
};
