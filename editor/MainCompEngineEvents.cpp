// The engine's events: the drain of its status and parameter queues, the
// mode check and the full redraw after a reload.

#include "editor/MainComp.h"

#include "engine/MIDI_PORTS_Control.h"
#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"

namespace
{
// Status words: a notice or a mirrored MIDI message in the top byte.
constexpr int noticeOnLine = 3;
constexpr int noticeOffLine = 4;
constexpr int noticeRefresh = 11;
// These are compared against the whole top byte. A mirrored word therefore has the channel nibble
// clear there and carries its channel in the low four bits of the second byte.
constexpr int statusNoteOn = 0x90;
constexpr int statusController = 0xB0;
constexpr int statusPitchBend = 0xE0;
constexpr int modulationController = 1;

// Parameter words with any other code are dropped unread.
constexpr int parameterEventCode = 1;
} // namespace

void MainComp::stateChanged()
{
    // exchange returns the flag's old value. A second change before the update has run finds it
    // already set and returns, so a burst of changes folds into one drain.
    if (updatePending.exchange (true))
        return;

    // The audio thread may neither lock nor allocate, which posting does:
    // its flag waits for the poll.
    if (MIDI_PORTS_Control::callerMayStartTimers())
    {
        // When the caller may not start timers, nothing is posted and the flag stays set for
        // pollFlaggedUpdate to find.
        ++updatePosts;
        triggerAsyncUpdate();
    }
}

// Runs the drain at once on the calling thread. cancelPendingUpdate comes first, so a posted
// update does not follow with a second, empty drain.
void MainComp::pollFlaggedUpdate()
{
    // Host automation that met the engine lock busy was kept without telling
    // anyone: the poll looks for it too.
    if (! updatePending.load() && ! engine.hasKeptParameterEvents())
        return;

    cancelPendingUpdate();
    handleAsyncUpdate();
}

void MainComp::handleAsyncUpdate()
{
    // The flag is cleared before the queues are taken. A change that arrives during the drain sets
    // it again and gets its own update instead of being lost.
    updatePending = false;

    // Both queues are taken before either is handled, and every status word runs before any
    // parameter word.
    const auto statusEvents = engine.takeStatusEvents();
    const auto parameterEvents = engine.takeParameterEvents();

    for (const auto word : statusEvents)
        handleStatusEvent (word);

    for (const auto word : parameterEvents)
        handleParameterEvent (word);
}

void MainComp::handleStatusEvent (juce::uint32 word)
{
    // The top byte is read as a signed byte. Notices are small positive numbers, while the MIDI
    // status bytes 0x80 to 0xFF turn negative, so every mirrored message skips the notice branch:
    // 3 stays 3, while 0x90 becomes -112.
    const auto kind = (int) (juce::int8) (juce::uint8) (word >> 24);

    // Kinds 0 to 2 fall through to the MIDI branch, where no status matches them and nothing
    // happens.
    if (kind >= 3)
    {
        if (kind == noticeOnLine || kind == noticeOffLine)
        {
            const auto text = kind == noticeOnLine ? engine.getModelName() + ": ON-LINE" : juce::String ("OFF-LINE");
            footer->setText (text);
            // The window's status line follows only while the window is both made and marked
            // shown.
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

    // This time the top byte is unsigned, so 0x90 stays 144 and can be compared with the status
    // constants.
    const int status = (int) (word >> 24);
    const int channel = (int) ((word >> 16) & 0x0Fu);

    if (status == statusNoteOn)
    {
        if (! isOpen (mixerPage.get()))
            return;

        auto& meter = mixerPage->meter (channel);
        const int velocity = (int) (word & 0x7Fu);
        // A note quieter than the meter's present level leaves the meter as it is. Only an equal
        // or louder one sets the level, repaints and restarts the meter's timer.
        if (velocity < meter.level)
            return;

        meter.level = velocity;
        meter.repaint();
        meter.startTimer (Vu_Meter::decayIntervalMs);
        return;
    }

    // A controller word counts only when its controller number, the low seven bits of the second
    // byte, is 1.
    const bool modulation = status == statusController && (int) ((word >> 8) & 0x7Fu) == modulationController;
    if (! modulation && status != statusPitchBend)
        return;

    // Modulation takes its 7-bit value from the low byte. Pitch bend keeps the low 14 bits and
    // drops the bottom seven, so the centre 0x2000 gives 64 and both wheels range over 0 to 127.
    const int value = modulation ? (int) (word & 0x7Fu) : (int) ((word & 0x3FFFu) >> 7);

    // currentChannel counts from 1 and the word's channel from 0, hence the +1. The keyboard wheel
    // shows only the current channel.
    if (channel + 1 == engine.currentChannel.load())
        showWheel (modulation ? keyboard->getModWheel() : keyboard->getPitchWheel(), value);

    // The controls page is mirrored for every channel, not only the current one.
    mirrorWheelOnControls (channel, modulation, value);
}

void MainComp::mirrorWheelOnControls (int channel, bool modulation, int value)
{
    // Channels here count from 0. Anything outside 0 to 15 is dropped before it can index a strip
    // picture.
    if (! isOpen (controlsPage.get()) || channel < 0 || channel > 15)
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
    // A row the table does not hold gets group -1, which matches neither group below and goes on
    // to the mode test.
    const int group = table.contains (row) ? table.group (row) : -1;

    if (group == ParameterGroup::controller)
    {
        if (isOpen (controlsPage.get()))
            controlsPage->parameterChanged (row, value);
        if (isOpen (programPage.get()))
            programPage->parameterChanged (row, value);
        return;
    }

    if (group == ParameterGroup::mixer)
    {
        drawMixerRow (row, value);
        if (isOpen (programPage.get()))
            programPage->parameterChanged (row, value);
        return;
    }

    // A playing-mode change is not acted on at once. It arms the deadline again, and timerCallback
    // checks the mode once the deadline has passed, so quick successive changes lead to one check.
    if (row == playingModeRow())
    {
        pendingModeCheck = playingModeRow();
        modeCheckDeadline.restart (*this, modeCheckDelayMs);
    }
}

void MainComp::drawMixerRow (int row, int value)
{
    if (! isOpen (mixerPage.get()))
        return;

    const auto& table = engine.parameterTable;
    // A row the table does not hold reads as channel 0, index 0.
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
    // Ticks before the deadline return and leave the timer running.
    if (! modeCheckDeadline.hasPassed (*this))
        return;

    stopTimer();
    // Only a check armed by a mode change goes on. It is cleared so that it runs once.
    if (pendingModeCheck != playingModeRow())
        return;

    pendingModeCheck = 0;

    const auto& table = engine.parameterTable;
    const int mode = table.contains (playingModeRow()) ? table.value (playingModeRow()) : 0;
    // A mode that differs from the one chosen in the editor brings up the mixer page.
    if (mode != chosenMode)
        showPage (mixerPageCommand, true, 0, 0, 0);
}

void MainComp::refreshFromEngine()
{
    const auto& table = engine.parameterTable;
    // Only the program and multi modes light the tabs; any other value leaves them as they were.
    if (table.contains (playingModeRow()))
    {
        const int mode = table.value (playingModeRow());
        if (mode == programModeValue || mode == multiMode)
            setTabsLit (mode);
    }

    redrawMixerProgramRows();

    if (isOpen (controlsPage.get()))
        controlsPage->refreshAll();
}
