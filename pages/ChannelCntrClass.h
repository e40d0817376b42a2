#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** A channel's small picture on the CONTROLS page: its nine faders and its
    two wheels as they stand. Message thread only. */
class ChannelCntrClass : public juce::Component
{
public:
    /** Elements: 0..8 the faders, 11 the pitch wheel, 12 the modulation
        wheel. */
    static constexpr int numElements = 13;
    static constexpr int pitchWheelElement = 11;
    static constexpr int modWheelElement = 12;

    ChannelCntrClass();
    ~ChannelCntrClass() override;

    /** Stores a value (clamped to 0..127) for an element and repaints that
        element's area; an element outside 0..12 is ignored. */
    virtual void setValue (int element, int value);

    int getValue (int element) const noexcept { return element >= 0 && element < numElements ? values[(size_t) element] : 0; }

    void paint (juce::Graphics&) override;

private:
    juce::Rectangle<int> elementArea (int element) const;

    std::array<int, numElements> values {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelCntrClass)
};
