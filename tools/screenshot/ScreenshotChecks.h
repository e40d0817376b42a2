#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** What a musician would notice first in a captured editor: a page that
    shows nothing, a tab without a readable caption. */
namespace ScreenshotChecks
{
struct Tab
{
    juce::String name; // the tab's role, whatever its caption reads
    juce::Rectangle<int> bounds; // the whole tab, in editor coordinates
    juce::Rectangle<int> captionArea; // inside the tab's box, clear of its outline
    juce::Colour captionColour; // the colour the caption is drawn in now
};

/** One capture and where things stood in it, in editor coordinates. */
struct Frame
{
    juce::Image image;
    bool aboutShowing = false;
    bool midiSetupShowing = false; // its shade lies over the bar too
    bool receiveDialogShowing = false; // its veil lies over the bar too
    bool standInPage = false; // a page that still shows only its name
    bool hostIsLogic = false; // as this process's host was recognised
    bool latencyModeShown = false; // the MIDI setup window's latency mode
    juce::Rectangle<int> keyboard; // empty while the keyboard is hidden
    juce::Rectangle<int> topBar;
    std::vector<Tab> tabs;

    /** A window of the editor's own beside it (the library window), empty
        when the state has none. */
    juce::Image window;
};

/** Where the MIXER, CONTROLS and multi pages stand in a w x h editor. */
juce::Rectangle<int> pageArea (int w, int h);

/** The share (0..1) of the area's pixels that differ from its most frequent
    colour by more than the slightest shading. */
double inkShare (const juce::Image& image, juce::Rectangle<int> area);

/** Pixels of the area within a small distance of the colour in every
    channel. */
int pixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour);

/** Everything wrong with the frame, one line each; empty when it passes.
    `checked` receives one line telling what was looked at and what was
    skipped. */
std::vector<juce::String> problems (const Frame& frame, juce::String& checked);
} // namespace ScreenshotChecks
