#pragma once

#include <juce_core/juce_core.h>

/** The VST program file (the opaque-chunk form "FPCh", big-endian, plug-in
    identifier "Tmro") from which every exported arrangement is made: a copy
    of it receives the arrangement's name and record, and every other byte goes
    into the file unchanged.

    The template itself holds the built-in arrangement "Hip Hop", so that a
    host shown the bare template still sees a sound program. */
struct FxpTemplate
{
    static constexpr size_t size = 389;

    /** The program-name field: 28 bytes, of which an export writes the first
        23 from the record's stored name; the rest stays a space and four
        zero bytes. */
    static constexpr size_t nameOffset = 28;
    static constexpr size_t nameFieldSize = 28;
    static constexpr size_t namePartWritten = 23;

    /** Where the arrangement chunk (header and record) starts. */
    static constexpr size_t chunkOffset = 60;

    /** The constant 389 bytes. */
    static const juce::MemoryBlock& bytes();
};
