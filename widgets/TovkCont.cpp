#include "widgets/TovkCont.h"

#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"
#include "widgets/FontResolver.h"
#include "widgets/SkinDrawing.h"
#include "widgets/SkinImages.h"

#include <cmath>

namespace
{
using SkinGeometry::ImageId;

struct KindLook
{
    int kind;
    ImageId body;
    ImageId end;
    ImageId overlay;
};

constexpr KindLook kindLooks[] = {
    { TovkCont::dropDownBox, ImageId::dropDownBody, ImageId::dropDownEnd, ImageId::dropDownHighlight },
    { TovkCont::stepperField, ImageId::stepperBody, ImageId::stepperEnd, ImageId::dropDownHighlight },
    { TovkCont::programField, ImageId::dropDownBody, ImageId::dropDownEnd, ImageId::dropDownHighlight },
};

const KindLook* lookOf (int kind) noexcept
{
    for (const auto& look : kindLooks)
        if (look.kind == kind)
            return &look;

    return nullptr;
}

constexpr juce::uint32 brightValueColour = 0xfffcfcfc;
constexpr juce::uint32 wideStepperValueColour = 0xffdadada;
constexpr juce::uint32 narrowStepperValueColour = 0xffeeeeee;

// A stepper over so few values that a drag of 15 px per step still feels
// like choosing.
constexpr int shortRangeLimit = 15;
constexpr float shortRangeDragStep = 15.0f;

// The drop-down box steps through small ranges only; a longer list is the
// owner's pick list.
constexpr juce::int64 maxCycledValues = 3;

constexpr int numMidiChannels = 16;
} // namespace

TovkCont::TovkCont (MidiCntrState& owningEngine)
    : engine (owningEngine)
{
}

TovkCont::~TovkCont() = default;

void TovkCont::setKind (int x, int y, int w, int h, int newKind)
{
    setBounds (x, y, w, h);
    kind = newKind;

    if (kind == stepperField)
        valueColour = juce::Colour ((juce::int64) maximum - minimum > 3 ? wideStepperValueColour : narrowStepperValueColour);
    else
        valueColour = juce::Colour (brightValueColour);

    if (maximum < shortRangeLimit)
        dragSensitivity = shortRangeDragStep;

    // The kind's images are fetched at the next paint, not here: the editor
    // builds its pages while a host may only be scanning.
    bodyImage = {};
    endImage = {};
    overlayImage = {};
    imagesLoaded = false;

    repaint();
}

//==============================================================================
int TovkCont::clamped (juce::int64 candidate) const noexcept
{
    // Not jlimit: a range given upside down holds its minimum instead of
    // asserting.
    return (int) std::max ((juce::int64) minimum, std::min (candidate, (juce::int64) maximum));
}

void TovkCont::store (int newValue)
{
    value = newValue;
    repaint();
}

void TovkCont::setValue (int newValue)
{
    const auto v = clamped (newValue);

    if (v == value)
        return;

    store (v);
    announceValue();
    sendValueToInstrument();
}

void TovkCont::setValueAndNotify (int newValue)
{
    const auto v = clamped (newValue);

    if (v != value)
        store (v);

    announceValue();
    sendValueToInstrument();
}

void TovkCont::showValue (int newValue)
{
    const auto v = clamped (newValue);

    if (v != value)
        store (v);
}

void TovkCont::announceValue()
{
    pushEvent (PanelEventWord::make (valueChangedCode, id, group, index, value));
}

void TovkCont::queueEvent (int code, int eventId, int eventIndex)
{
    pushEvent (PanelEventWord::make (code, eventId, group, eventIndex, 0));
}

void TovkCont::pushEvent (juce::uint64 word)
{
    // The zone rows never take the words: only the latest are kept.
    events.push_back (word);

    if ((int) events.size() > maxQueuedEvents)
        events.erase (events.begin());

    sendChangeMessage();
}

std::vector<juce::uint64> TovkCont::takeEvents()
{
    std::vector<juce::uint64> taken;
    taken.swap (events);
    return taken;
}

void TovkCont::sendValueToInstrument()
{
    if (sendKind == 0)
        return;

    const auto send = [this] (int midiChannel)
    {
        engine.sendAddressedEdit (0, sendKind, midiChannel, address1, address2 & 0xFF, address3 & 0xFF, address4 & 0xFF, value);
    };

    if (allChannels)
    {
        for (int c = 0; c < numMidiChannels; ++c)
            send (c);
    }
    else
    {
        send (channel);
    }
}

//==============================================================================
void TovkCont::mouseDown (const juce::MouseEvent& e)
{
    if (rowSelectMode)
    {
        sendChangeMessage();
        return;
    }

    pressPosition = e.getPosition();

    if (kind == stepperField)
    {
        dragging = true;
        dragStartValue = value;
        repaint();
    }
    else if (kind == programField || kind == dropDownBox)
    {
        pressed = true;
    }
}

void TovkCont::mouseDrag (const juce::MouseEvent& e)
{
    if (rowSelectMode || ! dragging || kind != stepperField)
        return;

    // A step of zero (or less) pixels would make every pixel infinitely many
    // steps; such a control moves one step per pixel.
    const double step = dragSensitivity > 0.0f && std::isfinite (dragSensitivity) ? (double) dragSensitivity : 1.0;
    const auto offset = e.getPosition() - pressPosition;

    // Each axis is truncated on its own: right and up raise the value.
    const double steps = std::trunc (offset.x / step) - std::trunc (offset.y / step);
    const double target = juce::jlimit (-2.0e9, 2.0e9, (double) dragStartValue + steps);

    setValue ((int) target);
}

void TovkCont::mouseUp (const juce::MouseEvent&)
{
    const bool wasPressed = pressed;
    dragging = false;
    pressed = false;

    if (rowSelectMode || ! wasPressed)
        return;

    if (kind == programField)
    {
        queueEvent (pickListRequestCode, id, index);
    }
    else if (kind == dropDownBox)
    {
        // Counted in 64 bits: no range can overflow, and an empty one (a
        // single value) simply stays where it is.
        const auto values = (juce::int64) maximum - minimum + 1;

        if (values >= 1 && values <= maxCycledValues)
            setValue (value >= maximum ? minimum : value + 1);
    }
}

void TovkCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY > 0.0f)
        setValue (clamped ((juce::int64) value + 1));
    else if (wheel.deltaY < 0.0f)
        setValue (clamped ((juce::int64) value - 1));
}

void TovkCont::timerCallback()
{
    stopTimer();
}

//==============================================================================
juce::String TovkCont::getValueText() const
{
    return engine.model.formatValue (formatCode, value);
}

void TovkCont::loadImagesOfKind()
{
    if (imagesLoaded)
        return;

    // An image the owner put in place after setKind() is kept.
    if (const auto* look = lookOf (kind))
    {
        if (! bodyImage.isValid())
            bodyImage = skinImage (look->body);
        if (! endImage.isValid())
            endImage = skinImage (look->end);
        if (! overlayImage.isValid())
            overlayImage = skinImage (look->overlay);
    }

    imagesLoaded = true;
}

void TovkCont::paint (juce::Graphics& g)
{
    using namespace SkinGeometry;

    int textTop = 0;
    int textWidth = getWidth();

    if (kind == stepperField)
    {
        loadImagesOfKind();
        const int w = getWidth();
        const auto& body = specOf (ImageId::stepperBody);
        const auto& end = specOf (ImageId::stepperEnd);

        g.drawImage (bodyImage, 0, 0, body.width, stepperDrawnHeight, 0, 0, body.width, body.height);
        g.drawImage (endImage, w - end.width, 0, end.width, stepperDrawnHeight, 0, 0, end.width, end.height);
        g.drawImage (overlayImage, 0, 0, w, stepperHighlightHeight, 0, 0, stepperHighlightSourceWidth, stepperHighlightHeight);
        textTop = stepperTextTop;
        // The value keeps clear of the arrows at the end.
        textWidth = juce::jmax (0, w - end.width);
    }
    else if (kind == programField || kind == dropDownBox)
    {
        loadImagesOfKind();
        g.drawImage (bodyImage, 0, 0, programFieldSourceWidth, programFieldSourceHeight, 0, 0, programFieldSourceWidth, programFieldSourceHeight);
        textTop = programFieldTextTop;
    }
    else
    {
        return;
    }

    g.setColour (valueColour);
    g.setFont (FontResolver::arial (valueFontSize, valueFontStyle == 1 ? juce::Font::bold : juce::Font::plain));
    const juce::Rectangle<int> textArea (0, textTop, textWidth, zoneFieldTextHeight);
    if (kind == stepperField)
        // A narrow stepper squeezes a long key name rather than drop its octave.
        drawFittedValue (g, getValueText(), textArea, juce::Justification (valueJustification));
    else
        g.drawText (getValueText(), textArea, juce::Justification (valueJustification), false);
}
