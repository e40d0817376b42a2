/*
 * Checks the on-screen keyboard panel KeyBrd. The tests cover its start-up layout, how placeAt
 * sizes the pad and centres the octave strip for a given width, dragging by the top strip within
 * the parent, and layer order after a press. They also cover pointer zones, painting, repaint
 * areas and note release on deletion. The fixture places the panel as a hidden child of a 1028x730
 * window at y 558, width 996, height 172, which gives the bounds (16, 558, 996, 172) most tests
 * start from. EngineNotes collects every note the engine is sent, so tests can compare whole
 * streams.
 */
#include "editor/KeyBrd.h"

#include "editor/EditorLayers.h"
#include "support/EngineNotes.h"
#include "support/RepaintRecorder.h"
#include "support/TestSkinImages.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using SkinGeometry::ImageId;
using KeyBrdAreas = std::vector<juce::Rectangle<int>>;

// Members are built in declaration order, so the image override and the engine notes exist before
// the keyboard reads them, and they are destroyed after it.
struct KeyBrdTest : public ::testing::Test
{
    KeyBrdTest()
    {
        window.setBounds (0, 0, 1028, 730);
        window.addChildComponent (keyboard);
        keyboard.placeAt (558, 996, 172);
    }

    // The destructor body runs before any member is destroyed, so the panel leaves the window
    // while both are still whole.
    ~KeyBrdTest() override { window.removeChildComponent (&keyboard); }

    // Coordinates are local to the panel, as its own mouse handlers receive them.
    juce::MouseEvent at (int x, int y) { return WidgetEvents::mouseAt (keyboard, (float) x, (float) y); }

    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    EngineNotes notes;
    juce::Component window;
    KeyBrd keyboard { notes.engine };
};
} // namespace

TEST_F (KeyBrdTest, BuiltHiddenWithItsChildrenAtHome)
{
    EXPECT_FALSE (keyboard.isVisible());
    EXPECT_TRUE (keyboard.isOpaque());
    EXPECT_EQ (keyboard.getBounds(), juce::Rectangle<int> (16, 558, 996, 172));
    EXPECT_EQ (keyboard.getVelocityIndicator().getBounds(), juce::Rectangle<int> (15, 32, 70, 120));
    EXPECT_EQ (keyboard.getPad().getBounds(), juce::Rectangle<int> (180, 20, 786, 156));
    EXPECT_EQ (keyboard.getOctaveStrip().getBounds(), juce::Rectangle<int> (404, 7, 188, 11));
    EXPECT_EQ (keyboard.getPitchWheel().getBounds(), juce::Rectangle<int> (86, 45, 31, 112));
    EXPECT_EQ (keyboard.getModWheel().getBounds(), juce::Rectangle<int> (136, 45, 31, 112));
    EXPECT_EQ (keyboard.getPitchWheel().value, 64.0f);
    EXPECT_EQ (keyboard.getModWheel().value, 0.0f);
    EXPECT_EQ (keyboard.getPitchWheel().drawWidth, 31);
    EXPECT_EQ (keyboard.getOctaveStrip().getOctave(), 3);

    // Each of these images must be requested zero times until something paints, so building the
    // panel decodes nothing.
    for (const auto id : { ImageId::keyboardStrip, ImageId::wheelWell, ImageId::octaveStrip, ImageId::velocityLabel, ImageId::whiteKeyUp })
        EXPECT_EQ (images.requestsFor (id), 0) << "nothing decoded before the first paint";

    notes.engine.keyboardOctave = 5;
    // A second panel, built after the engine's octave changes, shows that the strip reads the
    // octave when the panel is constructed.
    EXPECT_EQ (KeyBrd (notes.engine).getOctaveStrip().getOctave(), 5) << "the strip starts from the engine's octave";
}

TEST_F (KeyBrdTest, PlaceAtCentresTheStripAndFitsTheKeysWhenThereIsRoom)
{
    const struct
    {
        int width;
        juce::Rectangle<int> pad;
        int stripX;
    } cases[] = {
        { 1201, { 180, 20, 991, 156 }, 506 },
        { 420, { 180, 20, 210, 156 }, 116 },
        { 281, { 180, 20, 71, 156 }, 46 },
        { 280, { 180, 20, 71, 156 }, 46 }, // 100 pixels for the keys: they stay as they were
        { 200, { 180, 20, 71, 156 }, 6 },
    };

    // Cases run in order against the same panel, so the 280 and 200 rows start from the pad the
    // 281 row left. The pad width is width minus 210 (996 gives 786, 281 gives 71) while that
    // leaves more than 70; below that the pad keeps its last width. The strip x is (width - 188) /
    // 2 rounded down, so 1201 gives 506 and 200 gives 6.
    for (const auto& c : cases)
    {
        keyboard.placeAt (700, c.width, 172);
        EXPECT_EQ (keyboard.getBounds(), juce::Rectangle<int> (16, 700, c.width, 172));
        EXPECT_EQ (keyboard.getPad().getBounds(), c.pad) << c.width;
        EXPECT_EQ (keyboard.getOctaveStrip().getBounds(), juce::Rectangle<int> (c.stripX, 7, 188, 11)) << c.width;
    }
}

TEST_F (KeyBrdTest, TheTopStripDragsThePanelWithinTheWindow)
{
    const struct
    {
        int windowHeight, pressY, wantedTop, top;
    } cases[] = {
        { 730, 5, 600, 600 },
        { 730, 5, 680, 680 },
        { 730, 5, 681, 730 },
        { 730, 19, 700, 730 }, // leaves the view
        { 730, 5, 65, 65 },
        { 730, 5, 64, 64 },
        { 730, 5, -100, 64 },
        { 730, 20, 300, 558 }, // pressed below the strip: no drag
        { 1092, 5, 1042, 1042 },
        { 1092, 5, 1043, 1092 },
        { 1092, 5, 700, 700 },
    };

    // With a 730-high window, a top above 680 (height minus 50) goes to 730, out of view, and a
    // top below 64 is held at 64. With a 1092-high window the switch comes after 1042. A press at
    // y 20 or lower moves nothing.
    for (const auto& c : cases)
    {
        window.setSize (1028, c.windowHeight);
        // Window size and placement are reset for each case so no earlier drag carries over.
        keyboard.placeAt (558, 996, 172);
        keyboard.mouseDown (at (300, c.pressY));
        // The drag point is the press point moved by wantedTop - 558; for example pressY 5 and
        // wantedTop 600 drag to y 47.
        keyboard.mouseDrag (at (300, c.pressY + c.wantedTop - 558));
        EXPECT_EQ (keyboard.getBounds(), juce::Rectangle<int> (16, c.top, 996, 172)) << c.windowHeight << " " << c.wantedTop;
    }

    // Without a window the first size's limits hold.
    KeyBrd loose (notes.engine);
    loose.placeAt (558, 996, 172);
    loose.mouseDown (WidgetEvents::mouseAt (loose, 300.0f, 5.0f));
    loose.mouseDrag (WidgetEvents::mouseAt (loose, 300.0f, 5.0f + 700 - 558));
    // 700 is beyond 730 - 50, so the panel goes to 730 just as it does in the 730-high window
    // cases.
    EXPECT_EQ (loose.getY(), 730);
}

// The editor's layers decide how far the front is: the press asks them.
TEST_F (KeyBrdTest, APressBringsThePanelInFrontOfThePagesButNotOfAWindow)
{
    juce::Component editor, page, setupWindow;
    editor.setBounds (0, 0, 1028, 730);
    EditorLayers layers { editor };
    KeyBrd layered { notes.engine, &layers };
    layers.add (page, EditorLayers::pageLayer);
    layers.add (layered, EditorLayers::keyboardLayer);
    layers.add (setupWindow, EditorLayers::windowLayer);
    layered.placeAt (558, 996, 172);

    // A page that came forward by itself.
    page.toFront (false);
    // The precondition: the page starts in front of the keyboard, so the raise checked below is
    // the press's doing.
    ASSERT_GT (editor.getIndexOfChildComponent (&page), editor.getIndexOfChildComponent (&layered));

    layered.mouseDown (WidgetEvents::mouseAt (layered, 300.0f, 100.0f));
    EXPECT_GT (editor.getIndexOfChildComponent (&layered), editor.getIndexOfChildComponent (&page));
    EXPECT_GT (editor.getIndexOfChildComponent (&setupWindow), editor.getIndexOfChildComponent (&layered));
}

TEST_F (KeyBrdTest, TheTopStripShowsTheVerticalResizePointer)
{
    const struct
    {
        int x, y;
        bool resize;
    } cases[] = {
        { 300, 0, true },
        { 300, 19, true },
        { 300, 20, false },
        { 10, 10, true },
        { 11, 8, false }, // the small square keeps the normal pointer
        { 18, 15, false },
        { 19, 15, true },
        { 15, 16, true },
        { 500, 100, false },
    };

    // The top strip (y 0 to 19) shows the up-down pointer except in a small square. The points
    // (11, 8) and (18, 15) lie in that square, while (10, 10), (19, 15) and (15, 16) fall outside
    // it. Below y 20 the pointer is normal.
    for (const auto& c : cases)
    {
        keyboard.mouseMove (at (c.x, c.y));
        const auto expected = c.resize ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor;
        EXPECT_TRUE (keyboard.getMouseCursor() == expected) << c.x << ", " << c.y;
    }
}

TEST_F (KeyBrdTest, PaintsTheStripAndTheWheelWells)
{
    keyboard.setVisible (true);
    // The panel must be visible before the snapshot. Each image id paints in the single colour
    // TestSkinImages gives it, so a pixel tells which image covers it.
    const auto image = WidgetEvents::snapshot (keyboard);

    EXPECT_EQ (image.getPixelAt (700, 10), TestSkinImages::colourOf (ImageId::keyboardStrip));
    EXPECT_EQ (image.getPixelAt (300, 3), TestSkinImages::colourOf (ImageId::keyboardStrip));
    EXPECT_EQ (image.getPixelAt (85, 100), TestSkinImages::colourOf (ImageId::wheelWell));
    EXPECT_EQ (image.getPixelAt (125, 155), TestSkinImages::colourOf (ImageId::wheelWell));
    EXPECT_EQ (image.getPixelAt (175, 100), TestSkinImages::colourOf (ImageId::wheelWell));
    EXPECT_EQ (image.getPixelAt (5, 170).getARGB(), 0xff111111u);
    EXPECT_EQ (image.getPixelAt (100, 100), TestSkinImages::colourOf (ImageId::wheelStrip));
    EXPECT_EQ (image.getPixelAt (190, 150), TestSkinImages::colourOf (ImageId::whiteKeyUp));
}

TEST_F (KeyBrdTest, AKeyOrAWheelRepaintsOnlyItself)
{
    keyboard.setVisible (true);
    auto& repaints = RepaintRecorder::attachTo (keyboard);

    auto& layer = keyboard.getPad().getOverlay();
    layer.mouseDown (WidgetEvents::mouseAt (layer, 30.0f, 120.0f));
    auto& key = keyboard.getPad().getKey (2);
    key.timerCallback();
    // The press at (30, 120) on the overlay lands on key 2, D, whose left edge is 25 in pad
    // coordinates. The pad starts at x 180, so the repainted area starts at 205 and is 25 wide and
    // 152 high.
    EXPECT_EQ (repaints.areas, (KeyBrdAreas { { 205, 20, 25, 152 } }));

    repaints.areas.clear();
    keyboard.getModWheel().showValue (90.0f);
    keyboard.getPitchWheel().mouseDown (WidgetEvents::mouseAt (keyboard.getPitchWheel(), 10.0f, 50.0f));
    keyboard.getPitchWheel().mouseDrag (WidgetEvents::mouseAt (keyboard.getPitchWheel(), 10.0f, 40.0f));
    // The mod wheel changed first, so its area comes before the pitch wheel's; each area equals
    // that wheel's own bounds.
    EXPECT_EQ (repaints.areas, (KeyBrdAreas { { 136, 45, 31, 112 }, { 86, 45, 31, 112 } }));

    layer.mouseUp (WidgetEvents::mouseAt (layer, 30.0f, 120.0f));
    EXPECT_TRUE (EngineNotes::stillSounding (notes.take()).empty());
}

TEST_F (KeyBrdTest, DeletingThePanelReleasesItsSoundingKeys)
{
    auto doomed = std::make_unique<KeyBrd> (notes.engine);
    doomed->placeAt (558, 996, 172);
    auto& layer = doomed->getPad().getOverlay();
    layer.mouseDown (WidgetEvents::mouseAt (layer, 30.0f, 120.0f));
    layer.mouseDrag (WidgetEvents::mouseAt (layer, 30.0f, 120.0f));
    notes.engine.currentChannel = 3;
    notes.engine.keyboardOctave = 0;
    // The channel and octave change after the note starts. The note-off on reset still carries
    // channel 1 and note 38 from the note-on, so the stream stays balanced.
    doomed.reset();

    EXPECT_EQ (notes.take(), (std::vector<EngineNotes::Note> { EngineNotes::on (1, 38, 100), EngineNotes::off (1, 38) }));
}
