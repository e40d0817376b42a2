// StsCont's painting, one look per function.

#include "widgets/StsCont.h"

#include "widgets/FontResolver.h"
#include "widgets/SkinDrawing.h"
#include "widgets/SkinImages.h"
#include "widgets/StsResor.h"

namespace
{
using SkinGeometry::ImageId;

// The images each look takes from the skin, in the order of its slots. A
// look not listed takes none: the knob and the fader draw through StsResor,
// the drawbar's image comes from the page, and the lamp toggle is never
// seen.
struct KindImages
{
    ControlKind kind;
    int count;
    ImageId ids[3];
};

constexpr KindImages kindImages[] = {
    { ControlKind::dropDown, 3, { ImageId::dropDownBody, ImageId::dropDownEnd, ImageId::dropDownHighlight } },
    { ControlKind::centredLamp, 2, { ImageId::toggleLampOff, ImageId::toggleLampOn } },
    { ControlKind::displayBox, 1, { ImageId::displayBox } },
    { ControlKind::cycleButton, 2, { ImageId::cycleNormal, ImageId::cyclePressed } },
};

constexpr int knobHalfWidth = 23;

constexpr juce::uint32 padBoxColour = 0xff292929;
constexpr juce::uint32 padLitBlue = 0xff0063e8;
constexpr juce::uint32 padLitPink = 0xffff80c0;
constexpr juce::uint32 padUnlit = 0xff7e7e7e;

constexpr int lampWidth = SkinGeometry::specOf (ImageId::toggleLampOn).width;
constexpr int lampHeight = SkinGeometry::specOf (ImageId::toggleLampOn).height;
constexpr int displayBoxWidth = SkinGeometry::specOf (ImageId::displayBox).width;
constexpr int displayBoxHeight = SkinGeometry::specOf (ImageId::displayBox).height;
constexpr int cycleWidth = SkinGeometry::specOf (ImageId::cycleNormal).width;
constexpr int cycleHeight = SkinGeometry::specOf (ImageId::cycleNormal).height;
constexpr int dropDownEndWidth = SkinGeometry::specOf (ImageId::dropDownEnd).width;
constexpr int drawbarWidth = SkinGeometry::drawbarWidth;

// A fitted value keeps this far from the ends of its box.
constexpr int fittedValueInset = 2;
constexpr int drawbarHeight = SkinGeometry::drawbarHeight;

/** Text centred both ways in the area, never shortened with an ellipsis. */
void drawCentred (juce::Graphics& g, const juce::String& text, juce::Colour colour, juce::Font font, juce::Rectangle<int> area)
{
    g.setColour (colour);
    g.setFont (font);
    g.drawText (text, area, juce::Justification::centred, false);
}
} // namespace

void StsCont::loadImages()
{
    if (imagesLoaded)
        return;

    for (const auto& entry : kindImages)
        if (entry.kind == kind)
            for (int i = 0; i < entry.count; ++i)
                images[static_cast<std::size_t> (i)] = skinImage (entry.ids[i]);

    imagesLoaded = true;
}

void StsCont::paint (juce::Graphics& g)
{
    if (hasBackground)
        g.drawImageAt (background, 0, 0);

    loadImages();
    g.setOpacity (1.0f);

    switch (kind)
    {
        case ControlKind::dropDown:
            paintDropDown (g);
            break;
        case ControlKind::knob:
            paintKnob (g);
            break;
        case ControlKind::fader:
            paintFader (g);
            break;
        case ControlKind::pad:
            paintPad (g);
            break;
        case ControlKind::drawbar:
            paintDrawbar (g);
            break;
        case ControlKind::centredLamp:
            paintCentredLamp (g);
            break;
        case ControlKind::displayBox:
            paintDisplayBox (g);
            break;
        case ControlKind::cycleButton:
            paintCycleButton (g);
            break;

        case ControlKind::none:
        case ControlKind::lampToggle:
        case ControlKind::stepper:
        case ControlKind::programField:
        default:
            break;
    }
}

void StsCont::paintDropDown (juce::Graphics& g)
{
    const int w = getWidth();

    // The body and end images are 22 px high and squeezed from their top 18
    // rows into 16; the highlight, 17 px high, is asked for 18 rows and so
    // drawn 17 rows high at its own scale.
    g.drawImage (images[0], 0, 16, 200, 16, 0, 0, 200, 18);
    g.drawImage (images[1], w - dropDownEndWidth, 16, dropDownEndWidth, 16, 0, 0, dropDownEndWidth, 18);
    g.drawImage (images[2], 0, 16, w, 18, 0, 0, 100, 18);

    drawCentred (g, caption, captionColour, FontResolver::arial (12.0f), { 0, 0, w, 12 });

    // A chain's name is often longer than the box: it keeps clear of the
    // arrow at the end and is fitted rather than run under it.
    g.setColour (valueColour);
    g.setFont (FontResolver::arial (12.0f));
    drawFittedValue (g, valueText, juce::Rectangle<int> (0, 16, juce::jmax (0, w - dropDownEndWidth), 16).reduced (fittedValueInset, 0),
                     juce::Justification::centred);
}

void StsCont::paintKnob (juce::Graphics& g)
{
    const int w = getWidth();
    const int knobX = w / 2 - knobHalfWidth;
    const bool captioned = caption.isNotEmpty();

    StsResor::of (engine).drawKnob (g, knobX, captioned ? 30 : 14, knobFrame, alternateKnob, 1.0f);

    if (captioned)
        drawCentred (g, caption, captionColour, FontResolver::arial (12.0f), { 0, 0, w, 14 });

    drawCentred (g, valueText, valueColour, FontResolver::arial (11.0f), { 0, captioned ? 64 : 46, w, 14 });
}

void StsCont::paintFader (juce::Graphics& g)
{
    const int w = getWidth();
    const bool captioned = caption.isNotEmpty();
    const float c = captioned ? 14.0f : 0.0f;

    g.setColour (juce::Colour (0xffbbbbbb));
    for (const float y : { 24.0f, 90.0f, 156.0f })
        g.fillRect (juce::Rectangle<float> (36.0f, c - 16.0f + y, 10.0f, 2.0f));
    for (const float y : { 40.0f, 56.0f, 72.0f, 106.0f, 122.0f, 138.0f })
        g.fillRect (juce::Rectangle<float> (36.0f, c - 16.0f + y, 6.5f, 1.0f));

    const juce::Rectangle<float> slot (14.0f, captioned ? 18.0f : 4.0f, 8.0f, 140.0f);
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (slot, 7.0f);
    g.setColour (juce::Colour (0xff434242));
    g.drawRoundedRectangle (slot, 7.0f, 1.0f);

    const int capY = capTop + (captioned ? 14 : 0);
    g.setColour (juce::Colour (0xaa070707));
    g.fillRoundedRectangle (juce::Rectangle<float> (dragging ? 2.0f : 1.0f, static_cast<float> (capY + 1), 38.0f, 15.0f), 5.0f);

    g.setColour (juce::Colours::black);
    g.drawImageAt (StsResor::of (engine).getFaderCap(), 0, capY);

    if (captioned)
        drawCentred (g, caption, captionColour, FontResolver::arial (12.0f), { 0, 0, w, 12 });

    drawCentred (g, valueText, valueColour, FontResolver::arial (11.0f), { 0, captioned ? 170 : 158, w, 12 });
}

void StsCont::paintPad (juce::Graphics& g)
{
    const int w = getWidth();
    const int padTop = getHeight() - 20;

    if (caption.isNotEmpty())
        drawCentred (g, caption, juce::Colours::white, FontResolver::arial (12.0f), { 0, 0, w, 14 });

    const juce::Rectangle<float> pad (2.0f, static_cast<float> (padTop), static_cast<float> (w - 4), 19.0f);
    g.setColour (juce::Colour (padBoxColour));
    g.fillRoundedRectangle (pad, 2.0f);

    const auto lit = juce::Colour (padStyle == 1 ? padLitPink : padLitBlue);
    const auto face = value > 0 ? lit : juce::Colour (padUnlit);

    if (faceText.isNotEmpty())
        drawCentred (g, faceText, face, FontResolver::arial (14.0f, juce::Font::bold), pad.toNearestInt());

    g.setColour (face);
    g.drawRoundedRectangle (pad, 2.0f, 2.0f);
}

void StsCont::paintDrawbar (juce::Graphics& g)
{
    const int w = getWidth();
    const float offset = -(0.72f * static_cast<float> (value) + 3.0f);
    const int left = (w - drawbarWidth) / 2;
    const auto fLeft = static_cast<float> (left);

    g.setColour (juce::Colour (0x44000000));
    g.fillRect (juce::Rectangle<float> (fLeft + 5.0f, offset + 101.0f, 32.0f, 54.0f));
    g.fillRect (juce::Rectangle<float> (fLeft + 26.0f, offset, 8.0f, 100.0f));

    g.setColour (juce::Colours::black);
    g.drawImage (images[0], left, static_cast<int> (offset), drawbarWidth, drawbarHeight, 0, 0, drawbarWidth, drawbarHeight);

    drawCentred (g, valueText, valueColour, FontResolver::arial (11.0f), { 0, 150, w, 12 });

    // The slot's lip shades the bar where it comes out of the panel.
    g.setColour (juce::Colour (0x44000000));
    g.fillRect (left, 0, drawbarWidth, 7);
    g.setColour (juce::Colour (0x33000000));
    g.fillRect (left, 7, drawbarWidth, 2);
    g.setColour (juce::Colour (0x22000000));
    g.fillRect (left, 9, drawbarWidth, 1);
}

void StsCont::paintCentredLamp (juce::Graphics& g)
{
    const int w = getWidth();
    const bool off = value == 0;

    g.setOpacity (off ? 0x66 / 255.0f : 0xe6 / 255.0f);
    g.drawImage (images[off ? 0 : 1], (w - lampWidth) / 2, 0, std::min (w, lampWidth), lampHeight, 0, 0, lampWidth, lampHeight);

    if (caption.isNotEmpty())
        drawCentred (g, caption, captionColour, FontResolver::arial (12.0f), { 0, 10, w, 16 });
}

void StsCont::paintDisplayBox (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    g.drawImage (images[0], (w - displayBoxWidth) / 2, h - displayBoxHeight, displayBoxWidth, displayBoxHeight, 0, 0, displayBoxWidth, displayBoxHeight);
    drawCentred (g, caption, captionColour, FontResolver::arial (12.0f), { 0, 0, w, 12 });

    // The value sits over the box only while the control is the box's width:
    // a wider control centres the box but not its text. A chain's name is
    // fitted to the box rather than cut off mid-word at its edge.
    g.setColour (valueColour);
    g.setFont (FontResolver::arial (9.0f));
    drawFittedValue (g, valueText, juce::Rectangle<int> (0, h - displayBoxHeight, displayBoxWidth, displayBoxHeight).reduced (fittedValueInset, 0),
                     juce::Justification::centred);
}

void StsCont::paintCycleButton (juce::Graphics& g)
{
    g.drawImage (images[pressed ? 1 : 0], 0, 0, cycleWidth, cycleHeight, 0, 0, cycleWidth, cycleHeight);

    const auto text = juce::isPositiveAndBelow (value, itemTexts.size()) ? itemTexts[value] : juce::String();
    drawCentred (g, text, pressed ? captionColour : valueColour, FontResolver::arial (pressed ? 10.0f : 9.0f), { 0, 0, cycleWidth, cycleHeight });
}
