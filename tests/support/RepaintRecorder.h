#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Records the areas a component is asked to repaint, its children's repaints
    included (a child's repaint reaches its parent in the parent's
    coordinates, and a component with a cached image hands every repaint to
    it first). Needs no window. The component owns the recorder once it is
    attached; the component and its children must be visible. */
struct RepaintRecorder : public juce::CachedComponentImage
{
    static RepaintRecorder& attachTo (juce::Component& component)
    {
        auto* recorder = new RepaintRecorder (component);
        component.setCachedComponentImage (recorder);
        recorder->areas.clear();
        return *recorder;
    }

    void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, true); }

    bool invalidateAll() override
    {
        areas.push_back (owner.getLocalBounds());
        return true;
    }

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return true;
    }

    void releaseResources() override {}

    std::vector<juce::Rectangle<int>> areas;

private:
    explicit RepaintRecorder (juce::Component& c)
        : owner (c)
    {
    }

    juce::Component& owner;
};
