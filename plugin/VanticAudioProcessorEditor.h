#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class VanticAudioProcessor;

/** The editor window. It owns nothing that outlives it: everything it shows is
    read from the processor. */
class VanticAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int initialWidth = 1028;
    static constexpr int initialHeight = 730;

    explicit VanticAudioProcessorEditor (VanticAudioProcessor&);
    ~VanticAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VanticAudioProcessorEditor)
};
