#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The small keyboard picture above the on-screen keyboard that chooses its
    octave: a press or drag picks the octave under the pointer (0 to 6) and
    sends a change message; the part of the picture outside the five octaves
    and one note that the keys reach is dimmed. */
class OctaveKeyClass : public juce::Component,
                       public juce::ChangeBroadcaster
{
public:
    /** Starts at the given octave (clamped to 0..6). */
    explicit OctaveKeyClass (int startOctave = 3);
    ~OctaveKeyClass() override;

    /** The strip's drawn width and height at its scale. */
    int stripWidth() const noexcept;
    int stripHeight() const noexcept;

    int getFirstNote() const noexcept { return firstNote; }
    int getOctave() const noexcept { return firstNote / 12; }

    /** The first note that a press at x (in the strip) chooses. */
    int firstNoteAt (int x) const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** The panel's scale times 0.7. */
    float scale = 0.7f;

private:
    void chooseAt (int x);

    int firstNote;
    juce::Image strip;
    bool stripLoaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OctaveKeyClass)
};
