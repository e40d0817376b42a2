/*
 * Checks which editor children lie in front of which. It tests EditorLayers with plain components,
 * then MainComp as pages switch, windows open and the size changes. depthOf reads the child index,
 * so a larger value lies further in front and -1 means the component is not a child. The
 * LayersOwner cases add members in a scrambled order, let pages push themselves forward, and
 * delete or reparent members, then check the order restack keeps. The EditorStacking cases open a
 * window or overlay over each page, resize through four sizes, and require the window in front of
 * the keyboard, and the keyboard in front of the pages.
 */
#include "editor/EditorLayers.h"

#include "editor/MainComp.h"
#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"
#include "plugin/VanticAudioProcessor.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// What lies in front of what: the owner of the order itself, and the editor
// that goes through it while pages switch, windows open and the size changes.
namespace
{
/** Index in the parent's children, back to front; -1 when not a child. */
int depthOf (juce::Component& parent, juce::Component* child)
{
    return parent.getIndexOfChildComponent (child);
}

struct LayersOwner : public ::testing::Test
{
    LayersOwner()
    {
        parent.setSize (400, 300);
        // A child of the frame that keeps itself always on top without the
        // owner: the layers still lie in front of it.
        parent.addAndMakeVisible (frame);
        // Always-on-top is set after the frame is added. The layers must still end up in front of
        // it.
        frame.setAlwaysOnTop (true);
    }

    juce::Component parent, frame, wood, pageA, pageB, keyboard, window, dialog, about;
    // Declared after the components, so it is built after them and destroyed before them.
    EditorLayers layers { parent };
};
} // namespace

TEST_F (LayersOwner, MembersLieByLayerWhateverOrderTheyCameIn)
{
    layers.add (about, EditorLayers::aboutLayer);
    layers.add (window, EditorLayers::windowLayer);
    layers.add (keyboard, EditorLayers::keyboardLayer);
    layers.add (dialog, EditorLayers::dialogLayer);
    layers.add (pageA, EditorLayers::pageLayer);
    layers.add (wood, EditorLayers::frameLayer);
    layers.add (pageB, EditorLayers::pageLayer);

    // Index 0 is the always-on-top frame. The two pages share a layer and keep the order they were
    // added in, with pageA before pageB.
    const std::vector<juce::Component*> backToFront { &frame, &wood, &pageA, &pageB, &keyboard, &window, &dialog, &about };
    for (size_t i = 0; i < backToFront.size(); ++i)
        EXPECT_EQ (depthOf (parent, backToFront[i]), (int) i) << i;

    EXPECT_FALSE (pageA.isVisible()) << "added hidden";
    layers.show (pageA);
    EXPECT_TRUE (pageA.isVisible());
    // Showing a member changes only its visibility. pageA stays at index 2.
    EXPECT_EQ (depthOf (parent, &pageA), 2);
}

TEST_F (LayersOwner, APageThatPutsItselfInFrontStaysInFrontOfThePagesOnly)
{
    for (auto* page : { &pageA, &pageB })
        layers.add (*page, EditorLayers::pageLayer);
    layers.add (keyboard, EditorLayers::keyboardLayer);
    layers.add (window, EditorLayers::windowLayer);

    struct Case
    {
        const char* what;
        std::function<void()> act;
    };

    // What the pages do when they are shown, and the owner's own way.
    const Case cases[] = {
        { "toFront", [this]
          { pageA.toFront (false); } },
        { "always on top again", [this]
          { pageA.setAlwaysOnTop (false); pageA.setAlwaysOnTop (true); } },
        { "through the owner", [this]
          { layers.bringToFront (pageA); } },
    };

    // Each case starts with pageB in front, lets pageA push itself forward in its own way, then
    // restacks. pageA must lead pageB but stay behind the keyboard and the window.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        layers.bringToFront (pageB);
        c.act();
        layers.restack();
        EXPECT_GT (depthOf (parent, &pageA), depthOf (parent, &pageB));
        EXPECT_GT (depthOf (parent, &keyboard), depthOf (parent, &pageA));
        EXPECT_GT (depthOf (parent, &window), depthOf (parent, &keyboard));
    }
}

TEST_F (LayersOwner, ADeletedMemberLeavesAndAChildOfAnotherParentIsNotMoved)
{
    auto transient = std::make_unique<juce::Component>();
    layers.add (*transient, EditorLayers::windowLayer);
    layers.add (keyboard, EditorLayers::keyboardLayer);
    // Destroys a member while it is still registered. Afterwards only the keyboard may remain in
    // the member list.
    transient.reset();

    EXPECT_EQ (layers.membersInOrder(), std::vector<juce::Component*> { &keyboard });

    juce::Component elsewhere;
    layers.add (pageA, EditorLayers::pageLayer);
    // pageA is moved to another parent after it was added. restack must not pull it back, and it
    // leaves the member list.
    elsewhere.addChildComponent (pageA);
    layers.restack();
    EXPECT_EQ (depthOf (parent, &pageA), -1);
    EXPECT_EQ (layers.membersInOrder(), std::vector<juce::Component*> { &keyboard });
}

//==============================================================================
namespace
{
struct EditorStacking : public ::testing::Test
{
    EditorStacking()
    {
        harness.create();
        harness.processor->engine.editorOpenedBefore = true; // no About
    }

    juce::Component* windowOf (bool midiSetup)
    {
        // Both pointers are cast to juce::Component so the conditional has one type.
        return midiSetup ? (juce::Component*) comp->getMidiSetupWindow() : (juce::Component*) comp->getTransferPanel();
    }

    /** The pages on screen now. */
    std::vector<juce::Component*> shownPages()
    {
        std::vector<juce::Component*> pages;
        for (juce::Component* page : { (juce::Component*) comp->getMixerPage(), (juce::Component*) comp->getControlsPage(),
                                       (juce::Component*) comp->getProgramPage(), (juce::Component*) comp->getSetupPage() })
            if (page != nullptr && page->isVisible())
                pages.push_back (page);
        return pages;
    }

    ProcessorHarness harness;
    std::unique_ptr<MainComp> comp;
};

struct StackingSize
{
    int w, h;
};

// The last size returns to the 1028x730 the editors start at.
const StackingSize stackingSizes[] = { { 452, 150 }, { 1028, 380 }, { 1233, 1092 }, { 1028, 730 } };
} // namespace

TEST_F (EditorStacking, AnOpenWindowStaysInFrontOfThePagesAndThePulledUpKeyboardThroughResizes)
{
    const int pageCommands[] = { MainComp::mixerCommand, MainComp::controlsCommand, MainComp::programCommand, MainComp::multiCommand };

    for (const bool midiSetup : { true, false })
    {
        for (const int command : pageCommands)
        {
            SCOPED_TRACE (juce::String (midiSetup ? "MIDI setup window" : "transfer panel") + " over page command " + juce::String (command));
            // A fresh editor for each of the two windows over each of the four pages, eight in
            // all.
            comp = std::make_unique<MainComp> (*harness.processor);
            comp->setSize (1028, 730);
            // The keyboard is pulled up before the page is chosen and the window is opened, so the
            // window opens over a visible keyboard.
            comp->runTopBarCommand (MainComp::keysCommand);
            comp->runTopBarCommand (command);

            if (midiSetup)
                comp->runTopBarCommand (MainComp::midiCommand);
            else
                comp->showTransferDialog (MIDI_Setup::receiveDataCode);

            auto* window = windowOf (midiSetup);
            ASSERT_NE (window, nullptr);
            auto* keyboard = comp->getKeyboard();
            ASSERT_TRUE (keyboard->isVisible());
            EXPECT_GT (depthOf (*comp, window), depthOf (*comp, keyboard)) << "opened over the pulled-up keyboard";

            for (const auto& size : stackingSizes)
            {
                SCOPED_TRACE (juce::String (size.w) + "x" + juce::String (size.h));
                comp->setSize (size.w, size.h);
                // Guards the loop below, which would pass without checking anything if no page
                // were shown.
                ASSERT_FALSE (shownPages().empty());

                EXPECT_GT (depthOf (*comp, window), depthOf (*comp, keyboard)) << "the keyboard stays behind the window";
                for (auto* page : shownPages())
                {
                    EXPECT_GT (depthOf (*comp, keyboard), depthOf (*comp, page)) << "the keyboard stays in front of the pages";
                    EXPECT_GT (depthOf (*comp, window), depthOf (*comp, page));
                }
            }

            comp.reset();
        }
    }
}

TEST_F (EditorStacking, TheAboutOverlayLiesInFrontOfEverything)
{
    comp = std::make_unique<MainComp> (*harness.processor);
    comp->setSize (1028, 730);
    comp->runTopBarCommand (MainComp::keysCommand);
    comp->showTransferDialog (MIDI_Setup::receiveDataCode);
    comp->showPage (MainComp::aboutPage, true, 0, 0, 0);
    comp->setSize (452, 150);

    auto* about = comp->getAboutOverlay();
    ASSERT_NE (about, nullptr);
    // The last child index is the front-most position.
    EXPECT_EQ (depthOf (*comp, about), comp->getNumChildComponents() - 1);
    EXPECT_GT (depthOf (*comp, comp->getTransferPanel()), depthOf (*comp, comp->getKeyboard()));
    comp->showPage (MainComp::aboutPage, false, 0, 0, 0);
}

// The virtual-parameter page opens over the program page, which stays shown
// under it and is laid out again at every resize.
TEST_F (EditorStacking, APageOpenedOverTheProgramPageStaysInFrontOfItThroughResizes)
{
    comp = std::make_unique<MainComp> (*harness.processor);
    comp->setSize (1028, 730);
    comp->runTopBarCommand (MainComp::keysCommand);
    comp->runTopBarCommand (MainComp::programCommand);
    // A program-selector event that opens the voice info page over the program page, as the
    // asserts below require.
    comp->programSelectorEvent (PanelEventWord::make (16, 0, MainComp::programObject * 16, 0));

    auto* program = comp->getProgramPage();
    auto* info = comp->getVoiceInfoPage();
    ASSERT_NE (info, nullptr);
    ASSERT_TRUE (program->isVisible() && info->isVisible());

    for (const auto& size : stackingSizes)
    {
        SCOPED_TRACE (juce::String (size.w) + "x" + juce::String (size.h));
        comp->setSize (size.w, size.h);
        EXPECT_GT (depthOf (*comp, info), depthOf (*comp, program));
        // The pulled-up keyboard still leads the page opened over the program page.
        EXPECT_GT (depthOf (*comp, comp->getKeyboard()), depthOf (*comp, info));
    }
}
