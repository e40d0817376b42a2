/*
 * Drives the voice-info page of the main editor through its table, buttons and value control,
 * checking its layout, the event words it queues for the shell, and its painting. SetUp loads a
 * program with five assignments onto channel 2, builds that channel's controllers, stores 321 as
 * the channel's program value, and only then sends the selector event, so each test starts with
 * the page showing channel 2. The page's queued events are read from its events list. They are
 * handed on by calling the editor's change callback directly, standing in for the message loop.
 */
#include "pages/VinfoPclass.h"

#include "editor/MainComp.h"
#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"
#include "plugin/VanticAudioProcessor.h"
#include "standins/VirtualMidiBackend.h"
#include "support/ProcessorHarness.h"
#include "support/RecordPayloads.h"
#include "support/TestSkinImages.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <set>

using WidgetEvents::argbAt;
using WidgetEvents::mouseAt;
using WidgetEvents::snapshot;
using WidgetEvents::wheel;

namespace
{
/** The editor over a processor, with a program of five virtual parameters
    on channel 2, and the virtual-parameter page opened for that channel as
    the program page asks for it. */
struct VinfoPclassTest : public ::testing::Test
{
    void SetUp() override
    {
        harness.create (&backend);
        engine().editorOpenedBefore = true;

        RecordPayloads::ProgramSpec spec;
        spec.definitions = { { 7, "Brightness" } };
        // The first fields run 0 to 4, so the table has five filled rows; the paint test relies on
        // rows past index 4 being empty.
        spec.assignments = { { 0, 7, 10, 14 }, { 1, 8, 20, 1 }, { 2, 9, 30, 2 }, { 3, 10, 40, 3 }, { 4, 11, 50, 11 } };
        engine().model.programEdits[2]->setProgramBytes (RecordPayloads::makeProgram (spec).bytes);
        engine().buildChannelControllers (2, 0, 0, 0);
        // The close test expects this stored value back in the close event, with a stored 0
        // reported as 1.
        engine().parameterTable.setValue (ParameterTable::mixerRowOf (2, MixerRow::program), 321);

        comp = std::make_unique<MainComp> (*harness.processor);
        comp->setSize (1028, 730);
        comp->programSelectorEvent (PanelEventWord::make (16, 0, MainComp::programObject, 2, 0));
    }

    MidiCntrState& engine() { return harness.processor->engine; }
    VinfoPclass& page() { return *comp->getVoiceInfoPage(); }

    /** A press on a table cell, with the messages it sends delivered. */
    void pressCell (int x, int y)
    {
        auto& table = page().getTable();
        table.mouseDown (mouseAt (table, (float) x, (float) y));
        table.mouseUp (mouseAt (table, (float) x, (float) y));
        // Both the table and the value control post change messages; dispatching them here lets
        // the test check the outcome straight after the press.
        table.dispatchPendingMessages();
        page().getValueControl().dispatchPendingMessages();
    }

    VirtualMidiBackend backend;
    ProcessorHarness harness;
    TestSkinImages images;
    // Declared before comp, so the test images are in force while SetUp builds the editor, and
    // they are destroyed only after it.
    SkinImages::ScopedOverride useImages { images };
    std::unique_ptr<MainComp> comp;
};

struct VinfoPclassWatch : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++heard; }
    int heard = 0;
};
} // namespace

//==============================================================================
TEST_F (VinfoPclassTest, OpensInTheFullAreaWithOnlyCloseAndTheTableInSight)
{
    ASSERT_NE (comp->getVoiceInfoPage(), nullptr);
    EXPECT_TRUE (page().isVisible());
    EXPECT_EQ (page().getBounds(), juce::Rectangle<int> (16, 64, 996, 666));
    EXPECT_EQ (page().getTable().getBounds(), juce::Rectangle<int> (84, 56, 810, 540));
    EXPECT_EQ (page().getTable().getChannel(), 2);

    const struct
    {
        const char* text;
        int id;
        juce::Rectangle<int> bounds;
        bool visible;
    } buttons[] = {
        { "EDIT", 968, { 685, 620, 80, 32 }, false },
        { "WRITE", 969, { 780, 620, 80, 32 }, false },
        { "CLOSE", 1111, { 875, 620, 80, 32 }, true },
    };
    ASSERT_EQ (page().getButtons().size(), std::size (buttons));
    for (size_t i = 0; i < std::size (buttons); ++i)
    {
        const auto& b = *page().getButtons()[i];
        EXPECT_EQ (b.getText(), buttons[i].text);
        EXPECT_EQ (b.getButtonId(), buttons[i].id);
        EXPECT_EQ (b.getBounds(), buttons[i].bounds);
        EXPECT_EQ (b.isVisible(), buttons[i].visible);
    }
    // CLOSE ends at x 955 and y 652, inside the 996 by 666 page.
    EXPECT_TRUE (page().getLocalBounds().contains (page().getButtons()[2]->getBounds())) << "CLOSE is not cut off";
    EXPECT_FALSE (page().getValueControl().isVisible());
}

TEST_F (VinfoPclassTest, ControllerAndValueCellsAskForAValueThatReachesTheShellAsCode19)
{
    const struct
    {
        int x, y;
        const char* caption;
        int minimum, maximum, value, mode;
        int row;
    } cases[] = {
        { 730, 40, "Entry Value", -1, 127, -1, 1, 1 },
        { 670, 4 * 36 + 10, "MIDI CC", 1, 127, 1, 2, 4 },
    };

    // Cell coordinates are table-relative and rows are 36 pixels high, so y 40 falls in row 1 and
    // y 154 in row 4, matching the expected field codes.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.caption);
        VinfoPclassWatch watch;
        page().addChangeListener (&watch);
        pressCell (c.x, c.y);

        const auto& value = page().getValueControl();
        EXPECT_EQ (value.caption, c.caption);
        EXPECT_EQ (value.minimum, c.minimum);
        EXPECT_EQ (value.maximum, c.maximum);
        EXPECT_EQ (value.value, c.value);
        EXPECT_EQ (value.formatCode, 783);
        EXPECT_EQ (page().getRequestMode(), c.mode);
        EXPECT_EQ ((int) value.fieldCode, c.row);

        // The shell takes the request and leaves the page open.
        ASSERT_EQ (page().events.size(), 1u);
        EXPECT_EQ (page().events[0], PanelEventWord::make (19, 2, 0, 2, 0));
        page().dispatchPendingMessages();
        EXPECT_EQ (watch.heard, 1);
        // Calling the editor's callback directly stands in for the change message reaching it; it
        // consumes the queued request.
        comp->changeListenerCallback (&page());
        EXPECT_TRUE (page().events.empty());
        EXPECT_TRUE (page().isVisible());
        page().removeChangeListener (&watch);
    }

    // The sub-system column selects and asks for nothing.
    pressCell (400, 10);
    EXPECT_EQ (page().getTable().getSelectedRow(), 0);
    EXPECT_TRUE (page().events.empty());
}

TEST_F (VinfoPclassTest, CloseReportsTheChannelsProgramAndTheShellHidesThePage)
{
    const struct
    {
        int stored, reported;
    } cases[] = { { 321, 321 }, { 0, 1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        engine().parameterTable.setValue (ParameterTable::mixerRowOf (2, MixerRow::program), c.stored);
        comp->showVoiceInfo (true, 2);
        page().getButtons()[2]->triggerClick();
        ASSERT_EQ (page().events.size(), 1u);
        EXPECT_EQ (page().events[0], PanelEventWord::make (13, 0, MainComp::programObject, 2, c.reported));

        comp->changeListenerCallback (&page());
        EXPECT_FALSE (page().isVisible());
        // Hiding moves the page far off screen at a small size, besides clearing its visibility.
        EXPECT_EQ (page().getBounds(), juce::Rectangle<int> (-4000, -3000, 50, 50));
    }

    // Kept while hidden: selection and scroll survive.
    page().getTable().mouseWheelMove (mouseAt (page().getTable(), 10.0f, 10.0f), wheel (-1.0f));
    comp->showVoiceInfo (true, 2);
    EXPECT_EQ (page().getTable().getScrollPosition(), 1);
}

TEST_F (VinfoPclassTest, PaintsThePanelTheHeadingsAndTheRows)
{
    const auto picture = snapshot (page());
    // Text leaves more than one colour in the heading strip and in the
    // first row's name cell; a row below the five parameters is plain.
    const auto colours = [&picture] (juce::Rectangle<int> area)
    {
        std::set<juce::uint32> seen;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                seen.insert (argbAt (picture, x, y));
        return seen.size();
    };
    EXPECT_GT (colours ({ 84 + 45, 36, 340, 14 }), 1u);
    EXPECT_GT (colours ({ 84 + 52, 56 + 4, 200, 28 }), 1u);
    // Row 6 starts at 56 + 6 * 36 in page coordinates, below the five filled rows 0 to 4.
    EXPECT_EQ (colours ({ 84 + 52, 56 + 6 * 36 + 4, 200, 28 }), 1u);
}
