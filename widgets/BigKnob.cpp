#include "widgets/BigKnob.h"

#include "widgets/SkinImages.h"

BigKnob::BigKnob()
{
    setSize (SkinGeometry::bigKnobSize, SkinGeometry::bigKnobSize);
}

BigKnob::~BigKnob() = default;

void BigKnob::turn (int direction)
{
    step = direction;
    turns += direction;
    repaint();
    sendChangeMessage();
}

void BigKnob::mouseDown (const juce::MouseEvent&)
{
    dragSteps = 0;
}

void BigKnob::mouseDrag (const juce::MouseEvent& e)
{
    // Steps follow the distance from the press, so a drag that comes back
    // takes its steps back one by one. Up is forwards.
    const int wanted = -e.getDistanceFromDragStartY() / dragPixelsPerStep;

    while (dragSteps < wanted)
    {
        ++dragSteps;
        turn (1);
    }

    while (dragSteps > wanted)
    {
        --dragSteps;
        turn (-1);
    }
}

void BigKnob::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // One event is one notch, whatever its size; a wheel set to turn the
    // other way turns the knob the other way too.
    const float delta = wheel.deltaY * (wheel.isReversed ? -1.0f : 1.0f);

    if (delta > 0.0f)
        turn (1);
    else if (delta < 0.0f)
        turn (-1);
}

void BigKnob::paint (juce::Graphics& g)
{
    if (! imageLoaded)
    {
        face = skinImage (SkinGeometry::ImageId::bigKnob);
        imageLoaded = true;
    }

    if (! face.isValid())
        return;

    // The face is drawn whole and turned about its centre, then fitted to
    // the knob's size. Whole turns are taken off first so that the angle
    // stays small however far the knob has been turned.
    const int stepsPerTurn = juce::roundToInt (360.0f / SkinGeometry::bigKnobDegreesPerStep);
    const auto degrees = (float) (turns % stepsPerTurn) * SkinGeometry::bigKnobDegreesPerStep;
    const auto centreX = (float) face.getWidth() * 0.5f;
    const auto centreY = (float) face.getHeight() * 0.5f;
    const auto transform = juce::AffineTransform::rotation (juce::degreesToRadians (degrees), centreX, centreY)
                               .scaled ((float) getWidth() / (float) face.getWidth(), (float) getHeight() / (float) face.getHeight());

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImageTransformed (face, transform);
}
