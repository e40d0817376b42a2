/*
 * Checks the MIDI setup window MIDI_Setup. The tests cover where its children sit, what it paints,
 * how its check boxes mirror the engine's flags, the (code, value) reports it sends listeners, and
 * how port picks, device lists and pop-up menus behave. MidiSetupTest builds the window alone over
 * a MidiCntrState with a VirtualMidiBackend, so a pick is only reported. MidiSetupInEditor opens
 * the window through MainComp's top bar, so the editor acts on each pick by opening or closing
 * ports and storing their names. Both fixtures record reports with MidiSetupRecorder and check
 * them against menu item numbers and backend open counts.
 */
#include "editor/MIDI_Setup.h"

#include "editor/MainComp.h"

#include "engine/MidiCntrState.h"
#include "plugin/VanticAudioProcessor.h"
#include "standins/VirtualMidiBackend.h"
#include "support/MessagePump.h"
#include "support/ProcessorHarness.h"
#include "support/TemporaryFolder.h"
#include "support/TestSkinImages.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
using WidgetEvents::argbAt;
using WidgetEvents::mouseAt;
using WidgetEvents::snapshot;

using MidiSetupReport = std::pair<int, int>;

// Keeps every report in arrival order, so a test can check both the codes and that each one
// arrived only once.
struct MidiSetupRecorder : public MIDI_SetupListener
{
    void midiSetupChanged (int code, int value) override { reports.emplace_back (code, value); }
    std::vector<MidiSetupReport> reports;
};

// Each device has a display name and an identifier. The tests count opens and reorder devices by
// identifier, but read names from the window's lists, which start with NONE and then follow this
// order.
void listTwoPortPairsOn (VirtualMidiBackend& backend)
{
    backend.addInput ("Alpha In", "alpha-in");
    backend.addInput ("Beta In", "beta-in");
    backend.addOutput ("Alpha Out", "alpha-out");
    backend.addOutput ("Beta Out", "beta-out");
}

// The backend is declared before the engine, which is handed its address, and the image override
// comes before anything that paints.
struct MidiSetupTest : public ::testing::Test
{
    // Each call makes a new window sized like the editor, with the recorder as its first listener,
    // so listeners added later report before it.
    std::unique_ptr<MIDI_Setup> open()
    {
        auto window = std::make_unique<MIDI_Setup> (engine);
        window->setBounds (0, 0, 1028, 730);
        window->addListener (&recorder);
        return window;
    }

    void listTwoPortPairs() { listTwoPortPairsOn (backend); }

    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    TemporaryFolder folder;
    VirtualMidiBackend backend;
    MidiCntrState engine { folder.getFolder(), &backend, {}, juce::File ("/usr/bin/tamrohost") };
    MidiSetupRecorder recorder;
};

/** The window as the editor opens it with its MIDI tab, the editor acting
    on every pick. */
struct MidiSetupInEditor : public ::testing::Test
{
    // The ports are listed before the processor is created, so they are there from the processor's
    // start.
    MidiSetupInEditor()
    {
        listTwoPortPairsOn (backend);
        harness.create (&backend);
        engine().editorOpenedBefore = true; // no About over the editor
        comp = std::make_unique<MainComp> (*harness.processor);
        comp->setSize (1028, 730);
    }

    ~MidiSetupInEditor() override
    {
        // The editor is destroyed first and messages are pumped afterwards, all before the harness
        // and backend members are destroyed after this body.
        comp.reset();
        pumpMessages (10);
    }

    MidiCntrState& engine() { return harness.processor->engine; }

    MIDI_Setup& open()
    {
        // The window belongs to the editor; the recorder is added on each open so every window the
        // editor returns reports to it.
        comp->runTopBarCommand (MainComp::midiCommand);
        auto* window = comp->getMidiSetupWindow();
        window->addListener (&recorder);
        return *window;
    }

    void close()
    {
        // OK is a click on the window's own button, which reports code 203; pumping lets whatever
        // the click set off run before the test goes on.
        comp->getMidiSetupWindow()->okButton.triggerClick();
        pumpMessages (10);
    }

    VirtualMidiBackend backend;
    ProcessorHarness harness;
    std::unique_ptr<MainComp> comp;
    MidiSetupRecorder recorder;
};

/** Whether the area of the image holds any pixel that is clearly lighter
    than the panel behind it (caption or name text). */
bool midiSetupHasTextIn (const juce::Image& image, juce::Rectangle<int> area)
{
    // Returns at the first pixel brighter than 0.6; an empty area has no pixels and gives false.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.6f)
                return true;

    return false;
}
} // namespace

TEST_F (MidiSetupTest, ChildrenSitWhereTheLayoutPutsThem)
{
    const auto window = open();

    struct Place
    {
        const char* what;
        juce::Component* child;
        juce::Rectangle<int> bounds;
    };

    const Place places[] = {
        { "status line", &window->statusLine, { 20, 126, 400, 14 } },
        { "latency panel", &window->latencyPanel, { 20, 290, 310, 80 } },
        { "RECEIVE DATA", &window->receiveButton, { 420, 350, 120, 18 } },
        { "OK", &window->okButton, { 666, 350, 50, 18 } },
        { "Clock", &window->clockBox, { 40, 270, 300, 18 } },
        { "program change", &window->programChangeBox, { 374, 160, 300, 18 } },
        { "thru in", &window->thruInToHostBox, { 374, 190, 300, 18 } },
        { "thru host", &window->thruHostToOutBox, { 374, 220, 300, 18 } },
    };

    // Each child must have its listed bounds, be visible and have the window itself as parent.
    for (const auto& p : places)
    {
        EXPECT_EQ (p.child->getBounds(), p.bounds) << p.what;
        EXPECT_TRUE (p.child->isVisible()) << p.what;
        EXPECT_EQ (p.child->getParentComponent(), window.get()) << p.what;
    }

    struct Box
    {
        Check_But* box;
        const char* caption;
        float height;
    };

    const Box boxes[] = {
        { &window->clockBox, "Clock ON/OFF", 14.0f },
        { &window->thruInToHostBox, "THRU: MIDI In Port -> Host", 13.0f },
        { &window->thruHostToOutBox, "THRU: Host -> MIDI Out Port", 13.0f },
        { &window->programChangeBox, "Control Program Change with Automation", 13.0f },
    };

    for (const auto& b : boxes)
    {
        EXPECT_EQ (b.box->caption, b.caption);
        EXPECT_EQ (b.box->captionHeight, b.height) << b.caption;
        EXPECT_EQ (b.box->captionColour, juce::Colours::white) << b.caption;
    }

    EXPECT_EQ (window->okButton.getText(), "OK");
    // The button ids are the codes the buttons report: 203 for OK and 2012 for RECEIVE DATA.
    EXPECT_EQ (window->okButton.getButtonId(), 203);
    EXPECT_EQ (window->receiveButton.getText(), "RECEIVE DATA");
    EXPECT_EQ (window->receiveButton.getButtonId(), 2012);
    EXPECT_EQ (window->okButton.boxHeight, 20);
    EXPECT_EQ (window->okButton.fontHeight, 12.0f);

    EXPECT_EQ (window->statusLine.text, "------");
    EXPECT_EQ (window->statusLine.fontHeight, 13.0f);
    EXPECT_EQ (window->statusLine.backgroundMode, 0);
}

TEST_F (MidiSetupTest, PaintsShadePanelBoxesLampsAndTheCaptionsOfVisibleBoxes)
{
    listTwoPortPairs();
    const auto window = open();
    // The input side is set to show a port with its lamp lit while the output side is left alone,
    // so one snapshot holds both a lit and a dark lamp.
    window->showPort (true, 2, true);

    const auto image = snapshot (*window);
    EXPECT_EQ (argbAt (image, 5, 5), 0x66000000u); // shade
    EXPECT_EQ (argbAt (image, 325, 200), 0xff282626u); // input box
    EXPECT_EQ (argbAt (image, 315, 192), 0xffff0000u); // input lamp, lit
    EXPECT_EQ (argbAt (image, 315, 242), 0xff432d24u); // output lamp, dark
    EXPECT_EQ (argbAt (image, 40, 230), 0xfffbffffu); // output box outline

    // The chosen name in the input box, "NONE" in the output box.
    EXPECT_TRUE (midiSetupHasTextIn (image, { 44, 184, 120, 16 }));
    EXPECT_TRUE (midiSetupHasTextIn (image, { 44, 234, 60, 16 }));
    // Past the short NONE text, the output box holds no light pixel.
    EXPECT_FALSE (midiSetupHasTextIn (image, { 110, 234, 150, 16 }));

    // Port captions above the boxes, the status line's dashes.
    EXPECT_TRUE (midiSetupHasTextIn (image, { 40, 162, 90, 14 }));
    EXPECT_TRUE (midiSetupHasTextIn (image, { 40, 212, 90, 14 }));
    EXPECT_TRUE (midiSetupHasTextIn (image, { 200, 126, 30, 14 }));

    // A box's caption is painted 30 px to its right, only while it shows.
    const juce::Rectangle<int> clockCaption { 80, 270, 80, 15 };
    EXPECT_TRUE (midiSetupHasTextIn (image, clockCaption));
    window->clockBox.setVisible (false);
    // The clock caption is gone from the next snapshot once the box is hidden.
    EXPECT_FALSE (midiSetupHasTextIn (snapshot (*window), clockCaption));
}

TEST_F (MidiSetupTest, CheckBoxesShowTheEnginesFlags)
{
    struct Case
    {
        std::atomic<bool> MidiCntrState::*flag;
        Check_But MIDI_Setup::*box;
    };

    const Case cases[] = {
        { &MidiCntrState::sendClock, &MIDI_Setup::clockBox },
        { &MidiCntrState::forwardHostMidi, &MIDI_Setup::thruHostToOutBox },
        { &MidiCntrState::copyInstrumentMidiToHost, &MIDI_Setup::thruInToHostBox },
        { &MidiCntrState::programChangeViaAutomation, &MIDI_Setup::programChangeBox },
    };

    // For each case only that case's flag is true, and then a fresh window is opened. Each box
    // must be checked exactly when its own flag is, which catches a box reading a neighbour's
    // flag.
    for (const auto& c : cases)
    {
        for (const auto& other : cases)
            (engine.*(other.flag)) = &other == &c;

        const auto window = open();

        for (const auto& other : cases)
            EXPECT_EQ (((*window).*(other.box)).checked, &other == &c) << ((*window).*(other.box)).caption;
    }
}

TEST_F (MidiSetupTest, EveryControlReportsItsCodeToEveryListenerLastAddedFirst)
{
    const auto window = open();
    MidiSetupRecorder later;
    window->addListener (&later);
    window->addListener (&later); // once only

    struct Case
    {
        Check_But MIDI_Setup::*box;
        int code;
    };

    const Case cases[] = {
        { &MIDI_Setup::thruHostToOutBox, 202 },
        { &MIDI_Setup::clockBox, 206 },
        { &MIDI_Setup::thruInToHostBox, 210 },
        { &MIDI_Setup::programChangeBox, 212 },
    };

    for (const auto& c : cases)
    {
        auto& box = (*window).*(c.box);
        const bool wasChecked = box.checked;

        // Each box is pressed twice, and the value reported is 1 when the press leaves it checked.
        // With wasChecked false the first press reports 1 and the second 0; with it true, 0 then
        // 1.
        for (int press = 0; press < 2; ++press)
        {
            later.reports.clear();
            recorder.reports.clear();
            box.mouseDown (mouseAt (box, 5.0f, 5.0f));
            box.mouseUp (mouseAt (box, 5.0f, 5.0f));
            // Box reports are checked after pumping, while the button presses below are checked
            // straight after mouseUp.
            pumpMessages (20);

            const int expected = (press == 0) != wasChecked ? 1 : 0;
            EXPECT_EQ (later.reports, std::vector<MidiSetupReport> ({ { c.code, expected } })) << c.code;
            // Both listeners must get the same single report for each press.
            EXPECT_EQ (recorder.reports, later.reports) << c.code;
        }
    }

    // The window only reports: the engine's flags are its owner's to set.
    EXPECT_FALSE (engine.sendClock.load());

    struct Press
    {
        StsBut MIDI_Setup::*button;
        int code;
    };

    for (const auto& p : { Press { &MIDI_Setup::okButton, 203 }, Press { &MIDI_Setup::receiveButton, 2012 } })
    {
        later.reports.clear();
        recorder.reports.clear();
        auto& button = (*window).*(p.button);
        button.mouseDown (mouseAt (button, 10.0f, 9.0f));
        button.mouseUp (mouseAt (button, 10.0f, 9.0f));
        // Buttons report their id with value 0.
        EXPECT_EQ (later.reports, std::vector<MidiSetupReport> ({ { p.code, 0 } }));
        EXPECT_EQ (recorder.reports, later.reports);
    }
}

// An owner may delete the window from inside its report (OK, RECEIVE DATA).
TEST_F (MidiSetupTest, AListenerMayDeleteTheWindowFromItsReport)
{
    auto window = open();

    struct Closer : public MIDI_SetupListener
    {
        void midiSetupChanged (int, int) override { owned.reset(); }
        std::unique_ptr<MIDI_Setup> owned;
    } closer;

    // The raw pointer still reaches the window after ownership moves into the closer.
    auto* raw = window.get();
    closer.owned = std::move (window);
    // Added after the recorder, the closer is called first.
    raw->addListener (&closer);
    recorder.reports.clear();
    raw->okButton.triggerClick();

    EXPECT_EQ (closer.owned, nullptr);
    EXPECT_TRUE (recorder.reports.empty()); // added earlier, so due after the window had gone
}

TEST_F (MidiSetupTest, WithNoPortOpenBothBoxesShowNoneWithDarkLamps)
{
    listTwoPortPairs();
    const auto window = open();

    // Index 0 of each list is NONE, so each device sits one place after its backend position.
    EXPECT_EQ (window->getPortNames (true), juce::StringArray ("NONE", "Alpha In", "Beta In"));
    EXPECT_EQ (window->getPortNames (false), juce::StringArray ("NONE", "Alpha Out", "Beta Out"));

    for (bool isInput : { true, false })
    {
        EXPECT_EQ (window->getChoice (isInput), 0);
        EXPECT_FALSE (window->isLampLit (isInput));
    }

    const auto image = snapshot (*window);
    // Both lamps paint the dark colour that the paint test gives the unlit output lamp.
    EXPECT_EQ (argbAt (image, 315, 192), 0xff432d24u);
    EXPECT_EQ (argbAt (image, 315, 242), 0xff432d24u);
}

TEST_F (MidiSetupTest, OpensWithThePortsThatAreOpen)
{
    listTwoPortPairs();
    // The device lists are refreshed before opening, so indices 1 and 0 refer to Beta In and Alpha
    // Out.
    engine.ports->updateDeviceList (true);
    engine.ports->updateDeviceList (false);
    engine.openPort (true, 1);
    engine.openPort (false, 0);

    const auto window = open();
    // The window's choice is the port's index plus one because of NONE: input index 1 shows as 2,
    // and output index 0 shows as 1.
    EXPECT_EQ (window->getChoice (true), 2);
    EXPECT_TRUE (window->isLampLit (true));
    EXPECT_EQ (window->getChoice (false), 1);
    EXPECT_TRUE (window->isLampLit (false));
}

TEST_F (MidiSetupInEditor, PickingAPortOpensItAndLightsItsLampThenNoneClosesIt)
{
    auto* window = &open();
    auto& engine = this->engine();

    struct Case
    {
        int code;
        bool isInput;
        const char* identifier;
        const char* name;
    };

    for (const auto& c : { Case { 300, true, "beta-in", "Beta In" }, Case { 302, false, "beta-out", "Beta Out" } })
    {
        SCOPED_TRACE (c.name);
        recorder.reports.clear();
        // Menu items count from 1, so item 3 is choice 2, the Beta device, and the report carries
        // that choice; item 1 is NONE, reported as 0. The editor opens the device once, lights the
        // lamp and stores the name in engine.portNames, with the input at index 0 and the output
        // at index 1.
        window->portPicked (c.code, 3);

        EXPECT_EQ (recorder.reports, std::vector<MidiSetupReport> ({ { c.code, 2 } }));
        EXPECT_EQ (backend.getOpenCount (c.identifier, c.isInput), 1);
        EXPECT_EQ (window->getChoice (c.isInput), 2);
        EXPECT_TRUE (window->isLampLit (c.isInput));
        EXPECT_EQ (engine.portNames.getNames()[c.isInput ? 0 : 1], c.name);

        recorder.reports.clear();
        window->portPicked (c.code, 1);

        EXPECT_EQ (recorder.reports, std::vector<MidiSetupReport> ({ { c.code, 0 } }));
        EXPECT_FALSE (c.isInput ? engine.ports->isInputOpen() : engine.ports->isOutputOpen());
        EXPECT_EQ (window->getChoice (c.isInput), 0);
        EXPECT_FALSE (window->isLampLit (c.isInput));
        EXPECT_EQ (engine.portNames.getNames()[c.isInput ? 0 : 1], "NONE");
    }

    // A dismissed menu, or an item the menu never had, does nothing.
    recorder.reports.clear();
    // Item 0, item 4 past a three-entry list, and code 301, which is not a port code, each give no
    // report.
    window->portPicked (300, 0);
    window->portPicked (300, 4);
    window->portPicked (301, 2);
    EXPECT_TRUE (recorder.reports.empty());
}

TEST_F (MidiSetupInEditor, APickFollowsTheNameWhenDevicesMoveOrVanishBeforeIt)
{
    auto* window = &open();
    auto& engine = this->engine();

    // Reordered while the menu was open: "Beta In", offered third, is now
    // the system's first input.
    backend.setInputOrder ({ "beta-in", "alpha-in" });
    // The pick is matched by name, not position. Beta In is opened even though item 3 now points
    // at Alpha In, and the report carries its new choice, 1.
    window->portPicked (300, 3);

    EXPECT_EQ (recorder.reports, std::vector<MidiSetupReport> ({ { 300, 1 } }));
    EXPECT_EQ (backend.getOpenCount ("beta-in", true), 1);
    EXPECT_EQ (backend.getOpenCount ("alpha-in", true), 0);
    EXPECT_EQ (engine.portNames.getInputName(), "Beta In");
    EXPECT_EQ (window->getPortNames (true), juce::StringArray ("NONE", "Beta In", "Alpha In"));
    EXPECT_EQ (window->getChoice (true), 1);
    EXPECT_TRUE (window->isLampLit (true));

    // Removed while the menu was open: nothing is opened or stored, and what
    // the box shows stays.
    backend.removeOutput ("beta-out");
    recorder.reports.clear();
    // Beta Out is no longer listed by the backend, so item 3 has no device to open.
    window->portPicked (302, 3);

    EXPECT_TRUE (recorder.reports.empty());
    EXPECT_EQ (backend.getOpenOutputCount(), 0);
    EXPECT_NE (engine.portNames.getOutputName(), "Beta Out");
    EXPECT_EQ (window->getChoice (false), 0);
    EXPECT_FALSE (window->isLampLit (false));
}

// Pop-up menus need a display: run under xvfb-run.
TEST_F (MidiSetupTest, APressOnABoxOpensItsMenuOnlyWhenThereIsADevice)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    auto window = open();
    // The framework makes a menu's window while it is asked to show the
    // menu, so whether a press opened one is known as soon as it returns; a
    // dismissed menu's window goes a little later (long, on a loaded machine).
    const auto pressAt = [&window] (int x, int y)
    {
        // The count of desktop windows before the press is what the wait returns to once any menu
        // is dismissed.
        const auto windowsWithoutAMenu = juce::Desktop::getInstance().getNumComponents();
        window->mouseDown (mouseAt (*window, (float) x, (float) y));
        // dismissAllActiveMenus returns whether a menu was open, which is the result of the press.
        const auto opened = juce::PopupMenu::dismissAllActiveMenus();
        pumpMessagesUntil ([&]
                           { return juce::Desktop::getInstance().getNumComponents() <= windowsWithoutAMenu; });
        return opened;
    };

    // Only "NONE" to offer.
    EXPECT_FALSE (pressAt (100, 190));

    listTwoPortPairs();
    // The window is opened again after listing, so its menus have devices to offer.
    window = open();

    // (100, 190) and (329, 253) lie inside the input and output boxes; the points just left,
    // right, above and below miss them.
    EXPECT_TRUE (pressAt (100, 190));
    EXPECT_TRUE (pressAt (329, 253));
    EXPECT_FALSE (pressAt (40, 190));
    EXPECT_FALSE (pressAt (330, 190));
    EXPECT_FALSE (pressAt (100, 180));
    EXPECT_FALSE (pressAt (100, 215));
    pumpMessages (20);
    EXPECT_TRUE (recorder.reports.empty()); // dismissing picks nothing

    // The window goes while its menu is open: the menu's answer finds nothing.
    const int windowsBefore = juce::Desktop::getInstance().getNumComponents();
    // showPortMenu opens the output menu directly; a new desktop window shows the menu is up
    // before the window is deleted.
    window->showPortMenu (302);
    EXPECT_GT (juce::Desktop::getInstance().getNumComponents(), windowsBefore);
    window.reset();
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    pumpMessages (20);
    EXPECT_TRUE (recorder.reports.empty());
}

TEST_F (MidiSetupTest, ClicksOverTheTopBarPassThrough)
{
    const auto window = open();
    // Points with y below 64 fall through to whatever lies under the window; from y 64 down the
    // window takes them, as at (5, 700).
    EXPECT_FALSE (window->hitTest (500, 0));
    EXPECT_FALSE (window->hitTest (500, 63));
    EXPECT_TRUE (window->hitTest (500, 64));
    EXPECT_TRUE (window->hitTest (5, 700));
}

TEST_F (MidiSetupInEditor, WithBothPortsPutToNoneTheWindowOpensAgainOnNone)
{
    auto* window = &open();
    // Item 3 opens Beta In and Beta Out; the codes are cast to int so the initializer list has one
    // type.
    for (const int code : { (int) MIDI_Setup::inputPortCode, (int) MIDI_Setup::outputPortCode })
        window->portPicked (code, 3);
    ASSERT_TRUE (engine().ports->isInputOpen() && engine().ports->isOutputOpen());
    // Closing and reopening shows whether the editor's next window reads the ports that are open.
    close();

    // Reopened with the ports open: the devices picked.
    window = &open();
    EXPECT_EQ (window->getChoice (true), 2);
    EXPECT_EQ (window->getChoice (false), 2);

    // Item 1 puts both sides to NONE, closing their ports, before the second close.
    for (const int code : { (int) MIDI_Setup::inputPortCode, (int) MIDI_Setup::outputPortCode })
        window->portPicked (code, 1);
    close();

    window = &open();
    for (const bool isInput : { true, false })
    {
        SCOPED_TRACE (isInput ? "input" : "output");
        EXPECT_EQ (window->getChoice (isInput), 0);
        // The choice must index NONE in the list, and the lamp must be dark.
        EXPECT_EQ (window->getPortNames (isInput)[window->getChoice (isInput)], "NONE");
        EXPECT_FALSE (window->isLampLit (isInput));
    }
}
