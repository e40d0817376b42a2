/*
 * Builds the editor at its fixed starting size and fills its whole area black; resizing lays
 * nothing out.
 */
#include "plugin/VanticAudioProcessorEditor.h"
#include "plugin/VanticAudioProcessor.h"

VanticAudioProcessorEditor::VanticAudioProcessorEditor (VanticAudioProcessor& p)
    : AudioProcessorEditor (p)
{
    setSize (initialWidth, initialHeight);
}

VanticAudioProcessorEditor::~VanticAudioProcessorEditor() = default;

void VanticAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void VanticAudioProcessorEditor::resized() {}
