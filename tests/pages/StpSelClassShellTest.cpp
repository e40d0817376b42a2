/*
 * Drives the real editor end to end: SetUp builds the processor over a virtual MIDI backend with
 * an emulated instrument on its ports, open() builds MainComp on the MULTI tab, and each test
 * picks multis on the setup page's list, then checks the zone rows and the MIDI that reaches the
 * instrument. pick() dispatches the list's queued messages at once instead of waiting for a
 * message loop. settleAndTakeSent() drains everything sent so far, so a test calls it once to
 * discard earlier traffic before checking a later pick. open() must run before page(), zones() or
 * pick(), since they dereference comp.
 */
#include "pages/StpSelClass.h"

#include "editor/MainComp.h"
#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"
#include "plugin/VanticAudioProcessor.h"
#include "standins/VirtualMidiBackend.h"
#include "tests/support/EnginePorts.h"
#include "tests/support/FactoryModel.h"
#include "tests/support/InstrumentEmulator.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/RecordPayloads.h"
#include "tests/support/ZoneRowChecks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
/** The editor with its real multi page, opened on the MULTI tab, over a
    processor whose output reaches the emulated instrument. */
struct StpSelClassShell : public ::testing::Test
{
    void SetUp() override
    {
        // Every test here reads factory setups, so a build without them skips instead of failing.
        if (! FactoryModel::factoryBanksBuiltIn())
            GTEST_SKIP() << "no factory banks in this build";

        harness.create (&backend);
        engine().editorOpenedBefore = true;
        openVirtualInstrumentPorts (backend, engine());
        // Everything the processor sends out reaches this emulator, and takeSentToInstrument later
        // drains it from there.
        instrument = std::make_unique<InstrumentEmulator> (backend, "tamro-out", "tamro-in");
    }

    void open()
    {
        comp = std::make_unique<MainComp> (*harness.processor);
        // Registered so the editor hears engine state changes; TearDown unregisters it before the
        // editor is destroyed.
        engine().addStateListener (comp.get());
        comp->setSize (1028, 730);
        // Called directly so the pending asynchronous update is applied now, not on a message loop
        // the test never runs.
        comp->handleAsyncUpdate();
        comp->runTopBarCommand (MainComp::multiCommand);
        ASSERT_NE (comp->getSetupPage(), nullptr);
    }

    void TearDown() override
    {
        // Unregistering before reset() keeps the engine from holding a pointer to a destroyed
        // editor; comp stays null in a test that skipped before open().
        if (comp != nullptr)
            engine().removeStateListener (comp.get());
        comp.reset();
    }

    MidiCntrState& engine() { return harness.processor->engine; }
    StpSelClass& page() { return *comp->getSetupPage(); }
    ZonesArray& zones() { return page().getZones(); }

    /** A pick on the page's list: it selects the multi and previews it. */
    void pick (int multi)
    {
        // Selects by record number, not by list position; dispatching afterwards delivers the
        // preview that the selection queued.
        page().getGrid().selectByKey (multi, true);
        page().getGrid().dispatchPendingMessages();
    }

    /** What reached the instrument once the host halves and the latency
        delay have run. */
    std::vector<std::vector<uint8_t>> settleAndTakeSent()
    {
        // EXPECT rather than ASSERT, so a send that never settles is reported while the test still
        // checks what did arrive.
        EXPECT_TRUE (settleSends (backend, engine()));
        return takeSentToInstrument (backend, *instrument);
    }

    // Keeps only SysEx messages (starting with 0xF0) longer than five bytes whose sixth byte is
    // 0x11, the multi-select messages the pick tests compare, and drops every other message.
    static std::vector<std::vector<uint8_t>> multiSelects (const std::vector<std::vector<uint8_t>>& sent)
    {
        std::vector<std::vector<uint8_t>> result;
        std::copy_if (sent.begin(), sent.end(), std::back_inserter (result), [] (const auto& m)
                      { return m.size() > 5 && m[0] == 0xF0 && m[5] == 0x11; });
        return result;
    }

    VirtualMidiBackend backend;
    ProcessorHarness harness;
    std::unique_ptr<InstrumentEmulator> instrument;
    std::unique_ptr<MainComp> comp;
};
} // namespace

//==============================================================================
TEST_F (StpSelClassShell, FactorySetupOneFillsTheDisplayAndFiveRowsAndCoversTheMutedZones)
{
    open();
    pick (1);

    // trim() ignores any spaces around the name the display holds.
    EXPECT_EQ (page().getDisplay().getName().trim(), "Piano/AC Bass");
    EXPECT_EQ (zones().rowsInUse(), 5);

    // One entry per row: the expected program, low key, high key, and whether the row's veil
    // covers it; only the last three rows are covered.
    const struct
    {
        int program, low, high;
        bool covered;
    } rows[] = { { 1, 57, 127, false }, { 860, 0, 56, false }, { 0, 0, 127, true }, { 0, 0, 127, true }, { 1, 57, 127, true } };

    for (int i = 0; i < ZonesArray::numRows; ++i)
    {
        SCOPED_TRACE (i);
        auto& r = zones().row (i);
        expectZoneRowShows (r, rows[i].program, rows[i].low, rows[i].high);
        EXPECT_TRUE (r.programAssign.isVisible());
        EXPECT_FALSE (r.status.isVisible());
        // A veil counts as covering only while it is visible at x 0 or to the right; a visible
        // veil moved to a negative x does not count.
        EXPECT_EQ (r.veil.isVisible() && r.veil.getX() >= 0, rows[i].covered);

        // A covered row's controls cannot be reached: the courtain is hit.
        for (auto* c : { (juce::Component*) &r.programAssign, (juce::Component*) &r.keyLow, (juce::Component*) &r.keyHigh, (juce::Component*) &r.strip })
        {
            // Hit-testing the centre of each control shows what a click there would reach: the
            // veil on a covered row, and the control itself otherwise.
            auto* hit = zones().getComponentAt (c->getBounds().getCentre());
            EXPECT_EQ (hit == &r.veil, rows[i].covered);
            EXPECT_EQ (hit == c, ! rows[i].covered);
        }
    }

    // Filling the rows sent nothing to the instrument.
    settleAndTakeSent();
    // The settle above discards what opening and the first pick sent, so picking the same multi
    // again must send nothing.
    pick (1);
    EXPECT_TRUE (settleAndTakeSent().empty());
}

TEST_F (StpSelClassShell, StatusDecidesTheCourtainAndACountAboveFiveShowsFiveRows)
{
    using RecordPayloads::makeSetup;
    using RecordPayloads::makeZone;
    const auto zone = [] (int status)
    {
        RecordPayloads::ZoneSpec spec;
        spec.status = status;
        spec.lowKey = 10;
        spec.highKey = 20;
        return makeZone (spec).bytes;
    };

    // Replaces slot 30 of the type-155 bank with a seven-zone setup, so the page has a known multi
    // to show.
    auto* bank = engine().model.bankForType (155);
    ASSERT_NE (bank, nullptr);
    const int statuses = 30;
    ASSERT_TRUE (bank->replaceRecord (statuses, makeSetup ("Statuses", { zone (0), zone (1), zone (2), zone (3), zone (2), zone (2), zone (0) }), nullptr, 0));

    open();
    pick (statuses);

    EXPECT_EQ (zones().rowsInUse(), 5);
    // Seven zones still give five rows in use. Statuses 0,1,2,3,2 reach the rows as 1,1,2,2,2:
    // status 0 reads as 1 and 3 reads as 2. Only rows that read 1 are covered.
    const struct
    {
        int status;
        bool covered;
    } rows[] = { { 1, true }, { 1, true }, { 2, false }, { 2, false }, { 2, false } };
    for (int i = 0; i < ZonesArray::numRows; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (zones().row (i).status.value, rows[i].status);
        EXPECT_EQ (zones().row (i).veil.isVisible() && zones().row (i).veil.getX() >= 0, rows[i].covered);
    }
}

// Rows past the zones a multi holds read as zeros, muted, whatever the multi
// shown before them held.
TEST_F (StpSelClassShell, ASetupPromisingFiveZonesAndHoldingTwoShowsThreeMutedEmptyRows)
{
    using RecordPayloads::makeSetup;
    using RecordPayloads::makeZone;
    const auto zone = [] (int low, int high)
    {
        RecordPayloads::ZoneSpec spec;
        spec.status = 2;
        spec.lowKey = low;
        spec.highKey = high;
        spec.program = 40 + low;
        return makeZone (spec).bytes;
    };

    auto* bank = engine().model.bankForType (155);
    ASSERT_NE (bank, nullptr);
    const int fiveActive = 31, promisesFive = 32;
    // Picking fiveActive first fills all five rows with non-zero values, so the zeros shown later
    // for promisesFive cannot be left over from an empty page.
    ASSERT_TRUE (bank->replaceRecord (fiveActive, makeSetup ("Five Active", { zone (1, 2), zone (3, 4), zone (5, 6), zone (7, 8), zone (9, 10) }), nullptr, 0));
    // Holds two zones and is built with the extra arguments 0 and 5, the setup the test name says
    // promises five.
    ASSERT_TRUE (bank->replaceRecord (promisesFive, makeSetup ("Promises Five", { zone (20, 30), zone (31, 40) }, 0, 5), nullptr, 0));

    open();
    pick (fiveActive);
    pick (promisesFive);

    EXPECT_EQ (zones().rowsInUse(), 5);
    // Programs come from the lambda as 40 plus the low key: 40+20 = 60 and 40+31 = 71. The three
    // rows past the held zones read status 1 and all zeros.
    const struct
    {
        int status, program, low, high;
    } rows[] = { { 2, 60, 20, 30 }, { 2, 71, 31, 40 }, { 1, 0, 0, 0 }, { 1, 0, 0, 0 }, { 1, 0, 0, 0 } };

    for (int i = 0; i < ZonesArray::numRows; ++i)
    {
        SCOPED_TRACE (i);
        auto& r = zones().row (i);
        EXPECT_EQ (r.status.value, rows[i].status);
        expectZoneRowShows (r, rows[i].program, rows[i].low, rows[i].high);
        EXPECT_TRUE (r.programAssign.isVisible());
        // The veil lies over the low-key control only on status-1 rows.
        EXPECT_EQ (zones().getComponentAt (r.keyLow.getBounds().getCentre()) == &r.veil, rows[i].status == 1);
    }
}

TEST_F (StpSelClassShell, EachPickSendsOnlyTheMultiSelectOfTheHalfThatChanged)
{
    open();
    // Drains what opening the editor sent, so the first pick's messages are counted alone.
    settleAndTakeSent();

    // From a fresh start both halves differ from what is stored, and each
    // sends the select of the number the two stored halves make then.
    pick (5);
    const std::vector<std::vector<uint8_t>> both { { 0xF0, 0x07, 0x46, 0x03, 0x00, 0x11, 0x00, 0x01, 0xF7 },
                                                   { 0xF0, 0x07, 0x46, 0x03, 0x00, 0x11, 0x00, 0x05, 0xF7 } };
    // multiSelects drops any other messages the pick caused, so only the select messages are
    // compared, in order.
    EXPECT_EQ (multiSelects (settleAndTakeSent()), both);

    pick (6);
    const auto sent = settleAndTakeSent();
    const std::vector<std::vector<uint8_t>> one { { 0xF0, 0x07, 0x46, 0x03, 0x00, 0x11, 0x00, 0x06, 0xF7 } };
    // After moving from 5 to 6 only one half differs from what is stored, so one select goes out.
    EXPECT_EQ (multiSelects (sent), one);

    pick (6);
    EXPECT_TRUE (multiSelects (settleAndTakeSent()).empty()) << "the same multi again";

    // A code-14 word, the commit the list emits alongside a preview, handed straight to the
    // editor's listener method.
    comp->setupSelectorEvent (PanelEventWord::make (14, StpSelClass::listMode, StpSelClass::listMode * 16, 7));
    EXPECT_TRUE (multiSelects (settleAndTakeSent()).empty()) << "a commit";
    // The rows still show the current multi, with its zone count clamped to 0..5.
    EXPECT_EQ (zones().rowsInUse(), juce::jlimit (0, 5, engine().model.multi->getZoneCount())) << "a commit still shows the multi";
}

TEST_F (StpSelClassShell, AStepDownWithNoSelectionPreviewsTheFirstMulti)
{
    open();
    settleAndTakeSent();
    // -1 means nothing on the list is selected after opening.
    ASSERT_EQ (page().getGrid().selectedIndex, -1);

    // With no selection, "-" previews the multi the list holds, factory setup 1 here, and leaves
    // the selection empty.
    page().findButton ("-")->triggerClick();
    page().getGrid().dispatchPendingMessages();

    EXPECT_EQ (page().getDisplay().getName().trim(), "Piano/AC Bass");
    EXPECT_EQ (page().getGrid().selectedIndex, -1);
}
