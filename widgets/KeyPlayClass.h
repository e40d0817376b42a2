#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>

class MidiCntrState;

/** Plays the instrument from the computer keyboard while it has the keyboard
    focus (it takes it when clicked): Z S X D C V G B H N J M are the twelve
    notes of one octave on the editor's current channel, U and I step the
    velocity, O and P the octave, and the space bar silences every note; the
    letters act in either case. A
    short message tells what was last done and goes 750 ms later. Keys it
    does not use are left for the rest of the editor and the host.

    Every note it sends is released exactly as it was sent (same note, same
    channel), even when the octave or the channel changed while the letter
    was held, when the focus goes elsewhere, or when the player is deleted.
    Message thread only. */
class KeyPlayClass : public juce::Component,
                     public juce::Timer
{
public:
    explicit KeyPlayClass (MidiCntrState& engine);
    ~KeyPlayClass() override;

    /** Plays the note `semitone` above the octave base, unless its letter
        already holds a note (key repeat plays nothing). */
    void playNote (int semitone);

    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
    void focusLost (FocusChangeType cause) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Clears the message. */
    void timerCallback() override;

    const juce::String& getMessage() const noexcept { return message; }
    int getVelocity() const noexcept { return velocity; }
    int getOctaveBase() const noexcept { return octaveBase; }

    juce::Colour backgroundColour { 0x000a0a0a };
    juce::Colour textColour { 0xffffffff };

    static constexpr int messageMs = 750;

protected:
    /** Whether the letter is held down in either case; tests replace it. */
    virtual bool isLetterDown (juce::juce_wchar upperCaseLetter) const;

private:
    void showMessage (const juce::String& text);
    void releaseSlot (int semitone);
    void releaseAllHeld();

    MidiCntrState& engine;
    int velocity = 100;
    int octaveBase = 36;
    juce::String message;

    /** 1 while the player holds that note on. */
    std::array<uint8_t, 128> noteState {};

    /** Per letter (by semitone), the note and channel its note-on went out
        with; -1 when the letter holds nothing. */
    struct Sent
    {
        int note = -1;
        int channel = 0;
    };
    std::array<Sent, 12> held {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyPlayClass)
};
