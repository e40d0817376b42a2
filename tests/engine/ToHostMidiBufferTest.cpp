/*
 * Checks the ring buffer that holds MIDI bound for the host. Each add drops every message more
 * than 500 ms older than the new stamp, using unsigned differences so that the wrap of the
 * millisecond counter is handled. Short messages are kept, while SysEx, empty and null input are
 * refused. A full buffer keeps its newest messages, and moveAllTo replaces the destination's
 * contents with the source's in age order.
 */
#include "engine/ToHostMidiBuffer.h"

#include <gtest/gtest.h>

namespace
{
const juce::uint8 noteOn[] = { 0x90, 60, 100 };

// Lists stamps from index 0 upward; the cases expect index 0 to hold the oldest message, whichever
// ring slot it sits in.
std::vector<juce::uint32> stampsOf (const ToHostMidiBuffer& buffer)
{
    std::vector<juce::uint32> stamps;
    for (int i = 0; i < buffer.size(); ++i)
        stamps.push_back (buffer[i].stamp);
    return stamps;
}
} // namespace

// Each case adds messages at the listed times; what is left afterwards.
TEST (ToHostMidiBuffer, PrunesByAgeAtEveryAddition)
{
    struct Case
    {
        const char* label;
        std::vector<juce::uint32> addedAt;
        std::vector<juce::uint32> left;
    };
    // In the wrap case, 0x10 - 0xFFFFFE00 wraps to 0x210, which is 528 ms, so that message goes,
    // while 0xFFFFFF00 is 0x110, or 272 ms, old and stays. A zero stamp is 1000 ms older than 1000
    // and goes like any other.
    const Case cases[] = {
        { "exactly 500 ms old stays", { 9500, 10000 }, { 9500, 10000 } },
        { "501 ms old goes", { 9499, 10000 }, { 10000 } },
        { "several go at once", { 1, 2, 3, 600, 700 }, { 600, 700 } },
        { "nothing old", { 100, 200, 300 }, { 100, 200, 300 } },
        { "across the counter's wrap", { 0xFFFFFE00u, 0xFFFFFF00u, 0x00000010u }, { 0xFFFFFF00u, 0x00000010u } },
        { "a stamp of zero is pruned too", { 0, 1000 }, { 1000 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto buffer = std::make_unique<ToHostMidiBuffer>();
        for (auto t : c.addedAt)
            EXPECT_TRUE (buffer->add (t, noteOn, 3));
        EXPECT_EQ (stampsOf (*buffer), c.left);
    }
}

TEST (ToHostMidiBuffer, KeepsShortMessagesOnly)
{
    auto buffer = std::make_unique<ToHostMidiBuffer>();
    const juce::uint8 sysex[] = { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
    const juce::uint8 programChange[] = { 0xC3, 5 };
    const juce::uint8 clock[] = { 0xF8 };

    // A SysEx message, a zero length and a null pointer are all refused, and none of them takes a
    // slot, so only two messages are left.
    EXPECT_FALSE (buffer->add (0, sysex, 6));
    EXPECT_FALSE (buffer->add (0, noteOn, 0));
    EXPECT_FALSE (buffer->add (0, nullptr, 3));
    EXPECT_TRUE (buffer->add (0, programChange, 2));
    EXPECT_TRUE (buffer->add (0, clock, 1));

    ASSERT_EQ (buffer->size(), 2);
    EXPECT_TRUE ((*buffer)[0].toMidiMessage().isProgramChange());
    // Status 0xC3 is channel 4 in JUCE's channel numbering, which starts at 1.
    EXPECT_EQ ((*buffer)[0].toMidiMessage().getChannel(), 4);
    EXPECT_EQ ((*buffer)[0].toMidiMessage().getProgramChangeNumber(), 5);
    EXPECT_EQ ((*buffer)[1].toMidiMessage().getRawDataSize(), 1);
}

TEST (ToHostMidiBuffer, AFloodWithinHalfASecondKeepsTheNewest)
{
    auto buffer = std::make_unique<ToHostMidiBuffer>();
    // Ten more messages than fit: the ten oldest are dropped, so the value byte at index 0 is 10
    // and the one at the end is (added - 1) & 0x7F.
    const int added = ToHostMidiBuffer::capacity + 10;

    for (int i = 0; i < added; ++i)
    {
        const juce::uint8 cc[] = { 0xB0, 7, (juce::uint8) (i & 0x7F) };
        buffer->add ((juce::uint32) (i / 100), cc, 3);
    }

    ASSERT_EQ (buffer->size(), ToHostMidiBuffer::capacity);
    EXPECT_EQ ((*buffer)[0].bytes[2], 10 & 0x7F);
    EXPECT_EQ ((*buffer)[buffer->size() - 1].bytes[2], (added - 1) & 0x7F);
}

TEST (ToHostMidiBuffer, MovingOutReplacesTheDestinationAndEmptiesTheSource)
{
    auto source = std::make_unique<ToHostMidiBuffer>();
    auto destination = std::make_unique<ToHostMidiBuffer>();

    // The destination holds a message of its own before the move; the expected stamps leave it
    // out, so moving replaces rather than appends.
    destination->add (1, noteOn, 3);
    // Wrap the source's ring so that its oldest message is not in slot 0.
    for (juce::uint32 i = 0; i < (juce::uint32) ToHostMidiBuffer::capacity + 3; ++i)
        source->add (i, noteOn, 3);
    const auto expected = stampsOf (*source);

    source->moveAllTo (*destination);
    EXPECT_EQ (stampsOf (*destination), expected);
    EXPECT_TRUE (source->isEmpty());

    // Moving from an empty source still replaces, so the destination ends up empty.
    source->moveAllTo (*destination);
    EXPECT_TRUE (destination->isEmpty());
}
