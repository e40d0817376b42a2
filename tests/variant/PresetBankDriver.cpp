/*
 * Runs the host test's preset bank words on the message thread. takeWords, called with each block
 * of the host's MIDI, moves words into the waiting queue under the lock and triggers an async
 * update. handleAsyncUpdate takes the oldest word only when no view is open; run builds a fresh
 * view with a scripted dialog and plays the word's clicks; finishWhenAnswered polls every 10 ms
 * until the view no longer waits for its dialog, then drops both and triggers the next word.
 */
#include "variant/PresetBankDriver.h"

#include "pages/Plugin_Bank.h"
#include "pages/Plugin_File.h"
#include "plugin/VanticAudioProcessor.h"
#include "support/ScriptedFileDialog.h"
#include "support/WidgetEvents.h"
#include "variant/PresetBankWords.h"

namespace
{
constexpr int presetBankRenameIndex = 3;
constexpr int presetBankLoadBankIndex = 0;
} // namespace

PresetBankDriver::PresetBankDriver (VanticAudioProcessor& p)
    : processor (p)
{
}

PresetBankDriver::~PresetBankDriver()
{
    // Stopping both callbacks first keeps either from running on a driver being destroyed.
    cancelPendingUpdate();
    stopTimer();
    view.reset();
}

void PresetBankDriver::takeWords (juce::MidiBuffer& midi)
{
    // A block with no word is left as it is.
    bool any = false;

    for (const auto meta : midi)
        any = any || PresetBankWords::isWord (meta.getMessage());

    if (! any)
        return;

    juce::MidiBuffer rest;

    for (const auto meta : midi)
    {
        const auto message = meta.getMessage();

        if (! PresetBankWords::isWord (message))
        {
            rest.addEvent (message, meta.samplePosition);
            continue;
        }

        const std::lock_guard<std::mutex> held (lock);
        // The header is dropped, so the stored word starts with its command; isWord guarantees at
        // least that one byte.
        waiting.emplace_back (message.getSysExData() + sizeof (PresetBankWords::header),
                              (size_t) message.getSysExDataSize() - sizeof (PresetBankWords::header));
    }

    // The block keeps every other event at its own sample position.
    midi.swapWith (rest);
    triggerAsyncUpdate();
}

void PresetBankDriver::handleAsyncUpdate()
{
    // One word at a time: the next waits until the view of the last is gone.
    if (view != nullptr)
        return;

    juce::MemoryBlock word;

    {
        const std::lock_guard<std::mutex> held (lock);

        if (waiting.empty())
            return;

        word = waiting.front();
        waiting.erase (waiting.begin());
    }

    run (word);
}

void PresetBankDriver::run (const juce::MemoryBlock& word)
{
    const auto* bytes = static_cast<const char*> (word.getData());
    dialog = std::make_unique<ScriptedFileDialog>();
    view = std::make_unique<Plugin_Bank> (processor, *dialog);
    view->setBounds (0, 50, 900, 528);

    // The name may be empty; a word with no slot byte only opens and closes a view.
    if (bytes[0] == 'R' && word.getSize() >= 2)
    {
        const int slot = bytes[1];
        auto& list = view->getList();
        // Slot 2 presses the list at y 83.
        list.mouseDown (WidgetEvents::mouseAt (list, 60.0f, (float) (34 * slot + 15)));
        list.mouseUp (WidgetEvents::mouseAt (list, 60.0f, (float) (34 * slot + 15)));
        view->getButton (presetBankRenameIndex).triggerClick();

        // With no prompt, nothing is typed.
        if (auto* prompt = view->getPrompt())
        {
            prompt->textField.setText (juce::String::fromUTF8 (bytes + 2, (int) word.getSize() - 2));
            prompt->findButton (PromptAnswer::ok)->triggerClick();
        }
    }
    else if (bytes[0] == 'L')
    {
        // The path is queued in the scripted dialog before the click that opens it.
        dialog->files.push_back (juce::File (juce::String::fromUTF8 (bytes + 1, (int) word.getSize() - 1)));
        view->getButton (presetBankLoadBankIndex).triggerClick();
    }

    finishWhenAnswered();
}

void PresetBankDriver::finishWhenAnswered()
{
    if (view != nullptr && view->isWaitingForDialog())
    {
        startTimer (10);
        return;
    }

    stopTimer();
    view.reset();
    dialog.reset();
    // Starts the next waiting word, if any.
    triggerAsyncUpdate();
}

void PresetBankDriver::timerCallback()
{
    finishWhenAnswered();
}
