#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A component whose paint runs the test's drawing code, for snapshots of a
    drawing helper as a widget would call it. */
struct PaintProbe : public juce::Component
{
    PaintProbe (int width, int height, std::function<void (juce::Graphics&)> drawing)
        : draw (std::move (drawing))
    {
        setSize (width, height);
    }

    void paint (juce::Graphics& g) override { draw (g); }

    std::function<void (juce::Graphics&)> draw;
};
