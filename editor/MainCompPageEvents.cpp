// What the children report: the program and multi pages' picks, the pages'
// and the keyboard's change messages, and the top bar's commands.

#include "editor/MainComp.h"

#include "engine/InstrumentProtocol.h"
#include "engine/MIDI_PORTS_Control.h"
#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"
#include "plugin/VanticAudioProcessor.h"

namespace
{
// Codes of the page lists' words and the strips' touches.
constexpr int previewCode = 7;
constexpr int stripTouchedCode = 12;
constexpr int closeCode = 13;
constexpr int commitCode = 14;
constexpr int hideCode = 15;
constexpr int voiceInfoCode = 16;
constexpr int writeCode = 20;
constexpr int writeAsCode = 21;

// The type of the bank whose records feed the setup page's display.
constexpr int mainSetupBankType = 155;

// The veil over a zone row that is off.
constexpr int veilLeft = 25;
// The veil covers 564 by 26 pixels from x 25; its top comes from the row's position.
constexpr int veilWidth = 564;
constexpr int veilHeight = 26;
} // namespace

void MainComp::programSelectorEvent (juce::uint64 word)
{
    const int code = PanelEventWord::code (word);
    const int type = PanelEventWord::pageObjectType (word);
    const int c = PanelEventWord::channel (word);
    const int v = PanelEventWord::value (word);
    const int programRow = programRowOf (c);
    const auto& table = engine.parameterTable;

    // Loads into the channel the table gives for this channel's program row, falling back to the
    // word's own channel when that row is unknown.
    const auto loadLocally = [&]
    { engine.loadProgramToChannel (v, table.contains (programRow) ? table.channel (programRow) : c); };

    if (code == previewCode && type == programObject)
    {
        loadLocally();
        // The program number is split into bank and number at 128 programs a bank, so 300 gives
        // bank 2, number 44.
        engine.queueHostParameterChange (ParameterTable::mixerRowOf (c, MixerRow::programBank), v / 128);
        engine.queueHostParameterChange (ParameterTable::mixerRowOf (c, MixerRow::programNumber), v % 128);
        if (isOpen (programPage.get()))
            programPage->requestReload (c, v);
    }
    else if (code == closeCode)
    {
        showPage (programPageCommand, false, programObject, c, v);
    }
    else if (code == voiceInfoCode)
    {
        showVoiceInfo (true, c);
    }
    else if (code == commitCode)
    {
        if (type == programObject)
        {
            loadLocally();
            engine.pushParameterEvent (programRow, v);
            if (isOpen (programPage.get()))
                programPage->requestReload (c, v);
        }
        else
        {
            // Only rows of the 16 mixer strips.
            const int row = ParameterTable::mixerRowOf (c, PanelEventWord::id (word));
            // mixerRowOf (numStrips, 0) is the first row past the last strip. Rows from that point
            // on, and negative ones, are ignored.
            if (row >= 0 && row < ParameterTable::mixerRowOf (ChMixerComp::numStrips, 0))
                drawMixerRow (row, v);
        }
    }
}

void MainComp::setupSelectorEvent (juce::uint64 word)
{
    const int code = PanelEventWord::code (word);
    const int v = PanelEventWord::value (word);

    // A preview tells the host the bank and number, while a commit pushes one parameter event.
    // Both load the setup and redraw the page.
    if (code == previewCode)
        applySetupSelection (v, true);
    else if (code == commitCode)
        applySetupSelection (v, false);
    else if (code == closeCode)
        showPage (setupObject, false, PanelEventWord::pageObjectType (word), PanelEventWord::channel (word), v);
}

void MainComp::applySetupSelection (int number, bool preview)
{
    if (preview)
    {
        // The same split as for programs applies: 130 gives bank 1, number 2.
        engine.queueHostParameterChange (ParameterTable::globalRowOf (GlobalRow::multiBank), number / 128);
        engine.queueHostParameterChange (ParameterTable::globalRowOf (GlobalRow::multiNumber), number % 128);
    }
    else
    {
        engine.pushParameterEvent (ParameterTable::globalRowOf (GlobalRow::multi), number);
    }

    auto& model = engine.model;
    // Number 0 loads nothing into the multi; the page below is still redrawn from what the multi
    // holds.
    if (number > 0)
        model.setupBank->loadSetup (number, *model.multi);

    if (! isOpen (setupPage.get()))
        return;

    // Without a bank of that type, the display keeps its last program.
    if (const auto* bank = model.bankForType (mainSetupBankType))
    {
        setupPage->getDisplay().setProgram (number, bank->getRecordByte (number, bank->getCategoryOffset()),
                                            bank->getRecordByte (number, bank->getSubtypeOffset()), bank->getRecordName (number),
                                            bank->getProgramCategory (number), {}, {});
    }

    auto& multi = *model.multi;
    // The zones are located first, so the count and the zones read below match the multi as just
    // loaded.
    multi.locateZones();
    auto& zones = setupPage->getZones();
    zones.zoneCount = multi.getZoneCount();

    for (int i = 0; i < ZonesArray::numRows; ++i)
    {
        auto& row = zones.row (i);
        // A zone the multi names but does not hold reads as zeros: program 0,
        // keys 0, and a status muted once clamped, whatever was shown before.
        const auto* zone = i < zones.zoneCount ? multi.getZone (i) : nullptr;
        const bool shown = zone != nullptr;

        if (shown)
        {
            row.status.showValue (zone->getStatus());
            row.programAssign.showValue (zone->getProgramNumber());
            row.keyLow.showValue (zone->getLowKey());
            row.keyHigh.showValue (zone->getHighKey());
            row.strip.lowKey = zone->getLowKey();
            row.strip.highKey = zone->getHighKey();
            row.strip.repaint();
        }

        // The status control stays visible on every row, and rows past the count keep their old
        // values. The other controls show only for a held zone.
        row.programAssign.setVisible (shown);
        row.keyLow.setVisible (shown);
        row.keyHigh.setVisible (shown);
        row.strip.setVisible (shown);
    }

    // A zone that is off (status other than 2) lies under a veil.
    for (int i = 0; i < ZonesArray::numRows; ++i)
    {
        auto& row = zones.row (i);
        // Status 2 marks a zone that is on. Any other status on a row within the count gets the
        // veil, placed at firstRowTop + rowPitch * i and raised above the row's controls.
        if (i < zones.zoneCount && row.status.value != 2)
        {
            row.veil.setBounds (veilLeft, ZonesArray::firstRowTop + ZonesArray::rowPitch * i, veilWidth, veilHeight);
            row.veil.setVisible (true);
            row.veil.toFront (false);
        }
        else
        {
            // A row that needs no veil has it moved to a 5-pixel square off the top-left corner
            // instead of hidden.
            row.veil.setBounds (-10, -10, 5, 5);
        }
    }

    zones.repaint();
}

//==============================================================================
void MainComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The keyboard's own controls are matched first, each compared with source by address.
    if (keyboard != nullptr)
    {
        if (source == &keyboard->getModWheel())
        {
            sendKeyboardWheel (true);
            return;
        }
        if (source == &keyboard->getPitchWheel())
        {
            sendKeyboardWheel (false);
            return;
        }
        if (source == &keyboard->getOctaveStrip())
        {
            // The octave is only stored on the engine; nothing is sent here.
            engine.keyboardOctave = keyboard->getOctaveStrip().getOctave();
            return;
        }
    }

    if (source == topBar.get())
    {
        // One message may stand for several clicks: each runs, in order.
        for (const int command : topBar->takeCommands())
            runTopBarCommand (command);
        return;
    }

    if (source == mixerPage.get())
    {
        if (! isOpen (mixerPage.get()))
            return;

        // The page's words are swapped for an empty list before any is handled, so words added
        // meanwhile wait for the next message. Each word makes its strip's channel current,
        // counting from 1, and a touch on a program opens it.
        for (const auto word : std::exchange (mixerPage->events, {}))
        {
            const int channel = PanelEventWord::channel (word);
            engine.currentChannel = channel + 1;
            if (PanelEventWord::code (word) == stripTouchedCode && PanelEventWord::pageObjectType (word) == programObject)
                openProgramFromMixer (channel);
        }
        return;
    }

    if (fxChainPage != nullptr && source == fxChainPage.get())
    {
        handleFxChainWords();
        return;
    }

    if (voiceInfoPage != nullptr && source == voiceInfoPage.get())
    {
        // A page that is not open has its words dropped unhandled.
        if (isOpen (voiceInfoPage.get()))
            handleVoiceInfoWords();
        else
            voiceInfoPage->events.clear();
        return;
    }

    for (size_t i = 0; i < selectorPages.size(); ++i)
    {
        if (selectorPages[i] != nullptr && source == selectorPages[i].get())
        {
            // Nothing on these pages acts yet: their words are dropped.
            if (isOpen (selectorPages[i].get()))
                selectorPages[i]->events.clear();
            return;
        }
    }

    if (controlsPage != nullptr && source == controlsPage.get())
    {
        if (isOpen (controlsPage.get()))
            controlsPage->events.clear();
        return;
    }

    if (libraryWindow != nullptr && source == &libraryWindow->getContent())
    {
        // Only a finished result closes the library window; other broadcasts from it are ignored.
        if (libraryWindow->getContent().result != Lib_Manager_Comp::finishedResult)
            return;

        libraryWindow->setVisible (false);
        deleteAfterNotification (std::move (libraryWindow));
        return;
    }

    if (transferPanel != nullptr && source == transferPanel.get())
    {
        if (! transferShown || transferPanel->result != RecTrn::closeResult)
            return;

        transferPanel->setVisible (false);
        deleteAfterNotification (std::move (transferPanel));
        // transferShown goes false only here, so the top bar stays inert until the panel reports
        // closeResult.
        transferShown = false;
        return;
    }

    if (aboutOverlay != nullptr && source == aboutOverlay.get())
    {
        // The overlay is still inside its own notification: it goes on the
        // next turn of the message loop.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<MainComp> (this),
                                          panel = juce::Component::SafePointer<AboutPanel> (aboutOverlay.get())]
                                         {
                                             // Both pointers are checked when the call runs. If
                                             // the editor or the overlay is gone, or another
                                             // overlay has replaced this one, nothing is closed.
                                             if (safe != nullptr && panel != nullptr && safe->aboutOverlay.get() == panel.getComponent())
                                                 safe->showPage (aboutPage, false, 0, 0, 0); });
    }
}

void MainComp::openProgramFromMixer (int channel)
{
    const auto& table = engine.parameterTable;
    const int row = programRowOf (channel);
    // The program shown is the row's value, at least 1; an unknown row gives 1.
    const int program = juce::jmax (1, table.contains (row) ? table.value (row) : 1);

    // In program mode, the instrument is sent a channel-select message for this channel before the
    // page opens.
    if (engine.model.instrumentMode.load() == programModeValue && engine.ports != nullptr)
    {
        const auto channelSelect = InstrumentProtocol::channelSelectPayload (channel);
        engine.ports->sendSysEx (channelSelect.data(), (int) channelSelect.size());
    }

    showPage (0, true, programObject, channel, program);
}

void MainComp::deleteAfterNotification (std::unique_ptr<juce::Component> child)
{
    // Forgotten at once; deleted once the notification it is inside has
    // returned (or with this component, whichever comes first).
    closingChildren.push_back (std::move (child));
    // One call is queued per child. The first to run clears the whole list, and later ones find it
    // empty.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<MainComp> (this)]
                                     {
                                         if (safe != nullptr)
                                             safe->closingChildren.clear(); });
}

void MainComp::handleFxChainWords()
{
    // Taken out first: a close below deletes the page.
    const auto words = std::exchange (fxChainPage->events, {});

    for (const auto word : words)
    {
        const int code = PanelEventWord::code (word);
        const int channel = PanelEventWord::channel (word);
        const int slot = PanelEventWord::pageObjectType (word);
        const int chain = PanelEventWord::value (word);

        if (code == previewCode || code == commitCode)
        {
            // A preview goes through the mixer's own event handling; a commit only redraws that
            // slot's mixer row with the chain value.
            if (code == previewCode)
                mixerPage->handleEvent (word, true);
            else
                mixerPage->showParameter (ParameterTable::mixerRowOf (channel, slot), chain);

            // This is checked per word because an earlier close in the same batch may already have
            // removed the page.
            if (isOpen (fxChainPage.get()))
                fxChainPage->showChain (channel, slot, chain);
        }
        else if (code == closeCode)
        {
            showFxChainSelector (false, 0, 0, 0);
        }
        else if (code == hideCode && fxChainPage != nullptr)
        {
            fxChainPage->setVisible (false);
            // A hidden page is kept, parked at a fixed spot as a parkedSize square.
            fxChainPage->setBounds (FxcSelClass::parkingX, FxcSelClass::parkingY, parkedSize, parkedSize);
        }
    }
}

void MainComp::handleVoiceInfoWords()
{
    for (const auto word : std::exchange (voiceInfoPage->events, {}))
    {
        // No write dialog exists: writing closes the page like CLOSE does.
        const int code = PanelEventWord::code (word);
        // All other codes are ignored.
        if (code == closeCode || code == writeCode || code == writeAsCode)
            showVoiceInfo (false, 0);
    }
}

void MainComp::showLibraryWindow()
{
    if (libraryWindow == nullptr)
    {
        // The window is made once and kept; later calls only bring it forward.
        libraryWindow = std::make_unique<Lib_Manager_Win> (processor);
        libraryWindow->getContent().addChangeListener (this);
    }

    // Off and on again brings it in front of the other windows.
    libraryWindow->setAlwaysOnTop (false);
    libraryWindow->setAlwaysOnTop (true);
    libraryWindow->setVisible (false);
    libraryWindow->setVisible (true);
}

void MainComp::sendKeyboardWheel (bool modulation)
{
    auto& wheel = modulation ? keyboard->getModWheel() : keyboard->getPitchWheel();
    // The wheel's float value is truncated to an int.
    const int value = (int) wheel.value;
    const int channel = engine.currentChannel.load();

    // Pitch bend is scaled by 128 to 14 bits, so 64 gives 8192.
    if (modulation)
        engine.sendModWheel (channel, value, true);
    else
        engine.sendPitchBend (channel, value * 128, true);

    // currentChannel counts from 1, so only 1 to 16 are mirrored on the controls page, as channels
    // 0 to 15.
    if (channel >= 1 && channel <= 16)
        mirrorWheelOnControls (channel - 1, modulation, value);
}

void MainComp::runTopBarCommand (int command)
{
    // The transfer panel keeps the bar inert; the MIDI setup window takes
    // any command as its close.
    if (transferShown)
        return;

    if (midiSetupShown)
    {
        showMidiSetup (false);
        return;
    }

    switch (command)
    {
        case midiCommand:
            showMidiSetup (true);
            break;
        case programCommand:
            selectMode (programModeValue);
            break;
        case multiCommand:
            selectMode (multiMode);
            break;
        case mixerCommand:
            showPage (mixerPageCommand, true, 0, 0, 0);
            break;
        case controlsCommand:
            showPage (controlsPageCommand, true, 0, 0, 0);
            break;
        case aboutCommand:
            // About and keys toggle: each asks for the opposite of its present state.
            showPage (aboutPage, ! aboutShowing, 0, 0, 0);
            break;
        case keysCommand:
            showPage (keyboardPage, ! engine.keyboardShown.load(), 0, 0, 0);
            break;
        case dragCommand:
            windowToolClicked (dragCommand);
            break;
        case menuCommand:
            showLibraryWindow();
            break;
        default:
            break;
    }
}
