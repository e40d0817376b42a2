/*
 * Maps presses and drags on the delay slider to a whole number of ms and draws it. A press left of
 * the track steps down and one right of it steps up, and the timer repeats that step until mouseUp
 * stops it. Any other press drags, mapping x onto the value. Each change repaints and sends a
 * change message, and paint blacks out the track past the value.
 */
#include "widgets/RateSlider.h"

#include "widgets/FontResolver.h"
#include "widgets/SkinImages.h"

namespace
{
using ImageId = SkinGeometry::ImageId;

constexpr int sliderWidth = SkinGeometry::specOf (ImageId::sliderPlain).width;
constexpr int sliderHeight = SkinGeometry::specOf (ImageId::sliderPlain).height;
// 182 - 18 = 164 px, so pixelsPerMs is 164 / 1000 = 0.164.
constexpr int trackLength = SkinGeometry::sliderTrackEnd - SkinGeometry::sliderTrackStart;
} // namespace

RateSlider::RateSlider()
    : pixelsPerMs (static_cast<float> (trackLength) / max)
{
    setSize (sliderWidth, sliderHeight);
}

RateSlider::~RateSlider() = default;

void RateSlider::mouseDown (const juce::MouseEvent& e)
{
    // All three flags are cleared first, so a new press never inherits the mode of an earlier one.
    minusPressed = false;
    plusPressed = false;
    dragging = false;

    if (e.x < SkinGeometry::sliderButton)
    {
        minusPressed = true;
        step = -1;
        startTimer (stepIntervalMs);
    }
    else if (e.x > SkinGeometry::sliderTrackEnd)
    {
        plusPressed = true;
        step = 1;
        startTimer (stepIntervalMs);
    }
    else
    {
        // Presses at x 18 to 182 drag; x 182 itself lands here because the plus test is strict.
        dragging = true;
        pressX = e.x;
    }

    repaint();
}

void RateSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    // Single precision on purpose: x 100 must land on 500 ms exactly.
    const auto asked = static_cast<int> (static_cast<float> (e.x - SkinGeometry::sliderTrackStart) / pixelsPerMs);
    // The int cast truncates toward zero, so x 17 gives -6 and clamps to 0, while x 190 gives 172
    // / 0.164 = 1048 and clamps to 1000.
    value = asked < 0 ? 0.0f : juce::jmin (static_cast<float> (asked), max);
    repaint();
    sendChangeMessage();
}

void RateSlider::mouseUp (const juce::MouseEvent&)
{
    minusPressed = false;
    plusPressed = false;
    stopTimer();
    repaint();
}

void RateSlider::timerCallback()
{
    // Truncating after the step keeps value whole; at 1000 with step +1 the sum 1001 clamps back
    // to 1000, and the message below still goes out.
    value = juce::jlimit (0.0f, max, static_cast<float> (static_cast<int> (value + static_cast<float> (step))));
    repaint();
    sendChangeMessage();
}

void RateSlider::paint (juce::Graphics& g)
{
    using SkinGeometry::sliderButton;
    using SkinGeometry::sliderTrackEnd;
    using SkinGeometry::sliderTrackStart;

    if (! imagesLoaded)
    {
        backgroundImage = skinImage (ImageId::sliderPlain);
        highlightImage = skinImage (ImageId::sliderLit);
        imagesLoaded = true;
    }

    g.fillAll (juce::Colour (groundColour));
    g.drawImage (backgroundImage, 0, 0, sliderWidth, sliderHeight, 0, 0, sliderWidth, sliderHeight);

    if (minusPressed)
        g.drawImage (highlightImage, 0, 0, sliderButton, sliderButton, 0, 0, sliderButton, sliderButton);
    if (plusPressed)
        g.drawImage (highlightImage, sliderTrackEnd, 0, sliderButton, sliderButton, sliderTrackEnd, 0, sliderButton, sliderButton);

    // The wood shows up to the value; the rest of the track is blacked out.
    const auto woodShown = static_cast<int> (value * pixelsPerMs);
    g.setColour (juce::Colours::black);
    // Value 500 shows 82 px of wood, so black covers x 100 to 182; at 1000 the black rect is 0
    // wide. Rows 0 and 17 stay uncovered.
    g.fillRect (sliderTrackStart + woodShown, 1, trackLength - woodShown, sliderHeight - 2);

    g.setColour (juce::Colour (0xfffff2ff));
    g.setFont (FontResolver::arial (13.0f, juce::Font::plain));
    g.drawText (juce::String (static_cast<int> (value)) + " ms", juce::Rectangle<int> (28, 0, 140, sliderHeight), juce::Justification::centred, true);
}
