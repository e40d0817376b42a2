#pragma once

#include "widgets/SkinGeometry.h"

#include <juce_graphics/juce_graphics.h>

class MidiCntrState;

/** The images the pages share: the two knob strips (55 frames each) and the
    knob base, with the knob drawing, the fader cap and the four piano-key
    images. Each image is fetched at its first use, never at construction
    (a host that only scans the plug-in must decode nothing), and kept.
    Message thread only. */
class StsResor
{
public:
    StsResor();
    ~StsResor();

    /** The engine's holder, created at the first call; every page of every
        editor of that instance shares it. Message thread. */
    static StsResor& of (MidiCntrState& engine);

    /** Knob frame `frame` (0 to 54) of the normal or the alternate strip over
        its base. Every coordinate and size is multiplied by scale and then
        truncated: the base's top-left 47 x 47 at ((x + 10) s, y s), the
        46 x 46 frame at (x s, y s - 14 s). */
    void drawKnob (juce::Graphics& g, int x, int y, int frame, bool alternate, float scale);

    const juce::Image& getFaderCap();
    const juce::Image& getWhiteKey (bool pressed);
    const juce::Image& getBlackKey (bool pressed);

private:
    const juce::Image& image (SkinGeometry::ImageId id);

    struct Slot
    {
        juce::Image image;
        bool loaded = false;
    };

    static constexpr SkinGeometry::ImageId ids[] = {
        SkinGeometry::ImageId::knobStrip,
        SkinGeometry::ImageId::knobStripAlternate,
        SkinGeometry::ImageId::knobBase,
        SkinGeometry::ImageId::faderCap,
        SkinGeometry::ImageId::whiteKeyUp,
        SkinGeometry::ImageId::whiteKeyDown,
        SkinGeometry::ImageId::blackKeyUp,
        SkinGeometry::ImageId::blackKeyDown,
    };

    Slot slots[std::size (ids)];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StsResor)
};
