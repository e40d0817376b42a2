#pragma once

#include "resources/FactoryBankData.h"

#include <juce_core/juce_core.h>

/** Inflates one embedded factory bank (zlib format) and appends its bytes to
    dest. Returns the number of bytes appended: the bank's size, fewer when
    the embedded data ends early, 0 when there is none. Never more than the
    size the bank declares. */
size_t appendInflatedFactoryBank (const tamro::factory::CompressedBank& bank, juce::MemoryBlock& dest);
