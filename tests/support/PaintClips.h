#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <vector>

/** The clip of every paint a test component received. On a busy machine the X
    server may expose a whole window at any time, so a test that asks what a
    child's repaint cost its parent counts only the paints confined to the
    child's area. */
struct PaintClips
{
    void record (const juce::Graphics& g) { clips.push_back (g.getClipBounds()); }

    int count() const { return (int) clips.size(); }

    int within (juce::Rectangle<int> area) const
    {
        return (int) std::count_if (clips.begin(), clips.end(), [area] (auto clip)
                                    { return area.contains (clip); });
    }

    int beyond (juce::Rectangle<int> area) const { return count() - within (area); }

    void clear() { clips.clear(); }

    std::vector<juce::Rectangle<int>> clips;
};
