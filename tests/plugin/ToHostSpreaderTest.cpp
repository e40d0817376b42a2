/*
 * Checks how ToHostSpreader::replaceHostMidi turns millisecond-stamped messages into the host's
 * MIDI buffer for one block. The host's own events are dropped, and each message gets a sample
 * position spread over the block by its stamp. The collected order is kept, and messages of no
 * bytes or more than three bytes are left out.
 */
#include "plugin/ToHostSpreader.h"
#include "support/BridgeFakes.h"

#include <gtest/gtest.h>

namespace
{
// Builds one three-byte note-on per stamp, with notes rising from 60 at velocity 100, so the
// second data byte of each output shows which input it came from.
std::vector<StampedMessage> stamped (std::initializer_list<juce::uint32> stamps)
{
    std::vector<StampedMessage> messages;
    juce::uint8 note = 60;

    for (const auto stamp : stamps)
    {
        StampedMessage m;
        m.stamp = stamp;
        m.bytes[0] = 0x90;
        m.bytes[1] = note++;
        m.bytes[2] = 100;
        m.numBytes = 3;
        messages.push_back (m);
    }

    return messages;
}

std::vector<int> positions (const juce::MidiBuffer& buffer)
{
    std::vector<int> result;

    for (const auto m : buffer)
        result.push_back (m.samplePosition);

    return result;
}
} // namespace

TEST (ToHostSpreader, SpreadsTheStampsOverTheBlock)
{
    struct Case
    {
        std::initializer_list<juce::uint32> stamps;
        int numSamples;
        std::vector<int> expected;
    };

    // With 512 samples over stamps 10 ms apart, the step is 512 / 11 ≈ 46.5, giving 233 and 465.
    // In the 64-sample case, 500 ms at 64 / 501 ≈ 63.9 would round to 64, and the expectation is
    // 63, the block's last sample.
    const Case cases[] = {
        { { 1000, 1005, 1010 }, 512, { 0, 233, 465 } }, // k = 512 / 11
        { { 1000 }, 512, { 0 } },
        { { 7, 7, 7 }, 512, { 0, 0, 0 } },
        { { 0, 1, 2, 3 }, 6, { 0, 2, 3, 4 } }, // 1.5 and 4.5 round to even
        { { 1000, 1500 }, 64, { 0, 63 } },
        { { 1000, 1005, 1010 }, 1, { 0, 0, 0 } },
        { { 1000, 1005, 1010 }, 0, { 0, 0, 0 } },
        // Across the wrap-around of the millisecond counter.
        { { 0xFFFFFFFBu, 0u, 5u }, 512, { 0, 233, 465 } },
        // Stamps that run backwards never move a message before the one
        // before it.
        { { 1000, 1010, 1005 }, 512, { 0, 511, 511 } },
        { { 1010, 1000 }, 512, { 0, 0 } },
    };

    for (const auto& c : cases)
    {
        juce::MidiBuffer host;
        const auto messages = stamped (c.stamps);
        ToHostSpreader::replaceHostMidi (host, messages, c.numSamples);
        EXPECT_EQ (positions (host), c.expected) << describeMidiBuffer (host);

        // The messages arrive in the order collected.
        juce::uint8 note = 60;
        for (const auto m : host)
            EXPECT_EQ (m.data[1], note++);
    }
}

TEST (ToHostSpreader, TheHostsOwnMidiIsNotPassedThrough)
{
    juce::MidiBuffer host;
    host.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 1), 0);
    host.addEvent (juce::MidiMessage::controllerEvent (1, 7, 1), 3);

    // An empty message list still empties the buffer, so the host's events are replaced, not
    // merged.
    ToHostSpreader::replaceHostMidi (host, std::vector<StampedMessage> {}, 512);
    EXPECT_TRUE (host.isEmpty());

    host.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 1), 0);
    const auto messages = stamped ({ 5, 6 });
    ToHostSpreader::replaceHostMidi (host, messages, 512);
    // Stamps 1 ms apart split 512 samples into two steps of 256, and 3C and 3D are notes 60 and
    // 61.
    EXPECT_EQ (describeMidiBuffer (host), "0:90 3C 64 256:90 3D 64");
}

TEST (ToHostSpreader, MessagesOfNoOrTooManyBytesAreSkipped)
{
    auto messages = stamped ({ 10, 11, 12 });
    messages[1].numBytes = 0;
    messages[2].numBytes = 4;

    juce::MidiBuffer host;
    ToHostSpreader::replaceHostMidi (host, messages, 300);
    // Of the three messages, only the first, with its three bytes, is written.
    EXPECT_EQ (describeMidiBuffer (host), "0:90 3C 64");
}
