#include "editor/MainComp.h"

#include "engine/MIDI_PORTS_Control.h"
#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"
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

constexpr int programMode = 1;
constexpr int multiMode = 2;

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
    return factory;
}

//==============================================================================
MainComp::MainComp (VanticAudioProcessor& owner, PageFactory pages)
    : processor (owner)
    , engine (owner.engine)
    , pageFactory (std::move (pages))
{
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
    keyboard.reset();
    AboutPanel::closeAndDelete (aboutOverlay);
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
        const auto area = pageArea();
        mixerPage->setPageBounds (area.getX(), area.getY(), area.getWidth(), area.getHeight());
        mixerPage->shown = true;
        mixerPage->setVisible (true);
    }

    footer->setBounds (woodWidth, h - footerBottomGap, juce::jmax (0, w - 2 * woodWidth), footerHeight);

    keyboard->setScale (1.0f);
    if (engine.keyboardShown)
    {
        keyboard->placeAt (h - keyboardHeight, juce::jmax (0, w - 2 * woodWidth), keyboardHeight);
        bringKeyboardToFront();
    }
}

juce::Rectangle<int> MainComp::pageArea() const
{
    return { woodWidth, headerHeight, juce::jmax (0, getWidth() - 2 * woodWidth), juce::jmax (0, getHeight() - pageBottomGap) };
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
            keyboard->placeAt (getHeight() - keyboardHeight, juce::jmax (0, getWidth() - 2 * woodWidth), keyboardHeight);
            layoutChildren();
        }
        keyboard->setVisible (engine.keyboardShown);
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

    if (command == mixerPageCommand)
        showMixer (true);
}

void MainComp::closeOpenPages()
{
    if (mixerShown)
        showMixer (false);
}

void MainComp::showMixer (bool on)
{
    mixerShown = on;

    if (on)
    {
        const auto area = pageArea();
        mixerPage->setPageBounds (area.getX(), area.getY(), area.getWidth(), area.getHeight());
        mixerPage->shown = true;
        mixerPage->setVisible (true);
    }
    else
    {
        parkMixer();
    }

    redrawMixerProgramRows();
}

void MainComp::parkMixer()
{
    mixerPage->home = mixerPage->getBounds();
    mixerPage->shown = false;
    mixerPage->setVisible (false);
    mixerPage->setBounds (-4000, 50, 50, 50);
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
        if (kind == noticeOnLine)
            footer->setText (engine.getModelName() + ": ON-LINE");
        else if (kind == noticeOffLine)
            footer->setText ("OFF-LINE");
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

    const bool currentChannel = channel + 1 == engine.currentChannel.load();

    if (status == statusController && (int) ((word >> 8) & 0x7Fu) == modulationController)
    {
        if (currentChannel)
            showWheel (keyboard->getModWheel(), (int) (word & 0x7Fu));
    }
    else if (status == statusPitchBend)
    {
        if (currentChannel)
            showWheel (keyboard->getPitchWheel(), (int) ((word & 0x3FFFu) >> 7));
    }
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

    if (table.contains (row) && table.group (row) == ParameterGroup::mixer)
    {
        if (! mixerShown)
            return;

        const int channel = table.channel (row);
        const int index = table.paramIndex (row);
        if (mixerPage->stripControlCount (channel) < index)
            return;

        if (index == MixerRow::program)
            mixerPage->showProgram (row, value);
        else
            mixerPage->showParameter (row, value);
        return;
    }

    if (table.contains (row) && table.group (row) == ParameterGroup::controller)
        return;

    if (row == playingModeRow())
    {
        pendingModeCheck = playingModeRow();
        startTimer (modeCheckDelayMs);
    }
}

void MainComp::timerCallback()
{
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
        if (mode == programMode || mode == multiMode)
        {
            // setLit repaints only a tab whose state changes.
            topBar->getTab (AppBar::programTab).setLit (mode == programMode);
            topBar->getTab (AppBar::multiTab).setLit (mode == multiMode);
        }
    }

    redrawMixerProgramRows();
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
        if (mixerShown)
            mixerPage->events.clear();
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

void MainComp::sendKeyboardWheel (bool modulation)
{
    auto& wheel = modulation ? keyboard->getModWheel() : keyboard->getPitchWheel();
    const int value = (int) wheel.value;
    const int channel = engine.currentChannel.load();

    if (modulation)
        engine.sendModWheel (channel, value, true);
    else
        engine.sendPitchBend (channel, value * 128, true);
}

void MainComp::runTopBarCommand (int command)
{
    switch (command)
    {
        case mixerCommand:
            showPage (mixerPageCommand, true, 0, 0, 0);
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
        default:
            break;
    }
}
