#include "editor/VanticAudioProcessorEditor.h"
#include "plugin/VanticAudioProcessor.h"
#include "variant/EchoingInstrument.h"

namespace
{
/** Built before the processor's base so that the devices outlive it. */
struct InstrumentHolder
{
    EchoingInstrument instrument;
};

VanticAudioProcessor::EngineOptions optionsFor (MidiBackend& backend)
{
    VanticAudioProcessor::EngineOptions options;
    options.midiBackend = &backend;
    return options;
}

/** The plug-in wired to the echoing instrument over virtual devices, with
    both devices open, the host's MIDI forwarded, the instrument's MIDI
    copied to the host and the clock sent. */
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
};
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    VanticAudioProcessorEditor::install();
    return new TestVariantProcessor();
}
