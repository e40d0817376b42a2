#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

/** The arrangements built into the plug-in: three worked examples (EDM,
    Hip Hop, Rock) and the blank arrangement that fills every other slot of a
    new bank. Each is kept as the parts of its record that differ; record()
    assembles the 300 bytes. */
struct FactoryArrangement
{
    const char* name;
    std::array<uint16_t, 16> programs;
    /** Record bytes 56-66: multi, playing mode and the two AUX overrides,
        exactly as they are stored. */
    std::array<uint8_t, 11> globals;

    /** The whole record. */
    juce::MemoryBlock record() const;

    static constexpr int numExamples = 3;

    /** EDM, Hip Hop and Rock, the first three slots of a new bank. */
    static const std::array<FactoryArrangement, numExamples>& examples() noexcept;

    /** The record of every slot that holds no arrangement yet. */
    static const FactoryArrangement& blank() noexcept;
};
