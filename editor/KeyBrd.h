#pragma once

#include "editor/OctaveKeyClass.h"
#include "editor/PianoPad.h"
#include "editor/VelIndClass.h"
#include "widgets/WheelCnt.h"

#include <juce_gui_basics/juce_gui_basics.h>

class EditorLayers;
class MidiCntrState;

/** The on-screen keyboard panel that the editor pulls up over its bottom:
    the velocity indicator, the pitch and modulation wheels, the octave strip
    and the keys. Its owner places it with placeAt, shows and hides it, and
    listens to the wheels and the octave strip. The panel's top strip drags it
    up and down; dragged near the window's bottom it leaves the view. A press
    brings it to the front through the editor's layers, so that it comes in
    front of the pages and never of a window that lies over it. */
class KeyBrd : public juce::Component,
               public juce::ChangeBroadcaster
{
public:
    /** Built hidden; the octave strip starts at the engine's keyboard octave.
        Without layers a press leaves the panel where it lies. */
    explicit KeyBrd (MidiCntrState& engine, EditorLayers* layers = nullptr);
    ~KeyBrd() override;

    /** Lays the children out at their home places times the scale, for the
        panel's present width. */
    void setScale (float newScale);

    /** Places the panel at (16, top, width, height), centres the octave strip
        and fits the keys to the width. */
    void placeAt (int top, int width, int height);

    OctaveKeyClass& getOctaveStrip() noexcept { return octaveStrip; }
    WheelCnt& getPitchWheel() noexcept { return pitchWheel; }
    WheelCnt& getModWheel() noexcept { return modWheel; }
    PianoPad& getPad() noexcept { return pad; }
    VelIndClass& getVelocityIndicator() noexcept { return velocity; }

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    static constexpr int left = 16;
    static constexpr int topStripBottom = 19;

private:
    /** The height of the window the panel is dragged in. */
    int windowHeight() const;

    MidiCntrState& engine;
    EditorLayers* layers;
    float scale = 1.0f;

    VelIndClass velocity;
    PianoPad pad;
    OctaveKeyClass octaveStrip;
    WheelCnt pitchWheel { 64, true };
    WheelCnt modWheel { 0, false };

    juce::Image topStrip, wheelWell;
    bool imagesLoaded = false;

    bool dragging = false;
    int pressY = 0;
    int pressX = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyBrd)
};
