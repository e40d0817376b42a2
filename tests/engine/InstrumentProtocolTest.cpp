/*
 * Pins down the exact bytes InstrumentProtocol builds. These are system-exclusive frames and the
 * selection and request payloads they carry, addressed edits sent as runs of control changes,
 * parameter rows turned into blocks through the built parameter table, and single channel
 * messages. The helpers copy events out of a MidiBlock so that whole messages can be compared as
 * byte vectors. Most cases also show how out-of-range input is clamped, masked or refused. The
 * last test checks that MidiBlock refuses data beyond its byte or event limits without changing
 * what it already holds.
 */
#include "engine/InstrumentProtocol.h"
#include "params/ParameterTable.h"
#include "support/ParameterRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

Bytes eventBytes (const MidiBlock& block, int index)
{
    return Bytes (block.eventData (index), block.eventData (index) + block.eventSize (index));
}

std::vector<Bytes> allEvents (const MidiBlock& block)
{
    std::vector<Bytes> result;

    for (int i = 0; i < block.getNumEvents(); ++i)
        result.push_back (eventBytes (block, i));

    return result;
}

// Frames a payload with channel byte 0. It returns an empty vector unless exactly one event
// landed, so a failed add shows up as a mismatch rather than a bad read.
template <size_t N>
Bytes framed (const std::array<uint8_t, N>& payload)
{
    MidiBlock block;
    EXPECT_TRUE (InstrumentProtocol::addSysExFrame (block, payload.data(), (int) N, 0));
    return block.getNumEvents() == 1 ? eventBytes (block, 0) : Bytes {};
}

// Looks up the row's columns in builtTable() and keeps only the block from buildParameterMessage's
// result.
MidiBlock parameterBlock (int row, int value)
{
    return InstrumentProtocol::buildParameterMessage (InstrumentProtocol::ParameterRowColumns::of (builtTable(), row), value).block;
}
} // namespace

TEST (InstrumentProtocol, FramesAndSelectsAsTheInstrumentExpectsThem)
{
    MidiBlock empty;
    // With no payload, the frame is just the fixed header and the closing F7.
    ASSERT_TRUE (InstrumentProtocol::addSysExFrame (empty, nullptr, 0, 0));
    EXPECT_EQ (eventBytes (empty, 0), (Bytes { 0xF0, 0x07, 0x46, 0x03, 0x00, 0xF7 }));

    // Program numbers split into 7-bit groups, high first: 300 = 2 × 128 + 44 gives 0x02 0x2C, and
    // 129 gives 0x01 0x01.
    EXPECT_EQ (framed (InstrumentProtocol::programSelectPayload (2, 300)), (Bytes { 0xF0, 0x07, 0x46, 0x03, 0x00, 0x20, 0x02, 0x02, 0x2C, 0xF7 }));
    EXPECT_EQ (framed (InstrumentProtocol::programSelectPayload (2, 129)), (Bytes { 0xF0, 0x07, 0x46, 0x03, 0x00, 0x20, 0x02, 0x01, 0x01, 0xF7 }));
    EXPECT_EQ (framed (InstrumentProtocol::multiSelectPayload (5)), (Bytes { 0xF0, 0x07, 0x46, 0x03, 0x00, 0x11, 0x00, 0x05, 0xF7 }));
    EXPECT_EQ (framed (InstrumentProtocol::channelSelectPayload (9)), (Bytes { 0xF0, 0x07, 0x46, 0x03, 0x00, 0x40, 0x09, 0xF7 }));

    // Object type 138 is 0x0A 0x01 in two groups, id 8191 is 0x7F 0x3F; offset
    // 20000 is 0x20 0x1C 0x01 in three groups, length 2048 is 0x00 0x10 0x00.
    EXPECT_EQ (framed (InstrumentProtocol::objectRequestPayload (138, 8191)),
               (Bytes { 0xF0, 0x07, 0x46, 0x03, 0x00, 0x5A, 0x20, 0x00, 0x0A, 0x01, 0x7F, 0x3F, 0xF7 }));
    // The chunk request differs from the object request in the byte after 0x5A and appends offset
    // and length. These groups go low first, for example 20000 = 0x20 + 0x1C × 128 + 0x01 × 16384.
    EXPECT_EQ (framed (InstrumentProtocol::chunkRequestPayload (138, 8191, 20000, 2048)),
               (Bytes { 0xF0, 0x07, 0x46, 0x03, 0x00, 0x5A, 0x00, 0x00, 0x0A, 0x01, 0x7F, 0x3F, 0x20, 0x1C, 0x01, 0x00, 0x10, 0x00, 0xF7 }));

    EXPECT_EQ (std::vector<uint8_t> (InstrumentProtocol::identityRequest.begin(), InstrumentProtocol::identityRequest.end()),
               (Bytes { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 }));
}

TEST (InstrumentProtocol, EveryDataByteOfAFrameStaysBelow0x80)
{
    // Values from host state, arrangements and the instrument can be anything.
    const uint8_t payload[] { 0x20, 0xFF, 0x80, 0xF7, 0x7F };
    MidiBlock block;
    // Channel byte 0x95 goes out as 0x15, and each payload byte keeps its low seven bits: 0xFF
    // becomes 0x7F, 0x80 becomes 0x00 and 0xF7 becomes 0x77.
    ASSERT_TRUE (InstrumentProtocol::addSysExFrame (block, payload, 5, 0x95));
    EXPECT_EQ (eventBytes (block, 0), (Bytes { 0xF0, 0x07, 0x46, 0x03, 0x15, 0x20, 0x7F, 0x00, 0x77, 0x7F, 0xF7 }));

    struct Case
    {
        int channel, number;
        Bytes select;
    };

    // Program numbers outside 1..8191 and channels outside 0..15 are brought
    // into range before framing, never wrapped into another program.
    for (const auto& c : std::vector<Case> { { 0, 0, { 0x20, 0x00, 0x00, 0x01 } },
                                             { 0, -5, { 0x20, 0x00, 0x00, 0x01 } },
                                             { 0, 8191, { 0x20, 0x00, 0x3F, 0x7F } },
                                             { 0, 8192, { 0x20, 0x00, 0x3F, 0x7F } },
                                             { 0, 70000, { 0x20, 0x00, 0x3F, 0x7F } },
                                             { 17, 5, { 0x20, 0x0F, 0x00, 0x05 } },
                                             { -1, 5, { 0x20, 0x00, 0x00, 0x05 } } })
    {
        // These values are clamped rather than masked: 8192 and 70000 both give 8191 (0x3F 0x7F),
        // 0 and -5 give 1, channel 17 gives 15 and -1 gives 0.
        const auto select = InstrumentProtocol::programSelectPayload (c.channel, c.number);
        EXPECT_EQ (Bytes (select.begin(), select.end()), c.select) << c.channel << " " << c.number;
    }

    // Multi numbers clamp the same way. 0 becomes 1, 8192 becomes 8191, and 200 = 1 × 128 + 72.
    for (const auto& [multi, high, low] : std::vector<std::array<int, 3>> { { 0, 0, 1 }, { 8192, 0x3F, 0x7F }, { 200, 1, 72 } })
    {
        const auto select = InstrumentProtocol::multiSelectPayload (multi);
        EXPECT_EQ (Bytes (select.begin(), select.end()), (Bytes { 0x11, (uint8_t) high, (uint8_t) low })) << multi;
    }
}

TEST (InstrumentProtocol, StoredMessagesAreFramedFromTheirFifthByte)
{
    // Four placeholders, the command and its data, the closing F7.
    const uint8_t laidOut[] { 0, 0, 0, 0, 0x5A, 0x20, 0x00, 0x0A, 0x01, 0x05, 0x00, 0xF7 };
    MidiBlock block;
    // The four placeholder bytes are skipped and the header is written in their place. The stored
    // F7 appears only once in the frame.
    ASSERT_TRUE (InstrumentProtocol::addStoredSysEx (block, laidOut, (int) sizeof (laidOut), 0));
    EXPECT_EQ (eventBytes (block, 0), (Bytes { 0xF0, 0x07, 0x46, 0x03, 0x00, 0x5A, 0x20, 0x00, 0x0A, 0x01, 0x05, 0x00, 0xF7 }));

    // Fewer than five bytes hold no command: nothing is sent.
    MidiBlock none;
    EXPECT_FALSE (InstrumentProtocol::addStoredSysEx (none, laidOut, 4, 0));
    EXPECT_FALSE (InstrumentProtocol::addStoredSysEx (none, nullptr, 12, 0));
    EXPECT_TRUE (none.isEmpty());

    // Exactly five: the command alone.
    const uint8_t commandOnly[] { 9, 9, 9, 9, 0x40 };
    // The expected frame carries no payload byte. As in the longer case, the last stored byte is
    // not copied, and here that byte is the 0x40 at index 4.
    ASSERT_TRUE (InstrumentProtocol::addStoredSysEx (none, commandOnly, 5, 0));
    EXPECT_EQ (eventBytes (none, 0), (Bytes { 0xF0, 0x07, 0x46, 0x03, 0x00, 0xF7 }));
}

TEST (InstrumentProtocol, AddressedEditTriplesAndTheirControlChanges)
{
    // The arguments go to controllers 110 to 114 in order. The value -1 is then split over 118 and
    // 119: -1 + 8192 = 8191, which gives high group 63 and low group 127.
    const auto edit = InstrumentProtocol::buildAddressedEdit (15, 1, 0, 1, 0, 20, -1);
    EXPECT_EQ (Bytes (edit.begin(), edit.end()),
               (Bytes { 15, 110, 1, 15, 111, 0, 15, 112, 1, 15, 113, 0, 15, 114, 20, 15, 118, 63, 15, 119, 127 }));

    // Channel bytes above 14 all give 0xBF; the value field is value + 8192,
    // high group first, cut to 14 bits.
    struct Case
    {
        int channel, value;
        uint8_t status, high, low;
    };

    // Traced cases: -8193 + 8192 = -1, whose low 14 bits are 16383 (0x7F 0x7F), and 8192 + 8192 =
    // 16384, which cuts to 0. INT_MAX expects 0x3F 0x7F and INT_MIN expects 0x40 0x00, the low 14
    // bits of each sum taken modulo 2^32.
    for (const auto& c : std::vector<Case> { { 0, 0, 0xB0, 0x40, 0x00 },
                                             { 14, -8192, 0xBE, 0x00, 0x00 },
                                             { 15, 8191, 0xBF, 0x7F, 0x7F },
                                             { 200, 8192, 0xBF, 0x00, 0x00 },
                                             { 3, 1, 0xB3, 0x40, 0x01 },
                                             { 0, -8193, 0xB0, 0x7F, 0x7F },
                                             { 0, std::numeric_limits<int>::max(), 0xB0, 0x3F, 0x7F },
                                             { 0, std::numeric_limits<int>::min(), 0xB0, 0x40, 0x00 } })
    {
        MidiBlock block;
        ASSERT_TRUE (InstrumentProtocol::addAddressedEdit (block, InstrumentProtocol::buildAddressedEdit (c.channel, 5, 2, 0, 0, 16, c.value)));
        // There is one control change per triple: five address controllers plus the two value
        // halves.
        ASSERT_EQ (block.getNumEvents(), 7);

        for (int i = 0; i < 7; ++i)
            EXPECT_EQ (block.eventData (i)[0], c.status);

        EXPECT_EQ (eventBytes (block, 5), (Bytes { c.status, 118, c.high }));
        EXPECT_EQ (eventBytes (block, 6), (Bytes { c.status, 119, c.low }));
    }

    // The zone edit of the multi page: Key Zone High of row 2 set to 72.
    MidiBlock zone;
    // 72 + 8192 = 8264 = 64 × 128 + 72, so controller 118 gets 64 and controller 119 gets 72.
    InstrumentProtocol::addAddressedEdit (zone, InstrumentProtocol::buildAddressedEdit (0, 5, 2, 0, 0, 16, 72));
    EXPECT_EQ (allEvents (zone), (std::vector<Bytes> { { 0xB0, 110, 5 }, { 0xB0, 111, 2 }, { 0xB0, 112, 0 }, { 0xB0, 113, 0 }, { 0xB0, 114, 16 }, { 0xB0, 118, 64 }, { 0xB0, 119, 72 } }));
}

TEST (InstrumentProtocol, LevelAndPanRowsGoOutAsOneBlock)
{
    // Channel 16's Level row at -1, as sent after every identity reply.
    EXPECT_EQ (allEvents (parameterBlock (250, -1)),
               (std::vector<Bytes> { { 0xBF, 0x6E, 0x01 }, { 0xBF, 0x6F, 0x00 }, { 0xBF, 0x70, 0x01 }, { 0xBF, 0x71, 0x00 }, { 0xBF, 0x72, 0x14 }, { 0xBF, 0x76, 0x3F }, { 0xBF, 0x77, 0x7F } }));

    struct Case
    {
        int value;
        uint8_t pan, high, low;
    };

    // Pan rows lead with controller 10 carrying the pan value, followed by the seven edit events
    // with 22 in controller 114. Traced: -64 gives 8128 = 63 × 128 + 64 with pan 0, 0 gives 8192
    // with pan 63, and 64 gives 8256 = 64 × 128 + 64 with pan 127.
    for (const auto& c : std::vector<Case> { { -64, 0x00, 0x3F, 0x40 }, { -63, 0x00, 0x3F, 0x41 }, { 0, 0x3F, 0x40, 0x00 }, { 64, 0x7F, 0x40, 0x40 } })
    {
        const auto events = allEvents (parameterBlock (ParameterTable::mixerRowOf (0, MixerRow::pan), c.value));
        ASSERT_EQ (events.size(), 8u) << c.value;
        EXPECT_EQ (events[0], (Bytes { 0xB0, 0x0A, c.pan })) << c.value;
        EXPECT_EQ (events[1], (Bytes { 0xB0, 110, 1 }));
        EXPECT_EQ (events[5], (Bytes { 0xB0, 114, 22 }));
        EXPECT_EQ (events[6], (Bytes { 0xB0, 118, c.high })) << c.value;
        EXPECT_EQ (events[7], (Bytes { 0xB0, 119, c.low })) << c.value;
    }

    // Beyond the row's range the pan controller stays a valid data byte.
    EXPECT_EQ (InstrumentProtocol::panControllerValue (65), 127);
    // Pan values clamp to 0..127 rather than wrapping.
    EXPECT_EQ (InstrumentProtocol::panControllerValue (1000), 127);
    EXPECT_EQ (InstrumentProtocol::panControllerValue (-1000), 0);
}

TEST (InstrumentProtocol, ChannelMessagesForTheWheelsAndNotePlayers)
{
    struct Case
    {
        const char* what;
        bool sent;
        Bytes bytes;
        std::function<bool (MidiBlock&)> add;
    };

    // Channels run from 1 to 16, with 0 taken as 1. Out-of-range notes and channels add nothing
    // and return false, while velocity clamps to 127. The mod wheel keeps only the low seven bits,
    // so 133 goes out as 5. Pitch bend sends its low group first, so 8192 becomes 0x00 0x40.
    const std::vector<Case> cases {
        { "note on ch 1", true, { 0x90, 60, 100 }, [] (MidiBlock& b)
          { return InstrumentProtocol::addNoteOn (b, 1, 60, 100); } },
        { "channel 0 is channel 1", true, { 0x90, 60, 100 }, [] (MidiBlock& b)
          { return InstrumentProtocol::addNoteOn (b, 0, 60, 100); } },
        { "note on ch 16", true, { 0x9F, 127, 1 }, [] (MidiBlock& b)
          { return InstrumentProtocol::addNoteOn (b, 16, 127, 1); } },
        { "velocity 200", true, { 0x90, 60, 127 }, [] (MidiBlock& b)
          { return InstrumentProtocol::addNoteOn (b, 1, 60, 200); } },
        { "velocity 256 stays a note on", true, { 0x90, 60, 127 }, [] (MidiBlock& b)
          { return InstrumentProtocol::addNoteOn (b, 1, 60, 256); } },
        { "note 128", false, {}, [] (MidiBlock& b)
          { return InstrumentProtocol::addNoteOn (b, 1, 128, 100); } },
        { "note -1", false, {}, [] (MidiBlock& b)
          { return InstrumentProtocol::addNoteOn (b, 1, -1, 100); } },
        { "channel 17", false, {}, [] (MidiBlock& b)
          { return InstrumentProtocol::addNoteOn (b, 17, 60, 100); } },
        { "note off", true, { 0x83, 64, 0 }, [] (MidiBlock& b)
          { return InstrumentProtocol::addNoteOff (b, 4, 64); } },
        { "note off channel -1", false, {}, [] (MidiBlock& b)
          { return InstrumentProtocol::addNoteOff (b, -1, 64); } },
        { "mod wheel", true, { 0xB2, 0x01, 0x05 }, [] (MidiBlock& b)
          { return InstrumentProtocol::addModWheel (b, 3, 133); } },
        { "mod wheel channel 17", false, {}, [] (MidiBlock& b)
          { return InstrumentProtocol::addModWheel (b, 17, 1); } },
        { "pitch bend", true, { 0xE1, 0x00, 0x40 }, [] (MidiBlock& b)
          { return InstrumentProtocol::addPitchBend (b, 2, 8192); } },
        { "pitch bend top", true, { 0xE0, 0x7F, 0x7F }, [] (MidiBlock& b)
          { return InstrumentProtocol::addPitchBend (b, 0, 16383); } },
    };

    for (const auto& c : cases)
    {
        MidiBlock block;
        EXPECT_EQ (c.add (block), c.sent) << c.what;
        EXPECT_EQ (block.getNumEvents(), c.sent ? 1 : 0) << c.what;

        // The guard keeps a miscount reported above from also reading an event that is not there.
        if (c.sent && block.getNumEvents() == 1)
        {
            EXPECT_EQ (eventBytes (block, 0), c.bytes) << c.what;
        }
    }
}

TEST (InstrumentProtocol, NameCharacterCodes)
{
    // A single character with a code from 20 to 159 keeps its code. Anything else gives 32,
    // including codes 19 and 233, an empty string and two characters.
    EXPECT_EQ (nameCharCode ("A"), 65);
    EXPECT_EQ (nameCharCode ("~"), 126);
    EXPECT_EQ (nameCharCode ("a"), 97);
    EXPECT_EQ (nameCharCode (juce::String::charToString ((juce::juce_wchar) 20)), 20);
    EXPECT_EQ (nameCharCode (juce::String::charToString ((juce::juce_wchar) 159)), 159);
    EXPECT_EQ (nameCharCode (juce::String::charToString ((juce::juce_wchar) 19)), 32);
    EXPECT_EQ (nameCharCode (juce::String::charToString ((juce::juce_wchar) 0xE9)), 32); // an accented letter
    EXPECT_EQ (nameCharCode (""), 32);
    EXPECT_EQ (nameCharCode ("AB"), 32);
}

TEST (InstrumentProtocol, BlocksRefuseWhatDoesNotFit)
{
    MidiBlock block;
    // A complete system-exclusive message one byte over maxBytes is refused and leaves the block
    // empty.
    std::vector<uint8_t> big ((size_t) MidiBlock::maxBytes + 1, 0x10);
    big.front() = 0xF0;
    big.back() = 0xF7;
    EXPECT_FALSE (block.add (big.data(), (int) big.size()));
    EXPECT_TRUE (block.isEmpty());

    for (int i = 0; i < MidiBlock::maxEvents; ++i)
        ASSERT_TRUE (block.add ({ 0xF8 }));

    EXPECT_FALSE (block.add ({ 0xF8 }));

    // An AddressedEdit is added whole or not at all.
    MidiBlock nearlyFull;
    for (int i = 0; i < MidiBlock::maxEvents - 3; ++i)
        nearlyFull.add ({ 0xF8 });

    // An addressed edit needs seven events and only three remain, so the call fails and the event
    // count is unchanged.
    EXPECT_FALSE (InstrumentProtocol::addAddressedEdit (nearlyFull, InstrumentProtocol::buildAddressedEdit (0, 1, 0, 0, 0, 0, 0)));
    EXPECT_EQ (nearlyFull.getNumEvents(), MidiBlock::maxEvents - 3);
}
