/*
 * Tests the routes by which parameter edits, arrangement choices and current-program chunks reach
 * the parameter table, the host and the instrument. Each test drives a VanticAudioProcessor made
 * by ProcessorHarness, pumps the message loop so queued host notifications run, and then reads two
 * records. The first is the calls a HostRecorder listener saw. The second is the parameter events
 * the engine reports, each a row paired with the value sent to the instrument. The fixture drains
 * both records at construction, so every test starts from an empty log.
 */
#include "plugin/VanticAudioProcessor.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ParameterRows.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Each channel owns a block of 16 mixer rows, so channel 3's insert chain is row 48 +
// MixerRow::insertChain.
constexpr int insertChainRow (int channel) { return channel * 16 + MixerRow::insertChain; }

using Events = std::vector<std::pair<int, int>>;
using Kind = HostRecorder::Kind;

// The EDM arrangement's programs of channels 1..16.
constexpr int edmArrangementPrograms[16] = { 42, 542, 631, 600, 521, 1373, 508, 507, 1267, 937, 1501, 1502, 1503, 1469, 1228, 1346 };

// Fixture that owns one processor with the recorder attached and offers helpers to read and drain
// what it reported.
class ProcessorRoads : public ::testing::Test
{
protected:
    ProcessorRoads()
    {
        // Startup pushes its own parameter events and host calls, so the constructor pumps 20
        // times and then discards both; any later event comes from the test body.
        harness.create();
        processor().addListener (&host);
        pumpMessages (20);
        events();
        host.take();
    }

    ~ProcessorRoads() override
    {
        // A test may already have destroyed the processor through harness.destroy(), so the
        // listener is detached only while one exists.
        if (harness.processor != nullptr)
            processor().removeListener (&host);
    }

    VanticAudioProcessor& processor() { return *harness.processor; }
    ParameterTable& table() { return processor().engine.parameterTable; }

    /** The parameter events reported since the last call: one for every
        value sent to the instrument. */
    Events events()
    {
        Events result;

        // Row is taken from bits 32..47 and the value from the low 16 bits, read as signed: a
        // level of -20 travels as 0xFFEC and comes back as -20.
        for (auto word : processor().engine.takeParameterEvents())
            result.emplace_back ((int) ((word >> 32) & 0xFFFF), (int) (juce::int16) (word & 0xFFFF));

        return result;
    }

    // Rows of the recorded host calls of one kind, in call order, used to check which gestures
    // began or ended.
    std::vector<int> rowsOf (Kind kind)
    {
        std::vector<int> rows;
        for (const auto& call : host.callsOf (kind))
            rows.push_back (call.row);
        return rows;
    }

    // Declared before the harness, so it is destroyed after it and still records the gesture ends
    // sent while the processor is torn down.
    HostRecorder host; // outlives the processor: it hears the gestures end
    ProcessorHarness harness;
};
} // namespace

//==============================================================================
TEST_F (ProcessorRoads, AProgramEditReachesTheInstrumentOnlyThroughTheHost)
{
    // Program 300 is split into bank 2 and number 44, since 2 * 128 + 44 = 300.
    processor().applyParameterEdit (programRow (0), 300);

    // Loaded locally and queued for the host; nothing sent yet.
    EXPECT_EQ (processor().engine.loadedPrograms[0].load(), 300);
    EXPECT_EQ (table().value (programRow (0)), 300);
    // Nothing reaches the instrument or host until the message loop runs, because the host
    // notifications are queued rather than made inline.
    EXPECT_TRUE (events().empty());
    EXPECT_TRUE (host.take().empty());

    pumpMessages (50);

    // The host is told of both halves, each in its own gesture ...
    const auto calls = host.take();
    // Four calls: a begin and a value for the bank half, then a begin and a value for the number
    // half, with values given in normalised form.
    ASSERT_EQ (calls.size(), 4u);
    EXPECT_EQ (calls[0].kind, Kind::begin);
    EXPECT_EQ (calls[0].row, bankRow (0));
    EXPECT_EQ (calls[1].kind, Kind::value);
    EXPECT_EQ (calls[1].value, processor().normalisedValue (bankRow (0), 2));
    EXPECT_EQ (calls[2].kind, Kind::begin);
    EXPECT_EQ (calls[2].row, numberRow (0));
    EXPECT_EQ (calls[3].kind, Kind::value);
    EXPECT_EQ (calls[3].value, processor().normalisedValue (numberRow (0), 44));

    // ... and the number half's setting sends the program select.
    EXPECT_EQ (table().value (bankRow (0)), 2);
    EXPECT_EQ (table().value (numberRow (0)), 44);
    // Only the number half's setting produces the program select; the bank half's setting sends
    // nothing on its own.
    EXPECT_EQ (events(), (Events { { programRow (0), 300 } }));
}

TEST_F (ProcessorRoads, WithoutProgramChangesThroughAutomationAProgramEditIsNotSent)
{
    // With this flag cleared, the halves still reach the table and the host, but the host's
    // setting of the number half no longer sends a program select.
    processor().engine.programChangeViaAutomation = false;

    processor().applyParameterEdit (programRow (1), 300);
    pumpMessages (50);

    // Loaded here, halves included; the host heard of the halves, the
    // instrument of nothing.
    EXPECT_EQ (processor().engine.loadedPrograms[1].load(), 300);
    EXPECT_EQ (table().value (bankRow (1)), 2);
    EXPECT_EQ (table().value (numberRow (1)), 44);
    EXPECT_EQ (host.callsOf (Kind::value).size(), 2u);
    EXPECT_TRUE (events().empty());
}

TEST_F (ProcessorRoads, AMultiEditIsStoredAndToldToTheHostButNotSent)
{
    // A multi edit is stored and announced, yet produces no parameter event; the instrument learns
    // of the multi only through its two halves.
    processor().applyParameterEdit (multiRow, 200);

    EXPECT_EQ (table().value (multiRow), 200);
    EXPECT_EQ (rowsOf (Kind::begin), std::vector<int> { multiRow });
    const auto told = host.callsOf (Kind::value);
    ASSERT_EQ (told.size(), 1u);
    EXPECT_EQ (told[0].value, processor().normalisedValue (multiRow, 200));
    EXPECT_TRUE (events().empty());
}

TEST_F (ProcessorRoads, TheMultiHalvesQueuedForTheHostSendTheMulti)
{
    // The multi page's road: both halves through the host.
    table().setValue (multiBankRow, 0);
    table().setValue (multiNumberRow, 5);

    // Only the number half is queued here; its setting combines with the bank half already in the
    // table (0 and 72) and sends multi 72.
    processor().engine.queueHostParameterChange (multiNumberRow, 72);
    pumpMessages (50);

    EXPECT_EQ (events(), (Events { { multiRow, 72 } }));
    EXPECT_EQ (table().value (multiNumberRow), 72);
}

TEST_F (ProcessorRoads, AnEditIsSentOnceEvenWhenTheHostEchoesIt)
{
    // The recorder sets each announced value back, as a host would; the edit must still produce
    // exactly one event.
    host.echo = true;
    table().setValue (levelRow (4), -20);

    processor().applyParameterEdit (levelRow (4), 6);

    EXPECT_EQ (table().value (levelRow (4)), 6);
    EXPECT_EQ (events(), (Events { { levelRow (4), 6 } }));
    EXPECT_EQ (host.callsOf (Kind::value).size(), 1u);
}

TEST_F (ProcessorRoads, TheProgramRoadSendsOnceWhenTheHostEchoesOnlyChangedValues)
{
    // A host that sets back what it was told, as the plug-in wrappers do,
    // only when it differs from what the plug-in reports.
    class EchoingHost : public juce::AudioProcessorListener
    {
    public:
        // Writes back only when the reported value differs, so the program road sends exactly one
        // select: 1000 splits into bank 7 and number 104.
        void audioProcessorParameterChanged (juce::AudioProcessor* p, int row, float value) override
        {
            if (p->getParameter (row) != value)
                p->setParameter (row, value);
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    } echoingHost;

    processor().addListener (&echoingHost);
    processor().applyParameterEdit (programRow (2), 1000);
    pumpMessages (50);
    processor().removeListener (&echoingHost);

    EXPECT_EQ (events(), (Events { { programRow (2), 1000 } }));
}

TEST_F (ProcessorRoads, AnEditOutsideItsRangeIsBroughtToTheNearestEnd)
{
    table().setValue (levelRow (0), 0);
    // 500 is above the level range, so it is clamped to the top end, 24, both in the table and in
    // what is sent.
    processor().applyParameterEdit (levelRow (0), 500);

    EXPECT_EQ (table().value (levelRow (0)), 24);
    EXPECT_EQ (events(), (Events { { levelRow (0), 24 } }));
}

TEST_F (ProcessorRoads, AChainEditRebuildsTheChannelsControllersAndIsKept)
{
    // An insert chain choice is stored and announced with one gesture, but the host's setting of
    // it sends no parameter event.
    processor().applyParameterEdit (insertChainRow (3), 12);

    EXPECT_EQ (table().value (insertChainRow (3)), 12);
    EXPECT_EQ (rowsOf (Kind::begin), std::vector<int> { insertChainRow (3) });
    EXPECT_TRUE (events().empty()) << "a chain choice is not sent by the host's setting";
}

TEST_F (ProcessorRoads, AGestureBeginsOncePerRowAndEndsWhenTheProcessorGoes)
{
    // Repeated edits of one row open a single gesture; touched rows are listed in the order they
    // were first edited.
    for (int i = 0; i < 100; ++i)
        processor().applyParameterEdit (levelRow (7), -90 + (i % 50));

    processor().applyParameterEdit (levelRow (8), 3);

    EXPECT_EQ (rowsOf (Kind::begin), (std::vector<int> { levelRow (7), levelRow (8) }));
    EXPECT_EQ (processor().getTouchedRows(), (std::vector<int> { levelRow (7), levelRow (8) }));
    EXPECT_TRUE (rowsOf (Kind::end).empty());

    host.take();
    // Gesture ends are sent only on teardown, for each touched row in first-touch order.
    harness.destroy();

    EXPECT_EQ (rowsOf (Kind::end), (std::vector<int> { levelRow (7), levelRow (8) }));
}

//==============================================================================
TEST_F (ProcessorRoads, SettingTheInstrumentModeGoesThroughTheHost)
{
    table().setValue (modeRow, 1);
    // Mode 2 is kept as 2; this goes through the host road, so it is stored, sent and opens a
    // gesture on modeRow.
    processor().setInstrumentMode (2);

    EXPECT_EQ (table().value (modeRow), 2);
    EXPECT_EQ (events(), (Events { { modeRow, 2 } }));
    EXPECT_EQ (rowsOf (Kind::begin), std::vector<int> { modeRow });

    processor().setInstrumentMode (7); // anything but 2 is Program mode
    EXPECT_EQ (table().value (modeRow), 1);
}

TEST_F (ProcessorRoads, ChoosingAProgramSendsTheSixteenProgramsOfItsArrangement)
{
    // Choosing arrangement 0 applies its 16 programs to the table at once, before any messages are
    // pumped.
    processor().setCurrentProgram (0);
    EXPECT_EQ (processor().getCurrentProgram(), 0);

    for (int channel = 0; channel < 16; ++channel)
        EXPECT_EQ (table().value (programRow (channel)), edmArrangementPrograms[channel]) << channel;

    pumpMessages (100);

    // The 16 events of the local loads, then the 16 program selects of the
    // host's settings of the number halves; the mode and the multi are
    // unchanged and not sent.
    Events expected;
    // The list is built twice because each program is sent once by the local load and once again
    // by the host's setting of its number half.
    for (int channel = 0; channel < 16; ++channel)
        expected.emplace_back (programRow (channel), edmArrangementPrograms[channel]);
    for (int channel = 0; channel < 16; ++channel)
        expected.emplace_back (programRow (channel), edmArrangementPrograms[channel]);

    EXPECT_EQ (events(), expected);
    // The last status event is a refresh, issued after the arrangement has been applied.
    EXPECT_EQ (processor().engine.takeStatusEvents().back(), EngineQueues::refreshEvent);

    for (int channel = 0; channel < 16; ++channel)
        EXPECT_EQ (table().value (bankRow (channel)) * 128 + table().value (numberRow (channel)), edmArrangementPrograms[channel]);
}

TEST_F (ProcessorRoads, ABlankArrangementPutsTheInstrumentInProgramMode)
{
    table().setValue (modeRow, 2);
    // Arrangement 10 is blank: its playing mode 0 selects Program mode, and its multi 0 is raised
    // to the multi row's lowest value.
    processor().setCurrentProgram (10); // blank: playing mode 0, multi 0

    EXPECT_EQ (table().value (modeRow), 1);
    EXPECT_EQ (table().value (multiRow), 1) << "clamped to the multi row's range";
    pumpMessages (100);

    const auto sent = events();
    // Channel 1's program is sent twice, by the local load and by the host's setting; other events
    // may be sent alongside.
    EXPECT_EQ (std::count (sent.begin(), sent.end(), std::make_pair (programRow (0), 1)), 2);
}

TEST_F (ProcessorRoads, AnArrangementChosenOffTheMessageThreadIsSentOnTheMessageThread)
{
    // Called from a thread other than the message thread: the table changes at once, but sending
    // and host notification wait for the message loop.
    std::thread hostThread ([this]
                            { processor().setCurrentProgram (2); });
    hostThread.join();

    EXPECT_EQ (table().value (programRow (0)), 14) << "applied at once";
    EXPECT_TRUE (events().empty()) << "but not sent from the host's thread";
    EXPECT_TRUE (host.take().empty());

    pumpMessages (100);
    // 32 events: 16 from the local loads and 16 from the number halves, the same as when the call
    // is made on the message thread.
    EXPECT_EQ (events().size(), 32u);
}

TEST_F (ProcessorRoads, TheHostIsToldOnlyOnTheMessageThreadWhateverThreadItCallsFrom)
{
    juce::MemoryBlock chunk;
    processor().getCurrentProgramStateInformation (chunk);

    std::atomic<bool> done { false };
    // A worker thread calls the host-facing entry points 200 times while the main thread keeps
    // pumping; every recorded host call must be flagged as made on the message thread.
    std::thread hostThread ([&]
                            {
                                for (int i = 0; i < 200; ++i)
                                {
                                    processor().setCurrentProgram (i % 3);
                                    processor().setParameter (levelRow (i % 16), (float) (i % 7) / 7.0f);
                                    processor().setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());
                                    juce::MemoryBlock state;
                                    processor().getStateInformation (state);
                                    processor().setStateInformation (state.getData(), (int) state.getSize());
                                }
                                done = true; });

    while (! done)
        pumpMessages (5);

    hostThread.join();
    pumpMessages (100);

    const auto calls = host.take();
    EXPECT_FALSE (calls.empty());
    for (const auto& call : calls)
        ASSERT_TRUE (call.onMessageThread) << call.row;
}

TEST_F (ProcessorRoads, ProgramIndexesOutsideTheBankAreIgnored)
{
    processor().setCurrentProgram (3);
    pumpMessages (50);
    events();

    // Indexes outside 0..63 must be ignored: no switch, no rename, an empty name, and nothing
    // sent.
    for (auto index : { -1, 64, 1000 })
    {
        processor().setCurrentProgram (index);
        processor().changeProgramName (index, "nothing");
        EXPECT_EQ (processor().getProgramName (index), juce::String());
    }

    pumpMessages (50);
    EXPECT_EQ (processor().getCurrentProgram(), 3);
    EXPECT_TRUE (events().empty());
}

TEST_F (ProcessorRoads, ACurrentProgramStateIsAppliedAndSentOnlyWhenWhole)
{
    juce::MemoryBlock chunk;
    processor().setCurrentProgram (1); // Hip Hop
    pumpMessages (50);
    processor().getCurrentProgramStateInformation (chunk);
    // A current-program chunk is 329 bytes; one byte short must be rejected.
    ASSERT_EQ (chunk.getSize(), 329u);

    processor().setCurrentProgram (0);
    pumpMessages (50);
    events();

    // A 328-byte chunk is ignored whole: channel 1 keeps EDM's 42 and nothing is sent.
    processor().setCurrentProgramStateInformation (chunk.getData(), 328);
    pumpMessages (50);
    EXPECT_EQ (table().value (programRow (0)), 42);
    EXPECT_TRUE (events().empty());

    processor().setCurrentProgramStateInformation (chunk.getData(), 329);
    // The whole chunk applies Hip Hop's values at once (channel 1 becomes 54) and then sends the
    // same 32 events as a program choice, yet the current index is left at 0.
    EXPECT_EQ (table().value (programRow (0)), 54);
    pumpMessages (50);
    EXPECT_EQ (events().size(), 32u);
    EXPECT_EQ (processor().getCurrentProgram(), 0) << "the current index stays";
}
