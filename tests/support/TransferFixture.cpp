/*
 * Provides fixture data and a scripted instrument for transfer tests. TransferBanks fills three
 * payload maps at construction; expectedBank frames a map through BankBuilder, and buildInto loads
 * those framed bytes into the model. ScriptedInstrument turns each outgoing message into a store
 * request, records it, and either delivers or queues every reply. The free helpers make seeded
 * object bytes and payloads that carry a blank-padded 20-byte name.
 */
#include "tests/support/TransferFixture.h"

#include "tests/support/BankBuilder.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock recordPayload (const char* kind, int number)
{
    // Sizes vary so that records move when one before them changes.
    return BankBuilder::makePayload (juce::String (kind) + " " + juce::String (number), 40 + number % 13,
                                     static_cast<juce::uint8> (number & 0x7f));
}

void fill (std::map<int, juce::MemoryBlock>& payloads, const char* kind, int first, int last)
{
    // The range is inclusive at both ends, and an existing key is overwritten.
    for (int k = first; k <= last; ++k)
        payloads[k] = recordPayload (kind, k);
}

RecordBank& bankOf (ZJQClass& model, int objectType)
{
    auto* bank = model.bankForType (objectType);
    jassert (bank != nullptr);
    return *bank;
}
} // namespace

TransferBanks::TransferBanks()
{
    fill (programs, "PROG", 4090, 4110);
    fill (setups, "MULTI", 8180, 8191);
    fill (chains, "CHAIN", 8185, 8193);
}

std::map<int, juce::MemoryBlock>& TransferBanks::payloadsOf (int objectType)
{
    // Any type other than Setup or FxChain falls through to the program payloads.
    if (objectType == toInt (ObjectType::Setup))
        return setups;

    if (objectType == toInt (ObjectType::FxChain))
        return chains;

    return programs;
}

juce::MemoryBlock TransferBanks::expectedBank (int objectType) const
{
    const auto type = static_cast<ObjectType> (objectType);
    // The const_cast only lets the lookup be reused; the map is only read here.
    const auto& payloads = const_cast<TransferBanks*> (this)->payloadsOf (objectType);
    return BankBuilder::makeBank (type, payloads);
}

void TransferBanks::buildInto (ZJQClass& model) const
{
    model.programBank->bank.build (ObjectType::Program, expectedBank (138), ZJQClass::programRecordCount);
    model.setupBank->bank.build (ObjectType::Setup, expectedBank (155), ZJQClass::setupRecordCount);
    model.fxChainBank->bank.build (ObjectType::FxChain, expectedBank (156), ZJQClass::fxChainRecordCount);
}

juce::MemoryBlock bankBytes (ZJQClass& model, int objectType)
{
    return bankOf (model, objectType).getData();
}

void ScriptedInstrument::sendStoredSysEx (const uint8_t* bytes, int count)
{
    // These five bytes take the place of the first four bytes sent, so a message of four bytes or
    // fewer goes out as the header alone.
    static constexpr uint8_t header[] = { 0xf0, 0x07, 0x46, 0x03, 0x00 };
    std::vector<uint8_t> wire;
    wire.reserve (sizeof (header) + (size_t) std::max (0, count));
    wire.assign (std::begin (header), std::end (header));

    if (count > 4)
        wire.insert (wire.end(), bytes + 4, bytes + count);

    EmulatorObjectStore::Request request;
    // The request is recorded even when it cannot be read, after the expectation has failed the
    // test.
    EXPECT_TRUE (EmulatorObjectStore::readRequest (wire, request)) << "a request the instrument cannot read";
    requests.push_back (request);

    // For each reply, rewrite runs first, then the reply is handed to deliver or queued in arrival
    // order.
    for (auto& reply : store.answer (wire.data(), wire.size()))
    {
        if (rewrite)
            rewrite (reply.bytes);

        if (deliver)
            deliver (reply.bytes);
        else
            pending.push_back (std::move (reply.bytes));
    }
}

std::vector<int> ScriptedInstrument::requestedIds() const
{
    std::vector<int> ids;

    for (const auto& r : requests)
        if (! r.isChunkRequest)
            ids.push_back (r.objectId);

    return ids;
}

std::vector<std::pair<int, int>> ScriptedInstrument::chunkRequests() const
{
    std::vector<std::pair<int, int>> chunks;

    for (const auto& r : requests)
        if (r.isChunkRequest)
            chunks.emplace_back (r.offset, r.length);

    return chunks;
}

std::vector<uint8_t> objectBytes (int seed, int size)
{
    // The same seed always yields the same bytes, so a test can rebuild what it expects.
    juce::Random random (seed);
    std::vector<uint8_t> bytes ((size_t) size);

    for (auto& b : bytes)
        b = static_cast<uint8_t> (random.nextInt (256));

    return bytes;
}

std::array<uint8_t, 20> nameBytesOf (const juce::String& name)
{
    std::array<uint8_t, 20> bytes;
    bytes.fill (' ');
    const auto* text = name.toRawUTF8();

    // A name longer than 20 bytes is cut off. "Pad" gives 'P', 'a', 'd' and then 17 blanks.
    for (size_t i = 0; i < bytes.size() && text[i] != 0; ++i)
        bytes[i] = static_cast<uint8_t> (text[i]);

    return bytes;
}

juce::MemoryBlock storedPayload (const juce::String& name, const std::vector<uint8_t>& bytes)
{
    const auto prefix = nameBytesOf (name);
    juce::MemoryBlock payload (prefix.data(), prefix.size());
    payload.append (bytes.data(), bytes.size());
    return payload;
}
