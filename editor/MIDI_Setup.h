#pragma once

#include "editor/MIDI_SetupListener.h"
#include "editor/MIDI_Sync.h"
#include "widgets/Check_But.h"
#include "widgets/ListenerArray.h"
#include "widgets/StsBut.h"
#include "widgets/StsLabel.h"
#include "widgets/stsbutListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

/** The MIDI setup window: a shade over the whole main component with a
    framed panel holding the port boxes and their lamps, the four MIDI
    options, the latency panel, the on-line status line, RECEIVE DATA and OK.

    The window only shows and reports: every action goes to its listeners as
    a Code and a value, and the owner decides what it does. A port pick is
    reported by the device's place in the system's list at the moment of the
    pick, found by the name the box offered, so a device list that changed
    while the menu was open never opens another device. Message thread. */
class MIDI_Setup : public juce::Component,
                   public stsbutListener,
                   public juce::ChangeListener
{
public:
    /** The codes of MIDI_SetupListener::midiSetupChanged. */
    enum Code
    {
        thruHostToOutCode = 202,
        okCode = 203,
        clockCode = 206,
        thruInToHostCode = 210,
        programChangeAutomationCode = 212,
        inputPortCode = 300,
        outputPortCode = 302,
        receiveDataCode = 2012
    };

    /** Builds the children with the status line at "------", takes the port
        names, choices and lamps from the engine's port control, the check
        boxes from the engine's flags, and fills the latency panel. */
    explicit MIDI_Setup (MidiCntrState& engine);
    ~MIDI_Setup() override;

    /** Adds a listener unless it is there already; listeners outlive the
        window. */
    void addListener (MIDI_SetupListener* listener);

    /** The input names become "NONE" followed by inputs, the output names
        "NONE" followed by outputs. */
    void setPortLists (const juce::StringArray& inputs, const juce::StringArray& outputs);

    /** Shows the choice (an index into that direction's names, 0 = "NONE")
        and the lamp of one direction; the owner calls it once a port pick
        has been carried out. */
    void showPort (bool isInput, int choice, bool open);

    const juce::StringArray& getPortNames (bool isInput) const noexcept { return isInput ? inputNames : outputNames; }
    int getChoice (bool isInput) const noexcept { return isInput ? inputChoice : outputChoice; }
    bool isLampLit (bool isInput) const noexcept { return isInput ? inputLamp : outputLamp; }

    /** The port menu of the input (inputPortCode) or output (outputPortCode)
        box; with no device to offer it does not open. */
    void showPortMenu (int code);

    /** A pick from a port menu: item is the menu's item number (1 for
        "NONE", 0 for a dismissal). The name at that place in the names is
        looked up in the system's current list; a name that has gone opens
        and stores nothing. */
    void portPicked (int code, int item);

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    /** Lets clicks over the top bar through to it. */
    bool hitTest (int x, int y) override;

    void stsbutClicked (StsBut* button, int buttonId) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==============================================================================
    StsLabel statusLine;
    MIDI_Sync latencyPanel;

    Check_But clockBox;
    Check_But programChangeBox;
    Check_But thruHostToOutBox;
    Check_But thruInToHostBox;

    StsBut okButton;
    StsBut receiveButton;

    /** The panel's place in the window. */
    static constexpr int panelX = 20, panelY = 120, panelWidth = 740, panelHeight = 260;

    /** The height of the top bar, whose clicks pass through the window. */
    static constexpr int topBarHeight = 64;

private:
    void notify (int code, int value);

    MidiCntrState& engine;
    ListenerArray<MIDI_SetupListener> listeners;

    bool inputLamp = false;
    bool outputLamp = false;
    juce::StringArray inputNames { "NONE" };
    juce::StringArray outputNames { "NONE" };
    int inputChoice = 0;
    int outputChoice = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_Setup)
};
