#include "plugin/VanticAudioProcessor.h"
#include "plugin/VanticAudioProcessorEditor.h"

VanticAudioProcessor::VanticAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

VanticAudioProcessor::~VanticAudioProcessor() = default;

void VanticAudioProcessor::prepareToPlay (double, int) {}

void VanticAudioProcessor::releaseResources() {}

bool VanticAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& out = layouts.getMainOutputChannelSet();
    return (out == juce::AudioChannelSet::stereo() || out == juce::AudioChannelSet::mono())
           && layouts.getMainInputChannelSet() == out;
}

void VanticAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // No sound of our own: inputs pass through, outputs without an input are cleared.
    for (auto ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());
}

juce::AudioProcessorEditor* VanticAudioProcessor::createEditor()
{
    return new VanticAudioProcessorEditor (*this);
}

bool VanticAudioProcessor::hasEditor() const { return true; }

const juce::String VanticAudioProcessor::getName() const { return "Tessarin VST"; }
bool VanticAudioProcessor::acceptsMidi() const { return true; }
bool VanticAudioProcessor::producesMidi() const { return true; }
bool VanticAudioProcessor::isMidiEffect() const { return false; }
double VanticAudioProcessor::getTailLengthSeconds() const { return 0.0; }

int VanticAudioProcessor::getNumPrograms() { return 1; }
int VanticAudioProcessor::getCurrentProgram() { return 0; }
void VanticAudioProcessor::setCurrentProgram (int) {}
const juce::String VanticAudioProcessor::getProgramName (int) { return {}; }
void VanticAudioProcessor::changeProgramName (int, const juce::String&) {}

void VanticAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void VanticAudioProcessor::setStateInformation (const void*, int) {}
