/*
 * Tests the channel mixer page: how it lays out a header row and strips 0 to 15, how it turns
 * panel event words into table edits, host reports and display calls, how it fills slots from a
 * channel's program record, how strip meters rise and decay, which areas it repaints, and when
 * pages share one rendered picture. A recorder subclass logs each showProgram and showParameter
 * call before forwarding it, so tests compare call sequences, including the calls the page makes
 * on itself. The fixture creates the processor through the harness, registers a host recorder as
 * its listener, and only then builds the page. Teardown reverses that order. A test skin stays in
 * force for the fixture's whole life.
 */
#include "pages/ChMixerComp.h"

#include "editor/MainComp.h"
#include "model/PanelEventWord.h"
#include "model/ProgramCategory.h"
#include "params/ParameterTable.h"
#include "plugin/VanticAudioProcessor.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/RepaintRecorder.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
using SkinGeometry::ImageId;

/** The real page, recording its display calls (the page's own included). */
struct ChMixerCompRecorder : public ChMixerComp
{
    using ChMixerComp::ChMixerComp;

    // Logs the call before forwarding, so in the log the program entry comes before any parameter
    // calls the base page makes while handling it.
    void showProgram (int row, int value) override
    {
        programs.emplace_back (row, value);
        ChMixerComp::showProgram (row, value);
    }

    // Same as showProgram: the call is recorded first, then the real page updates its control.
    void showParameter (int row, int value) override
    {
        parameters.emplace_back (row, value);
        ChMixerComp::showParameter (row, value);
    }

    // Tests call this just before the action under test, so calls made while building or preparing
    // the page do not show up in the comparison.
    void forget()
    {
        programs.clear();
        parameters.clear();
    }

    // Each entry is the absolute table row and the value passed, in call order.
    std::vector<std::pair<int, int>> programs, parameters;
};

using ChMixerRowValue = std::pair<int, int>;

// Turns a channel and a per-channel row kind into the absolute table row, using the table's own
// mapping so tests and page agree.
constexpr int chMixerRow (int channel, int kind)
{
    return ParameterTable::mixerRowOf (channel, kind);
}

/** A control's word as the strip's controls build it. */
juce::uint64 chMixerWord (int code, int channel, int row, int value)
{
    // The row packed into the word is the per-channel kind, not the absolute table row, and the
    // group is always the mixer group.
    return PanelEventWord::make (code, row, ParameterGroup::mixer, channel, value);
}

/** A program record of `size` bytes: the name from byte 0, the category at 30. */
juce::MemoryBlock chMixerRecord (const juce::String& name, int category, size_t size = 64)
{
    // The block is zero-filled, so name bytes past the given text stay 0, which the display tests
    // rely on being skipped.
    juce::MemoryBlock record (size, true);
    auto* bytes = static_cast<juce::uint8*> (record.getData());
    // The copy is cut at the record size: for example, an 8-byte record of "Organ 1 and more"
    // keeps only "Organ 1 ".
    for (int i = 0; i < name.length() && i < (int) size; ++i)
        bytes[i] = (juce::uint8) name[i];
    // A record of 30 bytes or fewer has no byte 30, so it carries no category at all.
    if (size > 30)
        bytes[30] = (juce::uint8) category;
    return record;
}

// Shared setup for the layout, event and display tests: one processor, one host recorder and one
// recorded page per test.
class ChMixerCompFixture : public ::testing::Test
{
protected:
    ChMixerCompFixture()
    {
        // The listener is added before the page exists, so every host report the page causes
        // during a test reaches the recorder.
        harness.create();
        processor().addListener (&host);
        page = std::make_unique<ChMixerCompRecorder> (processor());
    }

    ~ChMixerCompFixture() override
    {
        // The page is destroyed while the host recorder is still registered, and only then is the
        // listener removed.
        page.reset();
        processor().removeListener (&host);
    }

    VanticAudioProcessor& processor() { return *harness.processor; }
    ParameterTable& table() { return processor().engine.parameterTable; }

    // Replaces the bytes of the channel's program in the model; showProgram reads the name and
    // category from there.
    void setRecord (int channel, const juce::MemoryBlock& record)
    {
        processor().engine.model.programEdits[channel]->setProgramBytes (record);
    }

    // Gathers the rows of all value reports the host has seen, then empties the recorder so the
    // next check starts fresh.
    std::vector<int> hostRows()
    {
        std::vector<int> rows;
        for (const auto& call : host.callsOf (HostRecorder::Kind::value))
            rows.push_back (call.row);
        host.take();
        return rows;
    }

    // These two members are declared before the harness, so the test skin is in force when the
    // processor and page are built, and it is released after them.
    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    ProcessorHarness harness;
    HostRecorder host;
    std::unique_ptr<ChMixerCompRecorder> page;
};

using ChMixerCompLayout = ChMixerCompFixture;
using ChMixerCompEvents = ChMixerCompFixture;
using ChMixerCompDisplay = ChMixerCompFixture;
} // namespace

//==============================================================================
TEST_F (ChMixerCompLayout, BuildsHeaderAndStripsWithTheirControlsBoundToTheMixerRows)
{
    // This is the page's size straight after construction, before any setPageBounds call.
    EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (0, 0, 944, 678));
    EXPECT_TRUE (page->headerRow().isVisible());
    // Strip indices outside 0 to 15 report zero controls rather than failing.
    EXPECT_EQ (page->stripControlCount (0), 15);
    EXPECT_EQ (page->stripControlCount (15), 15);
    EXPECT_EQ (page->stripControlCount (16), 0);
    EXPECT_EQ (page->stripControlCount (-1), 0);

    for (int k = 0; k < ChMixerComp::numStrips; ++k)
    {
        auto& strip = page->strip (k);
        EXPECT_TRUE (strip.isVisible());
        EXPECT_EQ (&page->meter (k), &strip.meter());
        // Controls 0 to 13 of each strip must carry their row kind as id, the strip as index and
        // 15 as group. Control 14 exists but stays hidden.
        for (int l = 0; l <= 13; ++l)
        {
            const auto& c = strip.control (l);
            EXPECT_EQ (c.id, l);
            EXPECT_EQ (c.index, k);
            EXPECT_EQ (c.group, 15);
            EXPECT_TRUE (c.isVisible()) << k << ", " << l;
        }
        EXPECT_FALSE (strip.control (14).isVisible());
    }

    // Building draws nothing: the picture waits for the first strip's paint.
    EXPECT_EQ (images.requestsFor (ImageId::panelTexture), 0);
    // Neither the panel texture nor the program slot image is asked for until a paint happens.
    EXPECT_EQ (images.requestsFor (ImageId::mixerProgramSlot), 0);
    EXPECT_FALSE (page->strip (0).hasBackground());
}

TEST_F (ChMixerCompLayout, CentresTheStripsInTheWidthAndNeverLeftOfThePage)
{
    // The cases fit x0 = (width - 974) / 2, truncated and floored at 0. For example, 996 gives 11,
    // 976 gives 1, 975 gives 0 and 900 gives 0.
    const struct
    {
        int width, x0;
    } cases[] = { { 996, 11 }, { 900, 0 }, { 974, 0 }, { 975, 0 }, { 976, 1 }, { 1201, 113 }, { 420, 0 }, { 0, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        page->setPageBounds (16, 64, c.width, 646);
        EXPECT_EQ (ChMixerComp::firstStripX (c.width), c.x0);
        EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (16, 64, c.width, 646));
        // The header starts at x0 and keeps the page's full width and a height of 62. Strips start
        // below it at y 62, are 58 wide and are spaced 61 apart, so strip 15 sits at x0 + 915.
        EXPECT_EQ (page->headerRow().getBounds(), juce::Rectangle<int> (c.x0, 0, c.width, 62));
        EXPECT_EQ (page->strip (0).getBounds(), juce::Rectangle<int> (c.x0, 62, 58, 582));
        EXPECT_EQ (page->strip (15).getBounds(), juce::Rectangle<int> (c.x0 + 915, 62, 58, 582));
    }
}

TEST_F (ChMixerCompLayout, AHeaderHighPlacementLeavesOnlyTheHeaderRowInSight)
{
    // A height of exactly 62 matches the header, so every strip, starting at y 62, falls just
    // outside the page.
    page->setPageBounds (16, 64, 996, 62);

    // The header's width is cut by 11 because it starts at x0 = 11 and runs past the right edge of
    // a 996-wide page.
    EXPECT_TRUE (page->getLocalBounds().contains (page->headerRow().getBounds().withWidth (996 - 11)));
    for (int k = 0; k < ChMixerComp::numStrips; ++k)
        EXPECT_FALSE (page->getLocalBounds().intersects (page->strip (k).getBounds())) << k;
}

TEST_F (ChMixerCompLayout, EachStripShowsItsOwnPartOfThePagePicture)
{
    page->setPageBounds (0, 0, 996, 646);
    const auto& picture = page->picture();
    // The picture is 984 by 678, independent of the 996-wide placement.
    ASSERT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 984, 678));

    for (const int k : { 0, 6, 15 })
    {
        SCOPED_TRACE (k);
        const auto shot = WidgetEvents::snapshot (page->strip (k));
        // Points no control covers: the strip's left edge and the gaps
        // between the boxes.
        for (const auto& p : { juce::Point<int> (1, 300), juce::Point<int> (0, 70), juce::Point<int> (57, 400), juce::Point<int> (30, 60) })
            EXPECT_EQ (shot.getPixelAt (p.x, p.y), picture.getPixelAt (61 * k + p.x, 62 + p.y)) << p.toString();
    }
}

//==============================================================================
TEST_F (ChMixerCompEvents, ShowsAndAppliesOnlyEditsOfShownRowsWhenAskedToSend)
{
    // Only a drag (code 1) or a wheel step (code 7) with send set changes anything, and only for
    // rows 0 to 14. The 16-bit value field is read as signed, so 0xfff6 becomes -10.
    const struct
    {
        const char* what;
        int code;
        bool send;
        int channel, row, value;
        std::vector<ChMixerRowValue> shown;
        int appliedValue; // stored in the table; the host hears of the row
    } cases[] = {
        { "a drag", 1, true, 2, 10, 0xfff6, { { chMixerRow (2, 10), -10 } }, -10 },
        { "a wheel step", 7, true, 3, 9, 5, { { chMixerRow (3, 9), 5 } }, 5 },
        { "no send", 1, false, 2, 10, 3, {}, 0 },
        { "the lamp's press", 6, true, 0, 2, 1, {}, 0 },
        { "pointer entered", 2, true, 0, 4, 0, {}, 0 },
        { "pointer left", 3, true, 0, 4, 0, {}, 0 },
        { "pick list", 4, true, 0, 11, 0, {}, 0 },
        { "a strip touch", 12, true, 0, 0, 0, {}, 0 },
        { "row 15", 7, true, 1, 15, 3, {}, 0 },
        { "a row past the channel", 7, true, 1, 40, 3, {}, 0 },
        { "row 14", 7, true, 1, 14, 3, { { chMixerRow (1, 14), 3 } }, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        page->forget();
        host.take();
        // The row and its value are taken before the event, so a rejected event can be shown to
        // leave the table as it was.
        const int row = chMixerRow (c.channel, c.row);
        const int before = table().value (row);

        page->handleEvent (chMixerWord (c.code, c.channel, c.row, c.value), c.send);

        EXPECT_EQ (page->parameters, c.shown);
        EXPECT_TRUE (page->programs.empty());
        if (c.shown.empty())
        {
            EXPECT_TRUE (hostRows().empty());
            // Row 40 skips the table check, because its computed row lies outside this channel's
            // rows.
            if (c.row <= 15)
            {
                EXPECT_EQ (table().value (row), before);
            }
        }
        else
        {
            // Exactly one host report must arrive, and it must be for the edited row.
            EXPECT_EQ (hostRows(), std::vector<int> { row });
            EXPECT_EQ (table().value (row), c.appliedValue);
            if (c.row < MixerRow::programBank)
            {
                EXPECT_EQ (page->strip (c.channel).control (c.row).getValue(), c.appliedValue);
            }
        }
    }
}

TEST_F (ChMixerCompEvents, AProgramRowGoesToShowProgram)
{
    // Program number 300 goes to channel 4's program row.
    page->handleEvent (chMixerWord (7, 4, MixerRow::program, 300), true);

    EXPECT_EQ (page->programs, (std::vector<ChMixerRowValue> { { chMixerRow (4, MixerRow::program), 300 } }));
    // The header slot shows the number zero-padded to four digits.
    EXPECT_EQ (page->headerRow().slot (4).getNumberText(), "0300");
}

TEST_F (ChMixerCompEvents, ChainButtonsStepByWheelAndQueueAStripTouchAfterTheEdit)
{
    // Chain values step by 1 per wheel notch within 1 to 8191, and 0 means no chain. A step past
    // either end, or down from 0, changes nothing and queues nothing.
    const struct
    {
        int channel, row, held;
        float wheel;
        int applied; // -1: no report, nothing queued
    } cases[] = {
        { 0, MixerRow::insertChain, 12, 1.0f, 13 },
        { 5, MixerRow::aux1Chain, 40, -1.0f, 39 },
        { 9, MixerRow::aux2Chain, 1, 1.0f, 2 },
        { 2, MixerRow::insertChain, 2562, 1.0f, 2563 }, // program 1's own insert chain
        { 2, MixerRow::insertChain, 2562, -1.0f, 2561 },
        { 4, MixerRow::aux1Chain, 2048, 1.0f, 2049 },
        { 2, MixerRow::insertChain, 8191, 1.0f, -1 },
        { 3, MixerRow::aux2Chain, 1, -1.0f, -1 },
        { 6, MixerRow::aux1Chain, 0, 1.0f, 1 }, // no chain: the first step up is chain 1
        { 6, MixerRow::aux1Chain, 0, -1.0f, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.channel) + " row " + juce::String (c.row) + " at " + juce::String (c.held));
        const int row = chMixerRow (c.channel, c.row);
        // Seeds the control and table with the held value, then clears the queue, so only the
        // wheel's own effects are checked.
        page->showParameter (row, c.held);
        page->events.clear();
        auto& chain = page->strip (c.channel).control (c.row);

        chain.mouseDown (WidgetEvents::mouseAt (chain, 10.0f, 10.0f));
        chain.mouseUp (WidgetEvents::mouseAt (chain, 10.0f, 10.0f));
        EXPECT_TRUE (page->events.empty()) << "a click does nothing";

        chain.mouseWheelMove (WidgetEvents::mouseAt (chain, 10.0f, 10.0f), WidgetEvents::wheel (c.wheel));

        if (c.applied < 0)
        {
            EXPECT_TRUE (page->events.empty());
            EXPECT_EQ (chain.getValue(), c.held);
            continue;
        }

        EXPECT_EQ (chain.getValue(), c.applied);
        EXPECT_EQ (table().value (row), c.applied);
        ASSERT_EQ (page->events.size(), 1u);
        // The queued touch word packs row * 16 + channel in its third field and is queued only
        // after the value is applied.
        EXPECT_EQ (page->events[0], PanelEventWord::make (12, 0, c.row * 16 + c.channel, 0));
    }
}

TEST_F (ChMixerCompEvents, AnOutSwitchClickTogglesBetweenPrgAndPre)
{
    auto& out = page->strip (6).control (MixerRow::aux1Out);
    page->showParameter (chMixerRow (6, MixerRow::aux1Out), 0);

    // Each click flips the switch between 0 and 1, and the stored table value follows the switch.
    for (const int expected : { 1, 0, 1 })
    {
        out.mouseDown (WidgetEvents::mouseAt (out, 5.0f, 5.0f));
        out.mouseUp (WidgetEvents::mouseAt (out, 5.0f, 5.0f));
        EXPECT_EQ (out.getValue(), expected);
        // Item 0 reads "PRG" and item 1 reads "PRE".
        EXPECT_EQ (out.itemTexts[out.getValue()], expected == 1 ? "PRE" : "PRG");
        EXPECT_EQ (table().value (chMixerRow (6, MixerRow::aux1Out)), expected);
    }
    EXPECT_TRUE (page->events.empty()) << "only chain buttons touch the strip";
}

TEST_F (ChMixerCompEvents, TheLampsPressIsNotActedOnButItsWheelIs)
{
    auto& lamp = page->strip (1).control (MixerRow::fxAlloc);
    const int row = chMixerRow (1, MixerRow::fxAlloc);
    page->showParameter (row, 0);
    // Drops the report from seeding, so only reports caused by the lamp's own input count.
    host.take();

    lamp.mouseDown (WidgetEvents::mouseAt (lamp, 7.0f, 4.0f));
    lamp.mouseUp (WidgetEvents::mouseAt (lamp, 7.0f, 4.0f));
    // A press and release leave the lamp at 0 and send nothing to the host.
    EXPECT_EQ (lamp.getValue(), 0);
    EXPECT_TRUE (hostRows().empty());

    lamp.mouseWheelMove (WidgetEvents::mouseAt (lamp, 7.0f, 4.0f), WidgetEvents::wheel (1.0f));
    // One wheel notch raises the lamp from 0 to 1 and reports its row to the host.
    EXPECT_EQ (lamp.getValue(), 1);
    EXPECT_EQ (hostRows(), std::vector<int> { row });
    EXPECT_TRUE (page->events.empty());
}

TEST_F (ChMixerCompEvents, ASlotsClicksMoveInOrderToThePageQueueWithOneChangeMessage)
{
    WidgetEvents::ChangeCounter changes;
    page->addChangeListener (&changes);
    auto& slot = page->headerRow().slot (5);

    // A click on header slot 5 queues a touch word for row 11 of channel 5 in the slot's own
    // queue, here 11 * 16 + 5 = 181.
    slot.mouseDown (WidgetEvents::mouseAt (slot, 5.0f, 5.0f));
    slot.mouseUp (WidgetEvents::mouseAt (slot, 5.0f, 5.0f));
    // The word is pushed straight onto the slot's queue before any message is pumped, so it must
    // be moved together with the click's word, behind it.
    slot.events.push_back (PanelEventWord::make (12, 0, 11 * 16 + 9, 0)); // a second word before the message
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return changes.count > 0; }));
    // Extra pumping gives a second change message time to arrive, so the count of 1 shows the two
    // words produced only one.
    pumpMessages (20);

    const std::vector<juce::uint64> expected { PanelEventWord::make (12, 0, 11 * 16 + 5, 0), PanelEventWord::make (12, 0, 11 * 16 + 9, 0) };
    EXPECT_EQ (page->events, expected);
    // The move empties the slot's queue rather than copying from it.
    EXPECT_TRUE (slot.events.empty());
    EXPECT_EQ (changes.count, 1);
    page->removeChangeListener (&changes);
}

//==============================================================================
TEST_F (ChMixerCompDisplay, ShowsTheProgramNumberWithAtLeastFourDigits)
{
    const struct
    {
        int value;
        const char* text;
    } cases[] = { { 1, "0001" }, { 7, "0007" }, { 0, "0000" }, { 4097, "4097" }, { 8191, "8191" }, { 12345, "12345" } };

    for (const auto& c : cases)
    {
        page->showProgram (chMixerRow (2, MixerRow::program), c.value);
        EXPECT_EQ (page->headerRow().slot (2).getNumberText(), c.text);
    }
}

TEST_F (ChMixerCompDisplay, TakesNameAndCategoryFromTheChannelsProgramRecord)
{
    const auto filled = juce::String ("Concert Piano").paddedRight (' ', 20);
    const auto piano = juce::String ("Piano").paddedRight (' ', 11); // up to byte 18
    juce::MemoryBlock withStrayBytes = chMixerRecord ("Rich Grand 7ft", 2);
    // Byte 4, the space between "Rich" and "Grand", is overwritten, so the expected first line
    // joins the two words.
    static_cast<juce::uint8*> (withStrayBytes.getData())[4] = 0xc8; // skipped, as 0 is
    static_cast<juce::uint8*> (withStrayBytes.getData())[19] = 'x'; // byte 19 is the name's last

    const struct
    {
        const char* what;
        juce::MemoryBlock record;
        juce::String line1, line2, category;
    } cases[] = {
        { "filled name", chMixerRecord (filled, 4), "Concert", piano, "ORGAN" },
        { "unfilled name", chMixerRecord ("Standard Grand", 1), "Standard", "Gran", "PIANO" },
        { "zero and high bytes skipped", withStrayBytes, "RichGrand", "7ft", "E. PIANO" },
        { "30 bytes: no category byte", chMixerRecord (filled, 0, 30), "Concert", piano, "-----------" },
        { "31 bytes", chMixerRecord (filled, 7, 31), "Concert", piano, "SYNTH" },
        { "a signed category", chMixerRecord (filled, 0xfe, 40), "Concert", piano, "-2" },
        { "8 bytes", chMixerRecord ("Organ 1 and more", 0, 8), "Organ 1 ", "", "-----------" },
        { "empty", juce::MemoryBlock(), "", "", "-----------" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setRecord (3, c.record);
        page->showProgram (chMixerRow (3, MixerRow::program), 9);
        EXPECT_EQ (page->headerRow().slot (3).getLine1(), c.line1);
        EXPECT_EQ (page->headerRow().slot (3).getLine2(), c.line2);
        EXPECT_EQ (page->strip (3).categorySlot().getCategoryText(), c.category);
        // Strip 2 keeps the "Piano" it was built with, which shows the update stays on channel 3.
        EXPECT_EQ (page->strip (2).categorySlot().getCategoryText(), "Piano") << "other strips untouched";
    }
}

TEST_F (ChMixerCompDisplay, AProgramRefreshesTheChannelsOtherShownRowsFromTheTable)
{
    // Level gets a distinct value, -20, so the strip's level control can be checked for picking it
    // up from the table.
    for (int k = 0; k < MixerRow::count; ++k)
        table().setValue (chMixerRow (8, k), k == MixerRow::level ? -20 : 1);

    page->forget();
    page->showProgram (chMixerRow (8, MixerRow::program), 5);

    std::vector<ChMixerRowValue> expected;
    // A program change re-shows rows 0 to 10, 12 and 13 in that order, each with its table value.
    // Row 11 is not re-shown.
    for (const int k : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13 })
        expected.emplace_back (chMixerRow (8, k), table().value (chMixerRow (8, k)));
    EXPECT_EQ (page->parameters, expected);
    EXPECT_EQ (page->strip (8).control (MixerRow::level).getValue(), -20);

    // Rows beyond the strip and rows of other groups are not the mixer's.
    page->forget();
    page->showProgram (chMixerRow (8, MixerRow::programNumber), 5);
    // This uses a controller-group row with the same kind, which the page must not treat as a
    // mixer program row.
    page->showProgram (ParameterTable::controllerRowOf (8, MixerRow::program), 5);
    EXPECT_TRUE (page->parameters.empty());
    // The header number still reads 0005 and no parameter call was made.
    EXPECT_EQ (page->headerRow().slot (8).getNumberText(), "0005");
}

TEST_F (ChMixerCompDisplay, AValueIsClampedByItsControlWhileTheTextShowsItUnclamped)
{
    const struct
    {
        // The held value is the control's clamped value. For example, level 30 is held at 24 and
        // pan -100 at -64.
        int kind, value, held;
    } cases[] = {
        { MixerRow::insertChain, 0, 0 }, // no chain, held below the range
        { MixerRow::aux1Chain, 8192, 8191 },
        { MixerRow::level, 30, 24 },
        { MixerRow::pan, -100, -64 },
        { MixerRow::aux2Level, 57, 57 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        const int row = chMixerRow (11, c.kind);
        page->showParameter (row, c.value);
        const auto& control = page->strip (11).control (c.kind);
        EXPECT_EQ (control.getValue(), c.held);
        // The text is formatted from the unclamped value, using the row's format code through the
        // model.
        EXPECT_EQ (control.getValueText(), processor().engine.model.formatValue (table().formatCode (row), c.value));
    }

    page->showParameter (ParameterTable::controllerRowOf (11, 10), 3);
    page->showParameter (chMixerRow (11, MixerRow::programNumber), 3);
    // Level still holds the 24 clamped in the cases above, so neither the controller row nor the
    // program-number row reached the level control.
    EXPECT_EQ (page->strip (11).control (MixerRow::level).getValue(), -96 + 120) << "nothing else moved";
}

//==============================================================================
TEST (ChMixerCompMeters, ANoteOnRaisesItsStripsMeterWhichThenDecays)
{
    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    ProcessorHarness harness;
    harness.create();
    MainComp editor (*harness.processor);
    auto* page = editor.getMixerPage();
    ASSERT_NE (page, nullptr);
    auto& meter = page->strip (6).meter();
    auto noteOn = [&] (int velocity)
    {
        // Packs a MIDI note-on status byte, channel 6, note 60 and the velocity into one word,
        // then lets the editor dispatch it as if it had arrived asynchronously.
        harness.processor->engine.pushStatusEvent ((int) ((0x90u << 24) | (6u << 16) | (60u << 8) | (juce::uint32) velocity));
        editor.handleAsyncUpdate();
    };

    const struct
    {
        const char* step;
        int velocity; // -1: a decay tick; -2: set the level to 12
        int level;
        bool running;
    } steps[] = {
        { "60", 60, 60, true },
        { "100 over 60", 100, 100, true },
        { "a tick", -1, 92, true },
        { "50 under 92", 50, 92, true },
        { "a tick", -1, 84, true },
        { "at 12", -2, 12, true },
        { "a tick from 12", -1, 0, false },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.step);
        if (s.velocity >= 0)
            noteOn (s.velocity);
        else if (s.velocity == -1)
            meter.timerCallback();
        else
            meter.level = 12;
        EXPECT_EQ (meter.level, s.level);
        EXPECT_EQ (meter.isTimerRunning(), s.running);
        EXPECT_EQ (meter.getTimerInterval(), s.running ? 60 : 0);
    }

    // Strip 5's meter stays at 0, so a note moves only its own channel's meter.
    EXPECT_EQ (page->strip (5).meter().level, 0) << "only the note's channel";
    EXPECT_EQ (meter.getParentComponent(), &page->strip (6));
}

TEST_F (ChMixerCompDisplay, ADisplayCallRepaintsOnlyWhatItChanged)
{
    page->setPageBounds (0, 0, 996, 646);
    page->setVisible (true);
    auto& repaints = RepaintRecorder::attachTo (*page);
    // 11 is firstStripX (996).
    const int x0 = 11;

    page->showParameter (chMixerRow (4, MixerRow::level), -10);
    // Level on strip 4 repaints only its own box: x0 + 61 * 4 + 18 = 273 across and 62 + 384 = 446
    // down, 34 by 180.
    EXPECT_EQ (repaints.areas, (std::vector<juce::Rectangle<int>> { { x0 + 61 * 4 + 18, 62 + 384, 34, 180 } }));

    repaints.areas.clear();
    page->showParameter (chMixerRow (4, MixerRow::solo), 1);
    EXPECT_TRUE (repaints.areas.empty()) << "solo lies outside the strip";

    repaints.areas.clear();
    page->headerRow().slot (9).setNumberText ("0012");
    page->strip (9).categorySlot().setCategoryText ("FM");
    // The number text repaints header slot 9's box, and the category text repaints a 58 by 17 band
    // starting 565 below the strip's top.
    EXPECT_EQ (repaints.areas, (std::vector<juce::Rectangle<int>> { { x0 + 61 * 9, 18, 58, 44 }, { x0 + 61 * 9, 62 + 565, 58, 17 } }))
        << "the category slot's last row lies past the strip's foot";
}

//==============================================================================
TEST (ChMixerCompSharedPictures, PagesUnderTheProgramsSkinShareOnePictureAndOneCutPerStrip)
{
    // No skin override is active here, so both pages use the processor's own skin.
    ProcessorHarness harness;
    auto& processor = harness.create();
    ChMixerComp first (processor);
    ChMixerComp second (processor);

    // Equal pixel-data pointers show that both pages use one picture, and each strip uses one cut
    // of it.
    EXPECT_EQ (first.picture().getPixelData(), second.picture().getPixelData());
    EXPECT_EQ (first.stripBackground (3).getPixelData(), second.stripBackground (3).getPixelData());
    // Strips 3 and 4 get different cuts.
    EXPECT_NE (first.stripBackground (3).getPixelData(), first.stripBackground (4).getPixelData());

    // A skin put in place by a test is rendered for its page alone.
    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    ChMixerComp other (processor);
    // Under a test skin, the new page renders its own picture and cuts instead of reusing the
    // shared ones.
    EXPECT_NE (other.picture().getPixelData(), first.picture().getPixelData());
    EXPECT_NE (other.stripBackground (3).getPixelData(), first.stripBackground (3).getPixelData());
}
