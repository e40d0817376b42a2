/*
 * A wheel control holds a float value, changed by vertical drag or the mouse wheel. It paints the
 * frame of a filmstrip that matches that value. moveTo is the user's path and sends a change
 * message; showValue updates the wheel silently.
 */
#include "widgets/WheelCnt.h"

#include "widgets/SkinImages.h"

// The centre is clamped to 0..127 before value starts there.
WheelCnt::WheelCnt (int centreValue, bool shouldSpringBack)
    : springBack (shouldSpringBack)
    , centre (juce::jlimit (0, 127, centreValue))
{
    setOpaque (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    value = static_cast<float> (centre);
    setFrameForValue();
}

WheelCnt::~WheelCnt() = default;

void WheelCnt::setFrameForValue()
{
    // Truncating, so frame only steps when value times framesPerUnit crosses a whole number.
    frame = static_cast<int> (value * framesPerUnit);
}

void WheelCnt::showValue (float newValue)
{
    newValue = juce::jlimit (minValue, maxValue, newValue);
    if (newValue == value)
        return;

    value = newValue;
    setFrameForValue();
    repaint();
}

void WheelCnt::moveTo (float newValue)
{
    newValue = juce::jlimit (minValue, maxValue, newValue);
    if (newValue == value)
        return;

    value = newValue;
    setFrameForValue();
    // Listeners hear only user moves; showValue never broadcasts.
    sendChangeMessage();
    repaint();
}

void WheelCnt::mouseDown (const juce::MouseEvent& e)
{
    pressY = e.y;
    // A fractional value loses its fraction here, so a drag starts from the whole step below.
    dragStartValue = static_cast<int> (value);
}

void WheelCnt::mouseDrag (const juce::MouseEvent& e)
{
    // One step per pixel, upward raising the value.
    moveTo (static_cast<float> (dragStartValue + (pressY - e.y)));
}

void WheelCnt::mouseUp (const juce::MouseEvent&)
{
    // Going through moveTo, listeners hear the return to centre unless the wheel is already there.
    if (springBack)
        moveTo (static_cast<float> (centre));
}

void WheelCnt::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY > 0.0f)
        moveTo (value + 1.0f);
    else if (wheel.deltaY < 0.0f)
        moveTo (value - 1.0f);
}

void WheelCnt::paint (juce::Graphics& g)
{
    using namespace SkinGeometry;

    if (! filmstripLoaded)
    {
        filmstrip = skinImage (ImageId::wheelStrip);
        filmstripLoaded = true;
    }

    g.fillAll (juce::Colour (groundColour));
    g.setOpacity (1.0f);
    // The source x picks frame n at wheelFramePitch * n + wheelFrameOffset.
    g.drawImage (filmstrip, 0, 0, drawWidth, drawHeight,
                 wheelFramePitch * frame + wheelFrameOffset, 0, wheelFrameWidth, wheelFrameHeight);
}
