#pragma once

#include "editor/AboutPanel.h"
#include "editor/AppBar.h"
#include "editor/AppFoot.h"
#include "editor/EditorLayers.h"
#include "editor/KeyBrd.h"
#include "editor/MIDI_Setup.h"
#include "editor/MIDI_SetupListener.h"
#include "editor/RecTrn.h"
#include "engine/stateListener.h"
#include "pages/ChMixerComp.h"
#include "pages/FxcSelClass.h"
#include "pages/Lib_Manager_Win.h"
#include "pages/ObjectSelectorPage.h"
#include "pages/PrgSelClass.h"
#include "pages/StpSelClass.h"
#include "pages/VinfoPclass.h"
#include "pages/kontrols.h"
#include "params/ParameterTable.h"
#include "widgets/TimerDeadline.h"
#include "widgets/WoodSide.h"
#include "widgets/stsbutListener.h"
#include "widgets/winToolListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class MidiCntrState;
class VanticAudioProcessor;

/** The editor's single top-level component: it fills the editor window and
    holds everything the editor shows (the wooden cheeks, the top bar, the
    footer with its note player, the pull-up keyboard, the pages and the
    About overlay), lays them out when the window changes size, and listens
    to all of them and to the engine.

    It is a plain component inside the real editor window: an editor nested in
    the editor would bring a constrainer, a resize listener and a splash
    screen of its own. */
class MainComp : public juce::Component,
                 public juce::ChangeListener,
                 public stsbutListener,
                 public juce::ChangeBroadcaster,
                 public stateListener,
                 public MIDI_SetupListener,
                 public winToolListener,
                 public PrgSelListener,
                 public StpSelListener,
                 public juce::Timer,
                 public juce::AsyncUpdater
{
public:
    /** Makes the pages; tests give their own to watch what the editor asks
        of them. */
    struct PageFactory
    {
        std::function<std::unique_ptr<ChMixerComp> (VanticAudioProcessor&)> makeMixerPage;
        std::function<std::unique_ptr<kontrols> (VanticAudioProcessor&)> makeControlsPage;
        std::function<std::unique_ptr<PrgSelClass> (VanticAudioProcessor&)> makeProgramPage;
        std::function<std::unique_ptr<StpSelClass> (MidiCntrState&)> makeSetupPage;
        /** A member of the object selector family, by its PageObjectType. */
        std::function<std::unique_ptr<ObjectSelectorPage> (int pageObjectType, MidiCntrState&)> makeSelectorPage;

        /** The real pages. */
        static PageFactory standard();
    };

    /** `PageId`: the commands of showPage. */
    enum PageCommand
    {
        aboutPage = 102,
        midiSetupPage = 104,
        keyboardPage = 105,
        closeAllPages = 110,
        controlsPageCommand = 111,
        mixerPageCommand = 113,
        programPageCommand = 122,
        setupPageCommand = 123
    };

    /** `TopBarCommand`s the editor acts on. */
    enum TopBarCommand
    {
        midiCommand = 77,
        dragCommand = 123,
        menuCommand = 128,
        programCommand = 301,
        multiCommand = 302,
        mixerCommand = 816,
        controlsCommand = 817,
        aboutCommand = 888,
        keysCommand = 967
    };

    static constexpr int defaultWidth = 1028;
    static constexpr int defaultHeight = 730;
    static constexpr int headerHeight = 64;
    static constexpr int woodWidth = 16;
    static constexpr int keyboardHeight = 172;
    static constexpr int firstAboutMs = 2000;
    static constexpr int modeCheckDelayMs = 25;
    /** How often the message thread looks for updates flagged by threads
        that may not post messages (the audio thread). */
    static constexpr int updatePollMs = 15;

    explicit MainComp (VanticAudioProcessor& processor, PageFactory pages = PageFactory::standard());
    ~MainComp() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Places every open child in the present size, each page in its
        pageArea. It only places: which page is open, and the engine's
        current and previous page, change only when a page opens or
        closes. */
    void layoutChildren();

    /** Any thread. The audio thread (a thread under
        MIDI_PORTS_Control::NonBlockingSends) only raises a flag, which the
        message thread picks up within updatePollMs; other threads post one
        update. Either way, many calls before the update give one drain. */
    void stateChanged() override;

    /** Drains the engine's status and parameter queues (message thread). */
    void handleAsyncUpdate() override;

    /** Redraws what follows the engine's whole state: the mode tabs and the
        mixer's program rows. */
    void refreshFromEngine();

    /** The mode check, 25 ms after the instrument's playing mode changed. */
    void timerCallback() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void stsbutClicked (StsBut*, int) override {}
    void windowToolClicked (int) override {}

    /** Switches pages; see PageCommand. For the About overlay, number is
        its closing time in milliseconds (0: only a click closes it). */
    void showPage (int command, bool on, int objectType, int channel, int number);

    /** `PageObjectType`s of the program and multi pages. */
    static constexpr int programObject = 11;
    static constexpr int setupObject = 114;

    /** PROGRAM (1) or MULTI (2): switches the instrument's playing mode and
        opens that mode's page. */
    void selectMode (int mode);

    /** The page openers: each creates its page on first use, then only
        shows or parks it. */
    void showMixer (bool on);
    void showControls (bool on);
    void showProgramSelector (bool on, int channel, int program);
    void showSetupSelector (bool on, int channel);
    void showKeymapSelector (bool on, int channel, int number);
    void showVelocityPatternSelector (bool on, int channel, int number);
    void showIntonationSelector (bool on, int channel, int number);
    void showShiftPatternSelector (bool on, int channel, int number);
    void showSongSelector (bool on, int channel, int number);
    void showAlgorithmSelector (bool on, int channel, int number);

    /** The effect-chain selector for a channel's slot (PageObjectType 0, 3
        or 6); closing deletes it and goes back to the page before. */
    void showFxChainSelector (bool on, int slotKind, int channel, int chainId);

    /** The virtual-parameter page of a channel. */
    void showVoiceInfo (bool on, int channel);

    /** The object selector family, in the order the close sweep takes them. */
    enum SelectorIndex
    {
        algorithmSelector,
        keymapSelector,
        intonationSelector,
        shiftPatternSelector,
        velocityPatternSelector,
        songSelector,
        selectorCount
    };
    static int pageObjectTypeOf (SelectorIndex index) noexcept;

    /** Opens (or closes, writing the port names) the MIDI setup window. */
    void showMidiSetup (bool on);

    /** While the MIDI setup window is open, its reports go to
        handleMidiSetupCommand. */
    void midiSetupChanged (int code, int value) override;
    void handleMidiSetupCommand (int code, int value);

    /** Opens the transfer panel below the top bar (once). */
    void showTransferDialog (int direction);

    /** Where the transfer panel stands: the editor below the top bar. */
    juce::Rectangle<int> transferPanelArea() const;

    /** Opens a page again with what it showed when it was left, laid out
        in its area of the present size (111 CONTROLS, 113 MIXER, 122
        program page, 123 multi page, the selector pages); other ids do
        nothing. */
    void returnToPage (int pageId);

    /** Where a page stands in the present size, by its PageId. The
        openers, the returns and the layout all place pages here, so a page
        stands where its opener would put it whichever of them placed it
        last. */
    juce::Rectangle<int> pageArea (int pageId) const;

    void programSelectorEvent (juce::uint64 word) override;
    void setupSelectorEvent (juce::uint64 word) override;

    /** A multi's preview (sent through the host) or commit. */
    void applySetupSelection (int number, bool preview);

    /** What the top bar's command asks for. */
    void runTopBarCommand (int command);

    //==============================================================================
    MidiCntrState& getEngine() noexcept { return engine; }
    EditorLayers& getLayers() noexcept { return layers; }

    AppBar* getTopBar() noexcept { return topBar.get(); }
    AppFoot* getFooter() noexcept { return footer.get(); }
    KeyBrd* getKeyboard() noexcept { return keyboard.get(); }
    WoodSide* getLeftWood() noexcept { return leftWood.get(); }
    WoodSide* getRightWood() noexcept { return rightWood.get(); }
    AboutPanel* getAboutOverlay() noexcept { return aboutOverlay.get(); }
    ChMixerComp* getMixerPage() noexcept { return mixerPage.get(); }
    kontrols* getControlsPage() noexcept { return controlsPage.get(); }
    PrgSelClass* getProgramPage() noexcept { return programPage.get(); }
    StpSelClass* getSetupPage() noexcept { return setupPage.get(); }
    Lib_Manager_Win* getLibraryWindow() noexcept { return libraryWindow.get(); }
    /** Where the pages stand: below the top bar, clear of the wood at both
        sides and of the footer's last 20 pixels. */
    juce::Rectangle<int> contentBounds() const;

    MIDI_Setup* getMidiSetupWindow() noexcept { return midiSetupWindow.get(); }
    FxcSelClass* getFxChainPage() noexcept { return fxChainPage.get(); }
    VinfoPclass* getVoiceInfoPage() noexcept { return voiceInfoPage.get(); }
    RecTrn* getTransferPanel() noexcept { return transferPanel.get(); }
    bool isMidiSetupShown() const noexcept { return midiSetupShown; }
    bool isTransferShown() const noexcept { return transferShown; }
    ObjectSelectorPage* getSelectorPage (SelectorIndex index) noexcept { return selectorPages[(size_t) index].get(); }
    bool isSelectorShown (SelectorIndex index) const noexcept { return isOpen (selectorPages[(size_t) index].get()); }

    bool isLayoutReady() const noexcept { return layoutReady; }
    bool isAboutShowing() const noexcept { return aboutShowing; }
    bool isMixerShown() const noexcept { return isOpen (mixerPage.get()); }
    bool isControlsShown() const noexcept { return isOpen (controlsPage.get()); }
    bool isProgramShown() const noexcept { return isOpen (programPage.get()); }
    bool isSetupShown() const noexcept { return isOpen (setupPage.get()); }
    int getChosenMode() const noexcept { return chosenMode; }
    int getPendingModeCheck() const noexcept { return pendingModeCheck; }

    /** Updates posted as messages since construction (the audio thread's
        flags are not posted). */
    int getUpdatePostCount() const noexcept { return updatePosts.load(); }

    /** The poll of flagged updates and of parameter events the engine kept
        while its lock was busy; run by hand in tests. */
    void pollFlaggedUpdate();

private:
    /** A page is open exactly while it is visible: the openers show it and
        the closings park it, and nothing else keeps a note of it, so that
        the layout, the close sweep and the pages' reports all see the same
        answer. */
    static bool isOpen (const juce::Component* page) noexcept { return page != nullptr && page->isVisible(); }

    void buildChildren();
    void placeWoodSides();
    void setTabsLit (int mode);
    int pulledUpKeyboardTop() const;
    void park (juce::Component& page, juce::Rectangle<int>& home, juce::Point<int> place);
    void redrawMixerProgramRows();
    void drawMixerRow (int row, int value);
    void openProgramFromMixer (int channel);
    void mirrorWheelOnControls (int channel, bool modulation, int value);
    void showLibraryWindow();
    void choosePort (bool isInput, int index);
    void setMidiOption (int code, bool on);
    /** Deletes a child once the notification it is inside has returned. */
    void deleteAfterNotification (std::unique_ptr<juce::Component> child);
    void handleFxChainWords();
    void handleVoiceInfoWords();
    void showSelector (SelectorIndex index, bool on, int channel, int number);
    static int selectorIndexOf (int pageObjectType) noexcept;
    static int selectorIndexOfPage (int pageId) noexcept;

    /** Every page's PageId, in the order the close sweep takes them. */
    static constexpr int pageCount = 11;
    static const int pageIds[pageCount];

    /** Calls visit with the page of a PageId, as its own class, when it has
        been made; with nothing otherwise. */
    template <typename Visit>
    void visitPage (int pageId, Visit&& visit) const;
    /** The page of a PageId, when it has been made. */
    juce::Component* pageOf (int pageId) const noexcept;
    /** The PageId of the page that showPage's command and type name; 0 for
        none. */
    static int pageIdOf (int command, int objectType) noexcept;
    /** Lays a page out in its pageArea, shown or not. */
    void placePage (int pageId);
    /** Lays every open page out in its pageArea. */
    void placeOpenPages();
    /** Hides a page and moves it off-screen, saving where it stood; the
        effect-chain page goes. Nothing more: no page comes back. */
    void parkPage (int pageId);
    /** Parks every open page but the one named, in the sweep's order. */
    void closeOpenPages (int exceptPageId);
    /** Makes a page the engine's current one. */
    void makeCurrent (int pageId);
    /** Whether a page's own close goes back to the page before it. */
    static bool goesBackWhenClosed (int pageId) noexcept;
    void openAbout (int closeAfterMs);
    void closeAbout();
    void handleStatusEvent (juce::uint32 word);
    void handleParameterEvent (juce::uint64 word);
    void showWheel (WheelCnt& wheel, int value);
    void sendKeyboardWheel (bool modulation);

    // The MIXER page's channel buttons, shown above the program page.
    static constexpr int mixerHeaderHeight = 62;

    // Parked pages wait off-screen in a box of this size.
    static constexpr int parkedSize = 50;

    // The instrument's playing modes (`InstrumentMode`).
    static constexpr int programModeValue = 1;
    static constexpr int multiMode = 2;

    static constexpr int playingModeRow() noexcept { return ParameterTable::globalRowOf (GlobalRow::playingMode); }
    static constexpr int programRowOf (int channel) noexcept { return ParameterTable::mixerRowOf (channel, MixerRow::program); }

    class UpdatePoll : public juce::Timer
    {
    public:
        explicit UpdatePoll (MainComp& o)
            : owner (o)
        {
        }
        void timerCallback() override { owner.pollFlaggedUpdate(); }

    private:
        MainComp& owner;
    };

    VanticAudioProcessor& processor;
    MidiCntrState& engine;
    PageFactory pageFactory;
    /** Which child lies in front of which; every child that may overlap
        another goes through it. */
    EditorLayers layers { *this };

    int pendingModeCheck = 0;
    TimerDeadline modeCheckDeadline;
    std::unique_ptr<ChMixerComp> mixerPage;
    std::unique_ptr<StpSelClass> setupPage;
    std::unique_ptr<WoodSide> leftWood, rightWood;
    std::unique_ptr<KeyBrd> keyboard;
    std::unique_ptr<MIDI_Setup> midiSetupWindow;
    bool midiSetupShown = false;
    std::unique_ptr<AboutPanel> aboutOverlay;
    std::unique_ptr<RecTrn> transferPanel;
    bool transferShown = false;
    std::unique_ptr<kontrols> controlsPage;
    std::unique_ptr<AppBar> topBar;
    std::unique_ptr<AppFoot> footer;
    std::unique_ptr<Lib_Manager_Win> libraryWindow;
    /** Children forgotten inside their own notification, deleted after it. */
    std::vector<std::unique_ptr<juce::Component>> closingChildren;
    std::unique_ptr<PrgSelClass> programPage;
    std::array<std::unique_ptr<ObjectSelectorPage>, selectorCount> selectorPages;
    std::unique_ptr<FxcSelClass> fxChainPage;
    std::unique_ptr<VinfoPclass> voiceInfoPage;
    bool layoutReady = false;
    juce::Image logo;
    int chosenMode = 0;
    bool aboutShowing = false;

    std::atomic<bool> updatePending { false };
    std::atomic<int> updatePosts { 0 };
    UpdatePoll updatePoll { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};
