/*
 * Lays out and paints the on-screen keyboard panel and moves it up and down by its top strip.
 * setScale puts the children at their home rectangles times the scale and gives the pad its home;
 * placeAt then re-centres the octave strip, refits the keys and sets the panel's bounds. A press
 * in the top strip starts a drag that keeps the panel's x and clamps its top between the top bar
 * and a drop zone above the window's bottom. The skin images are read on the first paint.
 */
#include "editor/KeyBrd.h"

#include "editor/EditorLayers.h"
#include "engine/MidiCntrState.h"
#include "widgets/SkinImages.h"

namespace
{
// Without a window yet, the drag limits are those of the editor's first size.
// Dragged below 50 pixels above the window's bottom, the panel leaves the
// view; it never rises above the top bar.
constexpr int keyBrdDefaultWindowHeight = 730;
constexpr int keyBrdHighestTop = 64;
constexpr int keyBrdDropZone = 50;

constexpr int keyBrdStripSourceWidth = 1024;
constexpr int keyBrdStripHeight = 20;
constexpr int keyBrdOctaveStripTop = 7;
constexpr int keyBrdOctaveStripHeight = 11;
constexpr int keyBrdPadLeft = 180;
constexpr int keyBrdPadTop = 20;
constexpr int keyBrdPadHeight = 156;
constexpr int keyBrdPadMargin = 210;
constexpr int keyBrdMinimumKeysWidth = 101;

const juce::Rectangle<int> keyBrdVelocityHome { 15, 32, 70, 120 };
const juce::Rectangle<int> keyBrdPitchHome { 86, 45, 31, 112 };
const juce::Rectangle<int> keyBrdModHome { 136, 45, 31, 112 };
const juce::Rectangle<int> keyBrdWellAreas[] = { { 85, 43, 43, 116 }, { 135, 43, 43, 116 } };

// The small square in the top strip keeps the normal pointer.
bool keyBrdInCloseSquare (int x, int y)
{
    return x > 10 && x < 19 && y > 7 && y < 16;
}
} // namespace

KeyBrd::KeyBrd (MidiCntrState& e, EditorLayers* editorLayers)
    : engine (e)
    , layers (editorLayers)
    , velocity (e)
    , pad (e)
    , octaveStrip (e.keyboardOctave.load())
{
    setOpaque (true);
    setVisible (false);

    addAndMakeVisible (velocity);
    addAndMakeVisible (pad);
    addAndMakeVisible (octaveStrip);
    addAndMakeVisible (pitchWheel);
    addAndMakeVisible (modWheel);

    setScale (1.0f);
}

KeyBrd::~KeyBrd() = default;

void KeyBrd::setScale (float newScale)
{
    scale = newScale;
    // Position and size are scaled together and rounded: at scale 2 the velocity home {15, 32, 70,
    // 120} becomes {30, 64, 140, 240}.
    const auto scaled = [this] (juce::Rectangle<int> r)
    { return r.toFloat().transformedBy (juce::AffineTransform::scale (scale)).toNearestInt(); };

    velocity.scale = scale;
    velocity.setBounds (scaled (keyBrdVelocityHome));

    // The pad's width is the panel's present width less 210, never below 0; from the constructor,
    // before any bounds are set, it is 0.
    pad.home = { keyBrdPadLeft, keyBrdPadTop, std::max (0, getWidth() - keyBrdPadMargin), keyBrdPadHeight };
    pad.setScale (scale);

    octaveStrip.scale = scale * 0.7f;
    const int stripWidth = octaveStrip.stripWidth();
    octaveStrip.setBounds ((getWidth() - stripWidth) / 2, static_cast<int> (keyBrdOctaveStripTop * scale), stripWidth,
                           static_cast<int> (keyBrdOctaveStripHeight * scale));

    for (auto [wheel, home] : { std::pair { &pitchWheel, keyBrdPitchHome }, std::pair { &modWheel, keyBrdModHome } })
    {
        wheel->setBounds (scaled (home));
        wheel->drawWidth = wheel->getWidth();
        wheel->drawHeight = wheel->getHeight();
    }
}

void KeyBrd::placeAt (int top, int width, int height)
{
    // Centred on the width the panel is about to take, not on its present one; the strip keeps the
    // y that setScale gave it.
    octaveStrip.setTopLeftPosition ((width - octaveStrip.getWidth()) / 2, octaveStrip.getY());

    // With fewer than 101 pixels for the keys (a width under 281), the keys keep their last fit.
    if (width - keyBrdPadLeft >= keyBrdMinimumKeysWidth)
        pad.fitKeys (keyBrdPadTop, width - keyBrdPadLeft, keyBrdPadHeight);

    setBounds (left, top, width, height);
}

void KeyBrd::paint (juce::Graphics& g)
{
    using SkinGeometry::ImageId;

    if (! imagesLoaded)
    {
        topStrip = skinImage (ImageId::keyboardStrip);
        wheelWell = skinImage (ImageId::wheelWell);
        imagesLoaded = true;
    }

    g.fillAll (juce::Colour (0xff111111));
    g.setOpacity (1.0f);
    g.drawImage (topStrip, 0, 0, getWidth(), keyBrdStripHeight, 0, 0, keyBrdStripSourceWidth, topStrip.getHeight());

    for (const auto& well : keyBrdWellAreas)
        g.drawImage (wheelWell, well.getX(), well.getY(), well.getWidth(), well.getHeight(), 0, 0, wheelWell.getWidth(), wheelWell.getHeight());
}

void KeyBrd::mouseMove (const juce::MouseEvent& e)
{
    // The top strip is rows 0 to 19, less the close square at x 11 to 18 and y 8 to 15.
    const bool resizes = e.y <= topStripBottom && ! keyBrdInCloseSquare (e.x, e.y);
    setMouseCursor (resizes ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
}

void KeyBrd::mouseDown (const juce::MouseEvent& e)
{
    if (layers != nullptr)
        layers->bringToFront (*this);
    pressY = e.y;
    pressX = getX();
    // Only a press in the top strip drags; pressX holds the panel's x, so a drag moves it only up
    // and down.
    dragging = e.y <= topStripBottom;
}

int KeyBrd::windowHeight() const
{
    return getParentComponent() != nullptr ? getParentHeight() : keyBrdDefaultWindowHeight;
}

void KeyBrd::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    const int h = windowHeight();
    // e.y is relative to the panel, which moves with the drag, so adding getY() keeps the pressed
    // point under the pointer: pressed at 10 with the panel at 400, a drag event at 30 gives a top
    // of 420.
    int top = e.y - pressY + getY();

    // In a 730-high window, a top past 680 becomes 730, just below the bottom edge, and a top at
    // or above 64 becomes 64.
    if (top > h - keyBrdDropZone)
        top = h; // out of view
    else if (top <= keyBrdHighestTop)
        top = keyBrdHighestTop;

    setTopLeftPosition (pressX, top);
}
