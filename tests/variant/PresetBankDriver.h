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
    host test's word (PresetBankWords), so that the host sees what the real
    view tells it through the real wrapper. A word is taken out of the
    host's MIDI before the plug-in sees the block. Each runs on the message
    thread in a view of its own, which goes when its dialog (if any) has
    answered. */
class PresetBankDriver : private juce::AsyncUpdater,
                         private juce::Timer
{
public:
    explicit PresetBankDriver (VanticAudioProcessor& processor);

    /** Delete with the message thread held (or on it). */
    ~PresetBankDriver() override;

    /** Takes the driver's words out of a block of the host's MIDI. */
    void takeWords (juce::MidiBuffer& midi);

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
