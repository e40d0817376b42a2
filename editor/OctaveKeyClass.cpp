/*
 * A strip picture whose press or drag picks a first note for the keyboard: always a multiple of 12
 * from 0 to 72. Each choice repaints the strip and broadcasts a change message. paint loads the
 * skin image on its first call only, draws it at scale, then dims the part left of the chosen
 * octave and the part right of the span that the chosen notes reach.
 */
#include "editor/OctaveKeyClass.h"

#include "widgets/SkinImages.h"

namespace
{
// The picture: 25 pixels an octave, 3.573 a white key, from the left edge.
constexpr double octaveStripWhiteKey = 3.573;
constexpr int octaveStripOctave = 25;
constexpr int octaveStripLastFirstNote = 72;

// Semitones before each white key of an octave, less its white-key count.
constexpr int octaveStripWhiteToSemitone[7] = { 0, 1, 2, 2, 3, 4, 5 };
} // namespace

// Clamped as an octave, then turned into a note: a start octave of 9 becomes 6, so the first note
// is 72.
OctaveKeyClass::OctaveKeyClass (int startOctave)
    : firstNote (juce::jlimit (0, octaveStripLastFirstNote / 12, startOctave) * 12)
{
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

OctaveKeyClass::~OctaveKeyClass() = default;

int OctaveKeyClass::stripWidth() const noexcept
{
    return static_cast<int> (SkinGeometry::specOf (SkinGeometry::ImageId::octaveStrip).width * scale);
}

int OctaveKeyClass::stripHeight() const noexcept
{
    return static_cast<int> (SkinGeometry::specOf (SkinGeometry::ImageId::octaveStrip).height * scale);
}

int OctaveKeyClass::firstNoteAt (int x) const
{
    const double s = scale;
    // e is the pointer's place counted in white keys, after octaveStripOctave * s is taken off the
    // unscaled x. At scale 0.7 and x 70 this is (100 - 17.5) / 3.573, about 23.09.
    const double e = (x / s - octaveStripOctave * s) / octaveStripWhiteKey;
    const int o = static_cast<int> (e / 7.0);
    const int w = juce::jlimit (0, 6, static_cast<int> (e - 7.0 * o));
    // Adding the table entry and 5 per octave turns white keys into semitones. For e 23.09: o is 3
    // and w is 2, so t is 25 + 15 = 40.
    int t = static_cast<int> (e + octaveStripWhiteToSemitone[w]) + 5 * o;

    t = std::max (t, 0);
    // Rounded down to a whole octave and capped at 72: t 40 gives 36.
    return std::min ((t / 12) * 12, octaveStripLastFirstNote);
}

void OctaveKeyClass::chooseAt (int x)
{
    // A drag beyond either edge leaves the last choice as it stands.
    if (x < 0 || x > getWidth())
        return;

    firstNote = firstNoteAt (x);
    repaint();
    sendChangeMessage();
}

void OctaveKeyClass::mouseDown (const juce::MouseEvent& e)
{
    chooseAt (e.x);
}

void OctaveKeyClass::mouseDrag (const juce::MouseEvent& e)
{
    chooseAt (e.x);
}

void OctaveKeyClass::paint (juce::Graphics& g)
{
    if (! stripLoaded)
    {
        strip = skinImage (SkinGeometry::ImageId::octaveStrip);
        stripLoaded = true;
    }

    const int h = stripHeight();
    g.setOpacity (1.0f);
    g.drawImage (strip, 0, 0, stripWidth(), h, 0, 0, strip.getWidth(), strip.getHeight());

    const int xL = static_cast<int> (octaveStripOctave * (firstNote / 12) * scale);
    // The right edge of the lit part is the octave holding the 61st note above the first, plus 4
    // px. For first note 36 this is 25 * 8 + 4 = 204, or 142 px at scale 0.7.
    const int xR = std::max (0, static_cast<int> ((octaveStripOctave * ((firstNote + 61) / 12) + 4) * scale));
    g.setColour (juce::Colour (0x66000000));
    g.fillRect (0, 0, xL, h);
    g.fillRect (xR, 0, juce::roundToInt (270 * scale), h);
}
