#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** A channel's strip on the CONTROLS page: a small picture of its faders,
    with an LED bar beside each, and of its pitch and modulation wheels. A
    press anywhere on it sends a change message (the page then shows the
    channel). Message thread only. */
class ChannelCntrClass : public juce::Component,
                         public juce::ChangeBroadcaster
{
public:
    /** Elements: 0..8 the faders, 11 the pitch wheel, 12 the modulation
        wheel; 9 and 10 are unused. */
    static constexpr int numElements = 13;
    static constexpr int numFaders = 9;
    static constexpr int pitchWheelElement = 11;
    static constexpr int modWheelElement = 12;

    /** The faders' x in unscaled strip pixels; the first four stand outside
        the strip, like the page's four off-page slots of each kind. */
    static constexpr std::array<int, numFaders> faderX { -1000, -1000, -1000, -1000, 74, 88, 102, 116, 130 };

    explicit ChannelCntrClass (int channel);
    ~ChannelCntrClass() override;

    /** Stores a value for an element as a byte and repaints that element's
        area only; an element outside 0..12 is ignored. */
    virtual void setValue (int element, int value);

    /** The stored byte, read as signed. */
    int getValue (int element) const noexcept { return element >= 0 && element < numElements ? (int) values[(size_t) element] : 0; }

    int getChannel() const noexcept { return channel; }

    /** The page sets it to half its own scale. */
    void setScale (float newScale) noexcept { scale = newScale; }
    float getScale() const noexcept { return scale; }

    //==============================================================================
    /** The LED bar frame for a value read as a signed byte: 0 up to 1, then
        one more lit segment every 14, all ten at 127. */
    static int ledFrameFor (int value) noexcept;

    /** Where a fader's thumb and a wheel's marker stand for a value. */
    int thumbY (int value) const noexcept;
    int markerY (int value) const noexcept;

    /** The area a value change of the element repaints, clipped to the
        strip (empty for an element drawn outside it or not drawn at all). */
    juce::Rectangle<int> elementArea (int element) const;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

private:
    void loadImages();
    void paintFader (juce::Graphics&, int element);
    void paintMarker (juce::Graphics&, int element, int x);

    int channel;
    float scale = 1.0f;
    std::array<juce::int8, numElements> values {};

    juce::Image background, thumb, marker, ledBar;
    bool imagesLoaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelCntrClass)
};
