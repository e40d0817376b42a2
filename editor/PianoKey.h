#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

/** One key of the on-screen keyboard. It plays on the editor's current
    channel at the keyboard's octave; its picture follows 20 ms after a press
    and 30 ms after a release. The mouse reaches it through the pad's mouse
    layer (KeyOverlay).

    A key releases exactly the note and channel it sent, whatever happened to
    the octave or the channel meanwhile, and a key deleted while sounding
    releases its note. Message thread only. */
class PianoKey : public juce::Component,
                 public juce::ChangeBroadcaster,
                 public juce::Timer
{
public:
    static constexpr int white = 0;
    static constexpr int black = 1;

    PianoKey (MidiCntrState& engine, int index, int kind);
    ~PianoKey() override;

    /** Plays the key; y is the pointer's y in the pad, which sets the
        velocity when the keyboard's velocity is 5 or less. */
    void playNote (int y);

    /** Sends the note-off of the sounding note. */
    void releaseNote();

    /** The velocity a press at y gives (0 when it plays nothing). */
    int velocityFor (int y) const;

    int getIndex() const noexcept { return index; }
    int getKind() const noexcept { return kind; }
    bool isSounding() const noexcept { return sounding; }
    bool isDrawnPressed() const noexcept { return drawn; }

    /** The left edge (in the pad) from which the key is hit in the zone above
        the black keys' bottom. */
    int hitLeft = 0;
    float scale = 1.0f;

    void paint (juce::Graphics&) override;
    void timerCallback() override;

    static constexpr int pressRepaintMs = 20;
    static constexpr int releaseRepaintMs = 30;

private:
    MidiCntrState& engine;
    const int index;
    const int kind;
    bool sounding = false;
    bool drawn = false;
    int lastVelocity = 0;
    int sentNote = 0;
    int sentChannel = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoKey)
};
