/*
 * Tests the forwarder's filter and its hand-over of host MIDI to a bridge output. isForwarded
 * passes each well-formed message except controllers other than 0, 1 and 32, and rejects truncated
 * messages and stray data bytes. forward sends the passing messages of a block in host order, each
 * due at the given start time plus its sample offset, and returns how many went out. It splits a
 * block into pieces within the output's event and byte limits. RecordingBridgeOutput records every
 * piece so the tests can check bytes, timing and grouping.
 */
#include "plugin/HostMidiForwarder.h"
#include "support/BridgeFakes.h"

#include <gtest/gtest.h>

namespace
{
// totalSize includes both framing bytes and must be at least 2. fill must stay below 0x80 to be a
// valid data byte.
std::vector<uint8_t> sysExOfSize (int totalSize, uint8_t fill)
{
    std::vector<uint8_t> bytes ((size_t) totalSize, fill);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return bytes;
}
} // namespace

TEST (HostMidiForwarder, PassesEverythingButControllersOtherThanBankSelectAndModWheel)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        bool forwarded;
    };

    // Controller numbers 31 and 33 sit on either side of bank select LSB (32), and 2 sits just
    // past the modulation wheel, to pin the filter's edges.
    const Case cases[] = {
        { { 0x90, 60, 100 }, true }, // note on
        { { 0x91, 60, 0 }, true }, // note on with velocity 0
        { { 0x80, 60, 64 }, true }, // note off
        { { 0xA0, 60, 10 }, true }, // polyphonic aftertouch
        { { 0xB0, 0, 1 }, true }, // bank select MSB
        { { 0xB5, 1, 64 }, true }, // modulation wheel
        { { 0xBF, 32, 3 }, true }, // bank select LSB
        { { 0xB0, 2, 1 }, false },
        { { 0xB0, 7, 100 }, false },
        { { 0xB0, 31, 1 }, false },
        { { 0xB0, 33, 1 }, false },
        { { 0xB0, 64, 127 }, false },
        { { 0xB0, 120, 0 }, false },
        { { 0xB0, 123, 0 }, false },
        { { 0xB0, 127, 0 }, false },
        { { 0xC3, 5 }, true }, // program change
        { { 0xD0, 40 }, true }, // channel pressure
        { { 0xE0, 0, 64 }, true }, // pitch bend
        { { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 }, true }, // system exclusive
        { { 0xF8 }, true }, // timing clock
        { { 0xFA }, true }, // start
        { { 0xF2, 0x10, 0x00 }, true }, // song position
        { { 0xF1, 0x20 }, true }, // time code quarter frame
        // Malformed: cut short, a data byte with its top bit, no status.
        { { 0x90, 60 }, false },
        { { 0xB0, 1 }, false },
        { { 0xC0, 0x85 }, false },
        { { 0x90, 60, 0x80 }, false },
        { { 0x40, 0x40 }, false },
        { {}, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (HostMidiForwarder::isForwarded (c.bytes.data(), (int) c.bytes.size()), c.forwarded)
            << juce::String::toHexString (c.bytes.data(), (int) c.bytes.size());
}

TEST (HostMidiForwarder, EveryForwardedMessageIsDelayedAlikeAndKeepsItsOffset)
{
    // At 48000 Hz with a send delay of 64 ms, messages at samples 0 and 100
    // leave 64 ms and 64 ms + 100/48000 s from now.
    HostMidiForwarder forwarder;
    RecordingBridgeOutput output;
    juce::MidiBuffer host;
    host.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    host.addEvent (juce::MidiMessage::noteOff (1, 60), 100);

    const auto now = 10000.0;
    // The start time passed in already includes the 64 ms delay; the return value counts forwarded
    // messages.
    EXPECT_EQ (forwarder.forward (host, true, output, now + 64.0, 48000.0), 2);

    const auto sent = output.sent();
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_DOUBLE_EQ (sent[0].dueMs(), now + 64.0);
    // 100 samples at 48000 Hz adds about 2.083 ms, a fraction that needs a tolerance.
    EXPECT_NEAR (sent[1].dueMs(), now + 64.0 + 1000.0 * 100.0 / 48000.0, 1.0e-9);
    // noteOff without a velocity carries 0, hence the trailing 00.
    EXPECT_EQ (output.describe(), "90 3C 64, 80 3C 00");
}

TEST (HostMidiForwarder, KeepsTheHostsOrderAndLeavesOutTheFilteredControllers)
{
    HostMidiForwarder forwarder;
    RecordingBridgeOutput output;
    juce::MidiBuffer host;
    host.addEvent (juce::MidiMessage::controllerEvent (2, 7, 100), 0);
    host.addEvent (juce::MidiMessage::controllerEvent (2, 0, 1), 0);
    host.addEvent (juce::MidiMessage::controllerEvent (2, 32, 2), 0);
    host.addEvent (juce::MidiMessage::programChange (2, 9), 0);
    host.addEvent (juce::MidiMessage::controllerEvent (2, 1, 50), 10);
    host.addEvent (juce::MidiMessage::controllerEvent (2, 74, 50), 11);
    host.addEvent (juce::MidiMessage::pitchWheel (2, 8192), 12);

    // Of seven messages, CC 7 and CC 74 are dropped. Channel 2 shows as status nibble 1, and pitch
    // wheel 8192 becomes LSB 00, MSB 40.
    EXPECT_EQ (forwarder.forward (host, true, output, 0.0, 44100.0), 5);
    EXPECT_EQ (output.describe(), "B1 00 01, B1 20 02, C1 09, B1 01 32, E1 00 40");
}

TEST (HostMidiForwarder, NothingGoesOutWithForwardingOffOrNoOutput)
{
    HostMidiForwarder forwarder;
    RecordingBridgeOutput output;
    juce::MidiBuffer host;
    host.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);

    EXPECT_EQ (forwarder.forward (host, false, output, 0.0, 44100.0), 0);

    // The closed-output check runs with forwarding on, so only the closed port can explain the
    // zero.
    output.open = false;
    EXPECT_EQ (forwarder.forward (host, true, output, 0.0, 44100.0), 0);
    EXPECT_EQ (output.numPieces(), 0);
}

TEST (HostMidiForwarder, LargeBlocksGoOutInPiecesThePortTakesWithoutWaiting)
{
    HostMidiForwarder forwarder;
    RecordingBridgeOutput output;
    juce::MidiBuffer host;
    juce::StringArray expected;

    // Messages far larger than a note's three bytes push pieces against the byte limit rather than
    // the event limit.
    const auto longSysEx = sysExOfSize (300, 0x11);
    const auto shortSysEx = sysExOfSize (200, 0x22);

    for (int i = 0; i < 100; ++i)
    {
        if (i == 30)
        {
            host.addEvent (longSysEx.data(), (int) longSysEx.size(), i);
            expected.add (juce::String::toHexString (longSysEx.data(), (int) longSysEx.size()).toUpperCase());
        }
        else if (i == 60 || i == 61)
        {
            host.addEvent (shortSysEx.data(), (int) shortSysEx.size(), i);
            expected.add (juce::String::toHexString (shortSysEx.data(), (int) shortSysEx.size()).toUpperCase());
        }
        else
        {
            const auto note = juce::MidiMessage::noteOn (1 + i % 16, i, (juce::uint8) 1);
            host.addEvent (note, i);
            expected.add (juce::String::toHexString (note.getRawData(), note.getRawDataSize()).toUpperCase());
        }
    }

    EXPECT_EQ (forwarder.forward (host, true, output, 500.0, 44100.0), 100);
    EXPECT_EQ (output.describe(), expected.joinIntoString (", "));
    EXPECT_LE (output.maxEventsInAPiece(), BridgeOutput::maxEventsPerPiece);
    EXPECT_LE (output.maxBytesInAPiece(), BridgeOutput::maxBytesPerPiece);

    const auto sent = output.sent();
    for (size_t i = 0; i < sent.size(); ++i)
    {
        // Event i was added at sample i, so each keeps its own offset through the split.
        EXPECT_EQ (sent[i].samplePosition, (int) i);
        EXPECT_DOUBLE_EQ (sent[i].startMs, 500.0);
        EXPECT_DOUBLE_EQ (sent[i].samplesPerSecond, 44100.0);
    }

    // The long message travelled alone.
    EXPECT_NE (sent[29].piece, sent[30].piece);
    // The 300-byte message shares a piece with neither neighbour.
    EXPECT_NE (sent[30].piece, sent[31].piece);
}
