#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class VanticAudioProcessor;

/** The editor's single top-level component: it fills the editor window and
    holds everything the editor shows. It lives inside the real editor window
    and is never the processor's active editor. */
class MainComp : public juce::AudioProcessorEditor
{
public:
    explicit MainComp (VanticAudioProcessor& owner);
    ~MainComp() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};
