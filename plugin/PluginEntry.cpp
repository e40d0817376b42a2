#include "editor/VanticAudioProcessorEditor.h"
#include "plugin/StandaloneQuitSignals.h"
#include "plugin/VanticAudioProcessor.h"

// The host's entry point into the plug-in.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    VanticAudioProcessorEditor::install();
    // Before the processor, which takes a while to build: a signal that comes
    // meanwhile waits for the message loop.
    StandaloneQuitSignals::installInStandalone();
    return new VanticAudioProcessor();
}
