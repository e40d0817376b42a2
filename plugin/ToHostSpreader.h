#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Replaces the host's MIDI with the messages that the engine collected for
    the host, spread over the block by their millisecond stamps: with f the
    first stamp and l the last, a message stamped t lands on sample
    (t - f) x n / (l - f + 1), rounded to the nearest (a half to even), within
    0 .. n - 1. The host's own MIDI is not passed through.

    Stamps are differences of the wrapping 32-bit millisecond counter, so the
    spread holds across its wrap-around. A stamp that runs backwards lands no
    earlier than the message before it, so the messages always reach the host
    in the order they were collected. */
class ToHostSpreader
{
public:
    /** The sample at which a message stamped `stamp` lands, for a block of
        numSamples whose messages are stamped firstStamp to lastStamp. */
    static int samplePosition (juce::uint32 stamp, juce::uint32 firstStamp, juce::uint32 lastStamp, int numSamples) noexcept;

    /** Empties hostMidi and adds the messages, in order. Messages is any
        sequence with size() and operator[] whose elements have `stamp`,
        `bytes` and `numBytes` (1 to 3); others are skipped. Adding to a
        buffer that has room does not allocate. */
    template <typename Messages>
    static void replaceHostMidi (juce::MidiBuffer& hostMidi, const Messages& messages, int numSamples)
    {
        hostMidi.clear();

        const auto count = (int) messages.size();

        if (count <= 0)
            return;

        const juce::uint32 first = messages[0].stamp;
        const juce::uint32 last = messages[count - 1].stamp;
        auto previous = 0;

        for (int i = 0; i < count; ++i)
        {
            const auto& message = messages[i];
            const auto size = (int) message.numBytes;

            if (size < 1 || size > 3)
                continue;

            previous = juce::jmax (previous, samplePosition (message.stamp, first, last, numSamples));
            hostMidi.addEvent (message.bytes, size, previous);
        }
    }
};
