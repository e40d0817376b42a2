#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <initializer_list>

/** The fixed fields of a VST program or bank file's header: four-byte words,
    big-endian, each a number or four characters read as one. */
struct VstFileHeader
{
    struct Word
    {
        size_t offset;
        uint32_t value;
    };

    static constexpr uint32_t fourCharacters (const char (&text)[5]) noexcept
    {
        return ((uint32_t) (uint8_t) text[0] << 24) | ((uint32_t) (uint8_t) text[1] << 16)
               | ((uint32_t) (uint8_t) text[2] << 8) | (uint32_t) (uint8_t) text[3];
    }

    /** Writes each word at its offset; the block must reach past every one. */
    static void write (juce::MemoryBlock& block, std::initializer_list<Word> words)
    {
        auto* bytes = static_cast<uint8_t*> (block.getData());

        for (const auto& word : words)
        {
            jassert (word.offset + 4 <= block.getSize());

            for (size_t i = 0; i < 4; ++i)
                bytes[word.offset + i] = (uint8_t) (word.value >> (24 - 8 * i));
        }
    }
};
