/*
 * Draws one channel's strip for the CONTROLS page from skin images and keeps its thirteen element
 * values as signed bytes. setValue stores a byte and repaints only the area that elementArea
 * gives. That area is sized with the same scale and the same thumbY and markerY that paint uses,
 * so a moved thumb or marker is redrawn both where it now stands and where it stood. Images are
 * fetched once, at the first paint, and a press only sends a change message.
 */
#include "pages/ChannelCntrClass.h"

#include "widgets/FontResolver.h"
#include "widgets/SkinGeometry.h"
#include "widgets/SkinImages.h"

namespace
{
// Strip geometry in unscaled pixels; the strip multiplies by its scale where
// a position or size depends on it. Thumbs and LED bars keep their true size.
constexpr int faderRepaintWidth = 13;
constexpr int faderTravel = 68;
constexpr int faderTop = 34;
constexpr int faderRepaintHeight = 104;
constexpr int ledOffsetX = 7;
constexpr int ledTop = 18;
constexpr int pitchMarkerX = 31;
constexpr int modMarkerX = 60;
constexpr int wheelTop = 61;
constexpr int wheelRepaintWidth = 15;
constexpr int wheelRepaintHeight = 70;
constexpr int wheelTravel = 60;
constexpr int drawnWidth = 460;
constexpr int drawnHeight = 160;

// The lowest value of each lit frame 1..10.
constexpr int ledFrameStarts[] = { 2, 15, 29, 43, 57, 71, 85, 99, 113, 127 };

constexpr juce::uint32 numberColour = 0xffaaaaaa;
} // namespace

ChannelCntrClass::ChannelCntrClass (int stripChannel)
    : channel (stripChannel)
{
    setOpaque (true);
    // The pitch wheel starts centred: 64 puts its marker at markerY (64), row 90 at scale 1, about
    // halfway down its 60-pixel travel below row 61.
    values[(size_t) pitchWheelElement] = 64;
}

ChannelCntrClass::~ChannelCntrClass() = default;

int ChannelCntrClass::ledFrameFor (int value) noexcept
{
    // Reading the byte as signed sends 128..255 below every start, to frame 0; 20 passes the
    // starts 2 and 15 and gives frame 2, and 127 passes all ten.
    const auto v = (int) (juce::int8) value;
    int frame = 0;
    for (const int start : ledFrameStarts)
        if (v >= start)
            ++frame;
    return frame;
}

// Computed in single precision and truncated toward zero, so the pixel rows
// match the instrument's own picture.
int ChannelCntrClass::thumbY (int value) const noexcept
{
    // At scale 1 the thumb runs from row 102 for 0 up to row 34 for 127; 64 gives 102 - 34.27, so
    // row 67.
    return (int) ((float) (faderTravel + faderTop) * scale - (float) value * (float) faderTravel * scale / 127.0f);
}

int ChannelCntrClass::markerY (int value) const noexcept
{
    // At scale 1 this gives row 121 for 0, row 61 for 127 and row 90 for 64.
    return (int) ((float) (wheelTravel + wheelTop) * scale - (float) value * (float) wheelTravel * scale / 127.0f);
}

juce::Rectangle<int> ChannelCntrClass::elementArea (int element) const
{
    juce::Rectangle<int> area;
    if (element >= 0 && element < numFaders)
    {
        // Fader areas start at the fader's unscaled x and are 4 pixels wider than the scaled thumb
        // column; faders 0..3 sit at x -1000, so the clip below leaves their areas empty and
        // setValue repaints nothing.
        area = { faderX[(size_t) element], (int) ((float) faderTop * scale), (int) ((float) faderRepaintWidth * scale + 4.0f), (int) ((float) faderRepaintHeight * scale) };
    }
    else if (element == pitchWheelElement || element == modWheelElement)
    {
        const int x = element == pitchWheelElement ? pitchMarkerX : modMarkerX;
        const int top = (int) ((float) wheelTop * scale);
        // Tall enough for the marker at the bottom of its travel: a shorter
        // area would leave the lowest rows of a marker behind when it moves.
        const int markerBottom = markerY (0) + (int) ((float) SkinGeometry::stripWheelMarkerHeight * scale);
        const int height = juce::jmax ((int) ((float) wheelRepaintHeight * scale), markerBottom - top);
        area = { (int) ((float) x * scale), top, (int) ((float) wheelRepaintWidth * scale), height };
    }
    // Elements 9 and 10 fall through both branches and keep the empty default rectangle.
    return area.getIntersection (getLocalBounds());
}

void ChannelCntrClass::setValue (int element, int value)
{
    if (element < 0 || element >= numElements)
        return;

    // Values outside -128..127 wrap: 200 is kept as -56, which getValue returns and ledFrameFor
    // maps to frame 0.
    values[(size_t) element] = (juce::int8) value;

    const auto area = elementArea (element);
    if (! area.isEmpty())
        repaint (area);
}

void ChannelCntrClass::mouseDown (const juce::MouseEvent&)
{
    sendChangeMessage();
}

void ChannelCntrClass::loadImages()
{
    // After the first fetch, every later paint reuses the stored images.
    if (imagesLoaded)
        return;

    using SkinGeometry::ImageId;
    background = skinImage (ImageId::stripBackground);
    thumb = skinImage (ImageId::stripFaderThumb);
    marker = skinImage (ImageId::stripWheelMarker);
    ledBar = skinImage (ImageId::stripLedBar);
    imagesLoaded = true;
}

void ChannelCntrClass::paint (juce::Graphics& g)
{
    loadImages();

    // The whole skin strip image is scaled into 460 x 160 pixels times the scale.
    g.drawImage (background, 0, 0, (int) ((float) drawnWidth * scale), (int) ((float) drawnHeight * scale), 0, 0, SkinGeometry::channelStripWidth, SkinGeometry::channelStripHeight);

    g.setColour (juce::Colour (numberColour));
    g.setFont (FontResolver::arial (24.0f * scale));
    // Channels are shown counted from 1.
    g.drawText (juce::String (channel + 1), (int) (12.0f * scale), (int) (20.0f * scale), 20, (int) (16.0f * scale), juce::Justification::left, false);

    for (int e = 0; e < numFaders; ++e)
        paintFader (g, e);

    paintMarker (g, pitchWheelElement, (int) ((float) pitchMarkerX * scale));
    paintMarker (g, modWheelElement, (int) ((float) modMarkerX * scale));
}

void ChannelCntrClass::paintFader (juce::Graphics& g, int element)
{
    using namespace SkinGeometry;
    const int x = faderX[(size_t) element];
    const int value = values[(size_t) element];

    // The thumb is drawn at its true size at the unscaled fader x; only its row follows the scale.
    g.drawImageAt (thumb, x, thumbY (value));

    const int frame = ledFrameFor (value);
    // The LED bar image holds its frames side by side, so frame n is cut from x = n times the
    // frame width.
    g.drawImage (ledBar, x + ledOffsetX, ledTop, stripLedFrameWidth, stripLedFrameHeight, stripLedFrameWidth * frame, 0, stripLedFrameWidth, stripLedFrameHeight);
}

void ChannelCntrClass::paintMarker (juce::Graphics& g, int element, int x)
{
    using namespace SkinGeometry;
    // Unlike the thumbs, the marker is scaled from its skin size.
    g.drawImage (marker, x, markerY (values[(size_t) element]), (int) ((float) stripWheelMarkerWidth * scale), (int) ((float) stripWheelMarkerHeight * scale), 0, 0, stripWheelMarkerWidth, stripWheelMarkerHeight);
}
