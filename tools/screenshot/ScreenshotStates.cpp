#include "ScreenshotStates.h"

#include "editor/MainComp.h"
#include "editor/VanticAudioProcessorEditor.h"

namespace
{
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
        { "program", afterFirstAbout (MainComp::programCommand), always, nothing },
        { "multi", afterFirstAbout (MainComp::multiCommand), always, nothing },
        { "midi-setup", afterFirstAbout (MainComp::midiCommand), always, nothing },
        { "transfer-panel", openTransferPanel, always, nothing },
    };
    return states;
}
