/*
 * Tests how the mirror turns host MIDI into 32-bit status words and queues them for a status sink.
 * statusEventsFor maps one message to zero or more words, up to 129 for all-notes-off. mirror
 * appends to a fixed ring that drops its oldest words when full. flush hands pending words to the
 * sink in order, or keeps them all when the sink's lock is taken.
 */
#include "plugin/HostMidiMirror.h"
#include "support/BridgeFakes.h"

#include <gtest/gtest.h>

namespace
{
std::vector<juce::uint32> wordsFor (std::vector<uint8_t> bytes)
{
    HostMidiMirror::Words words;
    const auto count = HostMidiMirror::statusEventsFor (bytes.data(), (int) bytes.size(), words);
    // Only the first count entries are filled; the rest of the array is ignored.
    return { words.begin(), words.begin() + count };
}
} // namespace

TEST (HostMidiMirror, StatusWordsForEachKindOfHostMessage)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        std::vector<juce::uint32> words;
    };

    // Each word holds the kind in the top byte, a channel byte, then the two data bytes. The
    // channel is plain for notes, modulation and bend, but one higher for other controllers, bank
    // LSB and program change. Bend is packed as its 14-bit value, and note-offs lose their
    // velocity.
    const Case cases[] = {
        { { 0xB3, 0, 5 }, {} }, // bank select MSB: nothing
        { { 0xB3, 1, 64 }, { 0xB0030140 } }, // modulation wheel: plain channel
        { { 0xB3, 32, 5 }, { 0xB0042005 } }, // bank select LSB: channel + 1
        { { 0xB0, 7, 100 }, { 0xB0010764 } },
        { { 0xBF, 127, 1 }, { 0xB0107F01 } },
        { { 0xB2, 2, 0 }, { 0xB0030200 } },
        { { 0x92, 60, 100 }, { 0x90023C64 } },
        { { 0x92, 60, 0 }, { 0x80023C00 } }, // note on with velocity 0 is a release
        { { 0x82, 60, 64 }, { 0x80023C00 } },
        { { 0xE5, 0x10, 0x40 }, { 0xE0052010 } }, // bend 0x40 x 128 + 0x10
        { { 0xEF, 0x7F, 0x7F }, { 0xE00F3FFF } },
        { { 0xC9, 7 }, { 0xC00A0007 } }, // program change: channel + 1
        { { 0xCF, 127 }, { 0xC010007F } },
        { { 0xA0, 60, 10 }, {} }, // polyphonic aftertouch
        { { 0xD0, 40 }, {} }, // channel pressure
        { { 0xF0, 0x01, 0xF7 }, {} },
        { { 0xF8 }, {} },
        { { 0x92, 60 }, {} }, // cut short
        { { 0xB0, 7, 0x80 }, {} }, // a data byte with its top bit
        { {}, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (wordsFor (c.bytes), c.words) << juce::String::toHexString (c.bytes.data(), (int) c.bytes.size());
}

TEST (HostMidiMirror, AllNotesOffAlsoReleasesEveryKeyOfItsChannel)
{
    const auto words = wordsFor ({ 0xB4, 123, 0 });
    // One controller word followed by a release for each of the 128 keys.
    ASSERT_EQ (words.size(), 129u);
    // Channel 4 plus one gives 05; 7B is controller 123.
    EXPECT_EQ (words[0], 0xB0057B00u);

    for (juce::uint32 key = 0; key < 128; ++key)
        EXPECT_EQ (words[1 + key], 0x80040000u | (key << 8));
}

TEST (HostMidiMirror, WordsKeepTheHostsOrderAndWaitWhileTheQueueIsBusy)
{
    HostMidiMirror mirror;
    RecordingStatusSink sink;

    juce::MidiBuffer first;
    first.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    first.addEvent (juce::MidiMessage::controllerEvent (1, 7, 90), 5);
    mirror.mirror (first);

    sink.lockTaken = true;
    // With the lock taken, flush fails and both words stay pending.
    EXPECT_FALSE (mirror.flush (sink));
    EXPECT_EQ (mirror.getNumPending(), 2);
    EXPECT_TRUE (sink.words.empty());

    juce::MidiBuffer second;
    second.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    mirror.mirror (second);

    sink.lockTaken = false;
    EXPECT_TRUE (mirror.flush (sink));
    EXPECT_EQ (mirror.getNumPending(), 0);
    // 5A is volume 90 on channel 0 plus one; the earlier words come out ahead of the later block's
    // note-off.
    EXPECT_EQ (sink.words, (std::vector<juce::uint32> { 0x90003C64, 0xB001075A, 0x80003C00 }));
}

TEST (HostMidiMirror, WhileNobodyTakesThemTheOldestWordsGiveWay)
{
    HostMidiMirror mirror;
    // Room for twice the ring, so the sink never limits this flush.
    RecordingStatusSink sink (2 * HostMidiMirror::capacity);
    const auto extra = 100;

    for (int i = 0; i < HostMidiMirror::capacity + extra; ++i)
    {
        // Keys and velocities vary so every word differs; velocity starts at 1, so no note turns
        // into a release.
        const uint8_t note[] = { 0x90, (uint8_t) (i & 0x7F), (uint8_t) (1 + (i >> 7) % 127) };
        mirror.mirror (note, 3);
    }

    EXPECT_EQ (mirror.getNumPending(), HostMidiMirror::capacity);
    EXPECT_EQ (mirror.getNumDropped(), (uint64_t) extra);

    // The ring has wrapped: the words come out in two runs, oldest kept first.
    EXPECT_TRUE (mirror.flush (sink));
    ASSERT_EQ (sink.words.size(), (size_t) HostMidiMirror::capacity);
    // The first extra words gave way, so the oldest kept is the one mirrored at i = extra.
    EXPECT_EQ (sink.words.front(), 0x90000000u | ((juce::uint32) (extra & 0x7F) << 8) | (juce::uint32) (1 + (extra >> 7) % 127));
    EXPECT_EQ (sink.words.back() >> 24, 0x90u);

    // Afterwards it starts afresh.
    const uint8_t note[] = { 0x91, 1, 2 };
    mirror.mirror (note, 3);
    EXPECT_TRUE (mirror.flush (sink));
    // Channel 1, key 1, velocity 2, written at the front of the emptied ring.
    EXPECT_EQ (sink.words.back(), 0x90010102u);
}
