#pragma once

#include <juce_core/juce_core.h>

/** The VST bank file (the opaque-chunk form "FBCh", big-endian, plug-in
    identifier "Tmro") from which every exported bank is made: a copy of it
    receives the 64 records, and every other byte, the bank chunk's header
    included, goes into the file unchanged.

    The template's own records are those of a new bank (EDM, Hip Hop, Rock
    and blank arrangements); an export replaces all of them. */
struct FxbTemplate
{
    static constexpr size_t size = 19387;

    /** Where the bank chunk (header and 64 records) starts. */
    static constexpr size_t chunkOffset = 160;

    /** The constant 19,387 bytes. */
    static const juce::MemoryBlock& bytes();
};
