#include "engine/JuceMidiBackend.h"
#include "plugin/VanticAudioProcessor.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <memory>

// The host's block call: the MIDI bridge around an audio pass-through, at
// several block sizes and amounts of host MIDI, against a plain copy of the
// same audio (what any pass-through costs).
namespace
{
constexpr double rate = 48000.0;

/** One output device that takes every block and does nothing with it, so
    that the measure is the bridge's hand-over and not a device driver. */
class DiscardingBackend : public MidiBackend
{
public:
    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override { return {}; }

    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override
    {
        if (! withOutput)
            return {};

        return { juce::MidiDeviceInfo ("Discard", "discard") };
    }

    std::unique_ptr<MidiInputPort> openInput (const juce::String&, juce::MidiInputCallback&) override { return nullptr; }

    std::unique_ptr<MidiOutputPort> openOutput (const juce::String&) override { return std::make_unique<Port>(); }

    bool withOutput = false;

private:
    struct Port : public MidiOutputPort
    {
        void startBackgroundThread() override {}
        void sendBlockOfMessages (const juce::MidiBuffer& buffer, double, double) override { benchmark::DoNotOptimize (buffer.getNumEvents()); }
    };
};

/** JUCE's devices as JuceMidiBackend sees them, with an output that takes
    every message and does nothing with it: the measure includes the plug-in's
    own output layer, as it ships. */
class DiscardingDevices : public JuceMidiBackend::Devices
{
public:
    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override { return {}; }
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override { return { juce::MidiDeviceInfo ("Discard", "discard") }; }
    std::unique_ptr<Input> openInput (const juce::String&, juce::MidiInputCallback&) override { return nullptr; }
    std::unique_ptr<Output> openOutput (const juce::String&) override { return std::make_unique<Discard>(); }

private:
    struct Discard : public Output
    {
        void sendMessageNow (const juce::MidiMessage& message) override { benchmark::DoNotOptimize (message.getRawData()); }
    };
};

struct PlayingHead : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setPpqPosition (ppq);
        info.setIsPlaying (true);
        return info;
    }

    double ppq = 0.0;
};

/** The host's MIDI of one block, built once. */
juce::MidiBuffer hostMidiOf (int events, int blockSize)
{
    juce::MidiBuffer midi;

    for (int e = 0; e < events; ++e)
        midi.addEvent (juce::MidiMessage::noteOn (1 + (e % 16), 36 + (e % 64), (juce::uint8) 100), (e * blockSize) / juce::jmax (1, events));

    return midi;
}

/** Hands the host's MIDI over as a host does: one copy of the bytes into a
    buffer that has room (the array form of addArray would copy them one by
    one and weigh more than the bridge itself). */
void refill (juce::MidiBuffer& midi, const juce::MidiBuffer& hostMidi)
{
    midi.data.clearQuick();
    midi.data.addArray (hostMidi.data.begin(), hostMidi.data.size());
}
} // namespace

// Arguments: block size, host MIDI events per block, clock switch, output
// (0 none, 1 a discarding port, 2 the plug-in's JUCE backend over a
// discarding device).
static void ProcessBlockBridge (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    const auto events = (int) state.range (1);

    TemporaryFolder bench { "process-block-bench-" };
    DiscardingBackend backend;
    backend.withOutput = state.range (3) != 0;
    DiscardingDevices devices;
    JuceMidiBackend juceBackend (devices);

    VanticAudioProcessor::EngineOptions options;
    options.dataFolder = bench.getFolder();
    options.midiBackend = state.range (3) == 2 ? static_cast<MidiBackend*> (&juceBackend) : &backend;
    auto processor = std::make_unique<VanticAudioProcessor> (options);

    auto& engine = processor->engine;
    engine.ports->updateDeviceList (false);
    if (backend.withOutput)
        engine.openPort (false, 0);

    engine.sendClock = state.range (2) != 0;
    engine.forwardHostMidi = true;

    PlayingHead playHead;
    processor->setPlayHead (&playHead);
    processor->setRateAndBufferSizeDetails (rate, blockSize);
    processor->prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> audio (2, blockSize);
    audio.clear();
    const auto hostMidi = hostMidiOf (events, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (8192);
    int block = 0;

    for (auto _ : state)
    {
        refill (midi, hostMidi);
        processor->processBlock (audio, midi);
        playHead.ppq += blockSize / rate * 2.0;

        // The editor reads its queue now and then.
        if ((++block & 255) == 0)
            benchmark::DoNotOptimize (engine.takeStatusEvents());
    }

    processor->setPlayHead (nullptr);
    processor.reset();
    state.counters["blockSize"] = blockSize;

    // Blocks come far faster than a host's, so a FIFO fills and drops.
    if (state.range (3) == 2)
        state.counters["droppedPerBlock"] = benchmark::Counter ((double) juceBackend.getDroppedOutputMessages(), benchmark::Counter::kAvgIterations);
}
BENCHMARK (ProcessBlockBridge)
    ->ArgNames ({ "n", "events", "clock", "open" })
    ->ArgsProduct ({ { 32, 128, 512, 2048 }, { 0, 16, 256 }, { 0, 1 }, { 0 } })
    ->Args ({ 512, 16, 1, 1 })
    ->Args ({ 2048, 256, 1, 1 })
    ->Args ({ 512, 16, 1, 2 })
    ->Args ({ 2048, 256, 1, 2 })
    ->Unit (benchmark::kMicrosecond);

// The reference: a pass-through that copies the block and is handed the
// same host MIDI.
static void PlainBufferCopy (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    const auto events = (int) state.range (1);
    juce::AudioBuffer<float> in (2, blockSize), out (2, blockSize);
    in.clear();
    const auto hostMidi = hostMidiOf (events, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (8192);

    for (auto _ : state)
    {
        refill (midi, hostMidi);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, 0, in, ch, 0, blockSize);

        benchmark::DoNotOptimize (out.getReadPointer (0));
        benchmark::DoNotOptimize (midi.data.getRawDataPointer());
    }
}
BENCHMARK (PlainBufferCopy)
    ->ArgNames ({ "n", "events" })
    ->ArgsProduct ({ { 32, 128, 512, 2048 }, { 0, 16, 256 } })
    ->Unit (benchmark::kMicrosecond);
