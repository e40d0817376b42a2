#include "ScreenshotStates.h"

#include "editor/MainComp.h"
#include "editor/VanticAudioProcessorEditor.h"
#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"
#include "pages/LibClass.h"
#include "pages/LibPreview.h"
#include "pages/Plugin_Bank.h"
#include "pages/Plugin_File.h"
#include "pages/StsFile.h"
#include "pages/vptGrid.h"
#include "params/ParameterTable.h"
#include "support/MessageWaits.h"
#include "widgets/TextInputCont.h"

namespace
{
// How far the voice-info state looks for a program with a parameter table.
constexpr int firstListedProgramSearch = 200;

MainComp& mainOf (VanticAudioProcessorEditor& editor)
{
    return editor.getMainComp();
}

void nothing (VanticAudioProcessorEditor&) {}

bool always (VanticAudioProcessorEditor&)
{
    return true;
}

bool aboutShowing (VanticAudioProcessorEditor& editor)
{
    return mainOf (editor).isAboutShowing();
}

/** The first opening's About overlay goes, as when its time is up. */
void closeFirstAbout (VanticAudioProcessorEditor& editor)
{
    mainOf (editor).showPage (MainComp::aboutPage, false, 0, 0, 0);
}

std::function<void (VanticAudioProcessorEditor&)> afterFirstAbout (int topBarCommand)
{
    return [topBarCommand] (VanticAudioProcessorEditor& editor)
    {
        closeFirstAbout (editor);
        mainOf (editor).runTopBarCommand (topBarCommand);
    };
}

const juce::String firstNoteMessage = "Play Chn: 1 Key: C3 Vel: 100";

void playFirstNote (VanticAudioProcessorEditor& editor)
{
    closeFirstAbout (editor);
    auto& player = mainOf (editor).getFooter()->getNotePlayer();
    player.grabKeyboardFocus();
    player.keyPressed (juce::KeyPress ('Z'));
}

bool firstNoteShown (VanticAudioProcessorEditor& editor)
{
    return mainOf (editor).getFooter()->getNotePlayer().getMessage() == firstNoteMessage;
}

void releaseFirstNote (VanticAudioProcessorEditor& editor)
{
    // No letter is down on a real keyboard, so the player lets the note go.
    mainOf (editor).getFooter()->getNotePlayer().keyStateChanged (false);
}
/** The MIDI setup window over the program page and the pulled-up keyboard,
    after the editor went to another size and came back: nothing that was
    laid out again lies over the window. */
void openMidiSetupThenResize (VanticAudioProcessorEditor& editor)
{
    closeFirstAbout (editor);
    auto& main = mainOf (editor);
    main.runTopBarCommand (MainComp::keysCommand);
    main.runTopBarCommand (MainComp::programCommand);
    main.runTopBarCommand (MainComp::midiCommand);

    const auto size = editor.getBounds().getBottomRight();
    const bool first = size == juce::Point<int> (MainComp::defaultWidth, MainComp::defaultHeight);
    editor.setSize (first ? 452 : MainComp::defaultWidth, first ? 150 : MainComp::defaultHeight);
    editor.setSize (size.x, size.y);
}

void openTransferPanel (VanticAudioProcessorEditor& editor)
{
    closeFirstAbout (editor);
    mainOf (editor).showTransferDialog (MIDI_Setup::receiveDataCode);
}

/** The panel with its receive dialog up, as after a click on Programs. */
void openTransferDialog (VanticAudioProcessorEditor& editor)
{
    openTransferPanel (editor);
    auto* panel = mainOf (editor).getTransferPanel();
    if (auto* programs = panel != nullptr ? panel->getButton (RecTrn::programsId) : nullptr)
        panel->stsbutClicked (programs, RecTrn::programsId);
}

bool transferDialogShowing (VanticAudioProcessorEditor& editor)
{
    auto* panel = mainOf (editor).getTransferPanel();
    return panel != nullptr && panel->dialog != nullptr;
}

/** A page no top-bar command reaches, opened by its page object type. */
std::function<void (VanticAudioProcessorEditor&)> openPageOfType (int pageObjectType)
{
    return [pageObjectType] (VanticAudioProcessorEditor& editor)
    {
        closeFirstAbout (editor);
        mainOf (editor).showPage (0, true, pageObjectType, 0, 1);
    };
}

/** The virtual-parameter page of the first channel, with the first factory
    program that lists at least four parameters on it and its second row
    selected. */
void openVoiceInfo (VanticAudioProcessorEditor& editor)
{
    closeFirstAbout (editor);
    auto& main = mainOf (editor);
    auto& engine = main.getEngine();

    for (int program = 1; program <= firstListedProgramSearch && vptGrid::entryCount (engine, 0) < 4; ++program)
        engine.loadProgramToChannel (program, 0);

    main.programSelectorEvent (PanelEventWord::make (16, 0, MainComp::programObject * 16, 0));
    if (auto* page = main.getVoiceInfoPage())
    {
        auto& table = page->getTable();
        const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), { 200.0f, 50.0f }, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                                      0.0f, &table, &table, juce::Time(), { 200.0f, 50.0f }, juce::Time(), 1, false);
        table.mouseDown (press);
        table.mouseUp (press);
    }
}

/** The chain page for channel 3's AUX 1 slot with its Reverb chains listed
    and the first of them picked. */
void openReverbChains (VanticAudioProcessorEditor& editor)
{
    closeFirstAbout (editor);
    auto& main = mainOf (editor);
    main.showPage (0, true, MixerRow::aux1Chain, 2, 0);
    if (auto* page = main.getFxChainPage())
    {
        page->findButton ("Reverb")->triggerClick();
        if (auto* list = page->getGrid(); list != nullptr && list->getShownCount() > 0)
            list->selectByKey (list->getEntries().front(), true);
    }
}

/** The MULTI page after a click on its first multi: display, zone rows and
    the overlays of the muted zones filled. */
void pickFirstMulti (VanticAudioProcessorEditor& editor)
{
    afterFirstAbout (MainComp::multiCommand) (editor);
    if (auto* page = mainOf (editor).getSetupPage())
        page->getGrid().selectByKey (1, true);
}

bool firstMultiShown (VanticAudioProcessorEditor& editor)
{
    auto* page = mainOf (editor).getSetupPage();
    return page != nullptr && page->getDisplay().getName().isNotEmpty();
}

/** CONTROLS, then a channel chosen by a click on the page's own button. */
void showControlsChannel5 (VanticAudioProcessorEditor& editor)
{
    afterFirstAbout (MainComp::controlsCommand) (editor);
    if (auto* page = mainOf (editor).getControlsPage())
        page->getChannelButton (4).triggerClick();
}

bool controlsChannel5Shown (VanticAudioProcessorEditor& editor)
{
    auto* page = mainOf (editor).getControlsPage();
    return page != nullptr && page->getShownChannel() == 4;
}

/** The PROGRAM tab's page, once its first program is laid out (50 ms after
    the opening's own choice). */
bool programShown (VanticAudioProcessorEditor& editor, int program)
{
    auto* page = mainOf (editor).getProgramPage();
    return page != nullptr && page->isVisible() && page->getShownProgram() == program;
}

constexpr int organProgram = 1;
constexpr int synthProgram = 892;

bool organProgramShown (VanticAudioProcessorEditor& editor)
{
    return programShown (editor, organProgram);
}

/** The window up over the program page once the page has laid out the
    program it opened on: that comes a reload after the opening, which the
    resize went before. */
bool midiSetupOverProgramShowing (VanticAudioProcessorEditor& editor)
{
    return mainOf (editor).isMidiSetupShown() && organProgramShown (editor);
}

/** The organ laid out in the smallest editor, which then grows back to the
    size taken: its controls must stand on the grown page's background. */
void growProgramPage (VanticAudioProcessorEditor& editor)
{
    constexpr int smallestWidth = 452, smallestHeight = 150;

    const auto size = editor.getBounds();
    editor.setSize (smallestWidth, smallestHeight);
    afterFirstAbout (MainComp::programCommand) (editor);
    // Laid out small first, however long that takes: grown before it, the
    // page would only ever have been laid out at the grown size.
    pumpMessagesUntil ([&editor]
                       { return organProgramShown (editor); });
    editor.setSize (size.getWidth(), size.getHeight());
}

/** The list's commit of a synth lead on the shown channel, as a click on its
    row would make it. */
void showSynthProgram (VanticAudioProcessorEditor& editor)
{
    afterFirstAbout (MainComp::programCommand) (editor);
    if (auto* page = mainOf (editor).getProgramPage())
    {
        auto& grid = page->getProgPanel().getGrid();
        grid.selectByKey (synthProgram, false);
    }
}

bool synthProgramShown (VanticAudioProcessorEditor& editor)
{
    return programShown (editor, synthProgram);
}

/** The organ program with its list opened by a press on the display. */
void openProgramList (VanticAudioProcessorEditor& editor)
{
    afterFirstAbout (MainComp::programCommand) (editor);
    if (auto* page = mainOf (editor).getProgramPage())
    {
        auto& display = page->getDisplay();
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> at (20.0f, 20.0f);
        display.mouseDown ({ juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &display, &display, now, at, now, 1, false });
    }
}

bool programListShown (VanticAudioProcessorEditor& editor)
{
    auto* page = mainOf (editor).getProgramPage();
    return organProgramShown (editor) && page->isListOpen();
}

juce::Component* libraryWindowOf (VanticAudioProcessorEditor& editor)
{
    return mainOf (editor).getLibraryWindow();
}

bool libraryWindowShowing (VanticAudioProcessorEditor& editor)
{
    auto* window = libraryWindowOf (editor);
    return window != nullptr && window->isShowing();
}

/** The library window on its LIBRARY view, read from no library file: the
    built-in examples. */
LibClass* openLibraryView (VanticAudioProcessorEditor& editor)
{
    Lib_Manager_Comp::libraryFile().deleteFile();
    afterFirstAbout (MainComp::menuCommand) (editor);
    auto* window = mainOf (editor).getLibraryWindow();
    if (window == nullptr)
        return nullptr;
    window->getContent().getButton (Lib_Manager_Comp::libraryIndex).triggerClick();
    return window->getContent().getLibraryView();
}

void showLibraryView (VanticAudioProcessorEditor& editor)
{
    openLibraryView (editor);
}

/** The current arrangement added under a name and picked: its preview shows
    each channel's program and category picture. */
void addCurrentToLibrary (VanticAudioProcessorEditor& editor)
{
    if (auto* view = openLibraryView (editor))
    {
        view->getButton (LibClass::addCurrentIndex).triggerClick();
        view->getPrompt()->textField.setText ("My Arrangement");
        view->textmsgAnswered (LibClass::addCurrentId, PromptAnswer::ok);
        view->getList().selectedEntry = 3;
        view->getList().postEvent (ScrollingNameList::pickCode);
    }
}

void askToSaveLibrary (VanticAudioProcessorEditor& editor)
{
    if (auto* view = openLibraryView (editor))
        view->getButton (LibClass::clearAllIndex).triggerClick();
}

/** Twenty entries, scrolled to the last rows. */
void scrollTwentyEntries (VanticAudioProcessorEditor& editor)
{
    if (auto* view = openLibraryView (editor))
    {
        juce::MemoryBlock current;
        editor.processor.getCurrentProgramStateInformation (current);
        for (int i = 4; i <= 20; ++i)
            view->getList().addEntry ("Arrangement " + juce::String (i), current);
        view->getList().scrollBy (view->getList().getMaxTop());
    }
}

LibClass* libraryViewOf (VanticAudioProcessorEditor& editor)
{
    auto* window = mainOf (editor).getLibraryWindow();
    return window != nullptr && window->isShowing() ? window->getContent().getLibraryView() : nullptr;
}

bool libraryViewShowing (VanticAudioProcessorEditor& editor)
{
    return libraryViewOf (editor) != nullptr;
}

bool libraryPreviewShowing (VanticAudioProcessorEditor& editor)
{
    auto* view = libraryViewOf (editor);
    return view != nullptr && view->getPreview().isVisible();
}

bool libraryQuestionShowing (VanticAudioProcessorEditor& editor)
{
    auto* view = libraryViewOf (editor);
    return view != nullptr && view->getPrompt() != nullptr && view->getPrompt()->isVisible();
}

bool libraryScrolled (VanticAudioProcessorEditor& editor)
{
    auto* view = libraryViewOf (editor);
    return view != nullptr && view->getList().getTopRow() > 0;
}

Plugin_Bank* presetBankViewOf (VanticAudioProcessorEditor& editor)
{
    auto* window = mainOf (editor).getLibraryWindow();
    return window != nullptr && window->isShowing() ? window->getContent().getPresetBankView() : nullptr;
}

/** Row 5 of the PRESET BANK view picked, as a press on it does: its preview
    beside the list. */
void pickBankRow5 (VanticAudioProcessorEditor& editor)
{
    afterFirstAbout (MainComp::menuCommand) (editor);
    if (auto* view = presetBankViewOf (editor))
    {
        auto& list = view->getList();
        list.selectedEntry = 4;
        list.pressedRow = 4;
        list.postEvent (ScrollingNameList::pickCode);
    }
}

void askBankRename (VanticAudioProcessorEditor& editor)
{
    pickBankRow5 (editor);
    if (auto* view = presetBankViewOf (editor))
        view->libButClicked (&view->getButton (3), Plugin_Bank::renameId);
}

bool bankPreviewShowing (VanticAudioProcessorEditor& editor)
{
    auto* view = presetBankViewOf (editor);
    return view != nullptr && view->getPreview().isVisible();
}

bool bankPromptShowing (VanticAudioProcessorEditor& editor)
{
    auto* view = presetBankViewOf (editor);
    return view != nullptr && view->getPrompt() != nullptr && view->getPrompt()->isVisible();
}
} // namespace

const std::vector<ScreenshotStates::State>& ScreenshotStates::all()
{
    static const std::vector<State> states {
        { "first-opening", nothing, aboutShowing, nothing },
        { "closed", closeFirstAbout, always, nothing },
        { "keyboard-up", afterFirstAbout (MainComp::keysCommand), always, nothing },
        { "note-player", playFirstNote, firstNoteShown, releaseFirstNote },
        { "about-tab", afterFirstAbout (MainComp::aboutCommand), aboutShowing, nothing },
        { "controls", afterFirstAbout (MainComp::controlsCommand), always, nothing },
        { "controls-channel-5", showControlsChannel5, controlsChannel5Shown, nothing },
        { "program", afterFirstAbout (MainComp::programCommand), organProgramShown, nothing },
        { "program-organ", afterFirstAbout (MainComp::programCommand), organProgramShown, nothing },
        { "program-grown", growProgramPage, organProgramShown, nothing },
        { "program-synth", showSynthProgram, synthProgramShown, nothing },
        { "program-list", openProgramList, programListShown, nothing },
        { "multi", afterFirstAbout (MainComp::multiCommand), always, nothing },
        { "multi-picked", pickFirstMulti, firstMultiShown, nothing },
        { "midi-setup", afterFirstAbout (MainComp::midiCommand), always, nothing },
        { "midi-setup-resized", openMidiSetupThenResize, midiSetupOverProgramShowing, nothing },
        { "transfer-panel", openTransferPanel, always, nothing },
        { "transfer-dialog", openTransferDialog, transferDialogShowing, nothing },
        { "library-window", afterFirstAbout (MainComp::menuCommand), libraryWindowShowing, nothing, libraryWindowOf },
        { "preset-bank-row-5", pickBankRow5, bankPreviewShowing, nothing, libraryWindowOf },
        { "preset-bank-rename", askBankRename, bankPromptShowing, nothing, libraryWindowOf },
        { "library-view", showLibraryView, libraryViewShowing, nothing, libraryWindowOf },
        { "library-added", addCurrentToLibrary, libraryPreviewShowing, nothing, libraryWindowOf },
        { "library-save-changes", askToSaveLibrary, libraryQuestionShowing, nothing, libraryWindowOf },
        { "library-scrolled", scrollTwentyEntries, libraryScrolled, nothing, libraryWindowOf },
        { "algorithm-selector", openPageOfType (787), always, nothing },
        { "keymap-selector", openPageOfType (133), always, nothing },
        { "intonation-selector", openPageOfType (103), always, nothing },
        { "shift-pattern-selector", openPageOfType (163), always, nothing },
        { "velocity-pattern-selector", openPageOfType (164), always, nothing },
        { "song-selector", openPageOfType (112), always, nothing },
        { "fx-chain-selector", openPageOfType (MixerRow::insertChain), always, nothing },
        { "fx-chain-reverb", openReverbChains, always, nothing },
        { "voice-info", openVoiceInfo, always, nothing },
    };
    return states;
}
