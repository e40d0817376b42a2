/*
 * Tests PrgSelClass, the page that shows one channel's program: a display naming family and
 * channel, a pool of controls laid out from the program's kind and assigned controllers, a
 * background picture drawn once per kind and size, and a program list toggled from the display.
 * The first fixture builds the page over a processor harness and uses PrgSelProbe to record
 * reloads and their times. show loads a program onto a channel and then calls showPage followed by
 * showProgram. assign rewrites a channel's controller list directly. The second fixture opens a
 * virtual MIDI backend and an instrument emulator, so edits and previews can be checked as bytes
 * sent and host calls. Both fixtures skip their tests when no factory banks are built in.
 */
#include "pages/PrgSelClass.h"

#include "editor/MainComp.h"
#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"
#include "plugin/VanticAudioProcessor.h"
#include "standins/VirtualMidiBackend.h"
#include "support/EnginePorts.h"
#include "support/FactoryModel.h"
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

// Factory programs: 63 an organ assigning, besides its drawbars and
// switches, 17 to 21, 30 and 31; 892 a synth (category 7) assigning 45.
constexpr int prgSelOrgan = 63;
// These are the organ's assigned controllers outside its drawbars and switches, in the order the
// page places them after the 25 fixed controls.
constexpr int prgSelOrganAssigned[] = { 17, 18, 19, 20, 21, 30, 31 };
constexpr int prgSelLead = 892;
// No factory program has this number. The tests expect it to show family NURV and page kind 0.
constexpr int prgSelAbsent = 9000;

// The size every showPage call here gives the page; bounds and background checks compare against
// it.
constexpr int prgSelPageWidth = 996;
constexpr int prgSelPageHeight = 584;

// Each channel's rows sit in a table block, and the control ids below are compared against these
// rows.
int prgSelControllerRow (int channel, int controller) { return ParameterTable::controllerRowOf (channel, controller); }
int prgSelMixerRow (int channel, int kind) { return ParameterTable::mixerRowOf (channel, kind); }

/** Counts the reloads the page asks itself for, and when. */
struct PrgSelProbe : public PrgSelClass
{
    using PrgSelClass::PrgSelClass;
    // Records the channel, program and time of each reload, then runs the real reload so the page
    // still lays itself out.
    void reload (int channel, int program) override
    {
        reloads.emplace_back (channel, program);
        reloadTimes.push_back (juce::Time::getMillisecondCounterHiRes());
        PrgSelClass::reload (channel, program);
    }
    std::vector<std::pair<int, int>> reloads;
    std::vector<double> reloadTimes;
};

struct PrgSelListenerLog : public PrgSelListener
{
    PrgSelListenerLog (std::vector<juce::String>& l, const char* n)
        : log (l)
        , name (n)
    {
    }
    // Logs the listener's name and the event's code, so the order in which listeners are called
    // can be checked.
    void programSelectorEvent (juce::uint64 word) override { log.push_back (name + " " + juce::String (PanelEventWord::code (word))); }
    std::vector<juce::String>& log;
    juce::String name;
};

class PrgSelPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! FactoryModel::factoryBanksBuiltIn())
            GTEST_SKIP() << "no factory banks built in";
        // The page takes the processor, so the harness must create it before the page is built.
        harness.create();
        page = std::make_unique<PrgSelProbe> (*harness.processor);
    }

    MidiCntrState& engine() { return harness.processor->engine; }
    ParameterTable& table() { return engine().parameterTable; }

    /** Opens the page on a channel and shows a program loaded onto it. */
    void show (int channel, int program)
    {
        // The program is loaded onto the channel first, so the table rows the controls read
        // already hold its values.
        engine().loadProgramToChannel (program, channel);
        page->showPage (channel, 16, 126, prgSelPageWidth, prgSelPageHeight);
        page->showProgram (channel, program);
    }

    /** Gives channel c's program list exactly these controllers. */
    void assign (int channel, std::initializer_list<int> controllers)
    {
        auto& lists = engine().channelControllers;
        // The program list gets exactly these entries and the insert and aux lists are emptied, so
        // the layout sees only these controllers.
        lists.programCounts[(size_t) channel] = (int8_t) controllers.size();
        lists.insertCounts[(size_t) channel] = 0;
        lists.aux1Counts[(size_t) channel] = 0;
        lists.aux2Counts[(size_t) channel] = 0;
        int i = 0;
        for (const int cc : controllers)
            lists.programControllers[(size_t) (channel * 128 + i++)] = (uint8_t) cc;
    }

    juce::Rectangle<int> boundsOf (int index) { return page->getControl (index).getBounds(); }

    TestSkinImages skin;
    SkinImages::ScopedOverride useSkin { skin };
    ProcessorHarness harness;
    std::unique_ptr<PrgSelProbe> page;
};
} // namespace

//==============================================================================
TEST_F (PrgSelPage, IsBuiltWithItsListParkedItsDisplayAndHintPlacedAndHoverFromControlSeven)
{
    EXPECT_TRUE (page->isOpaque());
    EXPECT_FALSE (page->getProgPanel().isVisible());
    // The closed list is parked off screen at (-2000, -100) rather than only hidden.
    EXPECT_EQ (page->getProgPanel().getBounds(), juce::Rectangle<int> (-2000, -100, 50, 50));
    EXPECT_EQ (page->getDisplay().getBounds(), juce::Rectangle<int> (50, 34, 280, 150));
    EXPECT_EQ (page->getDisplay().getMode(), LcdMode::program);
    EXPECT_EQ (page->getHintLabel().getBounds(), juce::Rectangle<int> (50, 176, 200, 14));
    EXPECT_EQ (page->getHintLabel().textColour, juce::Colour (0xffe6c86c));
    EXPECT_EQ (page->getControlsInUse(), 0);
    for (int i = 0; i < PrgSelClass::poolSize; ++i)
    {
        // Only pool places from 7 on, where drawbars, switches and assigned controllers go, report
        // hover; the mixer controls 0 to 6 never set the hint.
        EXPECT_EQ (page->getControl (i).reportsHover, i >= 7) << i;
        EXPECT_FALSE (page->getControl (i).isVisible()) << i;
    }
    EXPECT_FALSE (page->isListOpen());
}

TEST_F (PrgSelPage, ShowingNamesTheChannelAndFamily)
{
    show (2, prgSelOrgan);
    EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (16, 126, prgSelPageWidth, prgSelPageHeight));

    const struct
    {
        int channel, program;
        const char* family;
        const char* channelText;
        int kind;
    } cases[] = {
        { 2, prgSelOrgan, "ZXJ", "Ch. 3", PrgSelClass::organKind },
        { 15, prgSelLead, "NURV", "Ch. 16", 7 },
        { 0, prgSelAbsent, "NURV", "Ch. 1", 0 },
    };
    // The channel text is one-based, so channel 2 reads "Ch. 3". The organ is organKind with
    // family ZXJ, the lead is kind 7, and the absent program falls back to kind 0 with family
    // NURV.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.program);
        show (c.channel, c.program);
        const auto& display = page->getDisplay();
        EXPECT_EQ (display.getText4(), c.family);
        EXPECT_EQ (display.getText3(), c.channelText);
        EXPECT_EQ (display.number, c.program);
        EXPECT_EQ (page->getPageKind(), c.kind);
        EXPECT_EQ (page->getShownProgram(), c.program);
        EXPECT_EQ (display.getPosition(), juce::Point<int> (10, 10));
    }

    // A program of another channel changes nothing.
    page->showProgram (3, prgSelLead);
    EXPECT_EQ (page->getShownProgram(), prgSelAbsent);

    // An organ whose record spans 49 bytes: category 0, not an organ.
    auto& bank = *engine().model.bankForType (138);
    // gap is the space between one record's end and the next record's start. A block of 49 - gap
    // bytes therefore makes start-to-start exactly 49; for example, a gap of 3 gives a 46-byte
    // block.
    const int gap = bank.getRecordStart (prgSelOrgan + 1) - bank.getRecordStart (prgSelOrgan) - bank.getRecordLength (prgSelOrgan);
    juce::MemoryBlock shortOrgan ((size_t) (49 - gap), true);
    static_cast<char*> (shortOrgan.getData())[0] = 'Z';
    ASSERT_TRUE (bank.replaceRecord (prgSelOrgan, shortOrgan, nullptr, 0));
    ASSERT_EQ (bank.getRecordStart (prgSelOrgan + 1) - bank.getRecordStart (prgSelOrgan), 49);
    // After the cases the page shows channel 0, so showProgram for channel 2 is ignored and the
    // absent program stays shown.
    page->showProgram (2, prgSelOrgan);
    EXPECT_EQ (page->getShownProgram(), prgSelAbsent) << "channel 2 is not shown";
    show (2, prgSelOrgan);
    EXPECT_EQ (page->getDisplay().getText4(), "NURV");
    EXPECT_EQ (page->getPageKind(), 0);
    // Read as kind 0, the organ gets the synth layout, with the level fader at (320, 10).
    EXPECT_EQ (page->getControl (0).getBounds(), juce::Rectangle<int> (320, 10, 50, 180));
}

TEST_F (PrgSelPage, AnOrganShowsItsMixerControlsDrawbarsAndSwitchesBoundToTheChannelsRows)
{
    const int c = 5;
    show (c, prgSelOrgan);

    // The 25 fixed organ controls are places 0 to 6 for the mixer, 7 to 15 for nine drawbars and
    // 16 to 24 for nine switches. Drawbars step 66 from x 360, so place 9 is at 360 + 2 * 66 =
    // 492. Switches step 66 from x 350, so place 20 is at 350 + 4 * 66 = 614.
    const struct
    {
        int index;
        const char* caption;
        juce::Rectangle<int> bounds;
        ControlKind kind;
        int row;
    } fixed[] = {
        { 0, "Level", { 10, 200, 50, 180 }, ControlKind::fader, prgSelMixerRow (c, MixerRow::level) },
        { 1, "Pan", { 5, 400, 60, 80 }, ControlKind::knob, prgSelMixerRow (c, MixerRow::pan) },
        { 2, "Insert", { 90, 200, 140, 36 }, ControlKind::dropDown, prgSelMixerRow (c, MixerRow::insertChain) },
        { 3, "Aux 1 FX", { 90, 260, 140, 36 }, ControlKind::dropDown, prgSelMixerRow (c, MixerRow::aux1Chain) },
        { 4, "Aux 2 FX", { 90, 320, 140, 36 }, ControlKind::dropDown, prgSelMixerRow (c, MixerRow::aux2Chain) },
        { 5, "Aux 1 Send", { 90, 400, 60, 80 }, ControlKind::knob, prgSelMixerRow (c, MixerRow::aux1Level) },
        { 6, "Aux 2 Send", { 170, 400, 60, 80 }, ControlKind::knob, prgSelMixerRow (c, MixerRow::aux2Level) },
        { 7, "", { 360, 212, 35, 178 }, ControlKind::drawbar, prgSelControllerRow (c, 12) },
        { 9, "", { 492, 212, 35, 178 }, ControlKind::drawbar, prgSelControllerRow (c, 22) },
        { 15, "", { 888, 212, 35, 178 }, ControlKind::drawbar, prgSelControllerRow (c, 28) },
        { 16, "Brake", { 350, 130, 52, 34 }, ControlKind::pad, prgSelControllerRow (c, 80) },
        { 20, "On/Off", { 614, 130, 52, 34 }, ControlKind::pad, prgSelControllerRow (c, 85) },
        { 24, "Key Click", { 878, 130, 52, 34 }, ControlKind::pad, prgSelControllerRow (c, 90) },
    };
    for (const auto& f : fixed)
    {
        SCOPED_TRACE (f.index);
        const auto& control = page->getControl (f.index);
        EXPECT_EQ (control.getCaption(), f.caption);
        EXPECT_EQ (control.getBounds(), f.bounds);
        EXPECT_EQ (control.getKind(), f.kind);
        EXPECT_EQ (control.id, f.row);
        EXPECT_EQ (control.group, table().group (f.row));
        EXPECT_EQ (control.index, c);
        // Rows below 256 take their limits from the table; any other row gets 0 to 127. The value
        // shown is the table value clamped into those limits.
        EXPECT_EQ (control.getMinimum(), f.row < 256 ? table().minValue (f.row) : 0);
        EXPECT_EQ (control.getMaximum(), f.row < 256 ? table().maxValue (f.row) : 127);
        EXPECT_EQ (control.getValue(), juce::jlimit (control.getMinimum(), control.getMaximum(), table().value (f.row)));
        EXPECT_TRUE (control.isVisible());
        EXPECT_TRUE (control.hasBackgroundCopy());
        EXPECT_EQ (control.alternateKnob, f.index == 1);
        EXPECT_EQ (control.padStyle, f.kind == ControlKind::pad ? 1 : 0);
    }

    // The third drawbar is the CONTROLS page's third fader of the channel.
    EXPECT_EQ (page->getControl (9).id, engine().kontrolsRows[2] + 128 * c);

    // Handles: brown, brown, white, white, black, white, black, black, white.
    const ImageId handles[] = { ImageId::drawbarBrown, ImageId::drawbarBrown, ImageId::drawbarWhite, ImageId::drawbarWhite, ImageId::drawbarBlack,
                                ImageId::drawbarWhite, ImageId::drawbarBlack, ImageId::drawbarBlack, ImageId::drawbarWhite };
    // The handle colour is read from pixel (5, 5) of each drawbar's first image.
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ (page->getControl (7 + k).images[0].getPixelAt (5, 5), TestSkinImages::colourOf (handles[k])) << "drawbar " << k;

    // The assigned controllers after the 25 fixed controls, the drawbar and
    // switch controllers not placed again: six in the top row, the seventh
    // starting the rows below.
    ASSERT_EQ (page->getControlsInUse(), 25 + (int) std::size (prgSelOrganAssigned));
    for (int j = 0; j < (int) std::size (prgSelOrganAssigned); ++j)
    {
        const auto& control = page->getControl (25 + j);
        const int row = prgSelControllerRow (c, prgSelOrganAssigned[j]);
        EXPECT_EQ (control.id, row) << j;
        EXPECT_EQ (control.getCaption(), table().nameCode (row)) << j;
        // The first six go along the top row in steps of 92 from x 372, so j = 5 lands at 832. The
        // seventh opens the lower rows at (312, 416).
        EXPECT_EQ (control.getBounds(), j < 6 ? juce::Rectangle<int> (372 + 92 * j, 36, 74, 80) : juce::Rectangle<int> (312, 416, 74, 80)) << j;
    }
    // Drawbar controller 12 already has its fixed place and must not appear again among the
    // assigned places.
    for (int i = 25; i < PrgSelClass::poolSize; ++i)
        EXPECT_NE (page->getControl (i).id, prgSelControllerRow (c, 12)) << i;
}

TEST_F (PrgSelPage, AnOrganWithoutFurtherControllersShowsOnlyTheFixedControls)
{
    // Two lists are tried: an empty one, and one naming only controllers that already have fixed
    // drawbar or switch places (12, 90 and 28). Both must leave exactly the 25 fixed controls.
    for (const auto& lists : { std::initializer_list<int> {}, std::initializer_list<int> { 12, 90, 28 } })
    {
        engine().loadProgramToChannel (prgSelOrgan, 0);
        assign (0, lists);
        page->showPage (0, 16, 126, prgSelPageWidth, prgSelPageHeight);
        page->showProgram (0, prgSelOrgan);
        EXPECT_EQ (page->getControlsInUse(), 25);
        EXPECT_FALSE (page->getControl (25).isVisible());
    }
}

TEST_F (PrgSelPage, ASynthProgramFillsRowsOfElevenAndStopsAtFiftyControls)
{
    const int c = 1;
    show (c, prgSelLead);

    const struct
    {
        int index;
        const char* caption;
        juce::Rectangle<int> bounds;
        int mixerRow;
    } mixer[] = {
        { 0, "Level", { 320, 10, 50, 180 }, MixerRow::level },
        { 1, "Pan", { 390, 115, 60, 80 }, MixerRow::pan },
        { 2, "Insert", { 480, 10, 140, 36 }, MixerRow::insertChain },
        { 3, "Aux 1 FX", { 480, 65, 140, 36 }, MixerRow::aux1Chain },
        { 4, "Aux 1 Send", { 520, 115, 60, 80 }, MixerRow::aux1Level },
        { 5, "Aux 2 FX", { 650, 65, 140, 36 }, MixerRow::aux2Chain },
        { 6, "Aux 2 Send", { 690, 115, 60, 80 }, MixerRow::aux2Level },
    };
    for (const auto& m : mixer)
    {
        SCOPED_TRACE (m.index);
        EXPECT_EQ (page->getControl (m.index).getCaption(), m.caption);
        EXPECT_EQ (boundsOf (m.index), m.bounds);
        EXPECT_EQ (page->getControl (m.index).id, prgSelMixerRow (c, m.mixerRow));
        EXPECT_TRUE (page->getControl (m.index).hasBackgroundCopy());
    }

    // 45 assigned: 43 places, the last two left out.
    EXPECT_EQ (page->getControlsInUse(), 50);
    const auto& lists = engine().channelControllers;
    // Place 49 holds the 43rd list entry, index 42.
    EXPECT_EQ (page->getControl (49).id, prgSelControllerRow (c, lists.programControllers[(size_t) (c * 128 + 42)]));

    const struct
    {
        int index;
        juce::Point<int> at;
    } places[] = { { 7, { 20, 230 } }, { 17, { 900, 230 } }, { 18, { 20, 320 } }, { 40, { 20, 500 } }, { 49, { 812, 500 } } };
    for (const auto& p : places)
    {
        const auto& control = page->getControl (p.index);
        EXPECT_EQ (control.getPosition(), p.at) << p.index;
        EXPECT_EQ (control.getWidth(), 74);
        EXPECT_EQ (control.getHeight(), control.getKind() == ControlKind::pad ? 50 : 80) << p.index;
    }
}

TEST_F (PrgSelPage, AToggleIsFiftyHighAndLeavesTheNextPlaceItsOwnHeight)
{
    engine().loadProgramToChannel (prgSelLead, 3);
    assign (3, { 64, 70, 3 });
    page->showPage (3, 16, 126, prgSelPageWidth, prgSelPageHeight);
    page->showProgram (3, prgSelLead);

    // The seven mixer controls plus three assigned give 10 in use.
    EXPECT_EQ (page->getControlsInUse(), 10);
    EXPECT_EQ (page->getControl (7).getKind(), ControlKind::pad);
    EXPECT_EQ (boundsOf (7), juce::Rectangle<int> (20, 230, 74, 50));
    EXPECT_EQ (page->getControl (8).getKind(), ControlKind::knob);
    // The pad takes only 50 in height, but the next place keeps the full 88 step in x and starts
    // at 108.
    EXPECT_EQ (boundsOf (8), juce::Rectangle<int> (108, 230, 74, 80));
    EXPECT_EQ (page->getControl (9).id, prgSelControllerRow (3, 3));

    // The next layout gives the place its own height back.
    assign (3, { 70 });
    page->showProgram (3, prgSelLead);
    // A layout with a knob in place 7 gets the full 80-pixel height back, so no height is left
    // over from the pad.
    EXPECT_EQ (boundsOf (7), juce::Rectangle<int> (20, 230, 74, 80));
}

TEST_F (PrgSelPage, TheBackgroundIsDrawnOncePerPageKindFromItsLayoutPicture)
{
    show (0, prgSelOrgan);
    const auto organ = TestSkinImages::colourOf (ImageId::organLayout).getARGB();
    // Outside the layout picture the background is filled with 0xff131313; the organ picture
    // covers the left part and the right side around (990, 232).
    EXPECT_EQ (argbAt (page->getBackground(), 5, 5), 0xff131313u);
    EXPECT_EQ (argbAt (page->getBackground(), 50, 100), organ) << "the left part";
    EXPECT_EQ (argbAt (page->getBackground(), 990, 232), organ);
    EXPECT_EQ (argbAt (page->getBackground(), 500, 240), 0xff131313u);
    const int renders = page->getBackgroundRenders();

    // The same kind again: nothing drawn.
    show (0, prgSelOrgan);
    // The render count only grows when the page kind or size changes.
    EXPECT_EQ (page->getBackgroundRenders(), renders);

    show (0, prgSelLead);
    EXPECT_EQ (page->getBackgroundRenders(), renders + 1);
    const auto synth = TestSkinImages::colourOf (ImageId::synthLayout).getARGB();
    for (const auto& at : { juce::Point<int> (5, 5), juce::Point<int> (990, 100), juce::Point<int> (990, 210) })
        EXPECT_EQ (argbAt (page->getBackground(), at.x, at.y), synth) << at.toString();
    EXPECT_EQ (argbAt (page->getBackground(), 500, 230), 0xff131313u);

    // Another category: the same picture drawn again, as the kind changed.
    show (0, prgSelAbsent);
    // The absent program is kind 0, and moving from kind 7 to kind 0 forces a redraw even though
    // the synth picture is drawn again.
    EXPECT_EQ (page->getBackgroundRenders(), renders + 2);

    // A new size draws it again; the page paints the kept image.
    page->showPage (0, 16, 126, 1100, 600);
    EXPECT_EQ (page->getBackgroundRenders(), renders + 3);
    EXPECT_EQ (page->getBackground().getWidth(), 1100);
    const auto shot = WidgetEvents::snapshot (*page);
    // The snapshot shows the kept 1100-wide background, proving that paint uses the stored image.
    EXPECT_EQ (argbAt (shot, 1050, 100), synth);
}

// A page laid out in a small editor and then grown: every control paints over
// the grown page's background, none over the black it was given for what lay
// past the small page's edge. The reference is the same page with each
// control's backdrop cut again from the background it shows.
TEST_F (PrgSelPage, AGrownEditorShowsEveryControlOnThePagesOwnBackground)
{
    engine().editorOpenedBefore = true;
    const struct
    {
        const char* what;
        int fromWidth, fromHeight;
        int program;
    } cases[] = {
        { "organ from the smallest", 452, 150, prgSelOrgan },
        { "synth from the smallest", 452, 150, prgSelLead },
        { "organ from the first size", MainComp::defaultWidth, MainComp::defaultHeight, prgSelOrgan },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto comp = std::make_unique<MainComp> (*harness.processor);
        comp->setSize (c.fromWidth, c.fromHeight);
        comp->showPage (MainComp::programPageCommand, true, MainComp::programObject, 0, c.program);
        auto& grown = *comp->getProgramPage();
        // The first program appears only after a reload, so the test pumps messages until the
        // requested program is shown.
        ASSERT_TRUE (pumpMessagesUntil ([&grown, &c]
                                        { return grown.getShownProgram() == c.program; }));
        if (c.program == prgSelOrgan)
        {
            // Enough controllers to fill the organ's last row of places.
            assign (0, { 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54 });
            grown.showProgram (0, c.program);
            ASSERT_EQ (grown.getControlsInUse(), PrgSelClass::poolSize);
        }

        comp->setSize (1233, 1092);
        const auto shot = WidgetEvents::snapshot (grown);
        const auto background = grown.getBackground();
        // After the grow, the background must match the grown page's bounds exactly.
        ASSERT_EQ (background.getBounds(), grown.getLocalBounds());

        for (int i = 0; i < grown.getControlsInUse(); ++i)
            grown.getControl (i).setBackground (background);
        const auto reference = WidgetEvents::snapshot (grown);

        for (int i = 0; i < grown.getControlsInUse(); ++i)
        {
            const auto area = grown.getControl (i).getBounds().getIntersection (grown.getLocalBounds());
            int blackBox = 0, differing = 0;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    const auto shown = argbAt (shot, x, y);
                    differing += shown != argbAt (reference, x, y) ? 1 : 0;
                    // blackBox counts pure black pixels where neither the background nor the
                    // reference is black, which is black a control kept from before the grow.
                    blackBox += shown == 0xff000000u && argbAt (background, x, y) != 0xff000000u && argbAt (reference, x, y) != 0xff000000u ? 1 : 0;
                }
            EXPECT_EQ (blackBox, 0) << "control " << i << " at " << area.toString();
            EXPECT_EQ (differing, 0) << "control " << i << " at " << area.toString();
        }
    }
}

// The page's first program comes a reload after the opening; an editor
// squeezed and grown back in between, with the keyboard and the MIDI window
// up, must neither show what lay under the opaque page meanwhile nor lose
// that first layout.
TEST_F (PrgSelPage, SqueezedBeforeItsFirstProgramThePageCoversItsAreaAndThenLaysTheProgramOut)
{
    engine().editorOpenedBefore = true;
    auto comp = std::make_unique<MainComp> (*harness.processor);
    comp->setSize (MainComp::defaultWidth, MainComp::defaultHeight);
    for (const int command : { MainComp::keysCommand, MainComp::programCommand, MainComp::midiCommand })
        comp->runTopBarCommand (command);
    comp->setSize (452, 150);
    comp->setSize (MainComp::defaultWidth, MainComp::defaultHeight);

    auto& opened = *comp->getProgramPage();
    // Shown program 0 means the page has been laid out but has not yet run its first reload.
    ASSERT_EQ (opened.getShownProgram(), 0) << "laid out before its reload";
    const auto display = opened.getDisplay().getBounds();
    const auto before = WidgetEvents::snapshot (opened);
    int uncovered = 0;
    for (int y = 0; y < before.getHeight(); ++y)
        for (int x = 0; x < before.getWidth(); ++x)
            uncovered += ! display.contains (x, y) && argbAt (before, x, y) != 0xff131313u ? 1 : 0;
    EXPECT_EQ (uncovered, 0) << "pixels the page left unpainted";

    // Whatever record the list's grid selected on opening is the program the reload must bring.
    const int program = opened.getProgPanel().getGrid().selectedRecord;
    ASSERT_TRUE (pumpMessagesUntil ([&opened, program]
                                    { return opened.getShownProgram() == program; }));
    EXPECT_EQ (opened.getLocalBounds(), juce::Rectangle<int> (prgSelPageWidth, prgSelPageHeight));
    EXPECT_EQ (opened.getBackground().getBounds(), opened.getLocalBounds());
    EXPECT_GT (opened.getControlsInUse(), 0);
    // The test expects that first program to lay out with the organ picture at (990, 232).
    EXPECT_EQ (argbAt (WidgetEvents::snapshot (opened), 990, 232), TestSkinImages::colourOf (ImageId::organLayout).getARGB());
}

TEST_F (PrgSelPage, ACategoryByteReadingAsNoKindOrAsTheOrgansStillGetsTheSynthBackground)
{
    auto* bank = engine().model.bankForType (138);
    ASSERT_NE (bank, nullptr);
    const auto synth = TestSkinImages::colourOf (ImageId::synthLayout).getARGB();

    for (const int category : { 0xff, 99 })
    {
        SCOPED_TRACE (category);
        auto record = bank->getRecord (prgSelLead);
        ASSERT_GT (record.getSize(), (size_t) 30);
        // Byte 30 of the lead's record is overwritten with category 0xff and then 99; the page
        // must still give both the synth background.
        static_cast<juce::uint8*> (record.getData())[30] = (juce::uint8) category;
        ASSERT_TRUE (bank->replaceRecord (prgSelLead, record, nullptr, 0));

        // The organ is shown first, so showing the lead afterwards changes the kind and must
        // render once more.
        show (0, prgSelOrgan);
        const int renders = page->getBackgroundRenders();
        show (0, prgSelLead);
        EXPECT_EQ (page->getBackgroundRenders(), renders + 1);
        EXPECT_EQ (argbAt (page->getBackground(), 5, 5), synth);
    }
}

TEST_F (PrgSelPage, TheOrganBackgroundCarriesFootagesAndBracketsInTheCaptionColour)
{
    show (0, prgSelOrgan);
    const auto& image = page->getBackground();
    const auto caption = 0xff2cadd3u;

    // The bracket lines of "Chorus / Vibrato" (x 442 and 574) and of
    // "Percussion" (x 640 and 838), down to y 196.
    for (const int x : { 442, 574, 640, 838 })
        EXPECT_EQ (argbAt (image, x, 192), caption) << x;
    for (const int x : { 450, 458, 558, 694, 784 })
        EXPECT_EQ (argbAt (image, x, 196), caption) << x;
    EXPECT_EQ (argbAt (image, 610, 196), TestSkinImages::colourOf (ImageId::organLayout).getARGB()) << "between the brackets";

    // Counts opaque pixels with blue above 0x80 in an area, so it can tell whether
    // caption-coloured text was drawn there.
    const auto counts = [&image, caption] (juce::Rectangle<int> area)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += image.getPixelAt (x, y).getAlpha() == 0xff && image.getPixelAt (x, y).getBlue() > 0x80 ? 1 : 0;
        return n;
    };
    // The 16' label sits under the first drawbar at x 358 and the 1' label under the last at x
    // 886.
    EXPECT_GT (counts ({ 358, 390, 35, 12 }), 0) << "16'";
    EXPECT_GT (counts ({ 886, 390, 35, 12 }), 0) << "1'";
    EXPECT_GT (counts ({ 442, 188, 132, 8 }), 0) << "Chorus / Vibrato";
}

//==============================================================================
TEST_F (PrgSelPage, ADisplayPressTogglesTheListAndCloseClosesIt)
{
    show (0, prgSelLead);
    auto& display = page->getDisplay();
    auto& list = page->getProgPanel();
    // Each press or release is taken by the page before the next comes.
    const auto press = [&] (float x, float y)
    {
        display.mouseDown (mouseAt (display, x, y));
        page->changeListenerCallback (&display);
    };
    const auto release = [&]
    {
        display.mouseUp (mouseAt (display, 20.0f, 20.0f, {}));
        page->changeListenerCallback (&display);
    };

    press (20.0f, 20.0f); // upper left
    EXPECT_TRUE (page->isListOpen());
    EXPECT_TRUE (list.isVisible());
    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (0, 0, prgSelPageWidth, prgSelPageHeight));
    EXPECT_EQ (display.getPosition(), juce::Point<int> (360, 22));
    // The display is raised above the open list, so it stays clickable while the list covers the
    // whole page.
    EXPECT_GT (page->getIndexOfChildComponent (&display), page->getIndexOfChildComponent (&list));

    release();
    // A release neither opens nor closes the list; only presses toggle it.
    EXPECT_TRUE (page->isListOpen());

    // A new program keeps the display over the open list.
    page->showProgram (0, prgSelOrgan);
    EXPECT_EQ (display.getPosition(), juce::Point<int> (360, 22));

    press (10.0f, 40.0f); // lower strip
    EXPECT_FALSE (page->isListOpen());
    EXPECT_FALSE (list.isVisible());
    EXPECT_FALSE (list.shown);
    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (-2000, -100, 50, 50));
    EXPECT_EQ (display.getPosition(), juce::Point<int> (10, 10));

    press (70.0f, 20.0f); // upper right
    // The press at the upper right opened the list again; the close button closes it and returns
    // the display to (10, 10).
    page->stsbutClicked (&list.getCloseButton(), 0);
    EXPECT_FALSE (page->isListOpen());
    EXPECT_EQ (display.getPosition(), juce::Point<int> (10, 10));

    // Hidden with its list open, the page reopens with it open.
    press (20.0f, 20.0f);
    page->setVisible (false);
    list.setVisible (false);
    // showPage reopens a page hidden with its list open with the list still open, sized to the new
    // page bounds.
    page->showPage (0, 16, 126, 900, 500);
    EXPECT_TRUE (list.isVisible());
    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (0, 0, 900, 500));
}

// A touchpad's tap, or a short click on a loaded machine, hands the display
// its press and its release before the message loop runs: the one message
// that reaches the page comes after the release, and every press must still
// toggle the list once.
TEST_F (PrgSelPage, ClicksWhosePressAndReleaseCameTogetherEachToggleTheList)
{
    show (0, prgSelLead);
    auto& display = page->getDisplay();
    const juce::Point<float> areas[] = { { 20.0f, 20.0f }, { 150.0f, 100.0f }, { 200.0f, 10.0f } };

    const struct
    {
        const char* name;
        int clicks;
        bool opensList;
    } cases[] = {
        { "one click", 1, true },
        { "two clicks", 2, false },
        { "three clicks", 3, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_FALSE (page->isListOpen());

        // Every press and release is queued before any message runs, so the page sees the whole
        // burst at once. Each press must still toggle: one or three presses leave the list open,
        // two leave it closed.
        for (int i = 0; i < c.clicks; ++i)
        {
            const auto at = areas[i];
            display.mouseDown (mouseAt (display, at.x, at.y));
            display.mouseUp (mouseAt (display, at.x, at.y, {}));
        }
        ASSERT_TRUE (pumpQueuedMessages());
        EXPECT_EQ (page->isListOpen(), c.opensList);
        EXPECT_EQ (page->getProgPanel().isVisible(), c.opensList);

        // Taken once: later messages of the display toggle nothing more.
        display.mouseUp (mouseAt (display, 20.0f, 20.0f, {}));
        ASSERT_TRUE (pumpQueuedMessages());
        EXPECT_EQ (page->isListOpen(), c.opensList);

        if (page->isListOpen())
            page->stsbutClicked (&page->getProgPanel().getCloseButton(), 0);
    }

    // A click whose press came round before its release still toggles once.
    display.mouseDown (mouseAt (display, 20.0f, 20.0f));
    ASSERT_TRUE (pumpQueuedMessages());
    display.mouseUp (mouseAt (display, 20.0f, 20.0f, {}));
    ASSERT_TRUE (pumpQueuedMessages());
    EXPECT_TRUE (page->isListOpen());
}

TEST_F (PrgSelPage, TheListsButtonsActThroughThePageAndItsWordsReachTheListenersLastAddedFirst)
{
    show (0, prgSelLead);
    std::vector<juce::String> log;
    PrgSelListenerLog first (log, "first"), second (log, "second");
    page->addListener (&first);
    page->addListener (&second);
    // first is added a second time, yet each event reaches it only once.
    page->addListener (&first);

    auto& list = page->getProgPanel();
    auto& grid = list.getGrid();
    grid.gridId = 11;
    grid.setContent (GridListType::notEmpty, 0);
    for (const char* digit : { "0", "8", "9", "2" })
        for (auto* key : list.getKeypadButtons())
            if (key->getText() == digit)
                page->stsbutClicked (key, key->getButtonId());
    // Keypad presses go through the page: 0, 8, 9 and 2 enter 892, with the leading zero dropped.
    EXPECT_EQ (page->getDisplay().entryValue, 892);

    for (auto* key : list.getKeypadButtons())
        if (key->getText() == "Enter")
            page->stsbutClicked (key, key->getButtonId());
    EXPECT_EQ (grid.selectedRecord, 892);

    // The grid's events are forwarded in order, code 14 and then code 7, each to second before
    // first. Forwarding empties the grid's queue.
    page->changeListenerCallback (&grid);
    const std::vector<juce::String> expected { "second 14", "first 14", "second 7", "first 7" };
    EXPECT_EQ (log, expected);
    EXPECT_TRUE (grid.takeEvents().empty());

    // Another broadcaster is not the grid.
    grid.postEvent (7);
    log.clear();
    juce::ChangeBroadcaster other;
    // A callback from another broadcaster does not forward the grid's queued event 7.
    page->changeListenerCallback (&other);
    EXPECT_TRUE (log.empty());
}

TEST_F (PrgSelPage, TwoChoicesThirtyMillisecondsApartReloadOnceFiftyAfterTheSecond)
{
    show (4, prgSelOrgan);
    page->requestReload (4, prgSelOrgan);
    // No message runs meanwhile, so the first deadline cannot end before the
    // second choice counts it anew, however slow the machine.
    juce::Thread::sleep (30);
    const double second = juce::Time::getMillisecondCounterHiRes();
    page->requestReload (4, prgSelLead);

    // Early: the deadline has not passed, as long as the machine let the
    // call come within it.
    page->timerCallback();
    if (juce::Time::getMillisecondCounterHiRes() - second < 49.0)
    {
        EXPECT_TRUE (page->reloads.empty());
        EXPECT_TRUE (page->isReloadPending());
    }

    ASSERT_TRUE (pumpMessagesUntil ([this]
                                    { return ! page->reloads.empty(); }));
    // The reload comes at least 49 ms after the second request, because each new request restarts
    // the wait.
    EXPECT_GE (page->reloadTimes[0] - second, 49.0);
    ASSERT_TRUE (pumpMessagesUntil ([this]
                                    { return ! page->isReloadPending(); }));
    pumpQueuedMessages();
    const std::vector<std::pair<int, int>> once { { 4, prgSelLead } };
    // Exactly one reload ran, and it carried the second program.
    EXPECT_EQ (page->reloads, once);
    EXPECT_EQ (page->getShownProgram(), prgSelLead);
    EXPECT_EQ (page->getDisplay().getText4(), "NURV");
}

TEST_F (PrgSelPage, ParameterChangesOfTheChannelShowAndItsProgramRowReloads)
{
    show (4, prgSelOrgan);
    auto& drawbar = page->getControl (9);

    // Another channel's rows: nothing.
    page->parameterChanged (prgSelControllerRow (5, 22), 11);
    page->parameterChanged (prgSelMixerRow (5, MixerRow::program), prgSelLead);
    EXPECT_NE (drawbar.getValue(), 11);
    EXPECT_FALSE (page->isReloadPending());

    page->parameterChanged (prgSelControllerRow (4, 22), 11);
    EXPECT_EQ (drawbar.getValue(), 11);
    // The value text comes from the model's formatter, using the row's format code.
    EXPECT_EQ (drawbar.getValueText(), engine().model.formatValue (table().formatCode (drawbar.id), 11));

    page->parameterChanged (prgSelMixerRow (4, MixerRow::program), prgSelLead);
    // A change to the channel's program row schedules a reload rather than laying out at once.
    // Once it has run, the lead's kind 7 applies.
    EXPECT_TRUE (page->isReloadPending());
    ASSERT_TRUE (pumpMessagesUntil ([this]
                                    { return ! page->reloads.empty(); }));
    EXPECT_EQ (page->reloads.back(), std::make_pair (4, prgSelLead));
    EXPECT_EQ (page->getPageKind(), 7);
}

TEST_F (PrgSelPage, HoverNamesTheDrawbarsSwitchesAndAssignedKnobsButNotTheMixerControls)
{
    const int c = 2;
    show (c, prgSelOrgan);
    const struct
    {
        int index;
        int row;
    } cases[] = {
        { 9, prgSelControllerRow (c, 22) },
        { 24, prgSelControllerRow (c, 90) },
        { 25, prgSelControllerRow (c, 17) },
        { 0, -1 },
        { 1, -1 },
    };
    for (const auto& h : cases)
    {
        SCOPED_TRACE (h.index);
        auto& control = page->getControl (h.index);
        control.mouseEnter (mouseAt (control, 5.0f, 5.0f));
        // Drawbar 9, switch 24 and assigned place 25 set the hint to the row's display name; level
        // 0 and pan 1 leave it empty. Leaving the control clears it.
        EXPECT_EQ (page->getHintLabel().text, h.row < 0 ? juce::String() : engine().parameterDisplayName (h.row));
        control.mouseExit (mouseAt (control, 5.0f, 5.0f));
        EXPECT_TRUE (page->getHintLabel().text.isEmpty());
    }
}

// A new layout hides a control, or gives it another row, under a pointer
// that never left it: the hint goes with it, and stays while the control
// stays as it was.
TEST_F (PrgSelPage, TheHintGoesWithAControlThatANewProgramHidesOrRebinds)
{
    const int c = 3;
    show (c, prgSelLead);
    const int lastSynthControl = page->getControlsInUse() - 1;
    ASSERT_GT (lastSynthControl, 25);

    auto& synthOnly = page->getControl (lastSynthControl);
    synthOnly.mouseEnter (mouseAt (synthOnly, 5.0f, 5.0f));
    ASSERT_FALSE (page->getHintLabel().text.isEmpty());

    page->showProgram (c, prgSelLead);
    // Showing the same layout again keeps the hint of a control that still has the same row.
    EXPECT_EQ (page->getHintLabel().text, engine().parameterDisplayName (synthOnly.id)) << "the same layout again";

    engine().loadProgramToChannel (prgSelOrgan, c);
    page->showProgram (c, prgSelOrgan);
    // This place has no counterpart in the organ layout, so it is hidden, and the hint goes with
    // it.
    ASSERT_FALSE (synthOnly.isVisible());
    EXPECT_TRUE (page->getHintLabel().text.isEmpty());

    // Place 9 holds a synth knob, and the organ's third drawbar with another row.
    show (c, prgSelLead);
    auto& shared = page->getControl (9);
    const int synthRow = shared.id;
    shared.mouseEnter (mouseAt (shared, 5.0f, 5.0f));
    engine().loadProgramToChannel (prgSelOrgan, c);
    page->showProgram (c, prgSelOrgan);
    ASSERT_TRUE (shared.isVisible());
    ASSERT_NE (shared.id, synthRow);
    // The control stays visible but now carries another row, so the stale hint is cleared.
    EXPECT_TRUE (page->getHintLabel().text.isEmpty());
}

TEST_F (PrgSelPage, EditsReachTheTableExceptFromTheChainBoxes)
{
    const int c = 0;
    engine().loadProgramToChannel (prgSelLead, c);
    assign (c, { 3, 6, 71 });
    page->showPage (c, 16, 126, prgSelPageWidth, prgSelPageHeight);
    page->showProgram (c, prgSelLead);

    const auto edit = [this] (int index, int code, int value)
    {
        auto& control = page->getControl (index);
        // Builds the word the control itself would report, with its row, group, channel index and
        // the given code and value.
        page->stsContChanged (&control, PanelEventWord::make (code, control.id, control.group, control.index, value));
    };

    const struct
    {
        int index;
        int code;
        int value;
        bool edits;
    } cases[] = {
        { 7, StsCont::draggedCode, 70, true }, // controller 3
        { 8, StsCont::pressedCode, 33, true }, // controller 6
        { 9, StsCont::steppedCode, 12, true }, // controller 71
        { 0, StsCont::draggedCode, -10, true }, // level, -96 to 24
        { 9, 5, 99, false },
        { 9, StsCont::pickListCode, 99, false },
        { 2, StsCont::steppedCode, 4, false }, // insert chain box
        { 3, StsCont::steppedCode, 4, false }, // aux 1 chain box
        { 5, StsCont::pressedCode, 4, false }, // aux 2 chain box
    };
    for (const auto& e : cases)
    {
        SCOPED_TRACE (e.index);
        const int row = page->getControl (e.index).id;
        const int before = table().value (row);
        edit (e.index, e.code, e.value);
        // Dragged, pressed and stepped words write the value into the table and the control. Code
        // 5 and pick-list words do not, and neither do any words from the three chain boxes.
        EXPECT_EQ (table().value (row), e.edits ? e.value : before);
        if (e.edits)
        {
            EXPECT_EQ (page->getControl (e.index).getValue(), e.value);
        }
    }

    // A word outside the table is dropped.
    auto& knob = page->getControl (7);
    // ParameterTable::numRows names a row outside the table, so the word is dropped and the knob
    // keeps 70.
    page->stsContChanged (&knob, PanelEventWord::make (StsCont::draggedCode, ParameterTable::numRows, 17, c, 1));
    EXPECT_EQ (knob.getValue(), 70);
}

TEST_F (PrgSelPage, PaintsNothingWhileHiddenOrWithTheListOpen)
{
    show (0, prgSelLead);
    const auto synth = TestSkinImages::colourOf (ImageId::synthLayout).getARGB();

    const auto paintAt = [this] (int x, int y)
    {
        juce::Image image (juce::Image::ARGB, prgSelPageWidth, prgSelPageHeight, true);
        juce::Graphics g (image);
        page->paint (g);
        return argbAt (image, x, y);
    };
    EXPECT_EQ (paintAt (990, 100), synth);

    page->getDisplay().mouseDown (mouseAt (page->getDisplay(), 20.0f, 20.0f));
    page->changeListenerCallback (&page->getDisplay());
    // Calling paint directly while the list is open leaves the image fully transparent, so nothing
    // is drawn; after closing the list and hiding the page it stays transparent.
    EXPECT_EQ (paintAt (990, 100), 0u);

    page->stsbutClicked (&page->getProgPanel().getCloseButton(), 0);
    page->setVisible (false);
    EXPECT_EQ (paintAt (990, 100), 0u);
}

//==============================================================================
namespace
{
using PrgSelBytes = std::vector<std::vector<uint8_t>>;

/** The page inside the editor, over an engine with the instrument's ports
    open. */
class PrgSelWithInstrument : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! FactoryModel::factoryBanksBuiltIn())
            GTEST_SKIP() << "no factory banks built in";
        harness.create (&backend);
        openVirtualInstrumentPorts (backend, engine());
        instrument = std::make_unique<InstrumentEmulator> (backend, "tamro-out", "tamro-in");
        engine().editorOpenedBefore = true; // no About over the pages
    }

    void TearDown() override
    {
        // The editor is destroyed first and then the lone page, both before the instrument,
        // harness and backend they use.
        comp.reset();
        page.reset();
    }

    MidiCntrState& engine() { return harness.processor->engine; }
    ParameterTable& table() { return engine().parameterTable; }
    // Drains everything sent to the instrument so far, so each check sees only new bytes.
    PrgSelBytes sent() { return takeSentToInstrument (backend, *instrument); }

    /** The editor in Program mode, its parameter events left queued for the
        test, the start-up handshake out of the way. */
    void buildEditor()
    {
        // Instrument mode 1 together with playing mode 1 in the global row puts the editor in
        // Program mode.
        engine().model.instrumentMode = 1;
        table().setValue (ParameterTable::firstGlobalRow + GlobalRow::playingMode, 1);
        comp = std::make_unique<MainComp> (*harness.processor);
        comp->setSize (MainComp::defaultWidth, MainComp::defaultHeight);
        // Runs the editor's pending update directly, then waits for the instrument input to go
        // idle and for the sends to settle before the handshake bytes are drained.
        comp->handleAsyncUpdate();
        EXPECT_TRUE (backend.waitUntilInputIdle ("tamro-in", hangLimitMilliseconds));
        EXPECT_TRUE (settleSends (backend, engine()));
        sent();
    }

    /** The page on its own, showing a program loaded onto the channel. */
    void showAlone (int channel, int program)
    {
        engine().loadProgramToChannel (program, channel);
        page = std::make_unique<PrgSelClass> (*harness.processor);
        page->showPage (channel, 16, 126, prgSelPageWidth, prgSelPageHeight);
        page->showProgram (channel, program);
        // The bytes caused by loading and showing the program are drained before the test's own
        // edits.
        sent();
    }

    void report (StsCont& control, int value)
    {
        page->stsContChanged (&control, PanelEventWord::make (StsCont::draggedCode, control.id, control.group, control.index, value));
    }

    TestSkinImages skin;
    SkinImages::ScopedOverride useSkin { skin };
    VirtualMidiBackend backend;
    ProcessorHarness harness;
    std::unique_ptr<InstrumentEmulator> instrument;
    std::unique_ptr<MainComp> comp;
    std::unique_ptr<PrgSelClass> page;
};
} // namespace

TEST_F (PrgSelWithInstrument, OpeningOnAProgramSelectsItCommitsItOnceAndShowsIt)
{
    buildEditor();
    // Empties the parameter events from the editor's build, so only those caused by opening the
    // page are counted.
    engine().takeParameterEvents();

    comp->showPage (MainComp::programPageCommand, true, MainComp::programObject, 2, prgSelOrgan);
    auto& program = *comp->getProgramPage();
    EXPECT_EQ (program.getProgPanel().getGrid().selectedRecord, prgSelOrgan);
    // The page is inset 16 on each side, 126 from the top and 20 from the bottom (146 - 126). The
    // resize at the end keeps the same insets.
    EXPECT_EQ (program.getBounds(), juce::Rectangle<int> (16, 126, MainComp::defaultWidth - 32, MainComp::defaultHeight - 146));

    ASSERT_TRUE (pumpMessagesUntil ([&program]
                                    { return program.getShownProgram() == prgSelOrgan; }));
    EXPECT_EQ (program.getDisplay().getText4(), "ZXJ");
    EXPECT_EQ (program.getControlsInUse(), 32);

    const auto events = engine().takeParameterEvents();
    // Opening records exactly one parameter event, on id 43 with the organ's number, and sends
    // nothing to the instrument.
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (PanelEventWord::id (events[0]), 43);
    EXPECT_EQ (PanelEventWord::value (events[0]), prgSelOrgan);
    EXPECT_TRUE (sent().empty()) << "the commit stays in the plug-in";

    comp->setSize (1233, 1092);
    EXPECT_EQ (program.getBounds(), juce::Rectangle<int> (16, 126, 1233 - 32, 1092 - 146));
}

TEST_F (PrgSelWithInstrument, AListPreviewGoesToTheHostAsBankThenNumberAndSelectsOnTheInstrument)
{
    buildEditor();
    comp->showPage (MainComp::programPageCommand, true, MainComp::programObject, 2, 1);
    auto& program = *comp->getProgramPage();
    ASSERT_TRUE (pumpMessagesUntil ([&program]
                                    { return program.getShownProgram() == 1; }));
    sent();

    HostRecorder host;
    harness.processor->addListener (&host);
    auto& grid = program.getProgPanel().getGrid();
    grid.selectedRecord = prgSelOrgan;
    // Posting event 7 with a new selected record acts as a preview of that record.
    grid.postEvent (7);

    const PrgSelBytes select { { 0xF0, 0x07, 0x46, 0x03, 0x00, 0x20, 0x02, 0x00, (uint8_t) prgSelOrgan, 0xF7 } };
    ASSERT_TRUE (pumpMessagesUntil ([&program]
                                    { return program.getShownProgram() == prgSelOrgan; }));
    EXPECT_EQ (sent(), select);
    std::vector<int> rows;
    for (const auto& call : host.take())
        if (call.kind == HostRecorder::Kind::value)
            rows.push_back (call.row);
    // The host sees row 46 (bank 0) and then row 47 (the program number). The instrument receives
    // one system-exclusive message.
    EXPECT_EQ (rows, (std::vector<int> { 46, 47 }));
    EXPECT_EQ (table().value (46), 0);
    EXPECT_EQ (table().value (47), prgSelOrgan);

    // A commit of the same choice sends nothing, not even behind a reload.
    grid.postEvent (14);
    pumpQueuedMessages();
    ASSERT_TRUE (pumpMessagesUntil ([&program]
                                    { return ! program.isReloadPending(); }));
    ASSERT_TRUE (settleSends (backend, engine()));
    EXPECT_TRUE (sent().empty());
    harness.processor->removeListener (&host);
}

TEST_F (PrgSelWithInstrument, ControlEditsReachTheInstrumentAsControllersOfThePagesChannel)
{
    showAlone (4, prgSelOrgan);
    report (page->getControl (9), 90); // the third drawbar: controller 22
    // This is a standard MIDI control change: status 0xB4 is channel index 4, then controller 0x16
    // (22) and value 0x5A (90).
    EXPECT_EQ (sent(), (PrgSelBytes { { 0xB4, 0x16, 0x5A } }));

    engine().loadProgramToChannel (prgSelLead, 0);
    auto& lists = engine().channelControllers;
    // Gives channel 0 a program list of controller 3 alone, so place 7 is its first assigned
    // control.
    lists.programCounts[0] = 1;
    lists.programControllers[0] = 3;
    lists.insertCounts[0] = lists.aux1Counts[0] = lists.aux2Counts[0] = 0;
    showAlone (0, prgSelLead);
    report (page->getControl (7), 70);
    // Status 0xB0 is channel index 0, controller 3, value 0x46 (70).
    EXPECT_EQ (sent(), (PrgSelBytes { { 0xB0, 0x03, 0x46 } }));
}

TEST_F (PrgSelWithInstrument, TheChainBoxesWheelWithoutSendingOrChangingTheirRows)
{
    showAlone (1, prgSelLead);
    for (const int index : { 2, 3, 5 })
    {
        auto& box = page->getControl (index);
        const int before = table().value (box.id);
        // Places 2, 3 and 5 are the chain boxes; wheel steps up, down and up again must leave
        // their rows unchanged and send no bytes.
        for (const float step : { 1.0f, -1.0f, 1.0f })
            box.mouseWheelMove (mouseAt (box, 20.0f, 10.0f), WidgetEvents::wheel (step));
        EXPECT_EQ (table().value (box.id), before) << index;
    }
    EXPECT_TRUE (sent().empty());
}
