/*
 * Draws a check box as one of three lamp images, chosen by its pressed and checked state, and
 * loads those images once, on the first paint. A mouse down toggles the box and notifies
 * listeners. The parent draws the caption beside the box, in the parent's own coordinates.
 */
#include "widgets/Check_But.h"

#include "widgets/FontResolver.h"
#include "widgets/SkinImages.h"

namespace
{
constexpr int initialSize = 30;

// The lamp sits 2 px in from the box's top-left corner.
constexpr int lampInset = 2;

// The caption area, relative to the box's position in the parent.
constexpr int captionOffsetX = 30;
constexpr int captionWidth = 300;
constexpr int captionAreaHeight = 15;
} // namespace

Check_But::Check_But()
{
    setSize (initialSize, initialSize);
}

Check_But::~Check_But() = default;

void Check_But::paintCaption (juce::Graphics& g) const
{
    if (caption.isEmpty())
        return;

    g.setColour (captionColour);
    g.setFont (FontResolver::arial (captionHeight, juce::Font::plain));
    // getX and getY place the area in parent coordinates, since this draws on the parent's
    // graphics.
    g.drawText (caption, juce::Rectangle<int> (getX() + captionOffsetX, getY(), captionWidth, captionAreaHeight),
                juce::Justification::centredLeft, true);
}

void Check_But::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    // The toggle happens on mouse down, so releasing outside the box does not undo it.
    checked = ! checked;
    repaint();
    // JUCE posts nothing while the box has no change listeners.
    sendChangeMessage();
}

void Check_But::mouseUp (const juce::MouseEvent&)
{
    // Only the pressed look is cleared here; checked keeps the value the press gave it.
    pressed = false;
    repaint();
}

void Check_But::loadImages()
{
    if (imagesLoaded)
        return;

    litLamp = skinImage (SkinGeometry::ImageId::checkLampLit);
    greyLamp = skinImage (SkinGeometry::ImageId::checkLampGrey);
    pressedLamp = skinImage (SkinGeometry::ImageId::checkLampPressed);
    imagesLoaded = true;
}

void Check_But::paint (juce::Graphics& g)
{
    loadImages();

    // Pressed wins over checked, so during a press the pressed lamp shows whichever state the
    // press just set.
    const auto& lamp = pressed ? pressedLamp : (checked ? litLamp : greyLamp);
    // Each lamp is fitted to the lit lamp's spec size, so a lamp image of another size is scaled
    // into that box.
    const auto& spec = SkinGeometry::specOf (SkinGeometry::ImageId::checkLampLit);
    g.drawImage (lamp, lampInset, lampInset, spec.width, spec.height, 0, 0, lamp.getWidth(), lamp.getHeight());
}
