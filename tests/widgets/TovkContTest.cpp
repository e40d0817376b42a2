/*
 * Checks the zone-row value control against an engine whose MIDI ports are virtual and whose far
 * end is an emulated instrument, so each value change can be traced to the edit the instrument
 * received. A value reaches the control through showValue (display only), setValue (only on a
 * change), setValueAndNotify (every call), or mouse and wheel input. A change queues a 64-bit
 * panel word, posts a coalescing change message and, unless sendKind is 0, sends an edit. setKind
 * picks the kind, places the control, and sets its colour and drag step. Painting is compared
 * pixel by pixel against test skin images. The helpers drain edits, words and change messages, so
 * each check sees only what it caused.
 */
#include "widgets/TovkCont.h"

#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"
#include "standins/VirtualMidiBackend.h"
#include "support/EnginePorts.h"
#include "support/InstrumentEmulator.h"
#include "support/PaintProbe.h"
#include "support/TemporaryFolder.h"
#include "support/TestSkinImages.h"
#include "support/WidgetEvents.h"
#include "widgets/FontResolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using TovkContBytes = std::vector<uint8_t>;
using TovkContEdit = InstrumentEmulator::AddressedEditGroup;

/** An engine over virtual ports with the emulated instrument at the other
    end, and one zone-row control on it. */
struct TovkContTest : public ::testing::Test
{
    TovkContTest()
    {
        // The virtual ports to the instrument are open before any test body runs, and SetUp then
        // drains whatever opening them sent.
        openVirtualInstrumentPorts (backend, engine);
    }

    /** Key Zone High of a zone row, set up as the setup page sets it. */
    void makeKeyZoneHigh (int row)
    {
        // Range 0 to 127 and format 777, with edits of kind 5 under group 43, the row in address1
        // and 16 in address4. The control sits at x 552 and y 28 x row + 10 at 36 x 18, so row 2
        // lands at y 66.
        control.minimum = 0;
        control.maximum = 127;
        control.formatCode = 777;
        control.sendKind = 5;
        control.group = 43;
        control.channel = 0;
        control.index = 0;
        control.address1 = (juce::uint8) row;
        control.address4 = 16;
        control.fieldCode = 18;
        control.id = 18;
        control.caption = "Key Zone High";
        control.setKind (552, 28 * row + 10, 36, 18, TovkCont::stepperField);
        control.dragSensitivity = 3.0f;
    }

    /** The edits that reached the instrument since the last call. */
    std::vector<TovkContEdit> edits()
    {
        // Blocks until what was queued to tamro-out is delivered, up to the hang limit. It then
        // reads the instrument's record of addressed edits and clears both records, so the next
        // call sees only newer edits.
        EXPECT_TRUE (backend.waitUntilDelivered ("tamro-out", hangLimitMilliseconds));
        auto result = instrument.getAddressedEdits();
        instrument.clearRecords();
        backend.clearRecordedBlocks ("tamro-out");
        return result;
    }

    // Raw messages as received, for the check that needs exact bytes.
    std::vector<TovkContBytes> sentBytes() { return takeSentToInstrument (backend, instrument); }

    /** Change messages delivered now (they are asynchronous and coalesce). */
    int changeMessages()
    {
        changes.count = 0;
        // Change messages are posted rather than delivered at once; dispatching here counts the
        // ones pending, which coalesce into one.
        control.dispatchPendingMessages();
        return changes.count;
    }

    void press (float x, float y) { control.mouseDown (WidgetEvents::mouseAt (control, x, y)); }
    // The press point goes in as the drag's mouse-down position with the left button held.
    void dragTo (float x, float y, juce::Point<float> from) { control.mouseDrag (WidgetEvents::mouseAt (control, x, y, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), from)); }
    void release (float x, float y) { control.mouseUp (WidgetEvents::mouseAt (control, x, y)); }
    // The pointer stays at (5, 5); only deltaY varies.
    void scroll (float deltaY) { control.mouseWheelMove (WidgetEvents::mouseAt (control, 5.0f, 5.0f), WidgetEvents::wheel (deltaY)); }

    // Members are constructed in declaration order: the folder and backend before the engine that
    // uses them, the instrument on the same backend, and the image override before the control.
    // The override is therefore in force when the control asks for images, and still in force when
    // the control is destroyed.
    TemporaryFolder folder;
    VirtualMidiBackend backend;
    MidiCntrState engine { folder.getFolder(), &backend };
    InstrumentEmulator instrument { backend, "tamro-out", "tamro-in" };
    TestSkinImages images;
    SkinImages::ScopedOverride useImages { images };
    WidgetEvents::ChangeCounter changes;
    TovkCont control { engine };

    void SetUp() override
    {
        control.addChangeListener (&changes);
        // Discards whatever opening the ports left on the wire.
        edits();
    }
};

juce::Image tovkContTransparent (int w, int h)
{
    // A fully transparent software image, so only what is drawn on it shows.
    return juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
}

bool tovkContNear (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    // Each channel, alpha included, may differ by up to the tolerance (default 2), which absorbs
    // resampling.
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}
} // namespace

//==============================================================================
TEST_F (TovkContTest, KeyZoneHighOfRowTwoSendsItsEditOnTheWire)
{
    makeKeyZoneHigh (2);
    // A change to 72 sends the edit, queues a word with code 17, id 18, group 43, index 0 and
    // value 72, and posts one change message.
    control.setValue (72);

    // The seven messages are compared as raw bytes, exactly as they leave the engine.
    EXPECT_EQ (sentBytes(), (std::vector<TovkContBytes> { { 0xB0, 0x6E, 0x05 }, { 0xB0, 0x6F, 0x02 }, { 0xB0, 0x70, 0x00 }, { 0xB0, 0x71, 0x00 }, { 0xB0, 0x72, 0x10 }, { 0xB0, 0x76, 0x40 }, { 0xB0, 0x77, 0x48 } }));
    EXPECT_EQ (control.takeEvents(), (std::vector<juce::uint64> { PanelEventWord::make (17, 18, 43, 0, 72) }));
    EXPECT_EQ (changeMessages(), 1);

    // The channel field picks the MIDI channel, not the index; only the low
    // byte of each address goes out.
    control.channel = 3;
    control.index = 9;
    // address2 0x107 appears as 7 in the edit, and index 9 appears only in the word.
    control.address2 = 0x100 | 7;
    control.setValue (71);
    const auto sent = edits();
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].channel, 3);
    EXPECT_EQ (sent[0].address, (std::array<int, 4> { 2, 7, 0, 16 }));
    EXPECT_EQ (sent[0].value, 71);
    EXPECT_FALSE (sent[0].broken);
    EXPECT_EQ (control.takeEvents(), (std::vector<juce::uint64> { PanelEventWord::make (17, 18, 43, 9, 71) }));
}

TEST_F (TovkContTest, DragStepsByEachAxisTruncatedOnItsOwn)
{
    struct TovkContDragCase
    {
        float sensitivity;
        int dx, dy;
        int expected; // from 60
    };

    // Sensitivity 3 and 10 px up give trunc (10 / 3) = 3 steps, from 60 to 63. Sensitivities of 0
    // and -2 both fall back to one step per pixel, so 5 px up gives 65 and 4 px right gives 64.
    const TovkContDragCase cases[] = {
        { 3.0f, 0, -10, 63 }, // trunc (-10 / 3) = -3: up raises
        { 3.0f, 0, -2, 60 }, // less than a step: nothing
        { 3.0f, 0, 10, 57 },
        { 3.0f, 10, 0, 63 }, // right raises
        { 3.0f, -4, -2, 59 }, // -1 and 0, not trunc (-2 / 3) of the sum
        { 3.0f, 5, 5, 60 }, // +1 and -1
        { 3.0f, 0, -400, 127 }, // clamped at the top
        { 0.0f, 0, -5, 65 }, // no step size: one step per pixel
        { -2.0f, 4, 0, 64 },
    };

    makeKeyZoneHigh (0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "s " << c.sensitivity << " dx " << c.dx << " dy " << c.dy);
        // showValue resets the value to 60 without sending, and takeEvents empties the queue, so
        // each case starts with nothing pending.
        control.showValue (60);
        control.dragSensitivity = c.sensitivity;
        control.takeEvents();

        const juce::Point<float> down (10.0f, 9.0f);
        press (down.x, down.y);
        dragTo (down.x + (float) c.dx, down.y + (float) c.dy, down);
        dragTo (down.x + (float) c.dx, down.y + (float) c.dy, down); // the same place again: nothing more
        release (down.x + (float) c.dx, down.y + (float) c.dy);

        EXPECT_EQ (control.value, c.expected);
        const auto sent = edits();
        const auto words = control.takeEvents();

        // A drag that nets no step sends no edit and queues no word; otherwise it produces exactly
        // one of each, since the repeated drag adds nothing.
        if (c.expected == 60)
        {
            EXPECT_TRUE (sent.empty());
            EXPECT_TRUE (words.empty());
        }
        else
        {
            ASSERT_EQ (sent.size(), 1u);
            EXPECT_EQ (sent[0].value, c.expected);
            EXPECT_EQ (words, (std::vector<juce::uint64> { PanelEventWord::make (17, 18, 43, 0, c.expected) }));
        }
    }

    // After the release a drag without a press moves nothing.
    dragTo (10.0f, -100.0f, { 10.0f, 9.0f });
    // 64 is what the last case left.
    EXPECT_EQ (control.value, 64);
    EXPECT_TRUE (edits().empty());
}

TEST_F (TovkContTest, TheDragFollowsThePointerFromThePressValue)
{
    makeKeyZoneHigh (1);
    control.showValue (60);

    const juce::Point<float> down (10.0f, 9.0f);
    press (down.x, down.y);
    // Steps count from the press point and press value, not from the previous drag: returning to y
    // 9 gives 60 back, and 1 px down truncates to 0 steps, an unchanged value that sends nothing.
    dragTo (10.0f, -1.0f, down); // 10 up: 63
    dragTo (10.0f, 9.0f, down); // back: 60
    dragTo (10.0f, 10.0f, down); // 1 down: still 60, nothing sent
    release (10.0f, 10.0f);

    const auto sent = edits();
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_EQ (sent[0].value, 63);
    EXPECT_EQ (sent[1].value, 60);
}

TEST_F (TovkContTest, TheWheelStepsAndStopsAtTheEndsWithoutSending)
{
    makeKeyZoneHigh (0);
    control.showValue (126);

    // Only the sign of the wheel delta counts: 0.5 here and 1.0 later both move one step, and 0
    // moves nothing.
    scroll (0.5f);
    EXPECT_EQ (control.value, 127);
    auto sent = edits();
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].value, 127);
    EXPECT_EQ (changeMessages(), 1);

    control.takeEvents();
    // At the maximum a further step clamps to the same value, so it sends, queues and posts
    // nothing; the same holds at the minimum below.
    scroll (0.5f);
    scroll (0.0f);
    EXPECT_EQ (control.value, 127);
    EXPECT_TRUE (edits().empty());
    EXPECT_TRUE (control.takeEvents().empty());
    EXPECT_EQ (changeMessages(), 0);

    control.showValue (0);
    scroll (-0.5f);
    EXPECT_EQ (control.value, 0);
    EXPECT_TRUE (edits().empty());

    // 0 to 1 to 2 to 1 is three changes and three edits.
    scroll (0.5f);
    scroll (0.5f);
    scroll (-0.5f);
    EXPECT_EQ (control.value, 1);
    EXPECT_EQ (edits().size(), 3u);
}

TEST_F (TovkContTest, InRowSelectModeAPressOnlyTellsAndTheWheelStillSends)
{
    makeKeyZoneHigh (0);
    control.showValue (60);
    control.rowSelectMode = true;

    const juce::Point<float> down (10.0f, 9.0f);
    // In row-select mode a press only posts a change message; the drag and release move, queue and
    // send nothing.
    press (down.x, down.y);
    EXPECT_EQ (changeMessages(), 1);
    dragTo (10.0f, -30.0f, down);
    release (10.0f, -30.0f);
    EXPECT_EQ (control.value, 60);
    EXPECT_TRUE (control.takeEvents().empty());
    EXPECT_TRUE (edits().empty());
    EXPECT_EQ (changeMessages(), 0);

    // The wheel keeps its usual behaviour: it steps, sends and queues its word.
    scroll (1.0f);
    EXPECT_EQ (control.value, 61);
    EXPECT_EQ (edits().size(), 1u);
    EXPECT_EQ (control.takeEvents(), (std::vector<juce::uint64> { PanelEventWord::make (17, 18, 43, 0, 61) }));

    // A program field does not ask for its pick list either.
    control.setKind (25, 9, 140, 22, TovkCont::programField);
    // A program field's request word is not queued either, though the press still posts its change
    // message.
    press (5.0f, 5.0f);
    release (5.0f, 5.0f);
    EXPECT_TRUE (control.takeEvents().empty());
    EXPECT_EQ (changeMessages(), 1);
}

TEST_F (TovkContTest, ShowValueSetValueAndSetValueAndNotify)
{
    makeKeyZoneHigh (4);
    control.showValue (40);

    // Shown only: nothing queued, told or sent; clamped all the same.
    control.showValue (40);
    // showValue clamps into 0 to 127 yet queues, posts and sends nothing.
    control.showValue (500);
    EXPECT_EQ (control.value, 127);
    control.showValue (-3);
    EXPECT_EQ (control.value, 0);
    EXPECT_TRUE (control.takeEvents().empty());
    EXPECT_EQ (changeMessages(), 0);
    EXPECT_TRUE (edits().empty());

    // The same value by the user's road: nothing.
    control.setValue (0);
    // -20 clamps to 0, the value already held, so this call is as much a no-op as setValue (0).
    control.setValue (-20);
    EXPECT_TRUE (control.takeEvents().empty());
    EXPECT_EQ (changeMessages(), 0);
    EXPECT_TRUE (edits().empty());

    // The owner's road sends even an unchanged value, every time.
    control.setValueAndNotify (0);
    // setValueAndNotify also clamps (-20 to 0, 300 to 127), but it queues a word and sends an edit
    // on every call; its three change messages are dispatched as one.
    control.setValueAndNotify (-20);
    control.setValueAndNotify (300);
    EXPECT_EQ (control.value, 127);
    EXPECT_EQ (control.takeEvents(), (std::vector<juce::uint64> { PanelEventWord::make (17, 18, 43, 0, 0), PanelEventWord::make (17, 18, 43, 0, 0), PanelEventWord::make (17, 18, 43, 0, 127) }));
    EXPECT_EQ (changeMessages(), 1); // coalesced
    const auto sent = edits();
    ASSERT_EQ (sent.size(), 3u);
    EXPECT_EQ (sent[0].value, 0);
    EXPECT_EQ (sent[2].value, 127);
    // Row 4 goes out in the first address.
    EXPECT_EQ (sent[2].address, (std::array<int, 4> { 4, 0, 0, 16 }));
}

TEST_F (TovkContTest, SendKindZeroSendsNothingAndAllChannelsSendsSixteen)
{
    makeKeyZoneHigh (1);
    // allChannels sends the same edit on each of the 16 channels in order, yet one word is queued
    // for all of them.
    control.allChannels = true;
    control.setValue (64);

    const auto sent = edits();
    ASSERT_EQ (sent.size(), 16u);
    for (int c = 0; c < 16; ++c)
    {
        EXPECT_EQ (sent[(size_t) c].channel, c);
        EXPECT_EQ (sent[(size_t) c].kind, 5);
        EXPECT_EQ (sent[(size_t) c].address, (std::array<int, 4> { 1, 0, 0, 16 }));
        EXPECT_EQ (sent[(size_t) c].value, 64);
        EXPECT_FALSE (sent[(size_t) c].broken);
    }
    EXPECT_EQ (control.takeEvents().size(), 1u); // one word for the sixteen sends

    // With sendKind 0 nothing goes out by any road, not even setValueAndNotify, but each of the
    // three calls still queues its word.
    control.sendKind = 0;
    control.setValue (65);
    control.setValueAndNotify (65);
    control.allChannels = false;
    control.setValue (66);
    EXPECT_TRUE (edits().empty());
    EXPECT_EQ (control.takeEvents().size(), 3u);
}

TEST_F (TovkContTest, TheWordQueueKeepsTheLatestSixtyFour)
{
    makeKeyZoneHigh (0);
    control.sendKind = 0;
    // A maximum of 200 lets each value from 1 to 70 count as a change; 64 are kept, so the six
    // oldest drop and the front word holds 7.
    control.maximum = 200;

    for (int v = 1; v <= 70; ++v)
        control.setValue (v);

    const auto words = control.takeEvents();
    ASSERT_EQ (words.size(), 64u);
    EXPECT_EQ (PanelEventWord::value (words.front()), 7);
    EXPECT_EQ (PanelEventWord::value (words.back()), 70);
    // takeEvents hands over the queue and leaves it empty.
    EXPECT_TRUE (control.takeEvents().empty());

    // A request word carries the control's group with the index given and no
    // value; a negative value stays in its own 16 bits.
    control.group = 0;
    // A minimum of -1 keeps -1 from being clamped, so the word must carry a negative value.
    control.minimum = -1;
    // queueEvent (19, 2, 5) yields code 19, id 2, the control's group 0, index 5 and value 0.
    control.queueEvent (19, 2, 5);
    control.setValue (-1);
    const auto more = control.takeEvents();
    ASSERT_EQ (more.size(), 2u);
    EXPECT_EQ (more[0], PanelEventWord::make (19, 2, 0, 5, 0));
    EXPECT_EQ (PanelEventWord::code (more[1]), 17);
    EXPECT_EQ (PanelEventWord::id (more[1]), 18);
    EXPECT_EQ (PanelEventWord::groupAndIndex (more[1]), 0);
    EXPECT_EQ (PanelEventWord::value (more[1]), -1);
    // The request and the value change together post a single coalesced change message.
    EXPECT_EQ (changeMessages(), 1);
}

TEST_F (TovkContTest, AProgramFieldClickAsksForItsPickListAndChangesNothing)
{
    control.minimum = 0;
    control.maximum = 8191;
    control.value = 12;
    control.formatCode = 2100;
    control.sendKind = 5;
    control.group = 43;
    control.index = 2;
    control.id = 93;
    control.address4 = 14;
    control.setKind (25, 9, 140, 22, TovkCont::programField);

    press (40.0f, 10.0f);
    dragTo (40.0f, -60.0f, { 40.0f, 10.0f }); // a program field does not drag
    // The drag neither moves the value nor asks for anything yet.
    EXPECT_TRUE (control.takeEvents().empty());
    release (40.0f, -60.0f);

    EXPECT_EQ (control.value, 12);
    // The release asks with code 18, the control's id 93, group 43, index 2 and value 0, and
    // leaves the value at 12 with no edit sent.
    EXPECT_EQ (control.takeEvents(), (std::vector<juce::uint64> { PanelEventWord::make (18, 93, 43, 2, 0) }));
    EXPECT_EQ (changeMessages(), 1);
    EXPECT_TRUE (edits().empty());

    // A release without a press of its own asks nothing.
    release (40.0f, 10.0f);
    EXPECT_TRUE (control.takeEvents().empty());
}

TEST_F (TovkContTest, ADropDownClickCyclesRangesOfAtMostThreeValues)
{
    struct TovkContCycleCase
    {
        int minimum, maximum, start;
        std::vector<int> afterEachClick;
    };

    // From 0 on 0..2 each click steps up one and wraps from 2 to 0; -1..1 from 1 wraps to -1
    // first; the range at the int maximum wraps to maximum - 1 without overflowing.
    const TovkContCycleCase cases[] = {
        { 1, 2, 1, { 2, 1, 2 } },
        { 0, 2, 0, { 1, 2, 0 } },
        { -1, 1, 1, { -1, 0 } },
        { 0, 3, 0, { 0, 0 } }, // four values: the owner's pick list, not a cycle
        { 5, 5, 5, { 5, 5 } }, // a single value: no step, no division
        { 5, 3, 5, { 5, 5 } }, // upside down: held at the minimum
        { std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), { std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max() } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.minimum << ".." << c.maximum);
        control.minimum = c.minimum;
        control.maximum = c.maximum;
        control.value = c.start;
        // An edit carries 14 bits: the extreme range only tries the
        // control's own counting, and is not sent.
        const bool sends = c.maximum <= 8191;
        control.sendKind = sends ? 5 : 0;
        control.setKind (-100, 9, 80, 18, TovkCont::dropDownBox);
        // Clears the words left by the previous case.
        control.takeEvents();

        int expectedSends = 0;
        int previous = c.start;
        for (const auto expected : c.afterEachClick)
        {
            press (5.0f, 5.0f);
            release (5.0f, 5.0f);
            EXPECT_EQ (control.value, expected);
            // Only clicks that change the value count, so the four-value, single-value and
            // upside-down cases expect none.
            expectedSends += expected != previous ? 1 : 0;
            previous = expected;
        }

        EXPECT_EQ ((int) edits().size(), sends ? expectedSends : 0);
        // Every change queues a word, whether or not it is sent.
        EXPECT_EQ ((int) control.takeEvents().size(), expectedSends);
    }
}

TEST_F (TovkContTest, SetKindChoosesColourAndDragStepAndPlacesTheControl)
{
    struct TovkContKindCase
    {
        int kind, minimum, maximum;
        juce::uint32 colour;
        float dragStep;
    };

    // Kind 50 gives 0xffeeeeee where maximum minus minimum is 3 and 0xffdadada for 0..127 and
    // 0..4, while kinds 54 and 0 give 0xfffcfcfc. The step is 15 for the kind-50 ranges ending at
    // 4, 3 and 13 and for kind 0 on 1..2, and 1 in the other cases here.
    const TovkContKindCase cases[] = {
        { 50, 0, 127, 0xffdadada, 1.0f },
        { 50, 0, 4, 0xffdadada, 15.0f },
        { 50, 0, 3, 0xffeeeeee, 15.0f },
        { 50, 10, 13, 0xffeeeeee, 15.0f },
        { 50, 20, 23, 0xffeeeeee, 1.0f },
        { 54, 0, 8191, 0xfffcfcfc, 1.0f },
        { 0, 1, 2, 0xfffcfcfc, 15.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "kind " << c.kind << " " << c.minimum << ".." << c.maximum);
        TovkCont fresh (engine);
        // The colour is set to red first, to show that setKind overwrites it.
        fresh.valueColour = juce::Colours::red;
        fresh.minimum = c.minimum;
        fresh.maximum = c.maximum;
        fresh.setKind (168, 38, 36, 18, c.kind);

        EXPECT_EQ (fresh.getKind(), c.kind);
        EXPECT_EQ (fresh.valueColour.getARGB(), c.colour);
        EXPECT_EQ (fresh.dragSensitivity, c.dragStep);
        EXPECT_EQ (fresh.getBounds(), juce::Rectangle<int> (168, 38, 36, 18));
    }
}

TEST_F (TovkContTest, ImagesComeAtTheFirstPaintAndSetKindPutsTheKindsOwnBack)
{
    using SkinGeometry::ImageId;
    makeKeyZoneHigh (0);
    EXPECT_EQ (images.requestsFor (ImageId::stepperBody), 0);
    EXPECT_EQ (images.requestsFor (ImageId::dropDownHighlight), 0);

    // Two paints, yet each of the three stepper images is fetched only once.
    WidgetEvents::snapshot (control);
    WidgetEvents::snapshot (control);
    EXPECT_EQ (images.requestsFor (ImageId::stepperBody), 1);
    EXPECT_EQ (images.requestsFor (ImageId::stepperEnd), 1);
    EXPECT_EQ (images.requestsFor (ImageId::dropDownHighlight), 1);

    // The setup page's own picture for the program field, set after setKind.
    control.setKind (0, 0, 200, 30, TovkCont::programField);
    // Transparent value text keeps the probe pixel free of ink.
    control.valueColour = juce::Colours::transparentBlack;
    auto own = tovkContTransparent (181, 22);
    own.clear ({ 0, 0, 181, 22 }, juce::Colour (0xff123456));
    // Set after setKind, bodyImage replaces the kind's own body, and dropDownBody is never
    // fetched.
    control.bodyImage = own;
    EXPECT_EQ (WidgetEvents::argbAt (WidgetEvents::snapshot (control), 100, 10), 0xff123456u);
    EXPECT_EQ (images.requestsFor (ImageId::dropDownBody), 0);

    // A second setKind puts the kind's own body back in place of bodyImage.
    control.setKind (0, 0, 200, 30, TovkCont::programField);
    control.valueColour = juce::Colours::transparentBlack;
    EXPECT_EQ (WidgetEvents::argbAt (WidgetEvents::snapshot (control), 100, 10), TestSkinImages::colourOf (ImageId::dropDownBody).getARGB());
}

TEST_F (TovkContTest, TheStepperDrawsItsBarEndAndHighlight)
{
    using SkinGeometry::ImageId;
    // A transparent highlight leaves only the body and the end visible in the first snapshot.
    images.set (ImageId::dropDownHighlight, tovkContTransparent (113, 17));
    makeKeyZoneHigh (0);
    control.valueColour = juce::Colours::transparentBlack;

    const auto body = TestSkinImages::colourOf (ImageId::stepperBody);
    const auto end = TestSkinImages::colourOf (ImageId::stepperEnd);

    // 18-px images squeezed into 16 rows (the resampler may tint the last
    // row slightly); the end at the right edge.
    auto image = WidgetEvents::snapshot (control);
    // The body covers columns 0 to 21 and the end covers 22 to 35, the control's last 14 px; rows
    // 16 and 17 stay empty.
    EXPECT_TRUE (tovkContNear (image.getPixelAt (0, 0), body));
    EXPECT_TRUE (tovkContNear (image.getPixelAt (21, 15), body));
    EXPECT_TRUE (tovkContNear (image.getPixelAt (22, 0), end));
    EXPECT_TRUE (tovkContNear (image.getPixelAt (35, 15), end));
    EXPECT_EQ (WidgetEvents::argbAt (image, 5, 16), 0u);
    EXPECT_EQ (WidgetEvents::argbAt (image, 30, 16), 0u);
    EXPECT_EQ (WidgetEvents::argbAt (image, 30, 17), 0u);

    // The highlight's first 100 columns stretched over the control's 36,
    // over everything else; it has only 17 rows to give.
    TestSkinImages coded;
    coded.set (ImageId::dropDownHighlight, columnCodedImage (113, 17));
    // coded replaces the fixture's images from here on, and setKind sets the stepper up again
    // before the next paint.
    const SkinImages::ScopedOverride useCoded (coded);
    control.setKind (552, 10, 36, 18, TovkCont::stepperField);
    control.valueColour = juce::Colours::transparentBlack;
    image = WidgetEvents::snapshot (control);

    for (const int x : { 1, 18, 34 })
    {
        // Column x samples source column (x + 0.5) x 100 / 36, so x 18 reads about 51.4; a coded
        // pixel's red equals its column, and the 2.5 tolerance absorbs filtering.
        const auto sourceColumn = (x + 0.5) * 100.0 / 36.0;
        EXPECT_NEAR (image.getPixelAt (x, 16).getRed(), sourceColumn, 2.5) << "x " << x;
    }
    // Row 17 is empty: the highlight reaches no further than row 16.
    EXPECT_EQ (image.getPixelAt (18, 17).getAlpha(), 0);
}

TEST_F (TovkContTest, TheProgramFieldDrawsTheTopLeftOfItsBar)
{
    using SkinGeometry::ImageId;
    // A 200 x 22 coded body, in which a pixel's red is its column and its blue is its row.
    images.set (ImageId::dropDownBody, columnCodedImage (200, 22));

    for (const int kind : { TovkCont::programField, TovkCont::dropDownBox })
    {
        SCOPED_TRACE (kind);
        control.setKind (0, 0, 200, 30, kind);
        control.valueColour = juce::Colours::transparentBlack;
        const auto image = WidgetEvents::snapshot (control);

        // (100, 10) reads Colour (100, 0, 10), source pixel for pixel, so the body is drawn
        // unscaled from its top-left.
        EXPECT_EQ (WidgetEvents::argbAt (image, 100, 10), juce::Colour (100, 0, 10).getARGB()); // unscaled
        EXPECT_EQ (WidgetEvents::argbAt (image, 179, 21), juce::Colour (179, 0, 21).getARGB());
        // Column 180 and row 22 are empty: only 180 x 22 of the body is drawn in the 200 x 30
        // control.
        EXPECT_EQ (WidgetEvents::argbAt (image, 180, 10), 0u);
        EXPECT_EQ (WidgetEvents::argbAt (image, 50, 22), 0u);
        EXPECT_EQ (WidgetEvents::argbAt (image, 195, 5), 0u); // no end, no highlight
    }
}

TEST_F (TovkContTest, TheValueTextIsTheFormattedValueInItsBand)
{
    using SkinGeometry::ImageId;
    // With all four images transparent, only the value text can leave ink.
    for (const auto id : { ImageId::stepperBody, ImageId::stepperEnd, ImageId::dropDownBody, ImageId::dropDownHighlight })
        images.set (id, tovkContTransparent (SkinGeometry::specOf (id).width, SkinGeometry::specOf (id).height));

    struct TovkContTextCase
    {
        int kind, formatCode, value, top, style, justification;
        int w, h;
    };

    const TovkContTextCase cases[] = {
        { TovkCont::stepperField, 777, 72, 1, 0, juce::Justification::centred, 36, 18 },
        { TovkCont::stepperField, 777, 56, 1, 0, juce::Justification::centred, 36, 18 }, // "G#3", wider than its room
        { TovkCont::programField, 2100, 1, 5, 1, juce::Justification::centred, 140, 22 },
        { TovkCont::programField, 327, 2, 5, 0, juce::Justification::centredLeft, 140, 22 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "format " << c.formatCode);
        control.minimum = 0;
        control.maximum = 8191;
        control.value = c.value;
        control.formatCode = c.formatCode;
        control.setKind (0, 0, c.w, c.h, c.kind);
        control.valueFontStyle = c.style;
        control.valueJustification = c.justification;
        const auto colour = control.valueColour;

        // The reference text comes from the engine's model for the same format code and value; a
        // pixel-for-pixel match ties the control's text to it.
        const auto text = engine.model.formatValue (c.formatCode, c.value);
        ASSERT_TRUE (text.isNotEmpty());
        // The reference uses the resolved Arial family at 13 px, bold for style 1. A stepper fits
        // its text into a 14-px band w - 14 wide, shrinking horizontally down to 0.7; other kinds
        // draw across the full width without shrinking.
        PaintProbe expected (c.w, c.h, [&] (juce::Graphics& g)
                             {
                                 g.setColour (colour);
                                 g.setFont (juce::Font (FontResolver::resolveFamily ("Arial"), 13.0f, c.style == 1 ? juce::Font::bold : juce::Font::plain));
                                 if (c.kind == TovkCont::stepperField)
                                     g.drawFittedText (text, juce::Rectangle<int> (0, c.top, c.w - 14, 14), juce::Justification (c.justification), 1, 0.7f);
                                 else
                                     g.drawText (text, juce::Rectangle<int> (0, c.top, c.w, 14), juce::Justification (c.justification), false); });

        const auto drawn = WidgetEvents::snapshot (control);
        const auto reference = WidgetEvents::snapshot (expected);
        // A stepper's arrows take its last 14 px; its value stays left of them.
        const int textEnd = c.kind == TovkCont::stepperField ? c.w - 14 : c.w;
        int ink = 0, differing = 0, inkOverArrows = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
            {
                ink += drawn.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
                inkOverArrows += x >= textEnd && drawn.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
                differing += WidgetEvents::argbAt (drawn, x, y) != WidgetEvents::argbAt (reference, x, y) ? 1 : 0;
            }

        // More than 20 inked pixels rule out two empty images matching each other.
        EXPECT_GT (ink, 20);
        EXPECT_EQ (inkOverArrows, 0);
        EXPECT_EQ (differing, 0);
    }
}

TEST_F (TovkContTest, AControlWithoutAKindDrawsAndAsksNothing)
{
    // A fresh control on which setKind was never called.
    control.setSize (40, 20);
    const auto image = WidgetEvents::snapshot (control);

    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ (WidgetEvents::argbAt (image, x, y), 0u);

    // Nothing was fetched for it either.
    for (std::size_t i = 0; i < SkinGeometry::imageCount; ++i)
        EXPECT_EQ (images.requestsFor ((SkinGeometry::ImageId) i), 0);
}
