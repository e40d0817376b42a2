// Page switching: the openers, parking, the return to the page before, the
// playing mode's tabs and the About overlay.

#include "editor/MainComp.h"

#include "engine/MidiCntrState.h"
#include "pages/AlgSelClass.h"
#include "pages/KmpSelClass.h"
#include "pages/PatInSelClass.h"
#include "pages/PatShSelClass.h"
#include "pages/PatVlSelClass.h"
#include "pages/SngSelClass.h"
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

    closeOpenPages();

    if (command == closeAllPages)
        return;

    if (command == controlsPageCommand)
        showControls (on);
    else if (command == mixerPageCommand)
        showMixer (on);
    else if (objectType == programObject)
        showProgramSelector (on, channel, number);
    else if (objectType == setupObject)
        showSetupSelector (on, channel);
    else if (objectType == MixerRow::insertChain || objectType == MixerRow::aux1Chain || objectType == MixerRow::aux2Chain)
        showFxChainSelector (on, objectType, channel, number);
    else if (const int index = selectorIndexOf (objectType); index >= 0)
        showSelector ((SelectorIndex) index, on, channel, number);
}

void MainComp::closeOpenPages()
{
    const auto closeSelector = [this] (SelectorIndex index)
    {
        if (isOpen (selectorPages[(size_t) index].get()))
            showSelector (index, false, 0, 0);
    };

    if (isOpen (controlsPage.get()))
        showControls (false);
    if (isOpen (mixerPage.get()))
        showMixer (false);
    closeSelector (algorithmSelector);
    if (isOpen (fxChainPage.get()))
        showFxChainSelector (false, 0, 0, 0);
    closeSelector (keymapSelector);
    closeSelector (intonationSelector);
    closeSelector (shiftPatternSelector);
    closeSelector (velocityPatternSelector);
    if (isOpen (programPage.get()))
        showProgramSelector (false, 0, 0);
    if (isOpen (setupPage.get()))
        showSetupSelector (false, 0);
    closeSelector (songSelector);
}

int MainComp::pageObjectTypeOf (SelectorIndex index) noexcept
{
    static constexpr int types[] = { AlgSelClass::description.pageObjectType, KmpSelClass::description.pageObjectType,
                                     PatInSelClass::description.pageObjectType, PatShSelClass::description.pageObjectType,
                                     PatVlSelClass::description.pageObjectType, SngSelClass::description.pageObjectType };
    return types[(size_t) index];
}

int MainComp::selectorIndexOf (int pageObjectType) noexcept
{
    for (int i = 0; i < selectorCount; ++i)
        if (pageObjectTypeOf ((SelectorIndex) i) == pageObjectType)
            return i;
    return -1;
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

    if (on)
    {
        page->open (channel, number);
        const auto area = programPageArea();
        page->showPage (area.getX(), area.getY(), area.getWidth(), area.getHeight());
        engine.setCurrentPage (page->getMember().pageId);
        layers.bringToFront (*page);
    }
    else if (isOpen (page.get()))
    {
        // Only a page on screen closes: a second close would take the page
        // it went back to for the one before and reopen itself.
        page->close();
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
        const auto area = contentBounds();
        fxChainPage->showPage (channel, slotKind, area.getX(), area.getY(), area.getWidth(), area.getHeight(), chainId);
        engine.setCurrentPage (FxcSelClass::pageId);
        layers.bringToFront (*fxChainPage);
    }
    else if (fxChainPage != nullptr)
    {
        fxChainPage->setVisible (false);
        fxChainPage->setBounds (FxcSelClass::parkingX, FxcSelClass::parkingY, parkedSize, parkedSize);
        // Its own CLOSE may be what asked: it goes once that has returned.
        deleteAfterNotification (std::move (fxChainPage));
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
        const auto area = contentBounds();
        mixerPage->setPageBounds (area.getX(), area.getY(), area.getWidth(), area.getHeight());
        mixerPage->setVisible (true);
        engine.setCurrentPage (mixerPageCommand);
    }
    else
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
        const auto area = contentBounds();
        controlsPage->selectChannel (0);
        controlsPage->setPageBounds (area.getX(), area.getY(), area.getWidth(), area.getHeight());
        engine.setCurrentPage (controlsPageCommand);
        controlsPage->setVisible (true);
        controlsPage->refreshAll();
    }
    else
    {
        park (*controlsPage, controlsPage->home, controlsParking);
    }

    layers.restack();
}

void MainComp::showProgramSelector (bool on, int channel, int program)
{
    const bool programMode = engine.model.instrumentMode.load() == programModeValue;

    if (on && programMode)
    {
        // Only the strips' header row, with the channel buttons, shows above
        // the program page.
        const auto area = contentBounds();
        mixerPage->setPageBounds (area.getX(), area.getY(), area.getWidth(), juce::jmin (mixerHeaderHeight, area.getHeight()));
        mixerPage->setVisible (true);
        engine.setCurrentPage (mixerPageCommand);
    }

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

        const auto area = programPageArea();
        programPage->showPage (channel, area.getX(), area.getY(), area.getWidth(), area.getHeight());
        engine.setCurrentPage (PrgSelClass::pageId);
        layers.bringToFront (*programPage);
    }
    else
    {
        park (*programPage, programPage->home, programParking);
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
        park (*mixerPage, mixerPage->home, mixerParking);
        redrawMixerProgramRows();

        auto& grid = setupPage->getGrid();
        grid.subId = channel;
        grid.gridId = setupObject;
        setupPage->filterType = GridListType::notEmpty;
        setupPage->filterArgument = 0;
        grid.setContent (GridListType::notEmpty, 0);

        const auto area = contentBounds();
        setupPage->showPage (area.getX(), area.getY(), area.getWidth(), area.getHeight());
        layers.bringToFront (*setupPage);
    }
    else
    {
        park (*setupPage, setupPage->home, setupParking);
    }

    layers.restack();
}

void MainComp::returnToPage (int pageId)
{
    juce::Component* page = nullptr;
    juce::Rectangle<int> home;

    switch (pageId)
    {
        case controlsPageCommand:
            if (controlsPage == nullptr)
                return;
            page = controlsPage.get();
            home = controlsPage->home;
            break;
        case mixerPageCommand:
            page = mixerPage.get();
            home = mixerPage->home;
            break;
        case programPageCommand:
            if (programPage == nullptr)
                return;
            page = programPage.get();
            home = programPage->home;
            break;
        case setupPageCommand:
            if (setupPage == nullptr)
                return;
            page = setupPage.get();
            home = setupPage->home;
            break;
        default:
            for (auto& selector : selectorPages)
            {
                if (selector != nullptr && selector->getMember().pageId == pageId)
                {
                    const auto bounds = selector->savedBounds;
                    selector->showPage (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
                    engine.setCurrentPage (pageId);
                    layers.bringToFront (*selector);
                }
            }
            return;
    }

    // As it was left: its channel and values stay as they are.
    page->setBounds (home);
    page->setVisible (true);
    engine.setCurrentPage (pageId);
    layers.bringToFront (*page);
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
