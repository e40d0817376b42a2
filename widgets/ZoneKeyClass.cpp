#include "widgets/ZoneKeyClass.h"

#include "widgets/SkinImages.h"

namespace
{
using ImageId = SkinGeometry::ImageId;

constexpr int stripHeight = SkinGeometry::specOf (ImageId::zoneStrip).height;

/** Where a key starts on the strip; keys the owner wrote below 0 start at
    the left edge rather than outside the offset table. */
int keyStart (int key)
{
    return SkinGeometry::zoneKeyX (juce::jmax (0, key));
}
} // namespace

ZoneKeyClass::ZoneKeyClass()
    : stripWidth (SkinGeometry::specOf (ImageId::zoneStrip).width)
{
    setOpaque (true);
}

ZoneKeyClass::~ZoneKeyClass() = default;

void ZoneKeyClass::mouseDown (const juce::MouseEvent& e)
{
    dragging = false;

    if (rowSelectMode)
    {
        sendChangeMessage();
        return;
    }

    pressX = e.x;
    dragStartKey = highKey;
    dragging = true;
}

void ZoneKeyClass::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    const auto pixelsPerKey = static_cast<float> (stripWidth) / static_cast<float> (topKey);
    auto newHigh = dragStartKey - static_cast<int> (static_cast<float> (pressX - e.x) / pixelsPerKey);
    if (newHigh == highKey)
        return;

    // The zone keeps its width and stops at either end of the keyboard.
    const auto span = highKey - lowKey;
    newHigh = juce::jmin (juce::jmax (newHigh, span), topKey);
    highKey = newHigh;
    lowKey = newHigh - span;
    repaint();
    sendChangeMessage();
}

void ZoneKeyClass::mouseUp (const juce::MouseEvent& e)
{
    if (e.x >= 0 && e.x <= getWidth() && e.y >= 0 && e.y <= getHeight())
        sendChangeMessage();
}

void ZoneKeyClass::paint (juce::Graphics& g)
{
    if (! stripLoaded)
    {
        strip = skinImage (ImageId::zoneStrip);
        stripLoaded = true;
    }

    g.fillAll (juce::Colour (groundColour));
    g.drawImage (strip, 0, 0, stripWidth, stripHeight, 0, 0, stripWidth, stripHeight);

    g.setColour (juce::Colour (0x66000000));
    g.fillRect (0, 0, keyStart (lowKey), stripHeight);
    g.fillRect (keyStart (highKey + 1), 0, getWidth(), stripHeight);
}
