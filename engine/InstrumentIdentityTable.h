#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

/** The connected model's name from a Universal Identity reply
    (F0 7E <device> 06 02 <manufacturer> <family, 2 bytes> <member, 2 bytes>
    <version, 4 bytes> F7), found in two stages: first by the member code's
    second byte when the family code's second byte is 0x40, then, replacing
    that, by the family code's first byte and the member code's first byte. */
class InstrumentIdentityTable
{
public:
    static constexpr const char* unknownDevice = "Connected - Device Unknown";

    /** Whether the message is an identity reply (and not, say, the plug-in's
        own request coming back through a loopback). */
    static bool isIdentityReply (const uint8_t* message, int size) noexcept;

    /** The name that a reply of size bytes gives, or previousName when
        neither stage names one. Bytes beyond the reply read as 0; a reply
        of fewer than 7 bytes names nothing. */
    static juce::String nameFor (const uint8_t* message, int size, const juce::String& previousName);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstrumentIdentityTable)
};
