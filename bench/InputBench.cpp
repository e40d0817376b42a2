#include "engine/MidiCntrState.h"
#include "engine/ObjectReceiver.h"
#include "engine/SevenBitPacking.h"
#include "model/FIFO_Class.h"
#include "standins/VirtualMidiBackend.h"
#include "tests/support/EmulatorObjectStore.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

/** An engine with its banks loaded and no ports open, fed directly through
    its MIDI input callback. */
struct InputBenchEngine
{
    InputBenchEngine()
        : engine (std::make_unique<MidiCntrState> (folder.getFolder(), &devices, MidiCntrState::Clock(), juce::File ("/usr/bin/benchhost")))
    {
    }

    void receive (const Bytes& m)
    {
        engine->handleIncomingMidiMessage (nullptr, juce::MidiMessage (m.data(), (int) m.size()));
    }

    /** Keeps the bounded queues from filling, as an editor would. */
    void drain()
    {
        engine->takeStatusEvents();
        engine->takeParameterEvents();
        engine->takeHostChanges();
    }

    TemporaryFolder folder { "input-bench-" };
    VirtualMidiBackend devices;
    std::unique_ptr<MidiCntrState> engine;
};

Bytes masterProgramsMessage (int firstProgram)
{
    Bytes block (16 * 8, 0);

    for (size_t c = 0; c < 16; ++c)
    {
        const auto program = firstProgram + (int) c;
        block[c * 8 + 2] = (uint8_t) (program >> 8);
        block[c * 8 + 3] = (uint8_t) (program & 0xFF);
    }

    Bytes m { 0xF0, 0x07, 0x46, 0x03, 0x00, 0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0x01 };
    const auto packed = packSevenBit (block.data(), block.size());
    const auto* septets = static_cast<const uint8_t*> (packed.getData());
    m.insert (m.end(), septets, septets + packed.getSize());
    m.push_back (0xF7);
    return m;
}
} // namespace

// A flood of controllers from the instrument, each a changed value: row
// store, host change and editor event, under the engine lock.
static void InputControllerFlood (benchmark::State& state)
{
    InputBenchEngine bench;

    // 240 different rows (16 channels, 15 controllers); each pass through
    // them flips every value.
    std::vector<Bytes> passes[2];

    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 240; ++i)
            passes[pass].push_back ({ (uint8_t) (0xB0 + i % 16), (uint8_t) (2 + i / 16), (uint8_t) (pass == 0 ? 10 : 90) });

    size_t next = 0;
    int pass = 0;

    for (auto _ : state)
    {
        bench.receive (passes[pass][next]);

        if (++next == passes[pass].size())
        {
            next = 0;
            pass ^= 1;
            bench.drain();
        }
    }

    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (InputControllerFlood)->Repetitions (9)->ReportAggregatesOnly (true);

// Program changes from the instrument, each naming another program, which
// is loaded onto the channel with its controller rows.
static void InputProgramChange (benchmark::State& state)
{
    InputBenchEngine bench;
    int program = 1;

    for (auto _ : state)
    {
        bench.receive ({ 0xC3, (uint8_t) program });
        program = program % 100 + 1;
        bench.drain();
    }

    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (InputProgramChange)->Unit (benchmark::kMicrosecond)->Repetitions (9)->ReportAggregatesOnly (true);

// Master data of sub-type 3: decoding, the block's replacement and the
// comparison of every channel's program. Arg 0: the programs stay as they
// are; arg 1: every message moves all 16 channels to other programs.
static void InputMasterPrograms (benchmark::State& state)
{
    InputBenchEngine bench;
    const Bytes messages[] = { masterProgramsMessage (1), masterProgramsMessage (17) };
    const bool alternate = state.range (0) != 0;
    bench.receive (messages[0]);
    int which = 0;

    for (auto _ : state)
    {
        bench.receive (messages[which]);

        if (alternate)
            which ^= 1;

        bench.drain();
    }

    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (InputMasterPrograms)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond)->Repetitions (9)->ReportAggregatesOnly (true);

namespace
{
/** The instrument's object side answering each request at once, with no
    wire: its replies go straight into the engine's MIDI input. */
class DirectInstrument : public TransferRequestSender
{
public:
    explicit DirectInstrument (MidiCntrState& e)
        : engine (e)
    {
    }

    void sendStoredSysEx (const uint8_t* bytes, int count) override
    {
        if (count < 5)
            return;

        request.assign ({ 0xF0, 0x07, 0x46, 0x03, 0x00 });
        request.insert (request.end(), bytes + 4, bytes + count);

        for (const auto& reply : store.answer (request.data(), request.size()))
            engine.handleIncomingMidiMessage (nullptr, juce::MidiMessage (reply.bytes.data(), (int) reply.bytes.size()));
    }

    EmulatorObjectStore store;

private:
    MidiCntrState& engine;
    Bytes request;
};
} // namespace

// A receive run of 1000 programs of 2 KB: requests, the emulated
// instrument's replies through the MIDI input and the transfer receiver,
// decoding, and each record's replacement in the program bank.
static void InputReceiveRun1000Objects (benchmark::State& state)
{
    InputBenchEngine bench;
    auto& engine = *bench.engine;
    auto& fifo = *engine.model.transferReceiver;
    DirectInstrument instrument (engine);
    ObjectReceiver receiver (fifo.run, engine.model, instrument);

    constexpr int first = 1, last = 1000;
    juce::Random random (7);

    for (int id = first; id <= last; ++id)
    {
        Bytes bytes (2048);
        for (auto& b : bytes)
            b = (uint8_t) random.nextInt (256);
        instrument.store.setObject (138, id, std::move (bytes), "Program " + juce::String (id));
    }

    Bytes message;

    for (auto _ : state)
    {
        receiver.start (138, first, last);

        while (fifo.takeNext (message))
            receiver.handleMessage (message.data(), message.size());

        if (receiver.isRunning())
            state.SkipWithError ("the run did not end");

        instrument.store.clearRequests();
    }

    state.counters["objects"] = (double) fifo.run.storedCount;
    state.SetItemsProcessed (state.iterations() * (last - first + 1));
}
BENCHMARK (InputReceiveRun1000Objects)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
