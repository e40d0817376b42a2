// Page switching: the openers, parking, the return to the page before, the
// playing mode's tabs and the About overlay.

#include "editor/MainComp.h"

#include "engine/MidiCntrState.h"
#include "plugin/VanticAudioProcessor.h"

namespace
{
// Parked pages wait off-screen, each at a place of its own.
const juce::Point<int> mixerParking { -4000, 50 };
const juce::Point<int> controlsParking { -2000, -2000 };
const juce::Point<int> programParking { -3600, -3000 };
const juce::Point<int> setupParking { -3800, -3000 };
} // namespace

void MainComp::showPage (int command, bool on, int objectType, int channel, int number)
{
    juce::ignoreUnused (objectType, channel);

    if (command == keyboardPage)
    {
        engine.keyboardShown = on;
        if (! on)
            keyboard->placeAt (pulledUpKeyboardTop(), juce::jmax (0, getWidth() - 2 * woodWidth), keyboardHeight);
        layoutChildren();
        keyboard->setVisible (engine.keyboardShown);
        return;
    }

    if (command == midiSetupPage)
    {
        showMidiSetup (on);
        return;
    }

    if (command == aboutPage)
    {
        if (on)
            openAbout (number);
        else
            closeAbout();
        return;
    }

    // A page's own close goes back to the page before it; the sweep parks
    // the others and no more, for a page it brought back would stay up
    // behind the page being opened.
    const int pageId = pageIdOf (command, objectType);
    closeOpenPages (on ? 0 : pageId);

    if (command == closeAllPages)
        return;

    switch (pageId)
    {
        case 0:
            break;
        case controlsPageCommand:
            showControls (on);
            break;
        case mixerPageCommand:
            showMixer (on);
            break;
        case programPageCommand:
            showProgramSelector (on, channel, number);
            break;
        case setupPageCommand:
            showSetupSelector (on, channel);
            break;
        case FxcSelClass::pageId:
            showFxChainSelector (on, objectType, channel, number);
            break;
        default:
            showSelector ((SelectorIndex) selectorIndexOfPage (pageId), on, channel, number);
            break;
    }
}

void MainComp::parkPage (int pageId)
{
    switch (pageId)
    {
        case controlsPageCommand:
            showControls (false);
            break;
        case mixerPageCommand:
            showMixer (false);
            break;
        case programPageCommand:
            park (*programPage, programPage->home, programParking);
            break;
        case setupPageCommand:
            showSetupSelector (false, 0);
            break;
        case FxcSelClass::pageId:
            fxChainPage->setVisible (false);
            fxChainPage->setBounds (FxcSelClass::parkingX, FxcSelClass::parkingY, parkedSize, parkedSize);
            // Its own CLOSE may be what asked: it goes once that has returned.
            deleteAfterNotification (std::move (fxChainPage));
            break;
        default:
            if (const int index = selectorIndexOfPage (pageId); index >= 0)
                selectorPages[(size_t) index]->close();
            break;
    }
}

void MainComp::closeOpenPages (int exceptPageId)
{
    for (const int pageId : pageIds)
        if (pageId != exceptPageId && isOpen (pageOf (pageId)))
            parkPage (pageId);

    layers.restack();
}

void MainComp::makeCurrent (int pageId)
{
    // A page that goes back by itself, opened over another such page, takes
    // over that one's page before: going back to the other would make this
    // one the other's page before, and closing the two would go from one to
    // the other for ever.
    if (goesBackWhenClosed (pageId) && goesBackWhenClosed (engine.currentPageId))
        engine.currentPageId = pageId;
    else
        engine.setCurrentPage (pageId);
}

void MainComp::showSelector (SelectorIndex index, bool on, int channel, int number)
{
    auto& page = selectorPages[(size_t) index];
    if (page == nullptr)
    {
        page = pageFactory.makeSelectorPage (pageObjectTypeOf (index), engine);
        if (page == nullptr)
            return;
        layers.add (*page, EditorLayers::pageLayer);
        page->addChangeListener (this);
    }

    const int pageId = page->getMember().pageId;
    if (on)
    {
        page->open (channel, number);
        const auto area = pageArea (pageId);
        page->showPage (area.getX(), area.getY(), area.getWidth(), area.getHeight());
        makeCurrent (pageId);
        layers.bringToFront (*page);
    }
    else if (isOpen (page.get()))
    {
        // Only a page on screen closes: a second close would take the page
        // it went back to for the one before and reopen itself.
        parkPage (pageId);
        returnToPage (engine.previousPageId);
    }

    layers.restack();
}

void MainComp::showFxChainSelector (bool on, int slotKind, int channel, int chainId)
{
    if (on)
    {
        if (fxChainPage == nullptr)
        {
            fxChainPage = std::make_unique<FxcSelClass> (engine);
            layers.add (*fxChainPage, EditorLayers::pageLayer);
            fxChainPage->addChangeListener (this);
        }

        fxChainPage->makeList (channel, slotKind);
        const auto area = pageArea (FxcSelClass::pageId);
        fxChainPage->showPage (channel, slotKind, area.getX(), area.getY(), area.getWidth(), area.getHeight(), chainId);
        makeCurrent (FxcSelClass::pageId);
        layers.bringToFront (*fxChainPage);
    }
    else if (fxChainPage != nullptr)
    {
        // A page already hidden goes too, but it was left before: only one
        // on screen goes back.
        const bool wasOpen = isOpen (fxChainPage.get());
        parkPage (FxcSelClass::pageId);
        if (wasOpen)
            returnToPage (engine.previousPageId);
    }

    layers.restack();
}

void MainComp::showVoiceInfo (bool on, int channel)
{
    if (on)
    {
        if (voiceInfoPage == nullptr)
        {
            voiceInfoPage = std::make_unique<VinfoPclass> (engine);
            layers.add (*voiceInfoPage, EditorLayers::pageLayer);
            voiceInfoPage->addChangeListener (this);
        }

        // Its CLOSE sits 20 px lower than the other pages' area reaches.
        voiceInfoPage->setBounds (contentBounds().withHeight (juce::jmax (0, getHeight() - headerHeight)));
        voiceInfoPage->setChannel (channel);
        voiceInfoPage->setVisible (true);
        layers.bringToFront (*voiceInfoPage);
        voiceInfoPage->repaint();
    }
    else if (voiceInfoPage != nullptr)
    {
        voiceInfoPage->setVisible (false);
        voiceInfoPage->setBounds (-4000, -3000, parkedSize, parkedSize);
    }
}

void MainComp::showKeymapSelector (bool on, int channel, int number)
{
    showSelector (keymapSelector, on, channel, number);
}

void MainComp::showVelocityPatternSelector (bool on, int channel, int number)
{
    showSelector (velocityPatternSelector, on, channel, number);
}

void MainComp::showIntonationSelector (bool on, int channel, int number)
{
    showSelector (intonationSelector, on, channel, number);
}

void MainComp::showShiftPatternSelector (bool on, int channel, int number)
{
    showSelector (shiftPatternSelector, on, channel, number);
}

void MainComp::showSongSelector (bool on, int channel, int number)
{
    showSelector (songSelector, on, channel, number);
}

void MainComp::showAlgorithmSelector (bool on, int channel, int number)
{
    showSelector (algorithmSelector, on, channel, number);
}

void MainComp::park (juce::Component& page, juce::Rectangle<int>& home, juce::Point<int> place)
{
    home = page.getBounds();
    page.setVisible (false);
    page.setBounds (place.x, place.y, parkedSize, parkedSize);
}

void MainComp::showMixer (bool on)
{
    if (on)
    {
        placePage (mixerPageCommand);
        mixerPage->setVisible (true);
        makeCurrent (mixerPageCommand);
    }
    else if (isOpen (mixerPage.get()))
    {
        park (*mixerPage, mixerPage->home, mixerParking);
    }

    redrawMixerProgramRows();
    layers.restack();
}

void MainComp::showControls (bool on)
{
    if (controlsPage == nullptr)
    {
        controlsPage = pageFactory.makeControlsPage (processor);
        layers.add (*controlsPage, EditorLayers::pageLayer);
        controlsPage->addChangeListener (this);
    }

    if (on)
    {
        controlsPage->selectChannel (0);
        placePage (controlsPageCommand);
        makeCurrent (controlsPageCommand);
        controlsPage->setVisible (true);
        controlsPage->refreshAll();
    }
    else if (isOpen (controlsPage.get()))
    {
        park (*controlsPage, controlsPage->home, controlsParking);
    }

    layers.restack();
}

void MainComp::showProgramSelector (bool on, int channel, int program)
{
    const bool programMode = engine.model.instrumentMode.load() == programModeValue;

    if (programPage == nullptr)
    {
        programPage = pageFactory.makeProgramPage (processor);
        layers.add (*programPage, EditorLayers::pageLayer);
        programPage->addListener (this);
    }

    if (on)
    {
        auto& list = programPage->getProgPanel();
        auto& grid = list.getGrid();
        grid.subId = channel;
        grid.gridId = programObject;
        list.filterType = GridListType::notEmpty;
        list.filterArgument = 0;
        grid.setContent (GridListType::notEmpty, 0);
        grid.selectByKey (program, false);

        const auto area = pageArea (programPageCommand);
        programPage->showPage (channel, area.getX(), area.getY(), area.getWidth(), area.getHeight());

        if (programMode)
        {
            // The strips' header row, with the channel buttons, shows above
            // the page now open.
            placePage (mixerPageCommand);
            mixerPage->setVisible (true);
            makeCurrent (mixerPageCommand);
        }

        makeCurrent (programPageCommand);
        layers.bringToFront (*programPage);
    }
    else if (isOpen (programPage.get()))
    {
        parkPage (programPageCommand);
        if (programMode)
            showMixer (true);
    }

    layers.restack();
}

void MainComp::showSetupSelector (bool on, int channel)
{
    if (setupPage == nullptr)
    {
        setupPage = pageFactory.makeSetupPage (engine);
        layers.add (*setupPage, EditorLayers::pageLayer);
        setupPage->addListener (this);
    }

    if (on)
    {
        showMixer (false);

        auto& grid = setupPage->getGrid();
        grid.subId = channel;
        grid.gridId = setupObject;
        setupPage->filterType = GridListType::notEmpty;
        setupPage->filterArgument = 0;
        grid.setContent (GridListType::notEmpty, 0);

        const auto area = pageArea (setupPageCommand);
        setupPage->showPage (area.getX(), area.getY(), area.getWidth(), area.getHeight());
        // Made current, a selector page closed over it comes back to it.
        makeCurrent (setupPageCommand);
        layers.bringToFront (*setupPage);
    }
    else if (isOpen (setupPage.get()))
    {
        park (*setupPage, setupPage->home, setupParking);
    }

    layers.restack();
}

void MainComp::returnToPage (int pageId)
{
    // The effect-chain page is deleted at each close: it has nothing to come
    // back to.
    auto* page = pageOf (pageId);
    if (page == nullptr || pageId == FxcSelClass::pageId)
        return;

    // With what it showed when it was left, in the present size: the editor
    // may have been resized while another page was open.
    placePage (pageId);
    page->setVisible (true);

    // In Program mode the strips' header row comes back above the program
    // page, as its opener shows it.
    if (pageId == programPageCommand && engine.model.instrumentMode.load() == programModeValue)
    {
        placePage (mixerPageCommand);
        mixerPage->setVisible (true);
    }

    makeCurrent (pageId);
    layers.bringToFront (*page);
    layers.restack();
}

void MainComp::selectMode (int mode)
{
    chosenMode = mode;

    if (mode == multiMode || mode == programModeValue)
    {
        processor.setInstrumentMode (mode);
        setTabsLit (mode);

        if (mode == multiMode)
        {
            showPage (setupPageCommand, true, setupObject, 0, 0);
        }
        else
        {
            const int c = juce::jlimit (0, 15, engine.currentChannel.load() - 1);
            const int program = engine.parameterTable.value (programRowOf (c));
            showPage (programPageCommand, true, programObject, c, juce::jmax (1, program));
        }
    }

    layers.restack();
}

void MainComp::setTabsLit (int mode)
{
    // A tab is repainted only when its state changes.
    auto& programTab = topBar->getTab (AppBar::programTab);
    auto& multiTab = topBar->getTab (AppBar::multiTab);
    if (programTab.lit != (mode == programModeValue))
        programTab.setLit (mode == programModeValue);
    if (multiTab.lit != (mode == multiMode))
        multiTab.setLit (mode == multiMode);
}

void MainComp::redrawMixerProgramRows()
{
    for (int c = 0; c < ChMixerComp::numStrips; ++c)
        mixerPage->showProgram (programRowOf (c), engine.parameterTable.value (programRowOf (c)));
}

void MainComp::openAbout (int closeAfterMs)
{
    // A second opening replaces the first overlay rather than stacking one
    // over it.
    closeAbout();

    aboutShowing = true;
    aboutOverlay = std::make_unique<AboutPanel> (engine, closeAfterMs);
    layers.add (*aboutOverlay, EditorLayers::aboutLayer);
    aboutOverlay->setBounds (getLocalBounds());
    aboutOverlay->addChangeListener (this);
    layers.show (*aboutOverlay);
    aboutOverlay->enterModalState (true, nullptr, false);
}

void MainComp::closeAbout()
{
    if (aboutOverlay == nullptr)
        return;

    aboutShowing = false;
    AboutPanel::closeAndDelete (aboutOverlay);
    placeWoodSides();
}
