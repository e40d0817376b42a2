/*
 * Drives MIDI_PORTS_Control through a virtual MIDI backend and a hand-driven clock, sending the
 * message built for each ParameterTable row and comparing the recorded output with bytes worked
 * out independently in expectedFor. Mixer rows become a run of seven controller changes or a
 * program-select SysEx, controller rows a single controller change, and the multi and playing-mode
 * globals a SysEx or a run. Further tests check which blocks are delayed and at what rate, and
 * that nothing is recorded while the output is closed although program selects are still held.
 */
#include "engine/MIDI_PORTS_Control.h"
#include "params/ParameterTable.h"
#include "standins/VirtualMidiBackend.h"
#include "support/ManualPortsClock.h"

#include <gtest/gtest.h>

namespace
{
using Bytes = std::vector<uint8_t>;

struct ParameterSendFixture : public ::testing::Test
{
    // The table is built before any row lookup, and output 0 is the only one the backend lists, so
    // every send goes to tamro-out; the timer is set to be driven by hand and send calls
    // timerCallback itself.
    ParameterSendFixture()
    {
        table.build();
        backend.addOutput ("Tamro", "tamro-out");
        ports.updateDeviceList (false);
        ports.openOutput (0);
        ports.setTimerDrivenByHand (true);
    }

    /** What the row puts out for the value, one entry per block. */
    std::vector<VirtualMidiBackend::RecordedBlock> send (int row, int value, int delay = 0, double rate = 0.0)
    {
        backend.clearRecordedBlocks ("tamro-out");
        ports.sendParameterMessage (InstrumentProtocol::buildParameterMessage (InstrumentProtocol::ParameterRowColumns::of (table, row), value), delay, rate);
        // Blocks are read before timerCallback runs, so only what sendParameterMessage itself
        // produced is returned.
        auto blocks = backend.getRecordedBlocks ("tamro-out");

        // Program selects leave the channel marked; clear the marks so that
        // every row starts from the same state.
        ports.timerCallback();
        backend.clearRecordedBlocks ("tamro-out");
        return blocks;
    }

    ParameterTable table;
    VirtualMidiBackend backend;
    ManualPortsClock clock { 5000.0 };
    // Declared after backend and clock, which it takes by reference; members are built in
    // declaration order, so moving it above them would hand it unconstructed objects.
    MIDI_PORTS_Control ports { backend, clock };
};

/** What a row should send, written out from the protocol's tables. */
std::vector<Bytes> expectedFor (int row, int value)
{
    // Seven controller changes on the row's channel: 110 carries the kind, 111 to 114 the four
    // address numbers, and 118 and 119 the value offset by 8192 and split into 7-bit halves. For
    // value 10 the sum is 8202, giving 64 and 10; for -8192 it is 0, giving 0 and 0.
    auto edit = [] (int channel, int kind, std::array<int, 4> a, int v)
    {
        const auto status = (uint8_t) (0xB0 + std::min (channel, 15));
        const auto sum = v + 8192;
        return std::vector<Bytes> { { status, 110, (uint8_t) kind },
                                    { status, 111, (uint8_t) a[0] },
                                    { status, 112, (uint8_t) a[1] },
                                    { status, 113, (uint8_t) a[2] },
                                    { status, 114, (uint8_t) a[3] },
                                    { status, 118, (uint8_t) ((sum / 128) & 0x7F) },
                                    { status, 119, (uint8_t) ((sum % 128) & 0x7F) } };
    };

    // Rows before 0 or past the table send nothing, which the main loop tests with row -1 and row
    // numRows.
    if (row < 0 || row >= ParameterTable::numRows)
        return {};

    if (row < ParameterTable::firstControllerRow)
    {
        // Each channel owns 16 consecutive mixer rows; row 25, for example, is channel 1, slot 9.
        const auto channel = row / 16;

        switch (row % 16)
        {
            case 0:
                return edit (channel, 1, { 0, 5, 0, 1 }, value);
            case 1:
                return edit (channel, 1, { 0, 5, 0, 0 }, value);
            case 3:
                return edit (channel, 1, { 0, 5, 1, 1 }, value);
            case 4:
                return edit (channel, 1, { 0, 5, 0, 2 }, value);
            case 6:
                return edit (channel, 1, { 0, 5, 2, 1 }, value);
            case 7:
                return edit (channel, 1, { 0, 5, 0, 3 }, value);
            case 9:
            {
                auto messages = edit (channel, 1, { 0, 1, 0, 22 }, value);
                // Slot 9 is preceded by controller 10 with the value moved up by 63 and held to
                // 0..127: -63 and below give 0, 0 gives 63, 64 and above give 127.
                messages.insert (messages.begin(), Bytes { (uint8_t) (0xB0 + channel), 10, (uint8_t) (value <= -63 ? 0 : std::min (127, value + 63)) });
                return messages;
            }
            case 10:
                return edit (channel, 1, { 0, 1, 0, 20 }, value);
            case 11:
            {
                // The program select is one SysEx with the program clamped to 1..8191 and split
                // into 7-bit halves; 300 gives 2 and 44, and 0 clamps to 1, giving 0 and 1.
                const auto program = std::clamp (value, 1, 8191);
                return { { 0xF0, 0x07, 0x46, 0x03, 0x00, 0x20, (uint8_t) channel, (uint8_t) (program / 128), (uint8_t) (program % 128), 0xF7 } };
            }
            default:
                return {}; // FxAlloc, Aux1Out, Aux2Out, Solo, Mute, the program halves
        }
    }

    if (row < ParameterTable::firstGlobalRow)
    {
        // Controller rows come 128 per channel, one per controller number, and only the low 7 bits
        // of the value go out, so 130 sends 2.
        const auto channel = (row - ParameterTable::firstControllerRow) / 128;
        const auto controller = (row - ParameterTable::firstControllerRow) % 128;
        return { { (uint8_t) (0xB0 + channel), (uint8_t) controller, (uint8_t) (value & 0x7F) } };
    }

    switch (row - ParameterTable::firstGlobalRow)
    {
        case 0:
        {
            const auto multi = std::clamp (value, 1, 8191);
            return { { 0xF0, 0x07, 0x46, 0x03, 0x00, 0x11, (uint8_t) (multi / 128), (uint8_t) (multi % 128), 0xF7 } };
        }
        case 1:
            // Playing mode sends only for values 1 and 2, as a run on channel 0 with kind 12.
            return value == 1 || value == 2 ? edit (0, 12, { 0, 0, 0, 11 }, value) : std::vector<Bytes> {};
        default:
            return {}; // the effect overrides and the multi halves
    }
}
} // namespace

TEST_F (ParameterSendFixture, EveryRowSendsWhatItsSendTypeGives)
{
    // The row count pins the layout expectedFor is written against; if it changes, the test stops
    // here instead of every later expectation going off by rows.
    ASSERT_EQ (table.size(), 2314);
    int rowsThatSend = 0;

    for (int row = -1; row <= ParameterTable::numRows; ++row)
    {
        const auto low = table.minValue (row), high = table.maxValue (row);

        // Each row is tried at both ends of its range, its middle, and one past each end, so
        // clamping and out-of-range values are covered too.
        for (auto value : { low, high, (low + high) / 2, low - 1, high + 1 })
        {
            const auto expected = expectedFor (row, value);
            const auto blocks = send (row, value);

            if (expected.empty())
            {
                EXPECT_TRUE (blocks.empty()) << "row " << row << " value " << value;
                continue;
            }

            // One call, one block, one due time: the messages leave together.
            ASSERT_EQ (blocks.size(), 1u) << "row " << row << " value " << value;
            std::vector<Bytes> sent;

            for (const auto& m : blocks[0].messages)
            {
                sent.push_back (m.bytes);
                // Every message sits at sample position 0 of its block, so timing lives only in
                // the block's due time.
                EXPECT_EQ (m.samplePosition, 0);
            }

            EXPECT_EQ (sent, expected) << "row " << row << " value " << value;
        }

        // A row counts as sending if its top value gives any bytes; the total is 16 x 137 + 2 =
        // 2194.
        if (! expectedFor (row, table.maxValue (row)).empty())
            ++rowsThatSend;
    }

    // 16 channels x (8 mixer rows + Program + 128 controllers) + Multi + playing mode.
    EXPECT_EQ (rowsThatSend, 16 * (8 + 1 + 128) + 2);
}

TEST_F (ParameterSendFixture, PlayingModeSendsOnlyForItsTwoModes)
{
    const auto row = ParameterTable::globalRowOf (GlobalRow::playingMode);

    for (int value = -2; value <= 5; ++value)
        EXPECT_EQ (send (row, value).size(), value == 1 || value == 2 ? 1u : 0u) << value;

    // Value 2 with a 40 ms delay at 48 kHz still comes due at the clock's 5000 ms, and its last
    // message carries 8194, that is 64 and 2.
    const auto multiMode = send (row, 2, 40, 48000.0);
    ASSERT_EQ (multiMode.size(), 1u);
    EXPECT_EQ (multiMode[0].messages[0].bytes, (Bytes { 0xB0, 110, 12 }));
    EXPECT_EQ (multiMode[0].messages[6].bytes, (Bytes { 0xB0, 119, 2 }));
    EXPECT_EQ (multiMode[0].dueMs, 5000.0); // at once: the delay does not apply
}

TEST_F (ParameterSendFixture, DelayAppliesToControllerBlocksOnly)
{
    // The high-resolution counter reads 0.25 ms past the clock's 5000, so a delayed block is due
    // at 5000 + 0.25 + 25 = 5025.25, while undelayed ones take the plain 5000.
    clock.setHighResolutionOffset (0.25);
    const auto level = ParameterTable::mixerRowOf (4, MixerRow::level);
    const auto controller = ParameterTable::controllerRowOf (4, 7);

    struct Case
    {
        int row, delay;
        double rate, due, blockRate;
    };

    for (const auto& c : std::vector<Case> {
             { level, 25, 48000.0, 5025.25, 48000.0 }, // high-resolution counter + delay, the caller's rate
             { controller, 25, 48000.0, 5025.25, 48000.0 },
             { level, 25, 0.0, 5025.25, 1000.0 }, // a rate of 0 or less counts as 1000 Hz
             { level, 25, -44100.0, 5025.25, 1000.0 },
             { level, 0, 48000.0, 5000.0, 1000.0 }, // no delay: the millisecond counter, 1000 Hz
             { controller, -10, 96000.0, 5000.0, 1000.0 },
             { ParameterTable::mixerRowOf (4, MixerRow::program), 25, 48000.0, 5000.0, 1000.0 }, // selects go out at once
             { ParameterTable::globalRowOf (GlobalRow::multi), 25, 48000.0, 5000.0, 1000.0 } })
    {
        const auto blocks = send (c.row, 10, c.delay, c.rate);
        ASSERT_EQ (blocks.size(), 1u) << c.row;
        EXPECT_EQ (blocks[0].dueMs, c.due) << c.row << " delay " << c.delay;
        EXPECT_EQ (blocks[0].samplesPerSecond, c.blockRate) << c.row << " delay " << c.delay;
    }
}

TEST_F (ParameterSendFixture, NothingGoesOutWithoutAnOpenOutput)
{
    ports.closePort (false, 0);
    ASSERT_FALSE (ports.isOutputOpen());

    // One row of each kind that sends: row 250 (channel 15, slot 10), row 9 (channel 0, slot 9), a
    // controller row and both sending globals.
    for (auto row : { 250, 9, ParameterTable::controllerRowOf (0, 1), ParameterTable::globalRowOf (GlobalRow::multi), ParameterTable::globalRowOf (GlobalRow::playingMode) })
        EXPECT_TRUE (send (row, 1).empty()) << row;

    // The held select is kept all the same.
    ports.sendParameterMessage (InstrumentProtocol::buildParameterMessage (InstrumentProtocol::ParameterRowColumns::of (table, ParameterTable::mixerRowOf (3, MixerRow::program)), 300), 0, 0.0);
    // Program 300 is held as the halves 2 and 44, the same ones the SysEx would carry.
    const auto held = ports.getHeldSelect (3);
    EXPECT_EQ (held.high, 2);
    EXPECT_EQ (held.low, 44);
    EXPECT_EQ (held.flag, 1);
    EXPECT_TRUE (backend.getRecordedBlocks ("tamro-out").empty());
}
