#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** Collects the bytes of one SysEx message, F0 through F7, as it arrives in
    pieces on the MIDI input thread.

    The bytes come from outside, so the buffer never grows past its cap: a
    piece that would take it beyond the cap drops the whole message (an F0
    that is never closed costs at most the cap). The storage is reserved
    once, so collecting allocates nothing. One thread only. */
class SysExAssembler
{
public:
    /** The longest message collected; the transfer receiver takes no longer
        one either. */
    static constexpr int maxMessageSize = 64 * 1024;

    SysExAssembler();

    void clear() noexcept { bytes.clear(); }
    bool isEmpty() const noexcept { return bytes.empty(); }
    int size() const noexcept { return (int) bytes.size(); }
    const uint8_t* data() const noexcept { return bytes.data(); }

    /** Appends a piece; false (and the buffer emptied) when the piece would
        take the message past the cap. A null or empty piece changes
        nothing. */
    bool append (const uint8_t* piece, int numBytes);

    /** Whether the buffer holds a whole message: it begins with F0 and ends
        with F7. */
    bool isComplete() const noexcept;

private:
    std::vector<uint8_t> bytes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SysExAssembler)
};
