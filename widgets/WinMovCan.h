#pragma once

#include "widgets/ListenerArray.h"
#include "widgets/winToolListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A strip of window tools. In its single-button form (the library window's)
    it is one close button that tells its listeners on release; the top bar
    keeps a three-button strip that stays hidden for good, so it never gets
    input and draws nothing. */
class WinMovCan : public juce::Component
{
public:
    /** Window-tool codes. Only `closeTool` is ever reported. */
    enum ToolCode
    {
        minimiseTool = 120,
        maximiseTool = 121,
        closeTool = 122
    };

    WinMovCan (bool threeButtonForm, bool shownFlag, bool quitsApplicationFlag);
    ~WinMovCan() override;

    /** Adds a listener unless it is there already. Listeners are the windows
        that own the strip, so there is no removal. */
    void addListener (winToolListener* listener);

    //==============================================================================
    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    //==============================================================================
    const bool threeButtons;
    const bool shown;
    const bool quitsApplication;
    const bool enabledStrip = true;

    bool closeHovered = false;
    int pressedCode = 0;
    int releasedCode = 0;

private:
    ListenerArray<winToolListener> listeners;
    juce::Image normalTools, highlightedTools;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WinMovCan)
};
