#pragma once

#include "editor/AppSetBarBut.h"
#include "widgets/StsBut.h"
#include "widgets/WinMovCan.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

class MidiCntrState;

/** The editor's top bar: seven tabs and the menu button. Every click (and
    every drag step on the bar itself) becomes one command in `command`,
    announced by a change message. Clicks handed over together (a
    touchpad's taps, or clicks on a loaded machine) all come before the
    first message runs, and the messages merge: so every command also waits
    in order until the editor takes it (takeCommands) and acts. */
class AppBar : public juce::Component,
               public juce::ChangeBroadcaster,
               private stsbutListener,
               private juce::ChangeListener
{
public:
    /** The tabs in the order of the bar's list. */
    enum TabRole
    {
        programTab,
        multiTab,
        midiTab,
        keysTab,
        mixerTab,
        controlsTab,
        aboutTab,
        tabCount
    };

    /** A drag on the bar itself; the editor does nothing with it. */
    static constexpr int dragCommand = 123;

    explicit AppBar (MidiCntrState& engine);
    ~AppBar() override;

    /** The tab of a role, for lighting PROGRAM and MULTI. */
    StsBut& getTab (TabRole role) { return *tabs[(size_t) role]; }

    AppSetBarBut& getMenuButton() noexcept { return menuButton; }
    WinMovCan& getWindowTools() noexcept { return windowTools; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDrag (const juce::MouseEvent&) override;

    /** The last command. */
    int command = 0;

    /** The commands since the last call, oldest first. */
    std::vector<int> takeCommands() { return std::exchange (commandsNotTaken, {}); }

private:
    void announce (int newCommand);

    void stsbutClicked (StsBut* button, int buttonId) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    MidiCntrState& engine;
    AppSetBarBut menuButton;
    WinMovCan windowTools { true, true, true };
    std::array<std::unique_ptr<StsBut>, tabCount> tabs;
    std::vector<int> commandsNotTaken;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppBar)
};
