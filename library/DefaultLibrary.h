#pragma once

#include <juce_core/juce_core.h>

/** The library image used when the default library file cannot be read: the
    three example arrangements, EDM, Hip Hop and Rock, as 629-byte entries.

    Their payloads keep the header of an earlier product ("Veyra..."), which
    the current-arrangement reader does not accept: they show as names only
    and applying one changes nothing. */
struct DefaultLibrary
{
    static constexpr size_t size = 1927;

    /** The 1927-byte image, built once from the factory arrangements. */
    static const juce::MemoryBlock& image();
};
