#pragma once

#include <functional>
#include <vector>

namespace juce
{
class Component;
}
class VanticAudioProcessorEditor;

/** The editor states the screenshot tool captures. Each starts from a fresh
    processor opening its first editor at one of the sizes. */
namespace ScreenshotStates
{
struct State
{
    const char* name;

    /** Brings the freshly opened editor into the state. */
    std::function<void (VanticAudioProcessorEditor&)> enter;

    /** Whether the editor shows what the state is about: the capture waits
        for it, lets the editor settle, and fails when it no longer holds.
        What ends on a timer (the first About overlay, the note player's
        message) is held by the capture until it is taken. */
    std::function<bool (VanticAudioProcessorEditor&)> isShowing;

    /** Undoes what must not outlive the capture (a held note). */
    std::function<void (VanticAudioProcessorEditor&)> leave;

    /** A window of the editor's own that the state opens beside it, captured
        too; none when empty. */
    std::function<juce::Component*(VanticAudioProcessorEditor&)> window = {};

    /** The page still stands in for one to come and shows little more than
        its name: its area is not held to having ink. */
    bool standIn = false;
};

const std::vector<State>& all();
} // namespace ScreenshotStates
