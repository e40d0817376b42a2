#include "engine/ObjectReceiver.h"
#include "engine/SevenBitPacking.h"
#include "model/FIFO_Class.h"
#include "model/ZJQClass.h"
#include "tests/support/EmulatorObjectStore.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

namespace
{
std::vector<uint8_t> randomBytes (int size, int seed)
{
    juce::Random random (seed);
    std::vector<uint8_t> bytes ((size_t) size);

    for (auto& b : bytes)
        b = static_cast<uint8_t> (random.nextInt (256));

    return bytes;
}

std::vector<uint8_t> informationReply (int type, int id, int size)
{
    std::array<uint8_t, 20> name;
    const char* text = "Benchmark Program   ";
    std::copy (text, text + 20, name.begin());
    return EmulatorObjectStore::makeInformationReply (type, id, size, name);
}

std::vector<uint8_t> chunkReply (int type, int id, const std::vector<uint8_t>& bytes)
{
    return EmulatorObjectStore::makeChunkReply (type, id, 0, (int) bytes.size(), bytes.data(), bytes.size());
}

struct DiscardingSender : public TransferRequestSender
{
    void sendStoredSysEx (const uint8_t*, int count) override { sent += count; }
    int64_t sent = 0;
};
} // namespace

// Decoding the septets of object data; bytes counted are decoded bytes.
static void TransferUnpackSevenBit (benchmark::State& state)
{
    const auto bytes = randomBytes ((int) state.range (0), 1);
    const auto packed = packSevenBit (bytes.data(), bytes.size());
    std::vector<uint8_t> out (bytes.size());

    for (auto _ : state)
    {
        const auto n = unpackSevenBit (static_cast<const uint8_t*> (packed.getData()), packed.getSize(), out.data(), out.size());
        benchmark::DoNotOptimize (out.data());
        benchmark::DoNotOptimize (n);
    }

    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bytes.size());
}
BENCHMARK (TransferUnpackSevenBit)->Arg (2048)->Arg (65536)->Repetitions (9)->ReportAggregatesOnly (true);

// One 2 KB program received into the factory program bank, as the message
// thread does it: the object request, the information reply and the one
// chunk reply through the receiver's queue, the decoding, and the record's
// replacement. Program 1 is replaced, so the whole bank after it moves (the
// size alternates between two values to make it move every time).
static void TransferReceiveOneObject (benchmark::State& state)
{
    const TemporaryFolder folder { "xferbench-" };

    ZJQClass model;
    model.setBankFolder (folder.getFolder());
    model.loadBank (138);

    FIFO_Class& fifo = *model.transferReceiver;
    DiscardingSender sender;
    ObjectReceiver receiver (fifo.run, model, sender);

    const int id = 1;
    const std::vector<uint8_t> replies[2][2] = {
        { informationReply (138, id, 2048), chunkReply (138, id, randomBytes (2048, 2)) },
        { informationReply (138, id, 2047), chunkReply (138, id, randomBytes (2047, 3)) },
    };

    std::vector<uint8_t> message;
    int which = 0;

    for (auto _ : state)
    {
        receiver.start (138, id, id);

        for (const auto& reply : replies[which])
        {
            fifo.handOver (reply.data(), (int) reply.size());

            while (fifo.takeNext (message))
                receiver.handleMessage (message.data(), message.size());
        }

        which ^= 1;
    }

    if (fifo.run.storedCount != 1)
        state.SkipWithError ("the object was not stored");

    state.counters["bankBytes"] = (double) model.programBank->bank.getDataSize();
}
BENCHMARK (TransferReceiveOneObject)->Unit (benchmark::kMicrosecond)->Repetitions (9)->ReportAggregatesOnly (true);
