/*
 * Draws a vertical velocity bar under a "Note Velocity" caption, with a skin label beside it, and
 * lets a drag set the engine's keyboard velocity. mouseDown decides whether the following drag
 * counts. mouseDrag turns the pointer's height into 0..127, stores it in both `shown` and the
 * engine, and repaints the bar area. paint loads the label image once and darkens the bar from the
 * top down to the shown value.
 */
#include "editor/VelIndClass.h"

#include "engine/MidiCntrState.h"
#include "widgets/FontResolver.h"
#include "widgets/SkinImages.h"

namespace
{
// The bar: 103 pixels for 0..127, 16 below the caption.
constexpr int velIndBarTop = 16;
constexpr int velIndBarHeight = 103;
constexpr int velIndBarWidth = 15;
constexpr int velIndGrabWidth = 40;
} // namespace

VelIndClass::VelIndClass (MidiCntrState& e)
    : engine (e)
    , shown (juce::jlimit (0, 127, e.keyboardVelocity.load()))
{
}

VelIndClass::~VelIndClass() = default;

void VelIndClass::mouseDown (const juce::MouseEvent& e)
{
    // Only a press in the leftmost 40 pixels arms dragging; any other press disarms it, so its
    // drags change nothing.
    dragging = e.x < velIndGrabWidth;
}

void VelIndClass::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    // Each pixel is one step, from 127 at the top: y = 27 gives 100, and y = 200 clamps to 0.
    const int v = juce::jlimit (0, 127, 127 - e.y);
    if (v == shown)
        return;

    shown = v;
    engine.keyboardVelocity = v;
    // Only the region below the caption, at most 60 by 118 pixels, is redrawn, since the caption
    // does not change.
    repaint (0, velIndBarTop, std::min (getWidth(), 60), std::min (getHeight(), 118) - velIndBarTop);
}

void VelIndClass::paint (juce::Graphics& g)
{
    const auto& spec = SkinGeometry::specOf (SkinGeometry::ImageId::velocityLabel);
    if (! labelLoaded)
    {
        label = skinImage (SkinGeometry::ImageId::velocityLabel);
        labelLoaded = true;
    }

    g.setOpacity (1.0f);
    g.drawImage (label, 26, velIndBarTop, spec.width, spec.height, 0, 0, label.getWidth(), label.getHeight());

    const juce::Rectangle<float> bar (0.0f, (float) velIndBarTop, (float) velIndBarWidth, (float) velIndBarHeight);
    g.setColour (juce::Colour (0x66374c53));
    g.fillRoundedRectangle (bar, 3.0f);
    g.setColour (juce::Colour (0xff101010));
    // The dark fill covers the part above the value, rounded down: 127 gives height 0, 0 gives
    // 103, and 64 gives 63 * 103 / 127 = 51.
    g.fillRoundedRectangle (bar.withHeight ((float) ((127 - shown) * velIndBarHeight / 127)), 3.0f);
    g.setColour (juce::Colour (0xff4d5051));
    g.drawRoundedRectangle (bar, 3.0f, 1.6f);

    g.setColour (juce::Colour (0xff76bdd2));
    g.setFont (FontResolver::arial (11.0f));
    // Values 0 to 4 show "KBD" in place of the number.
    g.drawText (shown <= 4 ? juce::String ("KBD") : juce::String (shown), 26, velIndBarTop, 25, 13, juce::Justification::centred, false);

    g.setColour (juce::Colours::white);
    g.setFont (FontResolver::arial (10.0f));
    g.drawText ("Note Velocity", 0, 0, 80, 13, juce::Justification::centredLeft, false);
}
