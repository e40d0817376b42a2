#include "ScreenshotStates.h"

#include "editor/MainComp.h"
#include "editor/VanticAudioProcessorEditor.h"
#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"
#include "pages/LibPreview.h"
#include "pages/Plugin_Bank.h"
#include "pages/Plugin_File.h"
#include "pages/vptGrid.h"
#include "params/ParameterTable.h"
#include "plugin/VanticAudioProcessor.h"
#include "widgets/NativeFileDialog.h"

#include <memory>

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
    return page != nullptr && page->shown && page->getShownProgram() == program;
}

constexpr int organProgram = 1;
constexpr int synthProgram = 892;

bool organProgramShown (VanticAudioProcessorEditor& editor)
{
    return programShown (editor, organProgram);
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
/** The PRESET BANK view at the size the library window gives it (900 x
    528), over the editor's processor, for the states that show it alone. */
struct PresetBankShot
{
    NativeFileDialog dialog;
    std::unique_ptr<Plugin_Bank> view;
};

PresetBankShot& presetBankShot()
{
    static PresetBankShot shot;
    return shot;
}

std::function<void (VanticAudioProcessorEditor&)> openPresetBank (int pickedRow, bool rename)
{
    return [pickedRow, rename] (VanticAudioProcessorEditor& editor)
    {
        closeFirstAbout (editor);
        auto& shot = presetBankShot();
        auto& processor = dynamic_cast<VanticAudioProcessor&> (*editor.getAudioProcessor());
        shot.view = std::make_unique<Plugin_Bank> (processor, shot.dialog);
        shot.view->setBounds (0, 0, 900, 528);

        if (pickedRow > 0)
        {
            auto& list = shot.view->getList();
            const auto at = juce::Point<float> (60.0f, (float) (34 * (pickedRow - 1) + 15));
            const auto now = juce::Time::getCurrentTime();
            list.mouseDown ({ juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                              0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &list, &list, now, at, now, 1, false });
            shot.view->changeListenerCallback (&list);
        }

        if (rename)
            shot.view->libButClicked (&shot.view->getButton (3), Plugin_Bank::renameId);
    };
}

juce::Component* presetBankOf (VanticAudioProcessorEditor&)
{
    return presetBankShot().view.get();
}

void closePresetBank (VanticAudioProcessorEditor&)
{
    presetBankShot().view.reset();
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
        { "program-synth", showSynthProgram, synthProgramShown, nothing },
        { "program-list", openProgramList, programListShown, nothing },
        { "multi", afterFirstAbout (MainComp::multiCommand), always, nothing },
        { "multi-picked", pickFirstMulti, firstMultiShown, nothing },
        { "midi-setup", afterFirstAbout (MainComp::midiCommand), always, nothing },
        { "transfer-panel", openTransferPanel, always, nothing },
        { "transfer-dialog", openTransferDialog, transferDialogShowing, nothing },
        { "library-window", afterFirstAbout (MainComp::menuCommand), libraryWindowShowing, nothing, libraryWindowOf },
        { "algorithm-selector", openPageOfType (787), always, nothing },
        { "keymap-selector", openPageOfType (133), always, nothing },
        { "intonation-selector", openPageOfType (103), always, nothing },
        { "shift-pattern-selector", openPageOfType (163), always, nothing },
        { "velocity-pattern-selector", openPageOfType (164), always, nothing },
        { "song-selector", openPageOfType (112), always, nothing },
        { "fx-chain-selector", openPageOfType (MixerRow::insertChain), always, nothing },
        { "fx-chain-reverb", openReverbChains, always, nothing },
        { "voice-info", openVoiceInfo, always, nothing },
        { "preset-bank", openPresetBank (0, false), always, closePresetBank, presetBankOf },
        { "preset-bank-row-5", openPresetBank (5, false), always, closePresetBank, presetBankOf },
        { "preset-bank-rename", openPresetBank (5, true), always, closePresetBank, presetBankOf },
    };
    return states;
}
