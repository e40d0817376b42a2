/*
 * One key of the on-screen keyboard. A press sends a note-on for its index plus twelve times the
 * keyboard's octave, on the current channel, with a velocity taken from the pointer's height. It
 * stores the note and channel it sent, so the release and the destructor send the matching
 * note-off. The picture is repainted by a one-shot timer, and only when the sounding state differs
 * from what was last drawn.
 */
#include "editor/PianoKey.h"

#include "engine/MidiCntrState.h"
#include "widgets/StsResor.h"

namespace
{
// Heights in the pad: the black keys end at 100, the white keys at 152; the
// top 52 pixels of a white key play the softest note.
constexpr int blackKeyBottom = 100;
constexpr int whiteKeyBottom = 152;
constexpr int whiteKeySoftZone = 52;
constexpr int softestVelocity = 5;
} // namespace

PianoKey::PianoKey (MidiCntrState& e, int keyIndex, int keyKind)
    : engine (e)
    , index (keyIndex)
    , kind (keyKind)
{
    setInterceptsMouseClicks (false, false);
}

PianoKey::~PianoKey()
{
    if (sounding)
        engine.sendNoteOff (sentChannel, sentNote);
}

int PianoKey::velocityFor (int y) const
{
    // A keyboard velocity above 5 overrides the pointer's height entirely.
    const int fixed = engine.keyboardVelocity.load();
    if (fixed > softestVelocity)
        return fixed;

    if (y > whiteKeyBottom)
        return 0;

    int depth;
    // On a white key the top 52 px give the softest velocity. For example, y 102 gives depth 50,
    // so the velocity is 63.
    if (kind == white)
        depth = std::max (y, whiteKeySoftZone) - whiteKeySoftZone;
    else
        depth = y <= blackKeyBottom ? y : 127;

    return juce::jlimit (softestVelocity, 127, static_cast<int> (depth * 1.27));
}

void PianoKey::playNote (int y)
{
    // A second press while sounding is ignored, so each note-on has exactly one note-off.
    if (sounding)
        return;

    const int velocity = velocityFor (y);
    if (velocity == 0)
        return;

    const int note = engine.keyboardOctave.load() * 12 + index;
    // Notes outside the MIDI range are dropped: octave 10 plus index 8 would give 128.
    if (note < 0 || note > 127)
        return;

    sentNote = note;
    sentChannel = engine.currentChannel.load();
    lastVelocity = velocity;
    engine.sendNoteOn (sentChannel, sentNote, velocity);
    sounding = true;
    startTimer (pressRepaintMs);
}

void PianoKey::releaseNote()
{
    if (! sounding)
        return;

    engine.sendNoteOff (sentChannel, sentNote);
    sounding = false;
    startTimer (releaseRepaintMs);
}

void PianoKey::timerCallback()
{
    stopTimer();
    // drawn is set in paint, so a press and release inside one timer period cause no repaint.
    if (sounding != drawn)
        repaint();
}

void PianoKey::paint (juce::Graphics& g)
{
    auto& images = StsResor::of (engine);
    const auto& image = kind == white ? images.getWhiteKey (sounding) : images.getBlackKey (sounding);
    g.setOpacity (1.0f);
    g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight());
    drawn = sounding;
}
