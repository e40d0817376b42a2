#include "editor/VanticAudioProcessorEditor.h"
#include "plugin/VanticAudioProcessor.h"

// The host's entry point into the plug-in.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    VanticAudioProcessorEditor::install();
    return new VanticAudioProcessor();
}
