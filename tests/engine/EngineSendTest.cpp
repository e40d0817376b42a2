/*
 * Drives a MidiCntrState engine over a virtual MIDI backend, with an emulated instrument on its
 * ports. The tests check the exact MIDI bytes the engine sends for identity requests, parameter
 * rows, notes, wheels, stored SysEx and addressed edits, and what it echoes to the host. The
 * fixture opens both ports in its constructor. sent() takes what the instrument received since the
 * previous call, so each check sees only the bytes sent after the last one.
 */
#include "engine/MidiCntrState.h"
#include "standins/VirtualMidiBackend.h"
#include "support/FactoryModel.h"
#include "support/InstrumentEmulator.h"

#include "support/EnginePorts.h"

#include <gtest/gtest.h>

namespace
{
using Bytes = std::vector<uint8_t>;

/** One engine over virtual ports, its output and input open, with the
    emulated instrument at the other end. */
struct EngineFixture : public ::testing::Test
{
    EngineFixture()
    {
        openVirtualInstrumentPorts (backend, engine);
    }

    std::vector<Bytes> sent() { return takeSentToInstrument (backend, instrument); }

    // These members construct in declaration order: folder comes before engine, which is built
    // from its path, and backend comes before both engine and instrument, which use it.
    TemporaryFolder folder;
    VirtualMidiBackend backend;
    MidiCntrState engine { folder.getFolder(), &backend };
    InstrumentEmulator instrument { backend, "tamro-out", "tamro-in" };
};
} // namespace

TEST_F (EngineFixture, OpensTheChosenPorts)
{
    EXPECT_TRUE (engine.ports->isOutputOpen());
    EXPECT_TRUE (engine.ports->isInputOpen());
    EXPECT_EQ (backend.getOpenCount ("tamro-out", false), 1);
    EXPECT_EQ (backend.getOpenCount ("tamro-in", true), 1);

    // After asking for output 5, no output is open and the backend counts none, so the earlier
    // output was closed.
    engine.openPort (false, 5);
    EXPECT_FALSE (engine.ports->isOutputOpen());
    EXPECT_EQ (backend.getOpenOutputCount(), 0);
}

TEST_F (EngineFixture, IdentityRequestAndTheLevelRowAfterIt)
{
    const std::vector<Bytes> levelOfChannel16 { { 0xBF, 0x6E, 0x01 }, { 0xBF, 0x6F, 0x00 }, { 0xBF, 0x70, 0x01 }, { 0xBF, 0x71, 0x00 }, { 0xBF, 0x72, 0x14 }, { 0xBF, 0x76, 0x3F }, { 0xBF, 0x77, 0x7F } };

    instrument.setAnswersIdentity (false);
    // Drains status events left over from construction, so the next check sees only those caused
    // by the request.
    engine.takeStatusEvents();
    engine.requestIdentity();
    EXPECT_EQ (engine.takeStatusEvents(), (std::vector<juce::uint32> { 0x04000000 })); // OFF-LINE
    EXPECT_EQ (sent(), (std::vector<Bytes> { { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 } }));

    // Row 250 with value -1 sends seven controller messages on channel 16 (status 0xBF):
    // controllers 0x6E to 0x72, then 0x76 and 0x77.
    engine.sendParameter (250, -1, 0, 0.0);
    EXPECT_EQ (sent(), levelOfChannel16);

    // Answered, the engine follows the reply with the same Level edit.
    instrument.setAnswersIdentity (true);
    engine.requestIdentity();
    // Waits for eight messages: the identity request plus the seven Level controllers that the
    // engine sends after the reply.
    ASSERT_TRUE (instrument.waitForReceivedCount (8));
    auto expected = levelOfChannel16;
    expected.insert (expected.begin(), Bytes { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 });
    EXPECT_EQ (sent(), expected);

    // A row outside the table sends nothing; the table's values stay as they were.
    const auto before = engine.parameterTable.value (250);
    // Rows 5000 and -3 both lie outside the table.
    engine.sendParameter (5000, 1, 0, 0.0);
    engine.sendParameter (-3, 1, 0, 0.0);
    EXPECT_TRUE (sent().empty());
    EXPECT_EQ (engine.parameterTable.value (250), before);
}

TEST_F (EngineFixture, SelectsAndThePlayingModeReachTheInstrument)
{
    // waitUntilDelivered gives the backend up to hangLimitMilliseconds to hand the bytes to the
    // emulator before its decoded lists are read.
    engine.sendParameter (ParameterTable::mixerRowOf (1, MixerRow::program), 129, 30, 48000.0);
    engine.sendParameter (ParameterTable::globalRowOf (GlobalRow::multi), 5, 30, 48000.0);
    engine.sendParameter (ParameterTable::globalRowOf (GlobalRow::playingMode), 2, 30, 48000.0);
    ASSERT_TRUE (backend.waitUntilDelivered ("tamro-out", hangLimitMilliseconds));

    const auto selects = instrument.getProgramSelects();
    ASSERT_EQ (selects.size(), 1u);
    EXPECT_EQ (selects[0].channel, 1);
    EXPECT_EQ (selects[0].program, 129);
    EXPECT_EQ (instrument.getMultiSelects(), (std::vector<int> { 5 }));

    const auto edits = instrument.getAddressedEdits();
    ASSERT_EQ (edits.size(), 1u);
    // Playing mode value 2 arrives as a single addressed edit of kind 12 at address 0, 0, 0, 11,
    // and it decodes without errors.
    EXPECT_EQ (edits[0].kind, 12);
    EXPECT_EQ (edits[0].address, (std::array<int, 4> { 0, 0, 0, 11 }));
    EXPECT_EQ (edits[0].value, 2);
    EXPECT_FALSE (edits[0].broken);
}

TEST_F (EngineFixture, NotesWheelsAndBend)
{
    // Channel 0 plays as channel 1 (0x90), while channel 17 and note 128 are dropped. Velocities
    // over 127 are clamped to 127 rather than wrapped, so 256 never turns into a zero-velocity
    // note. A note off is sent with velocity 0.
    engine.sendNoteOn (1, 60, 100);
    engine.sendNoteOn (2, 61, 200);
    engine.sendNoteOn (2, 62, 256); // stays a note on, at full velocity
    engine.sendNoteOn (0, 63, 1);
    engine.sendNoteOn (17, 60, 100);
    engine.sendNoteOn (1, 128, 100);
    engine.sendNoteOff (16, 60);
    engine.sendNoteOff (-1, 60);
    // With echo set to false, these messages reach only the instrument.
    engine.sendModWheel (3, 64, false);
    engine.sendModWheel (17, 64, false);
    engine.sendPitchBend (2, 0x2000, false);

    EXPECT_EQ (sent(), (std::vector<Bytes> { { 0x90, 60, 100 }, { 0x91, 61, 127 }, { 0x91, 62, 127 }, { 0x90, 63, 1 }, { 0x8F, 60, 0 }, { 0xB2, 0x01, 64 }, { 0xE1, 0x00, 0x40 } }));
}

TEST_F (EngineFixture, StoredMessagesAndZoneEdits)
{
    const uint8_t request[] { 0, 0, 0, 0, 0x5A, 0x20, 0x00, 0x0A, 0x01, 0x05, 0x00, 0xF7 };
    // The stored message's first four bytes are not sent. Five fixed header bytes go in their
    // place, followed by the remaining eight bytes, for thirteen in all. A 4-byte message has
    // nothing after that slot, so it sends nothing.
    engine.sendStoredSysEx (request, (int) sizeof (request));
    engine.sendStoredSysEx (request, 4);
    EXPECT_EQ (sent(), (std::vector<Bytes> { { 0xF0, 0x07, 0x46, 0x03, 0x00, 0x5A, 0x20, 0x00, 0x0A, 0x01, 0x05, 0x00, 0xF7 } }));

    // Key Zone High of zone row 2 set to 72.
    engine.sendAddressedEdit (5, 0, 2, 0, 0, 16, 72);
    // The edit becomes seven controller messages on channel 1. Controllers 110 to 114 take the
    // first, third, fourth, fifth and sixth arguments, 118 gets 64 and 119 gets the value, 72.
    EXPECT_EQ (sent(), (std::vector<Bytes> { { 0xB0, 110, 5 }, { 0xB0, 111, 2 }, { 0xB0, 112, 0 }, { 0xB0, 113, 0 }, { 0xB0, 114, 16 }, { 0xB0, 118, 64 }, { 0xB0, 119, 72 } }));
}

TEST_F (EngineFixture, ALocalPatchChangesTheChannelsProgramByte)
{
    // Program 3's local patch; the edits below change its bytes 108 and 111.
    auto& program = *engine.model.programEdits[3];
    ASSERT_GT (program.getProgramSize(), 112u);

    program.setProgramByte (111, 0x80 | 10); // AUX 1 out on, level 10
    program.setProgramByte (108, 0x02);

    engine.sendAddressedEdit (1, 1, 3, 0, 5, 0, 2, 99); // AUX 1 level
    // The level replaces the low seven bits of byte 111 and keeps its top bit, so 0x80|10 becomes
    // 0x80|99.
    EXPECT_EQ (program.getProgramByte (111), 0x80 | 99);

    engine.sendAddressedEdit (1, 1, 3, 0, 5, 0, 0, 1); // insert out
    // Value 1 sets bit 0 of byte 108, so 0x02 becomes 0x03.
    EXPECT_EQ (program.getProgramByte (108), 0x03);

    // Without a local patch, or for an edit that is not one of those, the
    // program bytes stay as they are; the edits are sent all the same.
    engine.sendAddressedEdit (1, 3, 0, 5, 0, 2, 42);
    engine.sendAddressedEdit (1, 1, 3, 0, 1, 0, 20, 5);
    engine.sendAddressedEdit (1, 1, 16, 0, 5, 0, 2, 5);
    EXPECT_EQ (program.getProgramByte (111), 0x80 | 99);
    // Five edits of seven controller messages each, including the two that changed the patch.
    EXPECT_EQ (sent().size(), 5u * 7u);
}

TEST_F (EngineFixture, TheWheelsEchoToTheHostEvenWithoutAnOutput)
{
    // With the output closed, nothing reaches the instrument. Clearing first removes host messages
    // left from earlier work.
    engine.ports->closePort (false, 0);
    engine.clearToHostMessages();

    engine.sendModWheel (3, 64, true);
    engine.sendPitchBend (2, 0x2001, true);
    engine.sendModWheel (4, 64, false);
    EXPECT_TRUE (sent().empty());

    // Only the two calls with echo set to true reach the host. 0x2001 splits into low byte 0x01
    // and high byte 0x40.
    ToHostMidiBuffer toHost;
    engine.takeToHostMessages (toHost);
    ASSERT_EQ (toHost.size(), 2);
    EXPECT_EQ (Bytes (toHost[0].bytes, toHost[0].bytes + toHost[0].numBytes), (Bytes { 0xB2, 0x01, 64 }));
    EXPECT_EQ (Bytes (toHost[1].bytes, toHost[1].bytes + toHost[1].numBytes), (Bytes { 0xE1, 0x01, 0x40 }));
}
