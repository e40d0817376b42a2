/*
 * Runs the processor against a virtual MIDI backend with an emulated instrument on its ports, and
 * checks what the instrument receives after an edit from the host, the editor or a chosen
 * arrangement. The fixture opens the first output and input port, attaches a HostRecorder as
 * listener and settles, so each test starts with empty records. Edits reach the instrument only
 * once settle() delivers the host-change messages, which is why each check on the instrument
 * follows a settle().
 */
#include "plugin/VanticAudioProcessor.h"
#include "standins/VirtualMidiBackend.h"
#include "tests/support/EnginePorts.h"
#include "tests/support/InstrumentEmulator.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ParameterRows.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

// What reaches the instrument when the host, the editor or an arrangement
// sets a value: the processor over virtual ports with the emulated
// instrument at the other end.
namespace
{
constexpr int edmPrograms[16] = { 42, 542, 631, 600, 521, 1373, 508, 507, 1267, 937, 1501, 1502, 1503, 1469, 1228, 1346 };

class ProcessorInstrument : public ::testing::Test
{
protected:
    ProcessorInstrument()
    {
        backend.addOutput ("Tamro MIDI", "tamro-out");
        backend.addInput ("Tamro MIDI", "tamro-in");
        harness.create (&backend);
        auto& engine = processor().engine;
        // The list is refreshed and port 0 opened for each value of the flag. The backend holds
        // one output and one input, so index 0 is the only entry in each list.
        engine.ports->updateDeviceList (false);
        engine.ports->updateDeviceList (true);
        engine.openPort (false, 0);
        engine.openPort (true, 0);
        processor().addListener (&host);

        // Whatever opening the ports caused is not part of the tests.
        settle();
        instrument.clearRecords();
    }

    ~ProcessorInstrument() override { processor().removeListener (&host); }

    VanticAudioProcessor& processor() { return *harness.processor; }
    ParameterTable& table() { return processor().engine.parameterTable; }

    /** Delivers the host-change messages and waits for the output, held
        program selects included. */
    void settle() { ASSERT_TRUE (settleSends (backend, processor().engine)); }

    // Keeps only the channel and program of each select, so lists compare by value.
    static std::vector<std::pair<int, int>> selectsOf (const std::vector<InstrumentEmulator::ProgramSelect>& selects)
    {
        std::vector<std::pair<int, int>> result;
        for (const auto& s : selects)
            result.emplace_back (s.channel, s.program);
        return result;
    }

    VirtualMidiBackend backend; // outlives the processor
    HostRecorder host;
    ProcessorHarness harness;
    InstrumentEmulator instrument { backend, "tamro-out", "tamro-in" };
};
} // namespace

TEST_F (ProcessorInstrument, AProgramEditReachesTheInstrumentThroughTheHost)
{
    processor().applyParameterEdit (programRow (3), 300);
    // The edit alone sends nothing; it reaches the instrument only after settle() passes it
    // through the host path.
    EXPECT_TRUE (instrument.getProgramSelects().empty()) << "nothing before the host was told";

    settle();
    EXPECT_EQ (selectsOf (instrument.getProgramSelects()), (std::vector<std::pair<int, int>> { { 3, 300 } }));
}

TEST_F (ProcessorInstrument, WithoutProgramChangesThroughAutomationNoProgramIsSent)
{
    processor().engine.programChangeViaAutomation = false;
    processor().applyParameterEdit (programRow (3), 300);
    settle();

    EXPECT_TRUE (instrument.getProgramSelects().empty());
    EXPECT_EQ (instrument.getReceivedCount(), 0u);
}

TEST_F (ProcessorInstrument, AnEditEchoedByTheHostIsSentOnce)
{
    // With the host echoing the change back, the test still expects a single unbroken edit, not
    // two.
    host.echo = true;
    table().setValue (levelRow (2), -30);

    processor().applyParameterEdit (levelRow (2), 4);
    settle();

    const auto edits = instrument.getAddressedEdits();
    ASSERT_EQ (edits.size(), 1u);
    EXPECT_EQ (edits[0].channel, 2);
    EXPECT_EQ (edits[0].value, 4);
    EXPECT_FALSE (edits[0].broken);
}

TEST_F (ProcessorInstrument, HostAutomationOfALevelIsSentOnlyWhenItChanges)
{
    table().setValue (levelRow (0), -10);

    // Level spans -96..24, so 0.8 × 120 = 96 steps up from -96 gives 0. The second, equal setting
    // changes nothing and sends nothing.
    processor().setParameter (levelRow (0), 0.8f);
    processor().setParameter (levelRow (0), 0.8f);
    settle();

    const auto edits = instrument.getAddressedEdits();
    ASSERT_EQ (edits.size(), 1u);
    EXPECT_EQ (edits[0].value, 0);
}

TEST_F (ProcessorInstrument, TheMultiHalvesSetByTheHostSelectTheMulti)
{
    table().setValue (multiBankRow, 1);
    table().setValue (multiNumberRow, 5);

    processor().engine.queueHostParameterChange (multiNumberRow, 10);
    settle();

    // The multi number is bank × 128 + number: 1 × 128 + 10 = 138.
    EXPECT_EQ (instrument.getMultiSelects(), (std::vector<int> { 138 }));
}

TEST_F (ProcessorInstrument, AChosenArrangementSendsItsSixteenPrograms)
{
    processor().setCurrentProgram (0);
    settle();

    std::vector<std::pair<int, int>> expected;
    for (int channel = 0; channel < 16; ++channel)
        expected.emplace_back (channel, edmPrograms[channel]);

    // Program 0 is an arrangement whose sixteen programs go out one per channel, in channel order,
    // with no multi select and no mode edit.
    EXPECT_EQ (selectsOf (instrument.getProgramSelects()), expected);
    EXPECT_TRUE (instrument.getMultiSelects().empty()) << "Program mode: no multi";
    EXPECT_TRUE (instrument.getAddressedEdits().empty()) << "the playing mode is unchanged";
}

TEST_F (ProcessorInstrument, MultiModeGoesOutOnceAndMutesTheInput)
{
    table().setValue (modeRow, 1);

    processor().setInstrumentMode (2);
    // The input is muted as soon as the mode is set, before settle() delivers anything.
    EXPECT_TRUE (processor().engine.inputMuted());
    settle();

    const auto edits = instrument.getAddressedEdits();
    ASSERT_EQ (edits.size(), 1u);
    EXPECT_EQ (edits[0].kind, 12);
    EXPECT_EQ (edits[0].value, 2);
    EXPECT_EQ (processor().engine.model.instrumentMode.load(), 2);
}
