#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

class MidiCntrState;

/** The page skin: textured page backgrounds, thin picture frames and the
    pages' large framed boxes. A component only so that it lives like the
    other skin objects; it is never shown or added to a parent.

    Each set of images is fetched at its first draw, never at construction
    (a host that only scans the plug-in must decode nothing), and kept.
    Message thread only. */
class FeelAndLook : public juce::Component
{
public:
    FeelAndLook();
    ~FeelAndLook() override;

    /** The engine's skin, created at the first call; every page of every
        editor of that instance shares it. Message thread. */
    static FeelAndLook& of (MidiCntrState& engine);

    /** A framed, textured panel of w x h at (0, 0) of g. Only the alpha of
        shade counts: it is the strength of the shade overlay. The panel is
        composed offscreen and drawn with one image draw; the last few
        composed panels are kept by size and shade alpha, since pages paint
        the same few panels over and over. */
    void drawPanel (juce::Graphics& g, int w, int h, juce::Colour shade);

    /** The thin, opaque picture frame around (x, y, w, h): 2 to 6 px outside
        the sides, corners from 6 px outside to 4 px inside. */
    void drawBorder (juce::Graphics& g, int x, int y, int w, int h);

    /** The framed box filling (x, y, w, h): corners unscaled at its corners,
        edges stretched between them along its inside; the interior is left
        to the caller. */
    void drawFramedBox (juce::Graphics& g, int x, int y, int w, int h);

private:
    juce::Image composePanel (int w, int h, juce::Colour shade);

    struct ComposedPanel
    {
        int w, h;
        juce::uint8 shadeAlpha;
        juce::Image image;
    };

    /** Most recently used first. */
    std::vector<ComposedPanel> composedPanels;
    static constexpr std::size_t composedPanelsKept = 4;

    std::array<juce::Image, 10> panelImages;
    std::array<juce::Image, 8> borderImages;
    std::array<juce::Image, 8> framedBoxImages;
    bool borderImagesLoaded = false;
    bool panelImagesLoaded = false;
    bool framedBoxImagesLoaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FeelAndLook)
};
