#pragma once

#include "engine/ArrangementBank.h"

#include <juce_core/juce_core.h>

/** The bank as it is stored: a 27-byte text header without terminator (the
    name part "Tamro_Plugin_Bank", then the version part "Version100")
    followed by the 64 records. It is the plug-in's host state, the content
    of the arrangement bank file and of VST bank files.

    Readers recognise a chunk by its name part alone; the version part is
    skipped. */
struct ArrangementBankChunk
{
    static constexpr char namePart[] = "Tamro_Plugin_Bank";
    static constexpr char versionPart[] = "Version100";
    static constexpr size_t namePartLength = sizeof (namePart) - 1;
    static constexpr size_t headerSize = namePartLength + sizeof (versionPart) - 1; // 27
    static constexpr size_t size = headerSize + ArrangementBank::size; // 19,227

    /** Appends the header and the first 64 records of the bank: always
        19,227 bytes. Should the bank hold fewer, the missing bytes are
        zero. */
    static void append (juce::MemoryBlock& dest, const void* bank, size_t bankSize);

    /** True when the bytes start with the header's name part. */
    static bool hasHeader (const void* data, size_t numBytes) noexcept;

    /** The bank bytes that follow the header and matter: at most the 64
        records, never beyond the end of the data. Only meaningful when
        hasHeader() is true. */
    static const uint8_t* bankBytes (const void* data) noexcept
    {
        return static_cast<const uint8_t*> (data) + headerSize;
    }

    static size_t bankByteCount (size_t numBytes) noexcept
    {
        return numBytes <= headerSize ? 0 : juce::jmin (numBytes - headerSize, ArrangementBank::size);
    }
};
