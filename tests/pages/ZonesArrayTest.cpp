/*
 * Checks the zone rows against an emulated instrument. It covers each row's controls, how the zone
 * count limits the rows in use, and the exact control change sequences that edits produce. It also
 * covers how the low and high keys hold their order, the strip drag, the veil over a row, and
 * painting. The fixture opens the instrument's virtual ports on the engine, so whatever the rows
 * send can be read back with sent(), which also empties the capture. Change messages are never
 * left to a real loop: runLoop delivers them in passes over every row.
 */
#include "pages/ZonesArray.h"

#include "engine/MidiCntrState.h"
#include "standins/VirtualMidiBackend.h"
#include "support/EnginePorts.h"
#include "support/InstrumentEmulator.h"
#include "support/TemporaryFolder.h"
#include "support/TestSkinImages.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using ZonesArrayBytes = std::vector<std::vector<uint8_t>>;

/** The seven control changes of one zone edit: row, field, value. */
ZonesArrayBytes zonesArrayEdit (int row, int field, int value)
{
    // The value is offset by 8192 and split into two 7-bit bytes, high then low. For example, 72
    // gives 8264, sent as 64 and 72; 861 gives 9053, sent as 70 and 93.
    const int v = value + 8192;
    // The row goes in the second message and the field in the fifth. The field is the control's
    // address4: 14 for program assign, 15 for the low key, 16 for the high key.
    return { { 0xB0, 0x6E, 0x05 }, { 0xB0, 0x6F, (uint8_t) row }, { 0xB0, 0x70, 0x00 }, { 0xB0, 0x71, 0x00 }, { 0xB0, 0x72, (uint8_t) field }, { 0xB0, 0x76, (uint8_t) (v >> 7) }, { 0xB0, 0x77, (uint8_t) (v & 127) } };
}

// Takes the first sequence by value and appends the second, so the result keeps the order a then
// b.
ZonesArrayBytes zonesArrayJoin (ZonesArrayBytes a, const ZonesArrayBytes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

/** Zone rows on an engine whose output reaches the emulated instrument. */
struct ZonesArrayTest : public ::testing::Test
{
    ZonesArrayTest()
    {
        openVirtualInstrumentPorts (backend, engine);
    }

    // Empties whatever opening the ports sent, so each test's first sent() holds only its own
    // edits.
    void SetUp() override { sent(); }

    ZonesArrayBytes sent() { return takeSentToInstrument (backend, instrument); }

    /** What the message loop would deliver between two user actions: every
        pending change message of the rows' controls, until none is left. */
    void runLoop()
    {
        // Several passes are needed because handling one control's message can queue another on
        // its partner key or strip, which a later pass delivers.
        for (int pass = 0; pass < 4; ++pass)
        {
            for (int i = 0; i < ZonesArray::numRows; ++i)
            {
                auto& r = zones.row (i);
                for (auto* c : { &r.keyLow, &r.keyHigh, &r.programAssign, &r.status })
                    c->dispatchPendingMessages();
                r.strip.dispatchPendingMessages();
                r.veil.dispatchPendingMessages();
            }
        }
    }

    static void wheel (juce::Component& c, float delta) { c.mouseWheelMove (WidgetEvents::mouseAt (c, 5.0f, 5.0f), WidgetEvents::wheel (delta)); }

    TemporaryFolder folder;
    VirtualMidiBackend backend;
    MidiCntrState engine { folder.getFolder(), &backend };
    InstrumentEmulator instrument { backend, "tamro-out", "tamro-in" };
    TestSkinImages images;
    SkinImages::ScopedOverride useImages { images };
    // Built after the image override, so its controls take the test images, and destroyed before
    // the override.
    ZonesArray zones { engine };
};
} // namespace

//==============================================================================
TEST_F (ZonesArrayTest, EveryRowStartsEmptyWithItsControlsSetUpForSending)
{
    struct ZonesArrayControlCase
    {
        // A pointer to member lets one table of expectations be applied to each control of every
        // row.
        TovkCont ZonesArray::Row::*control;
        int kind, formatCode, minimum, maximum, value, fieldCode, address4;
        juce::Rectangle<int> boundsInRow0;
        bool visible;
    };

    // Only status is hidden and placed off screen at x -100; only it has the range 1 to 2 and
    // address4 0.
    const ZonesArrayControlCase cases[] = {
        { &ZonesArray::Row::programAssign, TovkCont::programField, 2100, 0, 8191, 0, 93, 14, { 25, 9, 140, 22 }, true },
        { &ZonesArray::Row::keyLow, TovkCont::stepperField, 777, 0, 127, 0, 17, 15, { 168, 10, 36, 18 }, true },
        { &ZonesArray::Row::keyHigh, TovkCont::stepperField, 777, 0, 127, 0, 18, 16, { 552, 10, 36, 18 }, true },
        { &ZonesArray::Row::status, TovkCont::dropDownBox, 327, 1, 2, 1, 2, 0, { -100, 9, 80, 18 }, false },
    };

    EXPECT_EQ (zones.zoneCount, 1);
    for (int i = 0; i < ZonesArray::numRows; ++i)
    {
        auto& r = zones.row (i);
        for (const auto& c : cases)
        {
            const auto& control = r.*(c.control);
            SCOPED_TRACE ("row " + juce::String (i) + " " + control.caption);
            EXPECT_EQ (control.getKind(), c.kind);
            EXPECT_EQ (control.formatCode, c.formatCode);
            EXPECT_EQ (control.minimum, c.minimum);
            EXPECT_EQ (control.maximum, c.maximum);
            EXPECT_EQ (control.value, c.value);
            EXPECT_EQ (control.fieldCode, c.fieldCode);
            EXPECT_EQ (control.id, c.fieldCode);
            // Rows are 28 pixels apart, so row 3's low key sits at y 10 + 84 = 94.
            EXPECT_EQ (control.getBounds(), c.boundsInRow0.translated (0, 28 * i));
            EXPECT_EQ (control.isVisible(), c.visible);
            EXPECT_EQ (control.sendKind, 5);
            EXPECT_EQ (control.channel, 0);
            EXPECT_FALSE (control.allChannels);
            // address1 carries the row index, the same value zonesArrayEdit puts in its second
            // message.
            EXPECT_EQ ((int) control.address1, i);
            EXPECT_EQ (control.address2, 0);
            EXPECT_EQ (control.address3, 0);
            EXPECT_EQ (control.address4, c.address4);
        }
        EXPECT_EQ (r.keyLow.dragSensitivity, 3.0f);
        EXPECT_EQ (r.keyHigh.dragSensitivity, 3.0f);
        EXPECT_EQ (r.programAssign.valueColour, juce::Colour (0xffffffff));
        EXPECT_EQ (r.programAssign.valueFontStyle, 1);
        EXPECT_EQ (r.strip.getBounds(), juce::Rectangle<int> (206, 28 * i + 11, 341, 14));
        EXPECT_TRUE (r.strip.isVisible());
        EXPECT_TRUE (r.strip.isOpaque());
        EXPECT_FALSE (r.veil.isVisible());
    }
}

TEST_F (ZonesArrayTest, ZoneCountIsTakenAsZeroToFiveRows)
{
    const struct
    {
        int count, rows;
    } cases[] = { { -3, 0 }, { 0, 0 }, { 1, 1 }, { 3, 3 }, { 5, 5 }, { 7, 5 }, { 255, 5 } };

    for (const auto& c : cases)
    {
        zones.zoneCount = c.count;
        // Counts below 0 give 0 and counts above 5 give 5, so 255 still means five rows.
        EXPECT_EQ (zones.rowsInUse(), c.rows) << c.count;
    }
}

//==============================================================================
TEST_F (ZonesArrayTest, AUserEditSendsExactlyItsOwnAddressedEdit)
{
    // Row 2 High raised to 72 over a Low of 0: one edit, the order holds.
    zones.row (2).keyHigh.setValue (72);
    runLoop();
    // Raising high above a low of 0 leaves low alone, so only field 16 goes out.
    EXPECT_EQ (sent(), zonesArrayEdit (2, 16, 72));

    // Row 1 Program Assign wheeled from 860: 861, nothing after the loop.
    zones.row (1).programAssign.showValue (860);
    // showValue puts 860 in place without sending anything; only the wheel step is an edit.
    wheel (zones.row (1).programAssign, 1.0f);
    runLoop();
    EXPECT_EQ (zones.row (1).programAssign.value, 861);
    EXPECT_EQ (sent(), zonesArrayEdit (1, 14, 861));

    // At the ends the wheel changes and sends nothing.
    zones.row (1).programAssign.showValue (8191);
    // 8191 is program assign's maximum and 0 is the low key's minimum, so both steps are refused.
    wheel (zones.row (1).programAssign, 1.0f);
    wheel (zones.row (0).keyLow, -1.0f);
    runLoop();
    EXPECT_TRUE (sent().empty());
}

TEST_F (ZonesArrayTest, AKeyPassingItsPartnerMovesAndSendsThePartnerOnce)
{
    struct ZonesArrayPartnerCase
    {
        const char* what;
        bool wheelLow;
        float delta;
        int low, high;
        int lowAfter, highAfter;
        int firstField, firstValue;
        int partnerField; // 0: the partner is not sent
    };

    const ZonesArrayPartnerCase cases[] = {
        { "Low up past High", true, 1.0f, 56, 56, 57, 57, 15, 57, 16 },
        { "High down past Low", false, -1.0f, 40, 40, 39, 39, 16, 39, 15 },
        { "Low up to High", true, 1.0f, 55, 56, 56, 56, 15, 56, 0 },
        { "High up, away from Low", false, 1.0f, 10, 20, 10, 21, 16, 21, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& r = zones.row (1);
        r.keyLow.showValue (c.low);
        r.keyHigh.showValue (c.high);

        // The casts give the conditional operator one common type across the two key controls.
        wheel (c.wheelLow ? (juce::Component&) r.keyLow : (juce::Component&) r.keyHigh, c.delta);
        runLoop();

        EXPECT_EQ (r.keyLow.value, c.lowAfter);
        EXPECT_EQ (r.keyHigh.value, c.highAfter);
        EXPECT_EQ (r.strip.lowKey, c.lowAfter);
        EXPECT_EQ (r.strip.highKey, c.highAfter);

        // The edited field first, then the partner, and nothing more.
        auto expected = zonesArrayEdit (1, c.firstField, c.firstValue);
        // When the keys only meet or move apart, the partner keeps its value and nothing is sent
        // for it.
        if (c.partnerField != 0)
            expected = zonesArrayJoin (expected, zonesArrayEdit (1, c.partnerField, c.firstValue));
        EXPECT_EQ (sent(), expected);
    }
}

TEST_F (ZonesArrayTest, AStripDragSendsBothKeysAtEveryStepAndOnceOnRelease)
{
    auto& r = zones.row (3);
    r.keyLow.showValue (20);
    r.keyHigh.showValue (30);
    r.strip.lowKey = 20;
    r.strip.highKey = 30;

    // The strip is 341 pixels wide across 127 key steps.
    const float pixelsPerKey = 341.0f / 127.0f;
    const float pressX = 100.0f;
    const auto drag = [&] (float x)
    {
        r.strip.mouseDrag (WidgetEvents::mouseAt (r.strip, x, 5.0f, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), { pressX, 5.0f }));
    };

    // Drags below report their press at x 100 as well, so every offset is measured from this
    // press.
    r.strip.mouseDown (WidgetEvents::mouseAt (r.strip, pressX, 5.0f));
    runLoop();
    EXPECT_TRUE (sent().empty()) << "a press alone sends nothing";

    drag (pressX + 2.5f * pixelsPerKey); // two keys up
    runLoop();
    // The whole range shifts by two, 20..30 to 22..32, with low sent before high.
    EXPECT_EQ (sent(), zonesArrayJoin (zonesArrayEdit (3, 15, 22), zonesArrayEdit (3, 16, 32)));

    drag (pressX - 1.5f * pixelsPerKey); // one key below the start
    runLoop();
    // Offsets count from the press, not from the last drag, so -1.5 key widths turns the original
    // 20..30 into 19..29.
    EXPECT_EQ (sent(), zonesArrayJoin (zonesArrayEdit (3, 15, 19), zonesArrayEdit (3, 16, 29)));

    r.strip.mouseUp (WidgetEvents::mouseAt (r.strip, pressX - 1.5f * pixelsPerKey, 5.0f));
    runLoop();
    // The release sends the final pair once more.
    EXPECT_EQ (sent(), zonesArrayJoin (zonesArrayEdit (3, 15, 19), zonesArrayEdit (3, 16, 29)));
    EXPECT_EQ (r.keyLow.value, 19);
    EXPECT_EQ (r.keyHigh.value, 29);

    // A click without movement sends the unchanged pair once.
    r.strip.mouseDown (WidgetEvents::mouseAt (r.strip, 50.0f, 5.0f));
    r.strip.mouseUp (WidgetEvents::mouseAt (r.strip, 50.0f, 5.0f));
    runLoop();
    EXPECT_EQ (sent(), zonesArrayJoin (zonesArrayEdit (3, 15, 19), zonesArrayEdit (3, 16, 29)));
}

TEST_F (ZonesArrayTest, ProgramAssignClickOpensNothingAndTheControlsQueuesStayEmpty)
{
    auto& r = zones.row (0);
    r.programAssign.showValue (12);
    r.programAssign.mouseDown (WidgetEvents::mouseAt (r.programAssign, 20.0f, 10.0f));
    r.programAssign.mouseUp (WidgetEvents::mouseAt (r.programAssign, 20.0f, 10.0f));
    // Counted after the click and before the loop, so a window opened while messages are delivered
    // would change the count.
    const auto windows = juce::TopLevelWindow::getNumTopLevelWindows();
    runLoop();

    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), windows);
    EXPECT_EQ (r.programAssign.value, 12);
    EXPECT_TRUE (sent().empty());
    // takeEvents empties the control's queue; finding it empty shows the click's pick-list request
    // was not left queued.
    EXPECT_TRUE (r.programAssign.takeEvents().empty()) << "the pick-list request was dropped";

    // A long session of edits leaves nothing queued in any control.
    for (int k = 0; k < 200; ++k)
    {
        // Alternating up and down steps on the high keys of rows 0 to 4, 200 edits in all.
        wheel (zones.row (k % 5).keyHigh, k % 2 == 0 ? 1.0f : -1.0f);
        runLoop();
    }
    // Drains the edits, so only the controls' own queues are checked below.
    sent();
    for (int i = 0; i < ZonesArray::numRows; ++i)
        for (auto* c : { &zones.row (i).keyLow, &zones.row (i).keyHigh, &zones.row (i).programAssign })
            EXPECT_TRUE (c->takeEvents().empty()) << i;
}

// The instrument's ports are there but the user has opened neither: an edit
// opens nothing, and nothing of it is held back to go out once the output
// opens.
TEST_F (ZonesArrayTest, WithNoOutputNothingIsSentAndTheValueIsKept)
{
    TemporaryFolder otherFolder;
    VirtualMidiBackend unopened;
    unopened.addOutput ("Tamro MIDI", "tamro-out");
    unopened.addInput ("Tamro MIDI", "tamro-in");
    InstrumentEmulator listening { unopened, "tamro-out", "tamro-in" };
    MidiCntrState unconnected { otherFolder.getFolder(), &unopened };
    // Device lists are built for both directions, but no port is opened.
    unconnected.ports->updateDeviceList (false);
    unconnected.ports->updateDeviceList (true);
    ZonesArray unsent { unconnected };

    unsent.row (4).keyHigh.setValue (90);
    // Setting low above high pushes high up to 100, keeping low at or below high.
    unsent.row (4).keyLow.setValue (100);
    for (int pass = 0; pass < 3; ++pass)
    {
        unsent.row (4).keyLow.dispatchPendingMessages();
        unsent.row (4).keyHigh.dispatchPendingMessages();
    }

    EXPECT_EQ (unsent.row (4).keyLow.value, 100);
    EXPECT_EQ (unsent.row (4).keyHigh.value, 100);
    EXPECT_EQ (unopened.getOpenCount ("tamro-out", false), 0);

    // The single registered output is index 0; opening it is expected to open that port exactly
    // once.
    unconnected.openPort (false, 0);
    ASSERT_EQ (unopened.getOpenCount ("tamro-out", false), 1);
    // The ports' timer, run here rather than waited for, hands on whatever
    // waits in their queue.
    unconnected.ports->timerCallback();
    EXPECT_TRUE (takeSentToInstrument (unopened, listening).empty());

    // The observation sees an edit made once the output is open.
    unsent.row (4).keyHigh.setValue (101);
    EXPECT_EQ (takeSentToInstrument (unopened, listening), zonesArrayEdit (4, 16, 101));
}

TEST_F (ZonesArrayTest, ACourtainTakesThePressAndOnlyTellsTheRows)
{
    // The page needs bounds and visibility for getComponentAt to find its children.
    zones.setBounds (0, 0, 670, 460);
    zones.setVisible (true);
    zones.zoneCount = 5;
    auto& r = zones.row (3);
    r.veil.setBounds (25, 8 + 28 * 3, 564, 26);
    r.veil.setVisible (true);
    // Brought to the front so that hit tests over row 3 find the veil rather than the row's
    // controls.
    r.veil.toFront (false);

    // Every control of the row lies under it.
    for (auto* c : { (juce::Component*) &r.programAssign, (juce::Component*) &r.keyLow, (juce::Component*) &r.strip })
    {
        const auto centre = c->getBounds().getCentre();
        EXPECT_EQ (zones.getComponentAt (centre), &r.veil);
    }
    EXPECT_EQ (zones.getComponentAt (r.keyHigh.getBounds().getCentre()), &r.veil);
    // Row 2 is not covered, so its low key is still found.
    EXPECT_EQ (zones.getComponentAt (zones.row (2).keyLow.getBounds().getCentre()), &zones.row (2).keyLow);

    WidgetEvents::ChangeCounter told;
    zones.addChangeListener (&told);
    r.veil.mouseDown (WidgetEvents::mouseAt (r.veil, 10.0f, 10.0f));
    runLoop();
    // The page tells its listeners by change message, delivered here after the rows' own messages.
    zones.dispatchPendingMessages();

    EXPECT_EQ (zones.getTouchedRow(), 3);
    EXPECT_EQ (told.count, 1);
    EXPECT_TRUE (sent().empty());
    zones.removeChangeListener (&told);
}

TEST_F (ZonesArrayTest, LabelsNumberTheRowsInUse)
{
    zones.setBounds (0, 0, 670, 460);
    const auto inkInLabel = [this] (int k)
    {
        // A fresh snapshot on each call, so the current zoneCount is what gets painted.
        const auto image = WidgetEvents::snapshot (zones);
        int ink = 0;
        for (int y = 8 + 28 * k; y < 8 + 28 * (k + 1); ++y)
            for (int x = 0; x < 18; ++x)
                ink += juce::Colour (WidgetEvents::argbAt (image, x, y)).getBrightness() > 0.4f ? 1 : 0;
        return ink;
    };

    for (const int count : { 0, 3, 9 })
    {
        zones.zoneCount = count;
        for (int k = 0; k < ZonesArray::numRows; ++k)
            EXPECT_EQ (inkInLabel (k) > 0, k < juce::jmin (count, 5)) << count << " row " << k;
    }
}

TEST_F (ZonesArrayTest, ProgramAssignTakesTheRowsOwnFieldPictureAtTheFirstPaint)
{
    using SkinGeometry::ImageId;
    EXPECT_EQ (images.requestsFor (ImageId::zoneProgramField), 0) << "nothing decoded while building";

    zones.setBounds (0, 0, 670, 460);
    const auto image = WidgetEvents::snapshot (zones);
    // One paint of all five rows asks for the picture only once.
    EXPECT_EQ (images.requestsFor (ImageId::zoneProgramField), 1);

    // Left of the value text, inside the field of row 0.
    EXPECT_EQ (WidgetEvents::argbAt (image, 27, 10), TestSkinImages::colourOf (ImageId::zoneProgramField).getARGB());
    // y 200 is below the last row's band, which ends at y 148.
    EXPECT_EQ (WidgetEvents::argbAt (image, 5, 200), juce::Colour (0xff161616).getARGB()) << "the rows' ground";
}
