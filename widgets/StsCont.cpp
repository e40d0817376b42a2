#include "widgets/StsCont.h"

#include "model/PanelEventWord.h"
#include "widgets/SkinGeometry.h"

#include <algorithm>
#include <cmath>

namespace
{
// The colours setKind gives each look: the caption's, then the value's.
struct KindColours
{
    ControlKind kind;
    juce::uint32 caption;
    juce::uint32 value;
};

constexpr juce::uint32 defaultCaptionColour = 0xddffffff;
constexpr juce::uint32 defaultValueColour = 0xffffffff;

constexpr KindColours kindColours[] = {
    { ControlKind::dropDown, defaultCaptionColour, 0xfffcfcfc },
    { ControlKind::displayBox, defaultCaptionColour, 0xffffffff },
    { ControlKind::cycleButton, 0xff555555, 0xff6e6e6e },
};

// Fader: the cap (13 px high) travels 137 px, from top 1 at the maximum to
// top 138 at the minimum; a drag takes the pointer as the cap's middle.
constexpr int faderTravel = 137;
constexpr int faderCapHalf = 13 / 2;

// Drawbar: 109 px of travel, a 41-px handle.
constexpr int drawbarTravel = 109;
constexpr int drawbarCapHalf = 41 / 2;

// Knob: the drag's pixels per step on a range of fewer than 15 steps.
constexpr int knobCoarseRange = 15;
constexpr int knobCoarsePixels = 15;
constexpr int knobLastFrame = SkinGeometry::knobFrames - 1;

int clampedTo (int v, int min, int max)
{
    // In this order, so that an empty range (max below min) gives min.
    return std::max (std::min (v, max), min);
}
} // namespace

StsCont::StsCont (MidiCntrState& owningEngine)
    : engine (owningEngine)
{
}

StsCont::~StsCont() = default;

void StsCont::addListener (StsContListener* listener)
{
    listeners.add (listener);
}

//==============================================================================
void StsCont::setKind (int controlId, const juce::String& newCaption, int x, int y, int w, int h, int min, int max, ControlKind newKind)
{
    id = controlId;
    caption = newCaption;
    panelBounds = { static_cast<float> (x), static_cast<float> (y), static_cast<float> (w), static_cast<float> (h) };
    minimum = min;
    maximum = max;
    value = min - 1;

    captionColour = juce::Colour (defaultCaptionColour);
    valueColour = juce::Colour (defaultValueColour);
    for (const auto& colours : kindColours)
        if (colours.kind == newKind)
        {
            captionColour = juce::Colour (colours.caption);
            valueColour = juce::Colour (colours.value);
        }

    setBounds (x, y, w, h);

    kind = newKind;
    images = {};
    imagesLoaded = false;
    knobFrame = 0;
    // The cap rests at the bottom until the first value, below the range.
    updateCapTop (minimum);
}

void StsCont::setValue (int newValue, const juce::String& text)
{
    value = noneBelowRange && newValue < minimum && minimum <= maximum ? minimum - 1 : clampedTo (newValue, minimum, maximum);

    if (kind == ControlKind::fader)
        updateCapTop (value);
    else if (kind == ControlKind::knob)
        updateKnobFrame();

    valueText = text;
    repaint();
}

void StsCont::updateCapTop (int shownValue)
{
    // The cap sits at the bottom of a range with no width. Worked in whole
    // numbers: (max - value) / ((max - min) / 137) in floating point comes
    // out a hair below 137 at the minimum of some ranges (281, for one) and
    // truncates to the pixel above the bottom.
    const auto range = static_cast<juce::int64> (maximum) - minimum;
    const auto travel = kind == ControlKind::drawbar ? drawbarTravel : faderTravel;

    if (range <= 0)
        capTop = travel + 1;
    else
        capTop = static_cast<int> ((static_cast<juce::int64> (maximum) - shownValue) * travel / range) + 1;
}

void StsCont::updateKnobFrame()
{
    const auto range = static_cast<double> (maximum) - minimum;
    if (range <= 0.0)
    {
        knobFrame = 0;
        return;
    }

    const auto t = (300.0 - (range - (static_cast<double> (value) - minimum)) * 300.0 / range) / 5.3;

    if (t > knobLastFrame - 1)
        knobFrame = knobLastFrame;
    else if (t < 0.0)
        knobFrame = 0;
    else
        knobFrame = static_cast<int> (std::nearbyint (t)); // ties to even
}

void StsCont::setBackground (const juce::Image& panel)
{
    if (getWidth() < 1 || getHeight() < 1)
        return;

    // Drawn rather than cut out, so that a control reaching past the panel's
    // edge still gets a copy of its own size, the uncovered part black.
    background = juce::Image (juce::Image::RGB, getWidth(), getHeight(), true);
    {
        juce::Graphics g (background);
        g.drawImageAt (panel, -getX(), -getY());
    }
    hasBackground = true;
    setOpaque (true);
    repaint();
}

//==============================================================================
bool StsCont::report (int code, int reportedValue)
{
    askedValue = reportedValue;
    const auto word = PanelEventWord::make (code, id, group, index, reportedValue);
    const SafePointer<StsCont> alive (this);

    listeners.callLastAddedFirst (*this, [this, word] (StsContListener& listener)
                                  { listener.stsContChanged (this, word); });

    return alive != nullptr;
}

void StsCont::mouseEnter (const juce::MouseEvent&)
{
    if (reportsHover && kind != ControlKind::none)
        report (pointerEnteredCode, 0);
}

void StsCont::mouseExit (const juce::MouseEvent&)
{
    if (reportsHover && kind != ControlKind::none)
        report (pointerLeftCode, 0);
}

void StsCont::mouseDown (const juce::MouseEvent& e)
{
    pressX = e.x;
    pressY = e.y;

    switch (kind)
    {
        case ControlKind::dropDown:
            // The caption row above the box does not open the list.
            if (pressY > 10)
                pressed = true;
            break;

        case ControlKind::centredLamp:
        {
            const int half = (getWidth() - 20) / 2;
            if (half < pressX && pressX < half + 20)
            {
                if (! report (pressedCode, value == 0 ? 1 : 0))
                    return;
                pressed = true;
                repaint();
            }
            break;
        }

        case ControlKind::pad:
            if (! report (pressedCode, value == minimum ? maximum : minimum))
                return;
            pressed = true;
            repaint();
            break;

        case ControlKind::knob:
            dragging = true;
            dragStartValue = value;
            break;

        case ControlKind::fader:
        case ControlKind::drawbar:
            dragging = true;
            dragStartValue = value;
            repaint();
            break;

        case ControlKind::cycleButton:
            pressed = true;
            repaint();
            break;

        case ControlKind::none:
        case ControlKind::lampToggle:
        case ControlKind::stepper:
        case ControlKind::programField:
        case ControlKind::displayBox:
        default:
            break;
    }
}

int StsCont::askedByFaderDrag (int pointerY) const
{
    const auto range = static_cast<juce::int64> (maximum) - minimum;
    if (range <= 0)
        return minimum;

    // (pointer y - 6) x ((max - min) / 137), truncated toward zero.
    const auto pos = (static_cast<juce::int64> (pointerY) - faderCapHalf) * range / faderTravel;

    if (caption.isEmpty())
        return static_cast<int> (std::max (maximum - std::max (pos, juce::int64 { 0 }), juce::int64 { minimum }));

    // With a caption the pointer is 14 px lower over the same value, and the
    // 14 is added to the value rather than taken off the pixels: a captioned
    // fader asks 14 more than the cap under the pointer stands for.
    const auto asked = 14 + (maximum - pos);
    return static_cast<int> (std::max (std::min (asked, juce::int64 { maximum }), juce::int64 { minimum }));
}

int StsCont::askedByDrawbarDrag (int pointerY) const
{
    const auto range = static_cast<juce::int64> (maximum) - minimum;
    if (range <= 0)
        return minimum;

    const auto pos = (static_cast<juce::int64> (pointerY) - drawbarCapHalf) * range / drawbarTravel;
    return static_cast<int> (std::max (maximum - std::max (pos, juce::int64 { 0 }), juce::int64 { minimum }));
}

void StsCont::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    int asked = value;

    if (kind == ControlKind::knob)
    {
        const int dx = e.x - pressX;
        const int dy = e.y - pressY;

        // A short range turns one step per 15 px; the two quotients are
        // truncated each on its own.
        if (maximum < knobCoarseRange)
            asked = dragStartValue + dx / knobCoarsePixels - dy / knobCoarsePixels;
        else
            asked = dragStartValue + dx - dy;

        asked = clampedTo (asked, minimum, maximum);
    }
    else if (kind == ControlKind::fader)
    {
        asked = askedByFaderDrag (e.y);
    }
    else if (kind == ControlKind::drawbar)
    {
        asked = askedByDrawbarDrag (e.y);
    }

    if (asked != value)
        report (draggedCode, asked);
}

void StsCont::mouseUp (const juce::MouseEvent& e)
{
    if (kind == ControlKind::dropDown)
    {
        if (pressed && e.y > 13 && ! report (pickListCode, value))
            return;
    }
    else if (kind == ControlKind::pad || kind == ControlKind::centredLamp)
    {
        if (pressed)
        {
            pressed = false;
            repaint();
        }
    }
    else if (kind == ControlKind::cycleButton && pressed)
    {
        pressed = false;
        const int asked = value >= maximum ? minimum : value + 1;
        if (! report (steppedCode, asked))
            return;
        repaint();
    }

    // The fader's shadow goes back under the cap.
    if (dragging && (kind == ControlKind::fader || kind == ControlKind::drawbar))
        repaint();

    dragging = false;
    pressed = false;
}

void StsCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (kind == ControlKind::none || wheel.deltaY == 0.0f)
        return;

    // Below "none" there is nothing to step to.
    if (noneBelowRange && value < minimum && wheel.deltaY < 0.0f)
        return;

    const int asked = wheel.deltaY > 0.0f ? clampedTo (value >= maximum ? maximum : value + 1, minimum, maximum)
                                          : clampedTo (value - 1, minimum, maximum);

    if (asked != value)
        report (steppedCode, asked);
}
