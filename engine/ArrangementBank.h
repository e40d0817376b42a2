#pragma once

#include "engine/ArrangementRecord.h"

#include <juce_core/juce_core.h>

/** The 64 arrangements back to back: record i occupies bytes 300 i to
    300 i + 299 and is the host's program i. */
struct ArrangementBank
{
    static constexpr int numRecords = 64;
    static constexpr size_t size = numRecords * ArrangementRecord::size; // 19,200

    static constexpr bool isValidIndex (int index) noexcept { return index >= 0 && index < numRecords; }
    static constexpr size_t offsetOf (int index) noexcept { return (size_t) index * ArrangementRecord::size; }

    /** The bank of a first start: EDM, Hip Hop, Rock, then 61 blank
        arrangements. */
    static juce::MemoryBlock factoryFill();
};
