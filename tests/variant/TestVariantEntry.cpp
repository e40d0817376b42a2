#include "editor/VanticAudioProcessorEditor.h"
#include "plugin/MessageThreadHold.h"
#include "plugin/VanticAudioProcessor.h"
#include "variant/EchoingInstrument.h"
#include "variant/PresetBankDriver.h"

#include <memory>
#include <mutex>
#include <vector>

namespace
{
/** Each instance's own instrument, kept until the plug-in's library goes:
    the engine borrows its devices, and where the processor's destructor
    cannot hold the message thread the engine outlives the processor, to
    go later on the message thread or as JUCE shuts down. */
EchoingInstrument& newInstrument()
{
    static std::mutex lock;
    static std::vector<std::unique_ptr<EchoingInstrument>> instruments;

    const std::lock_guard<std::mutex> hold (lock);
    instruments.push_back (std::make_unique<EchoingInstrument>());
    return *instruments.back();
}

/** Built before the processor's base, which borrows the devices. */
struct InstrumentHolder
{
    EchoingInstrument& instrument = newInstrument();
};

VanticAudioProcessor::EngineOptions optionsFor (MidiBackend& backend)
{
    VanticAudioProcessor::EngineOptions options;
    options.midiBackend = &backend;
    return options;
}

/** The plug-in wired to the echoing instrument over virtual devices, with
    both devices open, the host's MIDI forwarded, the instrument's MIDI
    copied to the host and the clock sent; and a driver of the PRESET BANK
    view, which works it at the host's word. */
class TestVariantProcessor : private InstrumentHolder,
                             public VanticAudioProcessor
{
public:
    TestVariantProcessor()
        : VanticAudioProcessor (optionsFor (instrument.backend))
    {
        engine.ports->updateDeviceList (false);
        engine.ports->updateDeviceList (true);
        engine.openPort (false, 0);
        engine.openPort (true, 0);

        engine.forwardHostMidi = true;
        engine.copyInstrumentMidiToHost = true;
        engine.sendClock = true;
    }

    ~TestVariantProcessor() override
    {
        // The driver's views and callbacks belong to the message thread.
        MessageThreadHold hold;
        hold.acquire();
        presetBankDriver.reset();
    }

    using VanticAudioProcessor::processBlock;

    void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override
    {
        presetBankDriver->takeWords (midi);
        VanticAudioProcessor::processBlock (audio, midi);
    }

private:
    std::unique_ptr<PresetBankDriver> presetBankDriver = std::make_unique<PresetBankDriver> (*this);
};
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    VanticAudioProcessorEditor::install();
    return new TestVariantProcessor();
}
