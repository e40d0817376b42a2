#include "editor/MainComp.h"

#include "engine/MIDI_PORTS_Control.h"
#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"
#include "pages/AlgSelClass.h"
#include "pages/KmpSelClass.h"
#include "pages/PatInSelClass.h"
#include "pages/PatShSelClass.h"
#include "pages/PatVlSelClass.h"
#include "pages/SngSelClass.h"
#include "plugin/VanticAudioProcessor.h"
#include "widgets/FeelAndLook.h"
#include "widgets/SkinImages.h"

namespace
{
constexpr juce::uint32 backgroundColour = 0xff191919;
constexpr juce::uint32 headerShade = 0xff000000;

// The header logo, scaled into a box right of the tabs.
constexpr int logoRightInset = 261;
constexpr int logoTop = 23;
constexpr int logoWidth = 225;
constexpr int logoHeight = 24;

constexpr int footerHeight = 20;
constexpr int footerBottomGap = 24;
constexpr int pageBottomGap = 84;
// The MIXER page's channel buttons, shown above the program page.
constexpr int mixerHeaderHeight = 62;

// The top bar's hidden window tools.
const juce::Rectangle<int> barToolsBounds { 2, 1, 54, 22 };

// Status words: a notice or a mirrored MIDI message in the top byte.
constexpr int noticeOnLine = 3;
constexpr int noticeOffLine = 4;
constexpr int noticeRefresh = 11;
constexpr int statusNoteOn = 0x90;
constexpr int statusController = 0xB0;
constexpr int statusPitchBend = 0xE0;
constexpr int modulationController = 1;

constexpr int parameterEventCode = 1;

// Codes of the page lists' words and the strips' touches.
constexpr int previewCode = 7;
constexpr int stripTouchedCode = 12;
constexpr int closeCode = 13;
constexpr int commitCode = 14;
constexpr int hideCode = 15;
constexpr int voiceInfoCode = 16;
constexpr int writeCode = 20;
constexpr int writeAsCode = 21;

constexpr int mainSetupBankType = 155;

// The veil over a zone row that is off.
constexpr int veilLeft = 25;
constexpr int veilWidth = 564;
constexpr int veilHeight = 26;

// The instrument's channel select (SysEx command byte).
constexpr uint8_t channelSelectCommand = 0x40;

constexpr int programModeValue = 1;
constexpr int multiMode = 2;

// Parked pages wait off-screen, each at a place of its own.
constexpr int parkedSize = 50;
const juce::Point<int> mixerParking { -4000, 50 };
const juce::Point<int> controlsParking { -2000, -2000 };
const juce::Point<int> programParking { -3600, -3000 };
const juce::Point<int> setupParking { -3800, -3000 };

int playingModeRow()
{
    return ParameterTable::globalRowOf (GlobalRow::playingMode);
}

int programRowOf (int channel)
{
    return ParameterTable::mixerRowOf (channel, MixerRow::program);
}
} // namespace

MainComp::PageFactory MainComp::PageFactory::standard()
{
    PageFactory factory;
    factory.makeMixerPage = [] (VanticAudioProcessor& p)
    { return std::make_unique<ChMixerComp> (p); };
    factory.makeControlsPage = [] (VanticAudioProcessor& p)
    { return std::make_unique<kontrols> (p); };
    factory.makeProgramPage = [] (VanticAudioProcessor& p)
    { return std::make_unique<PrgSelClass> (p); };
    factory.makeSetupPage = [] (MidiCntrState& e)
    { return std::make_unique<StpSelClass> (e); };
    factory.makeSelectorPage = [] (int pageObjectType, MidiCntrState& e) -> std::unique_ptr<ObjectSelectorPage>
    {
        switch (pageObjectType)
        {
            case AlgSelClass::description.pageObjectType:
                return std::make_unique<AlgSelClass> (e);
            case KmpSelClass::description.pageObjectType:
                return std::make_unique<KmpSelClass> (e);
            case PatInSelClass::description.pageObjectType:
                return std::make_unique<PatInSelClass> (e);
            case PatShSelClass::description.pageObjectType:
                return std::make_unique<PatShSelClass> (e);
            case PatVlSelClass::description.pageObjectType:
                return std::make_unique<PatVlSelClass> (e);
            case SngSelClass::description.pageObjectType:
                return std::make_unique<SngSelClass> (e);
            default:
                return {};
        }
    };
    return factory;
}

//==============================================================================
MainComp::MainComp (VanticAudioProcessor& owner, PageFactory pages)
    : processor (owner)
    , engine (owner.engine)
    , pageFactory (std::move (pages))
{
    // A factory that names only some pages gets the real ones for the rest.
    const auto standard = PageFactory::standard();
    if (! pageFactory.makeMixerPage)
        pageFactory.makeMixerPage = standard.makeMixerPage;
    if (! pageFactory.makeControlsPage)
        pageFactory.makeControlsPage = standard.makeControlsPage;
    if (! pageFactory.makeProgramPage)
        pageFactory.makeProgramPage = standard.makeProgramPage;
    if (! pageFactory.makeSetupPage)
        pageFactory.makeSetupPage = standard.makeSetupPage;
    if (! pageFactory.makeSelectorPage)
        pageFactory.makeSelectorPage = standard.makeSelectorPage;

    setOpaque (true);

    // The instrument's mode when the editor opens, so that an echo of it is
    // not taken for a change made at the instrument.
    if (engine.parameterTable.contains (playingModeRow()))
        chosenMode = engine.parameterTable.value (playingModeRow());

    buildChildren();
    updatePoll.startTimer (updatePollMs);
}

MainComp::~MainComp()
{
    // The engine must stop calling before anything of this goes.
    engine.removeStateListener (this);
    updatePoll.stopTimer();
    cancelPendingUpdate();
    stopTimer();

    if (keyboard != nullptr)
    {
        keyboard->getModWheel().removeChangeListener (this);
        keyboard->getPitchWheel().removeChangeListener (this);
        keyboard->getOctaveStrip().removeChangeListener (this);
        keyboard->removeChangeListener (this);
    }

    mixerPage.reset();
    controlsPage.reset();
    setupPage.reset();
    keyboard.reset();
    midiSetupWindow.reset();
    AboutPanel::closeAndDelete (aboutOverlay);
    transferPanel.reset();
    for (auto& page : selectorPages)
        page.reset();
    fxChainPage.reset();
    voiceInfoPage.reset();
    libraryWindow.reset();
    closingChildren.clear();
    programPage.reset();
    leftWood.reset();
    rightWood.reset();
    topBar.reset();
    footer.reset();
}

void MainComp::buildChildren()
{
    engine.bulkMode = false;

    leftWood = std::make_unique<WoodSide> (false);
    addAndMakeVisible (*leftWood);
    rightWood = std::make_unique<WoodSide> (true);
    addAndMakeVisible (*rightWood);

    // A keyboard left pulled up by the last editor starts hidden here, so the
    // flag starts cleared and the first KEYS shows it.
    engine.keyboardShown = false;
    keyboard = std::make_unique<KeyBrd> (engine);
    addChildComponent (*keyboard);
    keyboard->setAlwaysOnTop (true);
    keyboard->addChangeListener (this);
    keyboard->getOctaveStrip().addChangeListener (this);
    keyboard->getModWheel().addChangeListener (this);
    keyboard->getPitchWheel().addChangeListener (this);
    keyboard->placeAt (defaultHeight - keyboardHeight, defaultWidth - 2 * woodWidth, keyboardHeight);

    topBar = std::make_unique<AppBar> (engine);
    addAndMakeVisible (*topBar);
    topBar->setBounds (woodWidth, 0, defaultWidth, headerHeight);
    topBar->addChangeListener (this);
    topBar->getWindowTools().addListener (this);

    footer = std::make_unique<AppFoot> (engine);
    addAndMakeVisible (*footer);
    footer->addChangeListener (this);

    setSize (defaultWidth, defaultHeight);

    engine.requestIdentity();
    layoutReady = true;

    mixerPage = pageFactory.makeMixerPage (processor);
    addChildComponent (*mixerPage);
    mixerPage->addChangeListener (this);

    if (! engine.editorOpenedBefore.exchange (true))
        openAbout (firstAboutMs);

    refreshFromEngine();
    showPage (mixerPageCommand, true, 0, 0, 0);

    // The OFF-LINE notice queued above came before the engine knew of this
    // editor; one update shows it.
    triggerAsyncUpdate();
}

//==============================================================================
void MainComp::paint (juce::Graphics& g)
{
    if (! logo.isValid())
        logo = skinImage (SkinGeometry::ImageId::logo);

    g.fillAll (juce::Colour (backgroundColour));
    FeelAndLook::of (engine).drawPanel (g, getWidth(), headerHeight, juce::Colour (headerShade));
    g.drawImage (logo, getWidth() - logoRightInset, logoTop, logoWidth, logoHeight, 0, 0, logo.getWidth(), logo.getHeight());
}

void MainComp::resized()
{
    if (! layoutReady)
        return;

    layoutChildren();

    engine.settings.set (SettingsFile::editorWidthItem, juce::String (getWidth()));
    engine.settings.set (SettingsFile::editorHeightItem, juce::String (getHeight()));

    if (! aboutShowing)
        placeWoodSides();
}

void MainComp::layoutChildren()
{
    const int w = getWidth();
    const int h = getHeight();

    topBar->setBounds (woodWidth, 0, w, headerHeight);
    topBar->getWindowTools().setBounds (barToolsBounds);

    if (mixerShown && mixerPage != nullptr)
    {
        const auto area = contentBounds();
        mixerPage->setPageBounds (area.getX(), area.getY(), area.getWidth(), area.getHeight());
        mixerPage->shown = true;
        mixerPage->setVisible (true);
    }

    if (controlsShown && controlsPage != nullptr)
    {
        const auto area = contentBounds();
        controlsPage->setPageBounds (area.getX(), area.getY(), area.getWidth(), area.getHeight());
        engine.setCurrentPage (controlsPageCommand);
        controlsPage->setVisible (true);
    }

    if (programShown && programPage != nullptr)
    {
        const auto area = programPageArea();
        programPage->showPage (programPage->getShownChannel(), area.getX(), area.getY(), area.getWidth(), area.getHeight());
    }

    if (setupShown && setupPage != nullptr)
    {
        const auto area = contentBounds();
        setupPage->showPage (area.getX(), area.getY(), area.getWidth(), area.getHeight());
    }

    if (fxChainShown && fxChainPage != nullptr)
    {
        const auto area = contentBounds();
        fxChainPage->showPage (fxChainPage->getChannel(), fxChainPage->getSlotKind(), area.getX(), area.getY(), area.getWidth(),
                               area.getHeight(), fxChainPage->getChain());
    }

    for (size_t i = 0; i < selectorPages.size(); ++i)
    {
        if (selectorShown[i] && selectorPages[i] != nullptr)
        {
            const auto area = programPageArea();
            selectorPages[i]->showPage (area.getX(), area.getY(), area.getWidth(), area.getHeight());
        }
    }

    if (midiSetupShown && midiSetupWindow != nullptr)
        midiSetupWindow->setBounds (getLocalBounds());

    footer->setBounds (woodWidth, h - footerBottomGap, juce::jmax (0, w - 2 * woodWidth), footerHeight);

    keyboard->setScale (1.0f);
    if (engine.keyboardShown)
    {
        keyboard->placeAt (pulledUpKeyboardTop(), juce::jmax (0, w - 2 * woodWidth), keyboardHeight);
        bringKeyboardToFront();
    }
}

juce::Rectangle<int> MainComp::contentBounds() const
{
    return { woodWidth, headerHeight, juce::jmax (0, getWidth() - 2 * woodWidth), juce::jmax (0, getHeight() - pageBottomGap) };
}

juce::Rectangle<int> MainComp::programPageArea() const
{
    const auto area = contentBounds();
    return area.withTrimmedTop (juce::jmin (mixerHeaderHeight, area.getHeight()));
}

int MainComp::pulledUpKeyboardTop() const
{
    // In a window lower than the keyboard it would cover the top bar, KEYS
    // included, and could no longer be put away: it stops below the bar.
    return juce::jmax (headerHeight, getHeight() - keyboardHeight);
}

void MainComp::placeWoodSides()
{
    leftWood->setBounds (0, 0, woodWidth, getHeight());
    rightWood->setBounds (getWidth() - woodWidth, 0, woodWidth, getHeight());
    rightWood->setAlwaysOnTop (true);
    leftWood->setAlwaysOnTop (false);
}

void MainComp::bringKeyboardToFront()
{
    if (! engine.keyboardShown)
        return;

    keyboard->setAlwaysOnTop (false);
    keyboard->setAlwaysOnTop (true);
}

//==============================================================================
void MainComp::showPage (int command, bool on, int objectType, int channel, int number)
{
    juce::ignoreUnused (objectType, channel);

    if (command == keyboardPage)
    {
        engine.keyboardShown = on;
        if (on)
        {
            layoutChildren();
            bringKeyboardToFront();
        }
        else
        {
            keyboard->placeAt (pulledUpKeyboardTop(), juce::jmax (0, getWidth() - 2 * woodWidth), keyboardHeight);
            layoutChildren();
        }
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
        const auto& page = selectorPages[(size_t) index];
        if (selectorShown[(size_t) index] && page != nullptr && page->shown)
            showSelector (index, false, 0, 0);
    };

    if (controlsShown)
        showControls (false);
    if (mixerShown)
        showMixer (false);
    closeSelector (algorithmSelector);
    if (fxChainShown && fxChainPage != nullptr && fxChainPage->shown)
        showFxChainSelector (false, 0, 0, 0);
    closeSelector (keymapSelector);
    closeSelector (intonationSelector);
    closeSelector (shiftPatternSelector);
    closeSelector (velocityPatternSelector);
    if (programShown && programPage != nullptr && programPage->shown)
        showProgramSelector (false, 0, 0);
    if (setupShown && setupPage != nullptr && setupPage->shown)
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
        addChildComponent (*page);
        page->addChangeListener (this);
    }

    selectorShown[(size_t) index] = on;

    if (on)
    {
        page->open (channel, number);
        const auto area = programPageArea();
        page->showPage (area.getX(), area.getY(), area.getWidth(), area.getHeight());
    }
    else if (page->shown)
    {
        // Only a page on screen closes: a second close would take the page
        // it went back to for the one before and reopen itself.
        page->close();
        returnToPage (engine.previousPageId);
    }

    bringKeyboardToFront();
}

void MainComp::showFxChainSelector (bool on, int slotKind, int channel, int chainId)
{
    fxChainShown = on;

    if (on)
    {
        if (fxChainPage == nullptr)
        {
            fxChainPage = std::make_unique<FxcSelClass> (engine);
            addChildComponent (*fxChainPage);
            fxChainPage->addChangeListener (this);
        }

        fxChainPage->makeList (channel, slotKind);
        const auto area = contentBounds();
        fxChainPage->showPage (channel, slotKind, area.getX(), area.getY(), area.getWidth(), area.getHeight(), chainId);
    }
    else if (fxChainPage != nullptr)
    {
        fxChainPage->shown = false;
        fxChainPage->setVisible (false);
        fxChainPage->setBounds (FxcSelClass::parkingX, FxcSelClass::parkingY, parkedSize, parkedSize);
        // Its own CLOSE may be what asked: it goes once that has returned.
        deleteAfterNotification (std::move (fxChainPage));
        returnToPage (engine.previousPageId);
    }

    bringKeyboardToFront();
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
            if (code == previewCode)
                mixerPage->handleEvent (word, true);
            else
                mixerPage->showParameter (ParameterTable::mixerRowOf (channel, slot), chain);

            if (fxChainPage != nullptr && fxChainPage->shown)
                fxChainPage->showChain (channel, slot, chain);
        }
        else if (code == closeCode)
        {
            showFxChainSelector (false, 0, 0, 0);
        }
        else if (code == hideCode && fxChainPage != nullptr)
        {
            fxChainPage->shown = false;
            fxChainPage->setVisible (false);
            fxChainPage->setBounds (FxcSelClass::parkingX, FxcSelClass::parkingY, parkedSize, parkedSize);
        }
    }
}

void MainComp::showVoiceInfo (bool on, int channel)
{
    if (on)
    {
        if (voiceInfoPage == nullptr)
        {
            voiceInfoPage = std::make_unique<VinfoPclass> (engine);
            addChildComponent (*voiceInfoPage);
            voiceInfoPage->addChangeListener (this);
        }

        // Its CLOSE sits 20 px lower than the other pages' area reaches.
        voiceInfoPage->setBounds (contentBounds().withHeight (juce::jmax (0, getHeight() - headerHeight)));
        voiceInfoPage->setChannel (channel);
        voiceInfoPage->shown = true;
        voiceInfoPage->setAlwaysOnTop (true);
        voiceInfoPage->setVisible (true);
        voiceInfoPage->repaint();
    }
    else if (voiceInfoPage != nullptr)
    {
        voiceInfoPage->shown = false;
        voiceInfoPage->setVisible (false);
        voiceInfoPage->setBounds (-4000, -3000, parkedSize, parkedSize);
    }
}

void MainComp::handleVoiceInfoWords()
{
    for (const auto word : std::exchange (voiceInfoPage->events, {}))
    {
        // No write dialog exists: writing closes the page like CLOSE does.
        const int code = PanelEventWord::code (word);
        if (code == closeCode || code == writeCode || code == writeAsCode)
            showVoiceInfo (false, 0);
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

void MainComp::park (juce::Component& page, juce::Rectangle<int>& home, bool* shownMark, juce::Point<int> place)
{
    home = page.getBounds();
    if (shownMark != nullptr)
        *shownMark = false;
    page.setVisible (false);
    page.setBounds (place.x, place.y, parkedSize, parkedSize);
}

void MainComp::showMixer (bool on)
{
    mixerShown = on;

    if (on)
    {
        const auto area = contentBounds();
        mixerPage->setPageBounds (area.getX(), area.getY(), area.getWidth(), area.getHeight());
        mixerPage->shown = true;
        mixerPage->setVisible (true);
        engine.setCurrentPage (mixerPageCommand);
    }
    else
    {
        park (*mixerPage, mixerPage->home, &mixerPage->shown, mixerParking);
    }

    redrawMixerProgramRows();
}

void MainComp::showControls (bool on)
{
    controlsShown = on;

    if (controlsPage == nullptr)
    {
        controlsPage = pageFactory.makeControlsPage (processor);
        addChildComponent (*controlsPage);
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
        park (*controlsPage, controlsPage->home, nullptr, controlsParking);
    }
}

void MainComp::showProgramSelector (bool on, int channel, int program)
{
    const bool programMode = engine.model.instrumentMode.load() == programModeValue;

    if (on && programMode)
    {
        // Only the strips' header row, with the channel buttons, shows above
        // the program page.
        mixerShown = true;
        const auto area = contentBounds();
        mixerPage->setPageBounds (area.getX(), area.getY(), area.getWidth(), juce::jmin (mixerHeaderHeight, area.getHeight()));
        mixerPage->shown = true;
        mixerPage->setVisible (true);
        engine.setCurrentPage (mixerPageCommand);
    }

    if (programPage == nullptr)
    {
        programPage = pageFactory.makeProgramPage (processor);
        addChildComponent (*programPage);
        programPage->addListener (this);
    }

    programShown = on;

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
    }
    else
    {
        park (*programPage, programPage->home, &programPage->shown, programParking);
        if (programMode)
            showMixer (true);
    }

    bringKeyboardToFront();
}

void MainComp::showSetupSelector (bool on, int channel)
{
    if (setupPage == nullptr)
    {
        setupPage = pageFactory.makeSetupPage (engine);
        addChildComponent (*setupPage);
        setupPage->addListener (this);
    }

    setupShown = on;

    if (on)
    {
        mixerShown = false;
        park (*mixerPage, mixerPage->home, &mixerPage->shown, mixerParking);
        redrawMixerProgramRows();

        auto& grid = setupPage->getGrid();
        grid.subId = channel;
        grid.gridId = setupObject;
        setupPage->filterType = GridListType::notEmpty;
        setupPage->filterArgument = 0;
        grid.setContent (GridListType::notEmpty, 0);

        const auto area = contentBounds();
        setupPage->showPage (area.getX(), area.getY(), area.getWidth(), area.getHeight());
    }
    else
    {
        park (*setupPage, setupPage->home, &setupPage->shown, setupParking);
    }

    bringKeyboardToFront();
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
            controlsShown = true;
            page = controlsPage.get();
            home = controlsPage->home;
            break;
        case mixerPageCommand:
            mixerShown = true;
            mixerPage->shown = true;
            page = mixerPage.get();
            home = mixerPage->home;
            break;
        case programPageCommand:
            if (programPage == nullptr)
                return;
            programShown = true;
            programPage->shown = true;
            page = programPage.get();
            home = programPage->home;
            break;
        case setupPageCommand:
            if (setupPage == nullptr)
                return;
            setupShown = true;
            setupPage->shown = true;
            page = setupPage.get();
            home = setupPage->home;
            break;
        default:
            for (int i = 0; i < selectorCount; ++i)
            {
                auto& selector = selectorPages[(size_t) i];
                if (selector != nullptr && selector->getMember().pageId == pageId)
                {
                    selectorShown[(size_t) i] = true;
                    const auto bounds = selector->savedBounds;
                    selector->setBounds (bounds);
                    selector->showPage (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
                    selector->setVisible (selector->shown);
                    bringKeyboardToFront();
                }
            }
            return;
    }

    // As it was left: its channel and values stay as they are.
    page->setBounds (home);
    page->toFront (false);
    page->setVisible (true);
    engine.setCurrentPage (pageId);
    bringKeyboardToFront();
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

    bringKeyboardToFront();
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
    addAndMakeVisible (*aboutOverlay);
    aboutOverlay->setBounds (getLocalBounds());
    aboutOverlay->setAlwaysOnTop (true);
    aboutOverlay->addChangeListener (this);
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

//==============================================================================
void MainComp::stateChanged()
{
    if (updatePending.exchange (true))
        return;

    // The audio thread may neither lock nor allocate, which posting does:
    // its flag waits for the poll.
    if (MIDI_PORTS_Control::callerMayStartTimers())
    {
        ++updatePosts;
        triggerAsyncUpdate();
    }
}

void MainComp::pollFlaggedUpdate()
{
    if (! updatePending.load())
        return;

    cancelPendingUpdate();
    handleAsyncUpdate();
}

void MainComp::handleAsyncUpdate()
{
    updatePending = false;

    const auto statusEvents = engine.takeStatusEvents();
    const auto parameterEvents = engine.takeParameterEvents();

    for (const auto word : statusEvents)
        handleStatusEvent (word);

    for (const auto word : parameterEvents)
        handleParameterEvent (word);
}

void MainComp::handleStatusEvent (juce::uint32 word)
{
    const auto kind = (int) (juce::int8) (juce::uint8) (word >> 24);

    if (kind >= 3)
    {
        if (kind == noticeOnLine || kind == noticeOffLine)
        {
            const auto text = kind == noticeOnLine ? engine.getModelName() + ": ON-LINE" : juce::String ("OFF-LINE");
            footer->setText (text);
            if (midiSetupShown && midiSetupWindow != nullptr)
            {
                midiSetupWindow->statusLine.text = text;
                midiSetupWindow->statusLine.repaint();
            }
        }
        else if (kind == noticeRefresh)
            refreshFromEngine();
        return;
    }

    const int status = (int) (word >> 24);
    const int channel = (int) ((word >> 16) & 0x0Fu);

    if (status == statusNoteOn)
    {
        if (! mixerShown)
            return;

        auto& meter = mixerPage->meter (channel);
        const int velocity = (int) (word & 0x7Fu);
        if (velocity < meter.level)
            return;

        meter.level = velocity;
        meter.repaint();
        meter.startTimer (Vu_Meter::decayIntervalMs);
        return;
    }

    const bool modulation = status == statusController && (int) ((word >> 8) & 0x7Fu) == modulationController;
    if (! modulation && status != statusPitchBend)
        return;

    const int value = modulation ? (int) (word & 0x7Fu) : (int) ((word & 0x3FFFu) >> 7);

    if (channel + 1 == engine.currentChannel.load())
        showWheel (modulation ? keyboard->getModWheel() : keyboard->getPitchWheel(), value);

    mirrorWheelOnControls (channel, modulation, value);
}

void MainComp::mirrorWheelOnControls (int channel, bool modulation, int value)
{
    if (! controlsShown || controlsPage == nullptr || channel < 0 || channel > 15)
        return;

    if (controlsPage->getShownChannel() == channel)
        showWheel (modulation ? controlsPage->getModWheel() : controlsPage->getPitchWheel(), value);

    controlsPage->getStripPicture (channel).setValue (modulation ? ChannelCntrClass::modWheelElement : ChannelCntrClass::pitchWheelElement, value);
}

void MainComp::showWheel (WheelCnt& wheel, int value)
{
    // showValue clamps, and repaints only a changed wheel; nothing goes back
    // to the instrument.
    wheel.showValue ((float) value);
}

void MainComp::handleParameterEvent (juce::uint64 word)
{
    if (PanelEventWord::code (word) != parameterEventCode)
        return;

    const int row = PanelEventWord::id (word);
    const int value = PanelEventWord::value (word);
    const auto& table = engine.parameterTable;
    const int group = table.contains (row) ? table.group (row) : -1;

    if (group == ParameterGroup::controller)
    {
        if (controlsShown && controlsPage != nullptr)
            controlsPage->parameterChanged (row, value);
        if (programShown && programPage != nullptr)
            programPage->parameterChanged (row, value);
        return;
    }

    if (group == ParameterGroup::mixer)
    {
        drawMixerRow (row, value);
        if (programShown && programPage != nullptr)
            programPage->parameterChanged (row, value);
        return;
    }

    if (row == playingModeRow())
    {
        pendingModeCheck = playingModeRow();
        modeCheckDeadline.restart (*this, modeCheckDelayMs);
    }
}

void MainComp::drawMixerRow (int row, int value)
{
    if (! mixerShown)
        return;

    const auto& table = engine.parameterTable;
    const int channel = table.contains (row) ? table.channel (row) : 0;
    const int index = table.contains (row) ? table.paramIndex (row) : 0;

    // A strip has controls 0 to count - 1: an index at the count would read
    // past the strip's last one.
    if (index < 0 || index >= mixerPage->stripControlCount (channel))
        return;

    if (index == MixerRow::program)
        mixerPage->showProgram (row, value);
    else
        mixerPage->showParameter (row, value);
}

void MainComp::timerCallback()
{
    if (! modeCheckDeadline.hasPassed (*this))
        return;

    stopTimer();
    if (pendingModeCheck != playingModeRow())
        return;

    pendingModeCheck = 0;

    const auto& table = engine.parameterTable;
    const int mode = table.contains (playingModeRow()) ? table.value (playingModeRow()) : 0;
    if (mode != chosenMode)
        showPage (mixerPageCommand, true, 0, 0, 0);
}

void MainComp::refreshFromEngine()
{
    const auto& table = engine.parameterTable;
    if (table.contains (playingModeRow()))
    {
        const int mode = table.value (playingModeRow());
        if (mode == programModeValue || mode == multiMode)
            setTabsLit (mode);
    }

    redrawMixerProgramRows();

    if (controlsShown && controlsPage != nullptr)
        controlsPage->refreshAll();
}

//==============================================================================
void MainComp::programSelectorEvent (juce::uint64 word)
{
    const int code = PanelEventWord::code (word);
    const int type = PanelEventWord::pageObjectType (word);
    const int c = PanelEventWord::channel (word);
    const int v = PanelEventWord::value (word);
    const int programRow = programRowOf (c);
    const auto& table = engine.parameterTable;

    const auto loadLocally = [&]
    { engine.loadProgramToChannel (v, table.contains (programRow) ? table.channel (programRow) : c); };

    if (code == previewCode && type == programObject)
    {
        loadLocally();
        engine.queueHostParameterChange (ParameterTable::mixerRowOf (c, MixerRow::programBank), v / 128);
        engine.queueHostParameterChange (ParameterTable::mixerRowOf (c, MixerRow::programNumber), v % 128);
        if (programShown)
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
            if (programShown)
                programPage->requestReload (c, v);
        }
        else
        {
            // Only rows of the 16 mixer strips.
            const int row = ParameterTable::mixerRowOf (c, PanelEventWord::id (word));
            if (row >= 0 && row < ParameterTable::mixerRowOf (ChMixerComp::numStrips, 0))
                drawMixerRow (row, v);
        }
    }
}

void MainComp::setupSelectorEvent (juce::uint64 word)
{
    const int code = PanelEventWord::code (word);
    const int v = PanelEventWord::value (word);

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
        engine.queueHostParameterChange (ParameterTable::globalRowOf (GlobalRow::multiBank), number / 128);
        engine.queueHostParameterChange (ParameterTable::globalRowOf (GlobalRow::multiNumber), number % 128);
    }
    else
    {
        engine.pushParameterEvent (ParameterTable::globalRowOf (GlobalRow::multi), number);
    }

    auto& model = engine.model;
    if (number > 0)
        model.setupBank->loadSetup (number, *model.multi);

    if (! setupShown || setupPage == nullptr)
        return;

    if (const auto* bank = model.bankForType (mainSetupBankType))
    {
        setupPage->getDisplay().setProgram (number, bank->getRecordByte (number, bank->getCategoryOffset()),
                                            bank->getRecordByte (number, bank->getSubtypeOffset()), bank->getRecordName (number),
                                            bank->getProgramCategory (number), {}, {});
    }

    auto& multi = *model.multi;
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

        row.programAssign.setVisible (shown);
        row.keyLow.setVisible (shown);
        row.keyHigh.setVisible (shown);
        row.strip.setVisible (shown);
    }

    // A zone that is off (status other than 2) lies under a veil.
    for (int i = 0; i < ZonesArray::numRows; ++i)
    {
        auto& row = zones.row (i);
        if (i < zones.zoneCount && row.status.value != 2)
        {
            row.veil.setBounds (veilLeft, ZonesArray::firstRowTop + ZonesArray::rowPitch * i, veilWidth, veilHeight);
            row.veil.setVisible (true);
            row.veil.toFront (false);
        }
        else
        {
            row.veil.setBounds (-10, -10, 5, 5);
        }
    }

    zones.repaint();
}

//==============================================================================
void MainComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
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
            engine.keyboardOctave = keyboard->getOctaveStrip().getOctave();
            return;
        }
    }

    if (source == topBar.get())
    {
        runTopBarCommand (topBar->command);
        return;
    }

    if (source == mixerPage.get())
    {
        if (! mixerShown)
            return;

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
        if (voiceInfoPage->shown)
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
            if (selectorShown[i])
                selectorPages[i]->events.clear();
            return;
        }
    }

    if (controlsPage != nullptr && source == controlsPage.get())
    {
        if (controlsShown)
            controlsPage->events.clear();
        return;
    }

    if (libraryWindow != nullptr && source == &libraryWindow->getContent())
    {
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
                                             if (safe != nullptr && panel != nullptr && safe->aboutOverlay.get() == panel.getComponent())
                                                 safe->showPage (aboutPage, false, 0, 0, 0); });
    }
}

void MainComp::openProgramFromMixer (int channel)
{
    const auto& table = engine.parameterTable;
    const int row = programRowOf (channel);
    const int program = juce::jmax (1, table.contains (row) ? table.value (row) : 1);

    if (engine.model.instrumentMode.load() == programModeValue && engine.ports != nullptr)
    {
        const uint8_t channelSelect[] = { channelSelectCommand, (uint8_t) channel };
        engine.ports->sendSysEx (channelSelect, (int) sizeof (channelSelect));
    }

    showPage (0, true, programObject, channel, program);
}

void MainComp::deleteAfterNotification (std::unique_ptr<juce::Component> child)
{
    // Forgotten at once; deleted once the notification it is inside has
    // returned (or with this component, whichever comes first).
    closingChildren.push_back (std::move (child));
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<MainComp> (this)]
                                     {
                                         if (safe != nullptr)
                                             safe->closingChildren.clear(); });
}

//==============================================================================
void MainComp::showMidiSetup (bool on)
{
    if (on == (midiSetupWindow != nullptr))
    {
        midiSetupShown = on;
        return;
    }

    if (on)
    {
        midiSetupWindow = std::make_unique<MIDI_Setup> (engine);
        addChildComponent (*midiSetupWindow);
        midiSetupWindow->addListener (this);
        midiSetupWindow->setBounds (getLocalBounds());
        midiSetupWindow->setAlwaysOnTop (true);
        midiSetupWindow->setVisible (true);
        midiSetupWindow->latencyPanel.addChangeListener (this);
        midiSetupShown = true;
        engine.requestIdentity();
        bringKeyboardToFront();
    }
    else
    {
        engine.loadPortNames (1);
        midiSetupShown = false;
        midiSetupWindow->setVisible (false);
        deleteAfterNotification (std::move (midiSetupWindow));
    }
}

void MainComp::midiSetupChanged (int code, int value)
{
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
    if (engine.ports == nullptr)
        return;

    auto& ports = *engine.ports;
    auto& backend = engine.getMidiBackend();
    const auto devices = isInput ? backend.getAvailableInputs() : backend.getAvailableOutputs();
    const int nameItem = isInput ? 0 : 1;

    if (index == 0)
        engine.portNames.setName (nameItem, "NONE");
    else if (index >= 1 && index <= devices.size())
        engine.portNames.setName (nameItem, devices[index - 1].name);

    // "NONE" closes the port of either direction: an output left open would
    // go on sending to a device the user has just turned away from.
    const int selected = isInput ? ports.getSelectedInput() : ports.getSelectedOutput();
    if (selected >= 0 && (isInput || index == 0))
        ports.closePort (isInput, selected);

    if (index > 0)
    {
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
    if (transferShown)
        return;

    transferPanel = std::make_unique<RecTrn> (engine);
    addChildComponent (*transferPanel);
    transferPanel->addChangeListener (this);
    transferPanel->setAlwaysOnTop (true);
    transferPanel->direction = direction;
    transferPanel->setBounds (0, headerHeight, getWidth(), getHeight());
    transferPanel->setVisible (true);
    transferShown = true;
}

void MainComp::showLibraryWindow()
{
    if (libraryWindow == nullptr)
    {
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
    const int value = (int) wheel.value;
    const int channel = engine.currentChannel.load();

    if (modulation)
        engine.sendModWheel (channel, value, true);
    else
        engine.sendPitchBend (channel, value * 128, true);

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
