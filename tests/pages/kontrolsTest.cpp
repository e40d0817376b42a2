/*
 * Tests the controller page, which shows one channel at a time: nine faders, nine knobs and nine
 * pads bound to parameter-table rows of the shown channel. It also has sixteen channel buttons,
 * sixteen strip pictures holding each channel's fader and wheel values, two hidden wheels and a
 * name label. Edits enter through stsContChanged as event words and leave as table values and,
 * with ports open, as control changes. Table changes come back through parameterChanged, which the
 * probe records with the table's value at that moment. A second fixture adds the emulated
 * instrument to read what leaves the engine.
 */
#include "pages/kontrols.h"

#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"
#include "plugin/VanticAudioProcessor.h"
#include "support/EnginePorts.h"
#include "support/InstrumentEmulator.h"
#include "support/MessagePump.h"
#include "support/ProcessorHarness.h"
#include "support/TestSkinImages.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <vector>

using WidgetEvents::argbAt;
using WidgetEvents::mouseAt;

namespace
{
using SkinGeometry::ImageId;

// The controllers of the slots, faders 0..8, knobs 0..8, switches 0..8.
constexpr int kontrolsControllers[27] = { 12, 13, 22, 23, 24, 25, 26, 27, 28, 71, 73, 72, 79, 14, 17, 18, 3, 9, 80, 81, 82, 83, 85, 86, 87, 89, 90 };

int kontrolsRow (int channel, int controller) { return ParameterTable::controllerRowOf (channel, controller); }

/** Notes the table's value of the row when the page asks itself to show it,
    so a test sees whether the edit reached the table before or after. */
struct KontrolsProbe : public kontrols
{
    using kontrols::kontrols;
    // Records before calling the base, so tableValueThen is the table's value at the moment the
    // page is asked to show the row.
    void parameterChanged (int row, int value) override
    {
        shown.push_back ({ row, value, processor.engine.parameterTable.value (row) });
        kontrols::parameterChanged (row, value);
    }
    struct Shown
    {
        int row, value, tableValueThen;
    };
    std::vector<Shown> shown;
};

class KontrolsPage : public ::testing::Test
{
protected:
    KontrolsPage()
    {
        harness.create();
        page = std::make_unique<KontrolsProbe> (*harness.processor);
        page->setPageBounds (16, 64, 996, 646);
        page->setVisible (true);
    }

    ParameterTable& table() { return harness.processor->engine.parameterTable; }
    MidiCntrState& engine() { return harness.processor->engine; }

    TestSkinImages skin;
    // Declared before the harness and page, so the test images are in place while both are built
    // and outlive them.
    SkinImages::ScopedOverride useSkin { skin };
    ProcessorHarness harness;
    std::unique_ptr<KontrolsProbe> page;
};
} // namespace

TEST_F (KontrolsPage, EverySlotIsBoundToItsControllerOnTheShownChannelAndLoadsItsValue)
{
    for (const int channel : { 0, 4, 15 })
    {
        SCOPED_TRACE ("channel " + juce::String (channel));
        for (int entry = 0; entry < 27; ++entry)
            table().setValue (kontrolsRow (channel, kontrolsControllers[entry]), 10 + entry);

        page->selectChannel (channel);
        for (int entry = 0; entry < 27; ++entry)
        {
            const int k = entry % 9;
            auto& slot = entry < 9 ? page->getFaderSlot (k) : entry < 18 ? page->getKnobSlot (k)
                                                                         : page->getSwitchSlot (k);
            const int row = kontrolsRow (channel, kontrolsControllers[entry]);
            // kontrolsRows holds channel 0's rows; each later channel's rows lie 128 further on.
            EXPECT_EQ (engine().kontrolsRows[(size_t) entry] + 128 * channel, row);
            EXPECT_EQ (slot.id, row) << "entry " << entry;
            EXPECT_EQ (slot.group, 17);
            // Group 17 with the channel as index; the event words given to stsContChanged carry
            // the same pair.
            EXPECT_EQ (slot.index, channel);
            EXPECT_TRUE (slot.reportsHover);
            EXPECT_TRUE (slot.isVisible());
            EXPECT_EQ (slot.getValue(), 10 + entry);
            EXPECT_EQ (slot.getValueText(), juce::String (10 + entry));
        }
    }
}

TEST_F (KontrolsPage, SlotsAreFadersKnobsAndLabelledPads)
{
    // Pads 0 to 3 read 1 to 4, and pads 4 to 8 read 1 to 5.
    const char* labels[9] = { "1", "2", "3", "4", "1", "2", "3", "4", "5" };
    for (int k = 0; k < 9; ++k)
    {
        EXPECT_EQ (page->getFaderSlot (k).getKind(), ControlKind::fader);
        EXPECT_EQ (page->getKnobSlot (k).getKind(), ControlKind::knob);
        EXPECT_EQ (page->getSwitchSlot (k).getKind(), ControlKind::pad);
        EXPECT_EQ (page->getSwitchSlot (k).faceText, labels[k]);
        EXPECT_EQ (page->getSwitchSlot (k).getMaximum(), 127);
        EXPECT_TRUE (page->getFaderSlot (k).hasBackgroundCopy()) << "fader " << k;
    }
}

TEST_F (KontrolsPage, LayoutCentresThePanelTruncatingTowardZero)
{
    const struct
    {
        int width, panelX;
    } cases[] = { { 996, 23 }, { 997, 23 }, { 950, 0 }, { 901, -24 }, { 900, -25 }, { 1201, 125 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        page->setPageBounds (16, 64, c.width, 646);
        const int x = c.panelX;
        EXPECT_EQ (page->getPanelX(), x);
        EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (16, 64, c.width, 646));
        EXPECT_EQ (page->getFaderSlot (4).getBounds(), juce::Rectangle<int> (x + 70, 126, 40, 178));
        // Fader 0 and knob 3 are placed well left of the panel, off the page, while fader 4 and
        // knob 8 are inside it.
        EXPECT_EQ (page->getFaderSlot (0).getBounds(), juce::Rectangle<int> (x - 930, 126, 40, 178));
        EXPECT_EQ (page->getKnobSlot (8).getBounds(), juce::Rectangle<int> (x + 320, 66, 66, 60));
        EXPECT_EQ (page->getKnobSlot (3).getBounds(), juce::Rectangle<int> (x - 746, 66, 66, 60));
        EXPECT_EQ (page->getSwitchSlot (6).getBounds(), juce::Rectangle<int> (x + 200, 304, 40, 30));
        EXPECT_EQ (page->getChannelButton (0).getBounds(), juce::Rectangle<int> (x + 560, 80, 50, 36));
        EXPECT_EQ (page->getChannelButton (6).getBounds(), juce::Rectangle<int> (x + 676, 120, 50, 36));
        EXPECT_EQ (page->getChannelButton (15).getBounds(), juce::Rectangle<int> (x + 734, 200, 50, 36));
        EXPECT_EQ (page->getStripPicture (0).getBounds(), juce::Rectangle<int> (x, 382, 230, 80));
        EXPECT_EQ (page->getStripPicture (5).getBounds(), juce::Rectangle<int> (x + 239, 478, 230, 80));
        // The fourth row starts at 666, below a 646-high page.
        EXPECT_EQ (page->getStripPicture (15).getBounds(), juce::Rectangle<int> (x + 717, 666, 230, 80));
        EXPECT_EQ (page->getStripPicture (15).getScale(), 0.5f);
        EXPECT_EQ (page->getPitchWheel().getBounds(), juce::Rectangle<int> (x - 100, 110, 33, 130));
        EXPECT_EQ (page->getModWheel().getBounds(), juce::Rectangle<int> (x - 150, 110, 33, 130));
        // Both wheels sit left of the panel and stay hidden.
        EXPECT_FALSE (page->getPitchWheel().isVisible());
        EXPECT_FALSE (page->getModWheel().isVisible());
        EXPECT_EQ (page->getNameLabel().getBounds(), juce::Rectangle<int> (x + 754, 220, 160, 24));
    }
}

TEST_F (KontrolsPage, SelectingAChannelLightsOnlyItsButtonAndLoadsItsWheels)
{
    page->getStripPicture (5).setValue (ChannelCntrClass::pitchWheelElement, 100);
    page->getStripPicture (5).setValue (ChannelCntrClass::modWheelElement, 30);

    const struct
    {
        int select, shown;
    } cases[] = { { 5, 5 }, { 16, 5 }, { -1, 5 }, { 0, 0 }, { 5, 5 } };
    for (const auto& c : cases)
    {
        page->selectChannel (c.select);
        EXPECT_EQ (page->getShownChannel(), c.shown);
        for (int b = 0; b < 16; ++b)
            EXPECT_EQ (page->getChannelButton (b).lit, b == c.shown) << "select " << c.select << " button " << b;
        // The hidden wheels take the shown strip's wheel elements; strip 0 was never set, so they
        // read 64 and 0.
        EXPECT_EQ (page->getPitchWheel().value, c.shown == 5 ? 100.0f : 64.0f);
        EXPECT_EQ (page->getModWheel().value, c.shown == 5 ? 30.0f : 0.0f);
    }
}

TEST_F (KontrolsPage, AChannelButtonOrAStripPressShowsThatChannel)
{
    page->getChannelButton (7).triggerClick();
    EXPECT_EQ (page->getShownChannel(), 7);

    auto& strip = page->getStripPicture (12);
    strip.mouseDown (mouseAt (strip, 100.0f, 40.0f));
    // The strip reports its press by change message, so the channel changes only after this
    // dispatch.
    strip.dispatchPendingMessages();
    EXPECT_EQ (page->getShownChannel(), 12);
    EXPECT_TRUE (page->getChannelButton (12).lit);
    EXPECT_FALSE (page->getChannelButton (7).lit);
}

TEST_F (KontrolsPage, SlotReportsEditShowOrDoNothingByTheirCode)
{
    page->selectChannel (2);
    auto& fader = page->getFaderSlot (5);
    const int row = fader.id;
    table().setValue (row, 40);
    // Loads 40 into the fader and strip pictures before the codes are tried.
    page->parameterChanged (row, 40);
    const auto name = engine().parameterDisplayName (row);
    ASSERT_TRUE (name.isNotEmpty());

    const struct
    {
        int code, value;
        bool edits;
        const char* label;
    } cases[] = {
        { StsCont::pointerEnteredCode, 0, false, "name" },
        { StsCont::draggedCode, 90, true, "name" },
        { StsCont::steppedCode, 91, false, "name" },
        { StsCont::pressedCode, 127, true, "name" },
        { StsCont::pointerLeftCode, 0, false, "" },
        { StsCont::pickListCode, 5, false, "" },
    };
    // Tracks what the table should hold: each editing code moves it to that case's value, and the
    // other codes leave it.
    int expected = 40;
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("code " + juce::String (c.code));
        page->shown.clear();
        page->stsContChanged (&fader, PanelEventWord::make (c.code, row, 17, 2, c.value));
        // Only drag and press edit: the page shows the new value while the table still holds the
        // old one, then applies it. The stepped code's 91 is never taken.
        if (c.edits)
        {
            ASSERT_EQ (page->shown.size(), 1u);
            EXPECT_EQ (page->shown[0].row, row);
            EXPECT_EQ (page->shown[0].tableValueThen, expected) << "shown before the edit is applied";
            expected = c.value;
        }
        else
        {
            EXPECT_TRUE (page->shown.empty());
        }
        EXPECT_EQ (table().value (row), expected);
        EXPECT_EQ (fader.getValue(), expected);
        EXPECT_EQ (page->getStripPicture (2).getValue (5), expected);
        // Entering, dragging, stepping and pressing name the row; leaving and the pick-list code
        // leave the label empty.
        EXPECT_EQ (page->getNameLabel().text, juce::String (c.label) == "name" ? name : juce::String());
    }
}

TEST_F (KontrolsPage, HoveringASlotNamesItsRowUntilThePointerLeaves)
{
    page->selectChannel (1);
    for (auto* slot : { &page->getKnobSlot (6), &page->getSwitchSlot (0), &page->getFaderSlot (8) })
    {
        slot->mouseEnter (mouseAt (*slot, 5.0f, 5.0f));
        EXPECT_EQ (page->getNameLabel().text, engine().parameterDisplayName (slot->id));
        slot->mouseMove (mouseAt (*slot, 6.0f, 6.0f));
        EXPECT_EQ (page->getNameLabel().text, engine().parameterDisplayName (slot->id));
        slot->mouseExit (mouseAt (*slot, -5.0f, 5.0f));
        EXPECT_TRUE (page->getNameLabel().text.isEmpty());
    }
}

TEST_F (KontrolsPage, APadSendsTheOtherEndOfItsRange)
{
    page->selectChannel (4);
    auto& pad = page->getSwitchSlot (4); // controller 85
    ASSERT_EQ (pad.id, kontrolsRow (4, 85));

    const struct
    {
        int before, after;
    } cases[] = { { 0, 127 }, { 127, 0 }, { 64, 0 } };
    for (const auto& c : cases)
    {
        // Primes both the page and the table, so the press starts from the same value in each.
        page->parameterChanged (pad.id, c.before);
        table().setValue (pad.id, c.before);
        pad.mouseDown (mouseAt (pad, 20.0f, 15.0f));
        pad.mouseUp (mouseAt (pad, 20.0f, 15.0f));
        EXPECT_EQ (table().value (pad.id), c.after) << "from " << c.before;
        EXPECT_EQ (pad.getValue(), c.after);
    }
}

TEST_F (KontrolsPage, TheMouseWheelOverASlotChangesNothing)
{
    page->selectChannel (0);
    for (auto* slot : { &page->getFaderSlot (4), &page->getKnobSlot (4), &page->getSwitchSlot (4) })
    {
        table().setValue (slot->id, 50);
        page->parameterChanged (slot->id, 50);
        slot->mouseWheelMove (mouseAt (*slot, 10.0f, 10.0f), WidgetEvents::wheel (1.0f));
        slot->mouseWheelMove (mouseAt (*slot, 10.0f, 10.0f), WidgetEvents::wheel (-1.0f));
        EXPECT_EQ (table().value (slot->id), 50);
        EXPECT_EQ (slot->getValue(), 50);
    }
}

TEST_F (KontrolsPage, AnotherChannelsRowMovesOnlyItsStripFader)
{
    page->selectChannel (0);
    // Collects all 27 slot values, per k in fader, knob, pad order, to show that none of them
    // moves.
    const auto slotValues = [this]
    {
        std::vector<int> values;
        for (int k = 0; k < 9; ++k)
            for (auto* slot : { &page->getFaderSlot (k), &page->getKnobSlot (k), &page->getSwitchSlot (k) })
                values.push_back (slot->getValue());
        return values;
    };
    const auto before = slotValues();

    const struct
    {
        int row, value, strip, element;
    } cases[] = {
        { 792, 77, 4, 4 }, // controller 24 of channel 5
        { kontrolsRow (9, 12), 33, 9, 0 }, // an off-page fader
        { kontrolsRow (4, 14), 99, -1, -1 }, // a knob's controller: nothing
        { kontrolsRow (4, 85), 99, -1, -1 }, // a pad's controller: nothing
        { kontrolsRow (4, 7), 99, -1, -1 }, // no slot's controller
        { 5000, 99, -1, -1 }, // outside the table
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("row " + juce::String (c.row));
        // Snapshots all 13 elements of every strip, then patches in the one element each case
        // expects to change.
        std::vector<std::vector<int>> strips;
        for (int s = 0; s < 16; ++s)
        {
            strips.emplace_back();
            for (int e = 0; e < 13; ++e)
                strips.back().push_back (page->getStripPicture (s).getValue (e));
        }
        if (c.strip >= 0)
            strips[(size_t) c.strip][(size_t) c.element] = c.value;

        // The page shows channel 0, so no slot moves. Only a fader controller moves its channel's
        // strip element; the other rows move nothing.
        page->parameterChanged (c.row, c.value);
        for (int s = 0; s < 16; ++s)
            for (int e = 0; e < 13; ++e)
                EXPECT_EQ (page->getStripPicture (s).getValue (e), strips[(size_t) s][(size_t) e]) << "strip " << s << " element " << e;
        EXPECT_EQ (slotValues(), before);
    }
}

TEST_F (KontrolsPage, TheShownChannelsRowMovesEverySlotBoundToItWithTheFormattedText)
{
    page->selectChannel (3);
    const struct
    {
        int controller;
        StsCont* slot;
        int stripElement;
    } cases[] = {
        { 24, &page->getFaderSlot (4), 4 },
        { 12, &page->getFaderSlot (0), 0 },
        { 9, &page->getKnobSlot (8), -1 },
        { 71, &page->getKnobSlot (0), -1 },
        { 90, &page->getSwitchSlot (8), -1 },
    };
    for (const auto& c : cases)
    {
        const int row = kontrolsRow (3, c.controller);
        page->parameterChanged (row, 101);
        EXPECT_EQ (c.slot->getValue(), 101) << "controller " << c.controller;
        // The slot's text is the model's formatting under the row's format code, not the bare
        // number.
        EXPECT_EQ (c.slot->getValueText(), engine().model.formatValue (table().formatCode (row), 101));
        // Knobs and pads have no strip element to check.
        if (c.stripElement >= 0)
        {
            EXPECT_EQ (page->getStripPicture (3).getValue (c.stripElement), 101);
        }
    }
}

TEST_F (KontrolsPage, RefreshAllLoadsEveryStripFaderAndTheShownSlotsButNotTheWheels)
{
    page->selectChannel (6);
    for (int c = 0; c < 16; ++c)
        for (int entry = 0; entry < 27; ++entry)
            table().setValue (kontrolsRow (c, kontrolsControllers[entry]), (c * 7 + entry) % 128);
    page->getStripPicture (3).setValue (ChannelCntrClass::modWheelElement, 99);
    page->getStripPicture (3).setValue (ChannelCntrClass::pitchWheelElement, 10);

    page->shown.clear();
    page->refreshAll();

    // Every entry of every channel is shown, channel by channel: 16 * 27 = 432 calls, starting
    // with channel 0's first controller and ending with channel 15's last.
    ASSERT_EQ (page->shown.size(), 16u * 27u);
    EXPECT_EQ (page->shown.front().row, kontrolsRow (0, 12));
    EXPECT_EQ (page->shown[27].row, kontrolsRow (1, 12));
    EXPECT_EQ (page->shown.back().row, kontrolsRow (15, 90));
    for (int c = 0; c < 16; ++c)
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ (page->getStripPicture (c).getValue (k), (c * 7 + k) % 128) << "strip " << c << " fader " << k;
    for (int k = 0; k < 9; ++k)
    {
        EXPECT_EQ (page->getFaderSlot (k).getValue(), (42 + k) % 128);
        EXPECT_EQ (page->getKnobSlot (k).getValue(), (42 + 9 + k) % 128);
        EXPECT_EQ (page->getSwitchSlot (k).getValue(), (42 + 18 + k) % 128);
    }
    // The wheel elements keep the values set before refreshAll.
    EXPECT_EQ (page->getStripPicture (3).getValue (ChannelCntrClass::modWheelElement), 99);
    EXPECT_EQ (page->getStripPicture (3).getValue (ChannelCntrClass::pitchWheelElement), 10);
}

TEST_F (KontrolsPage, PaintsThePanelOverThePageColourFromOneRendering)
{
    const int requestsAfterBuilding = skin.requestsFor (ImageId::controlCapLeft);
    // The panel picture is rendered once while the page is built.
    EXPECT_EQ (requestsAfterBuilding, 1);

    const auto image = WidgetEvents::snapshot (*page);
    const int x = page->getPanelX(), y = page->getPanelY();
    // Outside the panel, the page's ground colour shows.
    EXPECT_EQ (argbAt (image, 5, 5), 0xff191919u);
    EXPECT_EQ (argbAt (image, x + 47, y + 40), TestSkinImages::colourOf (ImageId::controlCapLeft).getARGB());
    EXPECT_EQ (argbAt (image, x + 395, y + 40), TestSkinImages::colourOf (ImageId::controlCapRight).getARGB());
    EXPECT_EQ (argbAt (image, x + 200, y + 22), 0xffa8a8a8u) << "the title bar, left of the title";

    // Knob and pad repaints go through the page's paint: the panel is drawn
    // from the kept picture, never rendered again.
    WidgetEvents::snapshot (*page);
    EXPECT_EQ (skin.requestsFor (ImageId::controlCapLeft), requestsAfterBuilding);
}

//==============================================================================
namespace
{
/** The page over an engine with the instrument's ports open. */
class KontrolsPageWithInstrument : public ::testing::Test
{
protected:
    KontrolsPageWithInstrument()
    {
        harness.create (&backend);
        openVirtualInstrumentPorts (backend, harness.processor->engine);
        instrument = std::make_unique<InstrumentEmulator> (backend, "tamro-out", "tamro-in");
        page = std::make_unique<kontrols> (*harness.processor);
        page->setPageBounds (16, 64, 996, 646);
        page->setVisible (true);
        // Drains whatever opening the ports and building the page sent, so each test reads only
        // its own messages.
        takeSentToInstrument (backend, *instrument);
    }

    std::vector<std::vector<uint8_t>> sent() { return takeSentToInstrument (backend, *instrument); }

    TestSkinImages skin;
    SkinImages::ScopedOverride useSkin { skin };
    // The backend is declared before the harness, so the processor built on it is destroyed first.
    VirtualMidiBackend backend;
    ProcessorHarness harness;
    std::unique_ptr<InstrumentEmulator> instrument;
    std::unique_ptr<kontrols> page;
};
} // namespace

TEST_F (KontrolsPageWithInstrument, EditsReachTheInstrumentAsControllersOfTheShownChannel)
{
    page->selectChannel (4);
    auto& pad = page->getSwitchSlot (4); // controller 85
    // Whatever the channel's program left the switch at, a press turns it over.
    const uint8_t first = harness.processor->engine.parameterTable.value (pad.id) > 0 ? 0x00 : 0x7F;
    pad.mouseDown (mouseAt (pad, 20.0f, 15.0f));
    pad.mouseUp (mouseAt (pad, 20.0f, 15.0f));
    // Status 0xB4 is a control change on channel index 4, the shown channel, and 0x55 is
    // controller 85.
    EXPECT_EQ (sent(), (std::vector<std::vector<uint8_t>> { { 0xB4, 0x55, first } }));
    pad.mouseDown (mouseAt (pad, 20.0f, 15.0f));
    pad.mouseUp (mouseAt (pad, 20.0f, 15.0f));
    // A second press sends the other end of the range.
    EXPECT_EQ (sent(), (std::vector<std::vector<uint8_t>> { { 0xB4, 0x55, (uint8_t) (0x7F - first) } }));

    page->selectChannel (0);
    auto& fader = page->getFaderSlot (6); // controller 26
    page->stsContChanged (&fader, PanelEventWord::make (StsCont::draggedCode, fader.id, fader.group, 0, 100));
    // A drag code with value 100 on channel 0's fader 6 goes out as controller 26 (0x1A) with 100
    // (0x64).
    EXPECT_EQ (sent(), (std::vector<std::vector<uint8_t>> { { 0xB0, 0x1A, 0x64 } }));
    EXPECT_EQ (fader.getValue(), 100);
}

TEST_F (KontrolsPageWithInstrument, ItsHiddenWheelsSendNothing)
{
    for (auto* wheel : { &page->getPitchWheel(), &page->getModWheel() })
    {
        wheel->mouseDown (mouseAt (*wheel, 16.0f, 60.0f));
        // Drags from y 60 up to y 10, with the press recorded at y 60.
        wheel->mouseDrag (mouseAt (*wheel, 16.0f, 10.0f, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), { 16.0f, 60.0f }));
        wheel->mouseUp (mouseAt (*wheel, 16.0f, 10.0f));
        wheel->dispatchPendingMessages();
    }
    EXPECT_GT (page->getModWheel().value, 0.0f) << "the drag moved the wheel";
    EXPECT_TRUE (sent().empty());
    // The wheels do not change the shown channel either.
    EXPECT_EQ (page->getShownChannel(), 0);
}

TEST_F (KontrolsPage, APageDeletedWithAStripPressPendingIsNotCalledBack)
{
    auto& strip = page->getStripPicture (9);
    // The press leaves a change message pending for the page.
    strip.mouseDown (mouseAt (strip, 10.0f, 10.0f));
    // The page is destroyed before that message is delivered; pumping afterwards must not reach
    // it, and the test passes by finishing.
    page.reset();
    pumpMessages (50);
    SUCCEED();
}
