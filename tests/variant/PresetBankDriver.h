#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <mutex>
#include <vector>

class Plugin_Bank;
class VanticAudioProcessor;
struct ScriptedFileDialog;

/** Works the PRESET BANK view inside the plug-in as a user does, at the
    host test's word, so that the host sees what the real view tells it
    through the real wrapper.

    The word is a system-exclusive message in the host's MIDI, which is
    taken out before the plug-in sees the block:
        F0 7D 'T' 'B' 'R' <slot> <name ...> F7: the row of slot pressed,
            RENAME, the name typed into the prompt, OK;
        F0 7D 'T' 'B' 'L' <path ...> F7: LOAD BANK, the file at path chosen.
    Each runs on the message thread in a view of its own, which goes when
    its dialog (if any) has answered. */
class PresetBankDriver : private juce::AsyncUpdater,
                         private juce::Timer
{
public:
    explicit PresetBankDriver (VanticAudioProcessor& processor);

    /** Delete with the message thread held (or on it). */
    ~PresetBankDriver() override;

    /** Takes the driver's words out of a block of the host's MIDI. */
    void takeWords (juce::MidiBuffer& midi);

    /** The word for a rename or a bank load, for the host test. */
    static juce::MidiMessage renameWord (int slot, const juce::String& name);
    static juce::MidiMessage loadBankWord (const juce::File& bank);

private:
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void run (const juce::MemoryBlock& word);
    void finishWhenAnswered();

    VanticAudioProcessor& processor;
    std::mutex lock;
    std::vector<juce::MemoryBlock> waiting;
    std::unique_ptr<ScriptedFileDialog> dialog;
    std::unique_ptr<Plugin_Bank> view;
};
