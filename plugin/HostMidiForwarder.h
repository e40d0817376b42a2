#pragma once

#include "plugin/BridgeOutput.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** Passes the host's MIDI on to the instrument: every message except the
    controllers other than bank select (0 and 32) and the modulation wheel
    (1), in the host's order, as one send per block.

    All forwarded messages are delayed alike by the send delay, those at the
    block's first sample included, so that the delay never reorders messages
    across blocks; within the block each keeps its offset from the first
    sample. A channel message that is cut short or carries a byte with its
    top bit set among its data is dropped. */
class HostMidiForwarder
{
public:
    HostMidiForwarder() = default;

    /** Whether a channel message (status 0x80 to 0xEF) has exactly its data
        bytes, each below 0x80. */
    static bool isCompleteChannelMessage (const juce::uint8* data, int numBytes) noexcept;

    /** Whether a message of the host goes to the instrument. */
    static bool isForwarded (const juce::uint8* data, int numBytes) noexcept;

    /** Sends the forwarded messages of the host's buffer when forwarding is
        on and the output is open: due from startMs (now plus the send delay)
        at the host's sample rate. Returns how many went out. */
    int forward (const juce::MidiBuffer& hostMidi, bool forwardingOn, BridgeOutput& output, double startMs, double sampleRate);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostMidiForwarder)
};
