// The MIDI setup window and the transfer panel it opens.

#include "editor/MainComp.h"

#include "engine/MIDI_PORTS_Control.h"
#include "engine/MidiCntrState.h"

void MainComp::showMidiSetup (bool on)
{
    // A request for the state already held only syncs the shown flag. With on, the present window
    // is kept; with off, there is none to remove.
    if (on == (midiSetupWindow != nullptr))
    {
        midiSetupShown = on;
        return;
    }

    if (on)
    {
        // The window is built anew on each opening and laid over the whole editor on the window
        // layer. Both its commands and its latency panel's changes are listened to.
        midiSetupWindow = std::make_unique<MIDI_Setup> (engine);
        layers.add (*midiSetupWindow, EditorLayers::windowLayer);
        midiSetupWindow->addListener (this);
        midiSetupWindow->setBounds (getLocalBounds());
        layers.show (*midiSetupWindow);
        midiSetupWindow->latencyPanel.addChangeListener (this);
        midiSetupShown = true;
        engine.requestIdentity();
    }
    else
    {
        engine.loadPortNames (1);
        midiSetupShown = false;
        // The window is hidden at once but deleted only after the current notification returns,
        // since the OK command reaches here from inside the window's own callback.
        midiSetupWindow->setVisible (false);
        deleteAfterNotification (std::move (midiSetupWindow));
    }
}

void MainComp::midiSetupChanged (int code, int value)
{
    // Commands that arrive while the window is marked hidden are ignored.
    if (midiSetupShown)
        handleMidiSetupCommand (code, value);
}

void MainComp::handleMidiSetupCommand (int code, int value)
{
    switch (code)
    {
        case MIDI_Setup::thruHostToOutCode:
        case MIDI_Setup::clockCode:
        case MIDI_Setup::thruInToHostCode:
        case MIDI_Setup::programChangeAutomationCode:
            // A value of 1 turns the option on; any other value turns it off.
            setMidiOption (code, value == 1);
            engine.requestIdentity();
            engine.settingsFile (1);
            break;
        case MIDI_Setup::okCode:
            showMidiSetup (false);
            engine.requestIdentity();
            break;
        case MIDI_Setup::inputPortCode:
        case MIDI_Setup::outputPortCode:
            choosePort (code == MIDI_Setup::inputPortCode, value);
            engine.requestIdentity();
            engine.settingsFile (1);
            break;
        case MIDI_Setup::receiveDataCode:
            showMidiSetup (false);
            engine.settingsFile (1);
            // The setup window closes before the transfer panel opens. While the panel is up,
            // runTopBarCommand ignores every command.
            showTransferDialog (MIDI_Setup::receiveDataCode);
            break;
        default:
            break;
    }
}

void MainComp::setMidiOption (int code, bool on)
{
    switch (code)
    {
        case MIDI_Setup::thruHostToOutCode:
            engine.forwardHostMidi = on;
            // Each option is set both on the engine and in its settings item, so the two stay
            // matched.
            engine.settings.setFlag (SettingsFile::forwardHostMidiItem, on);
            break;
        case MIDI_Setup::clockCode:
            engine.sendClock = on;
            engine.settings.setFlag (SettingsFile::sendClockItem, on);
            break;
        case MIDI_Setup::thruInToHostCode:
            engine.copyInstrumentMidiToHost = on;
            engine.settings.setFlag (SettingsFile::copyInstrumentMidiToHostItem, on);
            break;
        case MIDI_Setup::programChangeAutomationCode:
            engine.programChangeViaAutomation = on;
            engine.settings.setFlag (SettingsFile::programChangeViaAutomationItem, on);
            break;
        default:
            break;
    }
}

void MainComp::choosePort (bool isInput, int index)
{
    // Without a ports object nothing is renamed, opened or closed, and the window is not updated.
    if (engine.ports == nullptr)
        return;

    auto& ports = *engine.ports;
    auto& backend = engine.getMidiBackend();
    const auto devices = isInput ? backend.getAvailableInputs() : backend.getAvailableOutputs();
    // Name item 0 holds the input's name, item 1 the output's.
    const int nameItem = isInput ? 0 : 1;

    // Index 0 means NONE, and 1 to N pick device index - 1, so 2 names the second listed device.
    // An index past the list leaves the stored name as it was.
    if (index == 0)
        engine.portNames.setName (nameItem, "NONE");
    else if (index >= 1 && index <= devices.size())
        engine.portNames.setName (nameItem, devices[index - 1].name);

    // "NONE" closes the port of either direction: an output left open would
    // go on sending to a device the user has just turned away from.
    const int selected = isInput ? ports.getSelectedInput() : ports.getSelectedOutput();
    // An open input is closed on every choice, an open output only on index 0.
    if (selected >= 0 && (isInput || index == 0))
        ports.closePort (isInput, selected);

    if (index > 0)
    {
        // The device list is refreshed before the port is opened by its position counted from 0.
        ports.updateDeviceList (isInput);
        engine.openPort (isInput, index - 1);
    }

    if (midiSetupWindow != nullptr)
    {
        midiSetupWindow->showPort (isInput, index, isInput ? ports.isInputOpen() : ports.isOutputOpen());
        midiSetupWindow->repaint();
    }
}

void MainComp::showTransferDialog (int direction)
{
    // A second request while the panel is up does nothing, so only one panel exists at a time.
    if (transferShown)
        return;

    transferPanel = std::make_unique<RecTrn> (engine, &layers);
    layers.add (*transferPanel, EditorLayers::windowLayer);
    transferPanel->addChangeListener (this);
    // The direction is set after construction and before the panel is shown.
    transferPanel->direction = direction;
    transferPanel->setBounds (transferPanelArea());
    layers.show (*transferPanel);
    transferShown = true;

    // Escape closes it.
    transferPanel->grabKeyboardFocus();
}

// jmax holds the height at 0 when the editor is shorter than the top bar.
juce::Rectangle<int> MainComp::transferPanelArea() const
{
    // What lies below the top bar: a panel reaching past the editor's bottom
    // would lay its buttons out where nobody can reach them.
    return { 0, headerHeight, getWidth(), juce::jmax (0, getHeight() - headerHeight) };
}
