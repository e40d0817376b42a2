// The frame: building the children, their lifetime, painting and layout.
// The rest of MainComp lives beside it, one concern per file: page
// switching (MainCompPages), which page is which and where each stands
// (MainCompPageAreas), the children's reports and the top bar's commands
// (MainCompPageEvents), the engine's events (MainCompEngineEvents) and the
// MIDI setup window with the transfer panel (MainCompMidiSetup).

#include "editor/MainComp.h"

#include "engine/MidiCntrState.h"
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

// The top bar's hidden window tools.
const juce::Rectangle<int> barToolsBounds { 2, 1, 54, 22 };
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
    layers.add (*rightWood, EditorLayers::frameLayer);
    layers.show (*rightWood);

    // A keyboard left pulled up by the last editor starts hidden here, so the
    // flag starts cleared and the first KEYS shows it.
    engine.keyboardShown = false;
    keyboard = std::make_unique<KeyBrd> (engine, &layers);
    layers.add (*keyboard, EditorLayers::keyboardLayer);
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
    layers.add (*mixerPage, EditorLayers::pageLayer);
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

    // The open pages are placed again, and nothing more: showing a page, or
    // making it current, here would take the page before for the page
    // itself, and a page its owner hid would come back.
    placeOpenPages();

    if (midiSetupShown && midiSetupWindow != nullptr)
        midiSetupWindow->setBounds (getLocalBounds());

    if (transferShown && transferPanel != nullptr)
        transferPanel->setBounds (transferPanelArea());

    footer->setBounds (woodWidth, h - footerBottomGap, juce::jmax (0, w - 2 * woodWidth), footerHeight);

    keyboard->setScale (1.0f);
    if (engine.keyboardShown)
        keyboard->placeAt (pulledUpKeyboardTop(), juce::jmax (0, w - 2 * woodWidth), keyboardHeight);

    // Laid out again, each page keeps its place in front of or behind the
    // others: a page opened over another (the virtual-parameter page over
    // the program page) stays over it.
    layers.restack();
}

juce::Rectangle<int> MainComp::contentBounds() const
{
    return { woodWidth, headerHeight, juce::jmax (0, getWidth() - 2 * woodWidth), juce::jmax (0, getHeight() - pageBottomGap) };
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
}
