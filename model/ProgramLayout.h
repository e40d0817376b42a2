#pragma once

#include "model/ByteReader.h"

/** Positions in a program record that more than one reader needs. */
struct ProgramLayout
{
    static constexpr int nameSize = 20;
    static constexpr int layerCountOffset = 60;
    static constexpr int firstLayerOffset = 250;
    static constexpr int layerStride = 318;
    static constexpr int fullLayerCount = 32;

    /** A program of 32 layers has no separator byte after its last layer. */
    static constexpr int effectBlockOfFullProgram = 10425;

    /** Where the effect block begins for a layer count. The count is taken as
        an unsigned byte, so a stray value can never give a position before
        the layers. */
    static constexpr juce::int64 effectBlockOffset (int layerCount) noexcept
    {
        return layerCount == fullLayerCount ? effectBlockOfFullProgram
                                            : firstLayerOffset + (juce::int64) layerStride * (layerCount & 0xFF);
    }

    /** Size of a definition block (the program's effect block, a chain's
        parameter-name block) at blockStart: 4 when the low byte of its entry
        count is 0, else 4 plus (8 + t) per entry, t being the low byte of the
        entry's name length. readByte (position) gives 0 to 255 and 0 outside
        its source. At most 255 entries of at most 263 bytes are walked. */
    template <typename ByteFn>
    static juce::int64 definitionBlockSize (juce::int64 blockStart, ByteFn&& readByte)
    {
        const int count = readByte (blockStart + 3);
        juce::int64 size = 4;

        for (int i = 0; i < count; ++i)
            size += 8 + readByte (blockStart + size + 7);

        return size;
    }
};
