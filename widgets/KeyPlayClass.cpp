#include "widgets/KeyPlayClass.h"

#include "engine/MidiCntrState.h"
#include "widgets/FontResolver.h"

namespace
{
// The letters in semitone order.
constexpr juce::juce_wchar noteLetters[12] = { 'Z', 'S', 'X', 'D', 'C', 'V', 'G', 'B', 'H', 'N', 'J', 'M' };

const char* const noteNames[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
} // namespace

KeyPlayClass::KeyPlayClass (MidiCntrState& e)
    : engine (e)
{
    setWantsKeyboardFocus (true);
    setSize (10, 10);
}

KeyPlayClass::~KeyPlayClass()
{
    releaseAllHeld();
}

void KeyPlayClass::showMessage (const juce::String& text)
{
    message = text;
    repaint();
    startTimer (messageMs);
}

void KeyPlayClass::playNote (int semitone)
{
    const int note = octaveBase + semitone;

    if (note <= 127 && noteState[(size_t) note] == 1)
        return;

    if (held[(size_t) semitone].note >= 0)
        return; // the letter is still down with a note of an earlier octave

    const int channel = engine.currentChannel.load();

    // A note above 127 cannot be sent; its message still shows.
    if (note <= 127)
    {
        noteState[(size_t) note] = 1;
        held[(size_t) semitone] = { note, channel };
        engine.sendNoteOn (channel, note, velocity);
    }

    showMessage ("Play Chn: " + juce::String (channel) + " Key: " + noteNames[note % 12] + juce::String (note / 12)
                 + " Vel: " + juce::String (velocity));
}

bool KeyPlayClass::keyPressed (const juce::KeyPress& key)
{
    // On Linux a plain letter arrives as its typed character: an unshifted Z
    // is 'z'. The letters act in either case, so the player works with and
    // without Shift or Caps Lock.
    int code = key.getKeyCode();
    if (code >= 'a' && code <= 'z')
        code = (int) juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) code);

    // A letter held with Ctrl, Alt or Command is a shortcut of the host or
    // the editor (Ctrl+S arrives as 's' with Ctrl down), never a note.
    const auto modifiers = key.getModifiers();
    if (code >= 'A' && code <= 'Z' && (modifiers.isCtrlDown() || modifiers.isAltDown() || modifiers.isCommandDown()))
        return false;

    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey || code == juce::KeyPress::upKey
        || code == juce::KeyPress::downKey || code == juce::KeyPress::F5Key || code == juce::KeyPress::F6Key)
        return true;

    if (code > 255)
        return false;

    if (code == juce::KeyPress::spaceKey)
    {
        const int channel = engine.currentChannel.load();

        for (int note = 0; note < 128; ++note)
        {
            noteState[(size_t) note] = 0;
            engine.sendNoteOff (channel, note);
        }

        // Notes sent before the channel changed are not covered by the above.
        for (auto& sent : held)
        {
            if (sent.note >= 0 && sent.channel != channel)
                engine.sendNoteOff (sent.channel, sent.note);
            sent = {};
        }

        showMessage ("All Notes OFF");
        return true;
    }

    for (int semitone = 0; semitone < 12; ++semitone)
    {
        if (code == noteLetters[semitone])
        {
            playNote (semitone);
            return true;
        }
    }

    switch (code)
    {
        case 'I':
            if (velocity < 122)
                velocity += 5;
            showMessage ("Note Velocity: " + juce::String (velocity));
            return true;
        case 'U':
            if (velocity >= 5)
                velocity -= 5;
            showMessage ("Note Velocity: " + juce::String (velocity));
            return true;
        case 'O':
            if (octaveBase > 0)
                octaveBase -= 12;
            showMessage ("Octave " + juce::String (octaveBase / 12 - 2));
            return true;
        case 'P':
            if (octaveBase <= 114)
                octaveBase += 12;
            showMessage ("Octave " + juce::String (octaveBase / 12 - 2));
            return true;
        default:
            return false;
    }
}

bool KeyPlayClass::isLetterDown (juce::juce_wchar upperCaseLetter) const
{
    return juce::KeyPress::isKeyCurrentlyDown (upperCaseLetter)
           || juce::KeyPress::isKeyCurrentlyDown (juce::CharacterFunctions::toLowerCase (upperCaseLetter));
}

void KeyPlayClass::releaseSlot (int semitone)
{
    auto& sent = held[(size_t) semitone];
    noteState[(size_t) sent.note] = 0;
    engine.sendNoteOff (sent.channel, sent.note);
    sent = {};
}

bool KeyPlayClass::keyStateChanged (bool)
{
    // One note per call, as the letters come up one by one.
    for (int semitone = 0; semitone < 12; ++semitone)
    {
        if (held[(size_t) semitone].note >= 0 && ! isLetterDown (noteLetters[semitone]))
        {
            releaseSlot (semitone);
            return true;
        }
    }

    return false;
}

void KeyPlayClass::releaseAllHeld()
{
    for (int semitone = 0; semitone < 12; ++semitone)
        if (held[(size_t) semitone].note >= 0)
            releaseSlot (semitone);
}

void KeyPlayClass::focusLost (FocusChangeType)
{
    // The letters' key-up events go to whoever has the focus now.
    releaseAllHeld();
}

void KeyPlayClass::mouseDown (const juce::MouseEvent&)
{
    grabKeyboardFocus();
}

void KeyPlayClass::timerCallback()
{
    stopTimer();
    message.clear();
    repaint();
}

void KeyPlayClass::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (textColour);
    g.setFont (FontResolver::arial (12.0f));
    g.drawText (message, 0, 0, 400, 20, juce::Justification::centredLeft, true);
}
