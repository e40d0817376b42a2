#include "engine/FIFO_Class.h"
#include "engine/ObjectReceiver.h"
#include "engine/SevenBitPacking.h"
#include "model/ZJQClass.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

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

void add7BitGroups (std::vector<uint8_t>& out, int value, int groups)
{
    for (int i = 0; i < groups; ++i)
        out.push_back (static_cast<uint8_t> ((value >> (7 * i)) & 0x7f));
}

std::vector<uint8_t> replyHead (int code, int type, int id)
{
    std::vector<uint8_t> reply { 0xf0, 0x07, 0x46, 0x03, 0x00, 0x5a, static_cast<uint8_t> (code), 0x00 };
    add7BitGroups (reply, type, 2);
    add7BitGroups (reply, id, 2);
    return reply;
}

std::vector<uint8_t> informationReply (int type, int id, int size)
{
    auto reply = replyHead (5, type, id);
    add7BitGroups (reply, size, 3);
    reply.push_back (0);
    const char* name = "Benchmark Program   ";
    reply.insert (reply.end(), name, name + 20);
    reply.push_back (0xf7);
    return reply;
}

std::vector<uint8_t> chunkReply (int type, int id, const std::vector<uint8_t>& bytes)
{
    auto reply = replyHead (1, type, id);
    add7BitGroups (reply, 0, 3);
    add7BitGroups (reply, (int) bytes.size(), 3);
    const auto packed = packSevenBit (bytes.data(), bytes.size());
    const auto* septets = static_cast<const uint8_t*> (packed.getData());
    reply.insert (reply.end(), septets, septets + packed.getSize());
    reply.insert (reply.end(), { 0x00, 0x00, 0xf7 });
    return reply;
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
