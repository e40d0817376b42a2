/*
 * Drives a MidiCntrState engine through virtual MIDI ports, with an InstrumentEmulator at the far
 * end, and checks what each incoming message does to the engine's status events, parameter table,
 * host changes, host copy buffer, transfer receiver and model. Each test feeds raw bytes through
 * receive, which blocks until the input thread is idle, so the checks that follow see the fully
 * handled message. The fixture clears what the engine produced while opening, so each test starts
 * from empty queues. Helpers build instrument data messages and packed septet payloads from plain
 * byte vectors.
 */
#include "engine/MidiCntrState.h"
#include "engine/SevenBitPacking.h"
#include "standins/VirtualMidiBackend.h"
#include "support/FactoryModel.h"
#include "support/InstrumentEmulator.h"

#include "support/EnginePorts.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
using Bytes = std::vector<uint8_t>;

// The status word the engine reports when an identity reply puts the instrument on line; the tests
// compare whole status vectors against it.
constexpr juce::uint32 onLine = 0x03000000;

/** One engine over virtual ports with the emulated instrument at the other
    end; messages reach the engine on the virtual input's own thread. The
    engine's clock is the test's. */
struct MidiInputTest : public ::testing::Test
{
    // Opens the virtual ports before anything else, then clears the engine's queues, so output
    // from the opening handshake never reaches a test's checks.
    MidiInputTest()
    {
        openVirtualInstrumentPorts (backend, engine);

        // Most tests expect nothing in the host copy buffer and program changes to go through the
        // host path; the tests that need other settings change these flags themselves.
        engine.copyInstrumentMidiToHost = false;
        engine.programChangeViaAutomation = true;
        drain();
    }

    // Delivery and handling happen on the virtual input's thread. Waiting for that thread to go
    // idle is what makes the checks that follow deterministic. A failed ASSERT here returns only
    // from this helper, and the test goes on.
    void receive (const Bytes& message)
    {
        ASSERT_TRUE (backend.deliverToInput ("tamro-in", message.data(), (int) message.size()));
        ASSERT_TRUE (backend.waitUntilInputIdle ("tamro-in", hangLimitMilliseconds));
    }

    // Empties every queue the tests read, so that the next check sees only what later messages
    // produce.
    void drain()
    {
        engine.takeStatusEvents();
        engine.takeParameterEvents();
        engine.takeHostChanges();
        engine.clearToHostMessages();
    }

    // Moves the engine's pending host messages into a local buffer and copies each one out as a
    // byte vector, so it can be compared with EXPECT_EQ.
    std::vector<Bytes> toHost()
    {
        ToHostMidiBuffer buffer;
        engine.takeToHostMessages (buffer);
        std::vector<Bytes> result;

        for (int i = 0; i < buffer.size(); ++i)
            result.emplace_back (buffer[i].bytes, buffer[i].bytes + buffer[i].numBytes);

        return result;
    }

    // Builds the same packed word that takeParameterEvents returns for a row and value, so
    // expected events can be written as a row and a value.
    static juce::uint64 event (int row, int value) { return EngineQueues::parameterEventWord (row, value); }

    // The engine's only clock. It starts at an arbitrary 100000, and tests move it forward by hand
    // to age entries.
    std::atomic<juce::uint32> now { 100000 };
    TemporaryFolder folder;
    VirtualMidiBackend backend;
    // The engine reads the clock through this lambda. It also depends on folder and backend, so
    // these members must stay declared above it.
    MidiCntrState engine { folder.getFolder(), &backend, [this]
                           { return now.load(); } };
    // Listens on the instrument's output port and answers on its input port, the reverse of the
    // engine's direction.
    InstrumentEmulator instrument { backend, "tamro-out", "tamro-in" };
};

/** An instrument data message: header, slot, sub-type, part, 1, septets, F7. */
Bytes dataMessage (uint8_t command, uint8_t slot, uint8_t subType, uint8_t part, const Bytes& septets)
{
    // The layout is a 12-byte header, the septets, then F7. For 52 septets the message is 12 + 52
    // + 1 = 65 bytes.
    Bytes m (12 + septets.size() + 1);
    const uint8_t header[] = { 0xF0, 0x07, 0x46, 0x03, 0x00, command, 0x00, 0x00, slot, subType, part, 0x01 };
    std::copy (std::begin (header), std::end (header), m.begin());
    std::copy (septets.begin(), septets.end(), m.begin() + 12);
    m.back() = 0xF7;
    return m;
}

Bytes packed (const Bytes& bytes)
{
    // Turns raw bytes into the septets the instrument sends. For 45 bytes this gives 6 full groups
    // of 7 (48 septets) plus 3 bytes (4 septets), 52 in all, as MultiDataMessages asserts.
    const auto block = packSevenBit (bytes.data(), bytes.size());
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}

/** Master block 4: the channels' program numbers, big-endian at 8c + 2. */
Bytes masterPrograms (const std::array<int, 16>& programs)
{
    // Sixteen 8-byte channel entries make 128 bytes. Only bytes 2 and 3 of each entry are set, so
    // program 300 becomes 0x01, 0x2C.
    Bytes block (16 * 8, 0);

    for (size_t c = 0; c < 16; ++c)
    {
        block[c * 8 + 2] = (uint8_t) (programs[c] >> 8);
        block[c * 8 + 3] = (uint8_t) (programs[c] & 0xFF);
    }

    return block;
}

Bytes asBytes (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}
} // namespace

//==============================================================================
TEST_F (MidiInputTest, IdentityReplyNamesTheModelSendsTheLevelRowAndGoesOnLine)
{
    // The identity reply must not write the level row itself. Its only effect on the instrument is
    // the single addressed edit checked below.
    const auto levelBefore = engine.parameterTable.value (250);
    receive (InstrumentEmulator::tamroIdentityReply());

    EXPECT_EQ (engine.getModelName(), "TESSARIN TAMRO");
    EXPECT_EQ (engine.takeStatusEvents(), (std::vector<juce::uint32> { onLine }));
    EXPECT_EQ (engine.parameterTable.value (250), levelBefore);

    ASSERT_TRUE (backend.waitUntilDelivered ("tamro-out", hangLimitMilliseconds));
    const auto edits = instrument.getAddressedEdits();
    ASSERT_EQ (edits.size(), 1u);
    EXPECT_EQ (edits[0].channel, 15);
    EXPECT_EQ (edits[0].kind, 1);
    // The address and the value -1 are taken as the emulator parses the edit.
    EXPECT_EQ (edits[0].address, (std::array<int, 4> { 0, 1, 0, 20 }));
    EXPECT_EQ (edits[0].value, -1);

    // Stage 2 overrides stage 1; the reply counts in transfer mode too.
    engine.bulkMode = true;
    // A second reply, received in transfer mode, still renames the model. The check that follows
    // shows it is not diverted to the transfer receiver.
    receive ({ 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x07, 0x41, 0x40, 0x03, 0x0A, 0, 0, 0, 0, 0xF7 });
    EXPECT_EQ (engine.getModelName(), "TAMRO");
    EXPECT_EQ (engine.takeStatusEvents(), (std::vector<juce::uint32> { onLine }));
    EXPECT_EQ (engine.model.transferReceiver->getNumPending(), 0);

    // A short reply keeps the name but still puts the instrument on line.
    receive ({ 0xF0, 0x7E, 0x00, 0x06, 0x02, 0xF7 });
    EXPECT_EQ (engine.getModelName(), "TAMRO");
    EXPECT_EQ (engine.takeStatusEvents(), (std::vector<juce::uint32> { onLine }));
}

TEST_F (MidiInputTest, OwnRequestThroughALoopbackIsNoReplyAndMutedInputHearsNothing)
{
    // An identity request echoed back, and a message with the other universal header, must not
    // count as replies: no status event and no model name.
    receive ({ 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 });
    receive ({ 0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7 });
    EXPECT_TRUE (engine.takeStatusEvents().empty());
    EXPECT_TRUE (engine.getModelName().isEmpty());

    // While the input is muted even a valid identity reply and a note are ignored, and so no edit
    // goes out to the instrument.
    engine.inputMute.start();
    ASSERT_TRUE (engine.inputMuted());
    receive (InstrumentEmulator::tamroIdentityReply());
    receive ({ 0x90, 60, 100 });
    EXPECT_TRUE (engine.takeStatusEvents().empty());
    EXPECT_TRUE (engine.getModelName().isEmpty());

    ASSERT_TRUE (backend.waitUntilDelivered ("tamro-out", hangLimitMilliseconds));
    EXPECT_TRUE (instrument.getAddressedEdits().empty());
}

TEST_F (MidiInputTest, ChannelMessagesBecomeStatusEventsAndParameterValues)
{
    struct Case
    {
        Bytes message;
        std::vector<juce::uint32> status;
        std::vector<juce::uint64> events;
        std::vector<HostChange> host;
    };

    // The packed status word is status, channel, then the two data bytes. For 92 3C 64 that gives
    // 0x90023C64. A note-on with velocity 0 is reported as a note-off. Pitch bend 0x00, 0x40 is
    // combined into 0x40 << 7 = 0x2000.
    const Case cases[] = {
        { { 0x92, 60, 100 }, { 0x90023C64 }, {}, {} },
        { { 0x82, 60, 64 }, { 0x80023C00 }, {}, {} },
        { { 0x92, 61, 0 }, { 0x80023D00 }, {}, {} },
        { { 0xE2, 0x00, 0x40 }, { 0xE0022000 }, {}, {} },
        { { 0xE5, 0x7F, 0x7F }, { 0xE0053FFF }, {}, {} },
        { { 0xB1, 7, 100 }, {}, { event (391, 100) }, { { 391, 100 } } },
        { { 0xB1, 7, 100 }, {}, {}, {} }, // unchanged
        { { 0xB0, 1, 100 }, { 0xB0000164 }, { event (257, 100) }, { { 257, 100 } } },
        { { 0xB0, 1, 100 }, { 0xB0000164 }, {}, {} }, // the wheel is mirrored even unchanged
        { { 0xB0, 0, 5 }, {}, {}, {} },
        { { 0xB0, 123, 0 }, {}, {}, {} },
        { { 0xA0, 60, 10 }, {}, {}, {} }, // pressure
        { { 0xD0, 10 }, {}, {}, {} },
        { { 0xF8 }, {}, {}, {} },
        // Cut short or with a stray status byte inside: dropped.
        { { 0x90, 60 }, {}, {}, {} },
        { { 0xB1, 7, 0x90 }, {}, {}, {} },
        { { 0xB1, 0x87, 5 }, {}, {}, {} },
        { { 0xE0 }, {}, {}, {} },
    };

    // The cases run in order and share engine state, so the unchanged-controller rows rely on the
    // row just before them having set the value.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString (c.message.data(), (int) c.message.size()).toStdString());
        receive (c.message);
        EXPECT_EQ (engine.takeStatusEvents(), c.status);
        EXPECT_EQ (engine.takeParameterEvents(), c.events);
        EXPECT_EQ (engine.takeHostChanges(), c.host);
    }

    // Only the controller case that changed a value left it in the table; the repeat and the
    // malformed messages did not overwrite it.
    EXPECT_EQ (engine.parameterTable.value (391), 100);
}

TEST_F (MidiInputTest, ProgramChangesWithTheirBankSelect)
{
    for (const bool viaAutomation : { true, false })
    {
        SCOPED_TRACE (viaAutomation ? "through the host path" : "directly");
        engine.programChangeViaAutomation = viaAutomation;
        // Each pass uses its own channel, so the program the first pass stored cannot make the
        // second pass's first change look like a repeat.
        const auto channel = viaAutomation ? 3 : 4;
        const auto status = (uint8_t) (0xC0 + channel);
        const auto controller = (uint8_t) (0xB0 + channel);
        const auto row = ParameterTable::mixerRowOf (channel, MixerRow::program);

        // The program number is bank select LSB times 128 plus the program byte: bank 1 and
        // program 5 give 133. The host gets the two halves as separate changes, on the rows three
        // and four past the program row.
        receive ({ controller, 32, 1 });
        receive ({ status, 5 });
        EXPECT_EQ (engine.parameterTable.value (row), 133);
        EXPECT_EQ (engine.loadedPrograms[(size_t) channel].load(), 133);
        EXPECT_EQ (engine.takeHostChanges(), (std::vector<HostChange> { { row + 3, 1 }, { row + 4, 5 } }));
        // Through the host path no parameter event is queued directly; the direct path queues
        // exactly one.
        EXPECT_EQ (engine.takeParameterEvents(), viaAutomation ? std::vector<juce::uint64> {} : std::vector<juce::uint64> { event (row, 133) });
        EXPECT_EQ (engine.programChangeMemory[(size_t) channel], 5);

        // The same program again does nothing.
        receive ({ status, 5 });
        EXPECT_TRUE (engine.takeHostChanges().empty());
        EXPECT_TRUE (engine.takeParameterEvents().empty());

        // Bank 0 program 0 and the banks past 8191 name no program.
        receive ({ controller, 32, 0 });
        receive ({ status, 0 });
        receive ({ controller, 32, 64 });
        receive ({ status, 0 });
        receive ({ controller, 32, 127 });
        receive ({ status, 127 });
        EXPECT_EQ (engine.parameterTable.value (row), 133);
        EXPECT_TRUE (engine.takeHostChanges().empty());
        EXPECT_TRUE (engine.takeParameterEvents().empty());

        // The highest program is taken.
        receive ({ controller, 32, 63 });
        receive ({ status, 127 });
        EXPECT_EQ (engine.parameterTable.value (row), 8191);
        drain();
    }
}

TEST_F (MidiInputTest, CopyToTheHost)
{
    engine.copyInstrumentMidiToHost = true;

    // Bank select, modulation, all-notes-off, notes and program changes are copied. Volume, bend,
    // pressure, real-time bytes, SysEx and a cut-off note are not. The not-copied list is sent
    // first, so any copy of them would show up at the front.
    const std::vector<Bytes> copied { { 0xB0, 0, 1 }, { 0xB0, 1, 2 }, { 0xB0, 32, 3 }, { 0xB0, 123, 0 }, { 0x90, 60, 100 }, { 0x80, 60, 0 }, { 0x90, 61, 0 }, { 0xC2, 7 } };
    const std::vector<Bytes> notCopied { { 0xB0, 7, 1 }, { 0xE0, 0, 64 }, { 0xA0, 60, 1 }, { 0xD0, 1 }, { 0xF8 }, { 0xFA }, { 0xF0, 0x07, 0x46, 0x03, 0x00, 0x0D, 0xF7 }, { 0x90, 60 } };

    for (const auto& m : notCopied)
        receive (m);

    for (const auto& m : copied)
        receive (m);

    EXPECT_EQ (toHost(), copied);

    // Entries older than half a second go with the next addition.
    receive ({ 0x90, 62, 1 });
    // Moving the clock 501 ms past the first note makes it older than half a second, so it is
    // dropped when the next note is added.
    now += 501;
    receive ({ 0x90, 63, 1 });
    EXPECT_EQ (toHost(), (std::vector<Bytes> { { 0x90, 63, 1 } }));

    // While copying, the instrument's clock is ignored altogether, even in
    // the middle of a SysEx message that comes in pieces.
    drain();
    // A SysEx split across three deliveries with a clock byte in the middle must produce nothing
    // for the host.
    receive ({ 0xF0, 0x07, 0x46, 0x03, 0x00, 0x0D });
    receive ({ 0xF8 });
    receive ({ 0xF7 });
    EXPECT_TRUE (toHost().empty());

    engine.copyInstrumentMidiToHost = false;
    receive ({ 0x90, 64, 1 });
    EXPECT_TRUE (toHost().empty());
}

TEST_F (MidiInputTest, TransferRepliesGoToTheReceiverAndOnlyThey)
{
    auto& fifo = *engine.model.transferReceiver;
    // Clears replies left over from opening, so the counts below see only this test's messages.
    fifo.clearPending();

    const Bytes zReply { 0xF0, 0x07, 0x46, 0x03, 0x00, 0x5A, 0x03, 0x00, 0xF7 };
    receive (zReply);
    ASSERT_EQ (fifo.getNumPending(), 1);
    std::vector<uint8_t> taken;
    ASSERT_TRUE (fifo.takeNext (taken));
    EXPECT_EQ (taken, zReply);

    // '[' outside transfer mode is dropped; inside, every instrument message
    // is handed over and the model is left alone.
    receive ({ 0xF0, 0x07, 0x46, 0x03, 0x00, 0x5B, 0x03, 0x00, 0xF7 });
    EXPECT_EQ (fifo.getNumPending(), 0);

    engine.bulkMode = true;
    // In transfer mode a master data message is only queued. The block and the loaded program of
    // channel 0 must keep the values they had.
    const auto blockBefore = engine.model.master->getBlock (4);
    const auto master = dataMessage (0x04, 0x00, 3, 0x00, packed (masterPrograms ({ 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9 })));
    receive (master);
    EXPECT_EQ (fifo.getNumPending(), 1);
    EXPECT_TRUE (engine.model.master->getBlock (4) == blockBefore);
    EXPECT_EQ (engine.loadedPrograms[0].load(), 1);
    fifo.clearPending();
    engine.bulkMode = false;

    // Transfer replies that come in pieces are joined first.
    receive ({ 0xF0, 0x07, 0x46 });
    receive ({ 0x03, 0x00, 0x5A, 0x03 });
    receive ({ 0x00, 0xF7 });
    ASSERT_TRUE (fifo.takeNext (taken));
    EXPECT_EQ (taken, zReply);
}

TEST_F (MidiInputTest, MasterDataSetsTheChannelsPrograms)
{
    std::array<int, 16> programs {};
    for (size_t c = 0; c < 16; ++c)
        programs[c] = 1 + (int) c * 10;

    // Channels 0 and 5 already hold program 1, and channels 2 and 3 are refused, so 16 - 4 = 12
    // channels change, each with two host changes.
    programs[2] = 0; // an empty entry names no program
    programs[3] = 9000; // nor does one past the bank
    programs[5] = 1; // already on the channel

    const auto block = masterPrograms (programs);
    receive (dataMessage (0x04, 0x00, 3, 0x00, packed (block)));

    EXPECT_EQ (asBytes (engine.model.master->getBlock (4)), block);

    for (int c = 0; c < 16; ++c)
    {
        const auto expected = (c == 2 || c == 3 || c == 5) ? 1 : programs[(size_t) c];
        EXPECT_EQ (engine.parameterTable.value (ParameterTable::mixerRowOf (c, MixerRow::program)), expected) << c;
    }

    EXPECT_TRUE (engine.takeParameterEvents().empty());
    const auto host = engine.takeHostChanges();
    EXPECT_EQ (host.size(), 2u * 12u); // bank and number halves of the 12 changed channels

    // Byte 11 other than 1: the block stays, the programs still follow it.
    engine.applyParameterValue (ParameterTable::mixerRowOf (0, MixerRow::program), 77, false);
    auto ignored = dataMessage (0x04, 0x00, 3, 0x00, packed (masterPrograms ({})));
    // The stored block stays, yet channel 0 goes back from 77 to 1. The programs are taken from
    // the stored block, not from the all-zero payload.
    ignored[11] = 0;
    receive (ignored);
    EXPECT_EQ (asBytes (engine.model.master->getBlock (4)), block);
    EXPECT_EQ (engine.parameterTable.value (ParameterTable::mixerRowOf (0, MixerRow::program)), 1);

    // A short block reaches only the channels whose entries it holds.
    engine.applyParameterValue (ParameterTable::mixerRowOf (1, MixerRow::program), 77, false);
    // Eleven bytes hold channel 0's entry (0x0030 = 48) but not all of channel 1's, which needs
    // bytes 10 and 11, so channel 1 keeps 77.
    receive (dataMessage (0x04, 0x00, 3, 0x00, packed ({ 0, 0, 0x00, 0x30, 0, 0, 0, 0, 0, 0, 0x00 })));
    EXPECT_EQ (engine.parameterTable.value (ParameterTable::mixerRowOf (0, MixerRow::program)), 0x30);
    EXPECT_EQ (engine.parameterTable.value (ParameterTable::mixerRowOf (1, MixerRow::program)), 77);

    // The other sub-types replace their blocks and leave the programs alone.
    const Bytes other { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    receive (dataMessage (0x04, 0x00, 0, 0x00, packed (other)));
    receive (dataMessage (0x04, 0x00, 1, 0x00, packed ({ 7 })));
    // A single septet unpacks to no bytes, which leaves that block empty.
    receive (dataMessage (0x04, 0x00, 2, 0x00, { 0x55 })); // one septet: no bytes
    receive (dataMessage (0x04, 0x00, 4, 0x00, packed (other)));
    EXPECT_EQ (asBytes (engine.model.master->getBlock (3)), other);
    EXPECT_EQ (asBytes (engine.model.master->getBlock (2)), (Bytes { 7 }));
    EXPECT_TRUE (asBytes (engine.model.master->getBlock (1)).empty());
    EXPECT_EQ (engine.parameterTable.value (ParameterTable::mixerRowOf (1, MixerRow::program)), 77);
}

TEST_F (MidiInputTest, ProgramDataMessages)
{
    auto& edit15 = *engine.model.programEdits[15];
    const Bytes received { 10, 20, 30, 40, 50, 60, 70, 80, 90 };

    // Slot 15 and sub-type 6 store the unpacked bytes as the received block and set change kind
    // 36.
    receive (dataMessage (0x02, 15, 6, 0, packed (received)));
    EXPECT_EQ (asBytes (edit15.getReceivedBlock()), received);
    EXPECT_EQ (edit15.getChangeKind(), 36);

    // Slot 0x20, a channel of 16 or more and byte 11 other than 1 are not taken.
    receive (dataMessage (0x02, 0x20, 6, 0, packed ({ 1 })));
    receive (dataMessage (0x02, 16, 6, 0, packed ({ 1 })));
    auto notTaken = dataMessage (0x02, 15, 6, 0, packed ({ 1 }));
    notTaken[11] = 2;
    receive (notTaken);
    EXPECT_EQ (asBytes (edit15.getReceivedBlock()), received);

    // Sub-type 2 at its length and sub-type 4 only set the kind.
    auto& edit0 = *engine.model.programEdits[0];
    // 106 septets make a message of 12 + 106 + 1 = 119 bytes, which is taken. The 5-septet message
    // later is not, so the kind stays 33.
    receive (dataMessage (0x02, 0, 2, 0, Bytes (119 - 13, 0x11)));
    EXPECT_EQ (edit0.getChangeKind(), 35);
    receive (dataMessage (0x02, 0, 4, 0, Bytes (3, 0x11)));
    EXPECT_EQ (edit0.getChangeKind(), 33);
    receive (dataMessage (0x02, 0, 2, 0, Bytes (5, 0x11)));
    EXPECT_EQ (edit0.getChangeKind(), 33);

    // Command 13 and unknown commands do nothing.
    const auto programBytes = edit0.getProgramBytes();
    // Neither command may change the program bytes or store a received block.
    receive (dataMessage (0x0D, 0, 6, 0, packed (received)));
    receive (dataMessage (0x03, 0, 6, 0, packed (received)));
    EXPECT_TRUE (edit0.getProgramBytes() == programBytes);
    EXPECT_TRUE (edit0.getReceivedBlock().isEmpty());
}

TEST_F (MidiInputTest, MultiDataMessages)
{
    auto& common = engine.model.multi->getCommon();
    ASSERT_TRUE (common.isLongLayout());
    // 462 bytes is 68 + 394, so the sub-type 1 payload ends exactly at the end of the block.
    ASSERT_EQ ((int) common.getSize(), 462);
    const auto before = asBytes (common.getBytes());

    // Sub-type 0: the name area and 45 bytes at 23.
    Bytes part0 (45);
    for (size_t i = 0; i < part0.size(); ++i)
        part0[i] = (uint8_t) (200 + i);
    // Placed at 23, the last of the 45 bytes lands at common byte 67, so the zone count becomes 3.
    part0.back() = 3; // common byte 67: the zone count

    // Everything after the first zero in the 20-byte name area is stored as spaces, which is why
    // the expected name is padded.
    Bytes nameAndPart { 'N', 'e', 'w', ' ', 'M', 'u', 'l', 't', 'i', 0, 'x', 'y' };
    nameAndPart.resize (20, 'z');
    const auto septets0 = packed (part0);
    ASSERT_EQ (septets0.size(), 52u);
    auto body = nameAndPart;
    body.insert (body.end(), septets0.begin(), septets0.end());
    const auto message0 = dataMessage (0x0B, 0, 0, 0, body);
    // The length is 12 + 20 name bytes + 52 septets + 1 = 85.
    ASSERT_EQ (message0.size(), 85u);
    receive (message0);

    auto expected = before;
    const std::string name = "New Multi           ";
    std::copy (name.begin(), name.end(), expected.begin());
    std::copy (part0.begin(), part0.end(), expected.begin() + 23);
    EXPECT_EQ (asBytes (common.getBytes()), expected);

    // Sub-type 1: 394 bytes at 68, to the end of the block.
    Bytes part1 (394);
    for (size_t i = 0; i < part1.size(); ++i)
        part1[i] = (uint8_t) (i * 7);
    const auto message1 = dataMessage (0x0B, 0, 1, 0, packed (part1));
    // 394 bytes pack to 56 * 8 + 3 = 451 septets, and 12 + 451 + 1 = 464.
    ASSERT_EQ (message1.size(), 464u);
    receive (message1);
    std::copy (part1.begin(), part1.end(), expected.begin() + 68);
    EXPECT_EQ (asBytes (common.getBytes()), expected);

    // Wrong lengths change nothing.
    auto longer = message0;
    // One extra septet makes the sub-type 0 message one byte too long, so it is rejected whole;
    // 393 bytes fall one short for sub-type 1.
    longer.insert (longer.end() - 1, 0x00);
    receive (longer);
    receive (dataMessage (0x0B, 0, 1, 0, packed (Bytes (393, 1))));
    EXPECT_EQ (asBytes (common.getBytes()), expected);

    // Sub-type 2: a zone up to the zone count plus one, below 16.
    const auto zoneCount = common.getZoneCount();
    ASSERT_LT (zoneCount + 1, 16);
    const Bytes zone { 1, 2, 3, 4, 5, 6, 7, 8 };
    // With a zone count of 3, zone 4 is accepted; zone 5, past count plus one, is left untouched.
    receive (dataMessage (0x0B, 0, 2, (uint8_t) (zoneCount + 1), packed (zone)));
    EXPECT_EQ (asBytes (engine.model.multi->getZone (zoneCount + 1)->getData()), zone);

    if (zoneCount + 2 < 16)
    {
        const auto untouched = engine.model.multi->getZone (zoneCount + 2)->getData();
        receive (dataMessage (0x0B, 0, 2, (uint8_t) (zoneCount + 2), packed (zone)));
        EXPECT_TRUE (engine.model.multi->getZone (zoneCount + 2)->getData() == untouched);
    }

    // A negative zone byte is refused.
    receive (dataMessage (0x0B, 0, 2, 0xFF, packed (zone)));
    receive (dataMessage (0x0B, 0, 2, 0x7F, packed (zone)));
    EXPECT_EQ (asBytes (common.getBytes()), expected);
}
