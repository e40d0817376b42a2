#pragma once

#include "engine/MidiBackend.h"

/** The operating system's MIDI devices through juce::MidiInput and
    juce::MidiOutput, opened by device identifier. This is what the plug-in
    uses. */
class JuceMidiBackend : public MidiBackend
{
public:
    JuceMidiBackend() = default;
    ~JuceMidiBackend() override = default;

    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override;
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override;

    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) override;
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JuceMidiBackend)
};
