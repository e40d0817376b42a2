#include "engine/JuceMidiBackend.h"

namespace
{
class JuceInputPort : public MidiInputPort
{
public:
    explicit JuceInputPort (std::unique_ptr<juce::MidiInput> opened)
        : input (std::move (opened))
    {
    }

    ~JuceInputPort() override
    {
        // juce::MidiInput's destructor stops the device as well; stopping
        // first makes sure no callback runs while it is torn down.
        input->stop();
    }

    void start() override { input->start(); }
    void stop() override { input->stop(); }

private:
    std::unique_ptr<juce::MidiInput> input;
};

class JuceOutputPort : public MidiOutputPort
{
public:
    explicit JuceOutputPort (std::unique_ptr<juce::MidiOutput> opened)
        : output (std::move (opened))
    {
    }

    ~JuceOutputPort() override
    {
        output->stopBackgroundThread();
    }

    void startBackgroundThread() override { output->startBackgroundThread(); }

    void sendBlockOfMessages (const juce::MidiBuffer& buffer, double millisecondCounterToStartAt, double samplesPerSecond) override
    {
        // JUCE asserts on a start time of 0 or less; such a block is simply due now.
        output->sendBlockOfMessages (buffer, juce::jmax (1.0, millisecondCounterToStartAt), samplesPerSecond);
    }

private:
    std::unique_ptr<juce::MidiOutput> output;
};
} // namespace

juce::Array<juce::MidiDeviceInfo> JuceMidiBackend::getAvailableInputs()
{
    return juce::MidiInput::getAvailableDevices();
}

juce::Array<juce::MidiDeviceInfo> JuceMidiBackend::getAvailableOutputs()
{
    return juce::MidiOutput::getAvailableDevices();
}

std::unique_ptr<MidiInputPort> JuceMidiBackend::openInput (const juce::String& identifier, juce::MidiInputCallback& callback)
{
    if (auto input = juce::MidiInput::openDevice (identifier, &callback))
        return std::make_unique<JuceInputPort> (std::move (input));

    return nullptr;
}

std::unique_ptr<MidiOutputPort> JuceMidiBackend::openOutput (const juce::String& identifier)
{
    if (auto output = juce::MidiOutput::openDevice (identifier))
        return std::make_unique<JuceOutputPort> (std::move (output));

    return nullptr;
}
