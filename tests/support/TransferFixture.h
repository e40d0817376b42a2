#pragma once

#include "engine/TransferRequestSender.h"
#include "model/ZJQClass.h"
#include "tests/support/EmulatorObjectStore.h"

#include <deque>
#include <functional>
#include <map>
#include <vector>

/** Small program, setup and effect-chain banks for transfer tests, built
    into an object model, with the payload of every record kept so that a
    test can frame the bank it expects and compare whole bank bytes.

    Programs 4090 to 4110, setups 8180 to 8191 (8191 cannot be replaced: no
    record follows it), effect chains 8185 to 8193 (so 8192, the last id a
    chain run may ask for, can be). */
struct TransferBanks
{
    TransferBanks();

    /** Builds the three banks into the model's program, setup and chain
        banks. */
    void buildInto (ZJQClass& model) const;

    /** The payloads a bank is expected to hold. */
    std::map<int, juce::MemoryBlock>& payloadsOf (int objectType);

    /** The bank bytes the payloads frame into. */
    juce::MemoryBlock expectedBank (int objectType) const;

    std::map<int, juce::MemoryBlock> programs, setups, chains;
};

/** The bank bytes of one type in the model. */
juce::MemoryBlock bankBytes (ZJQClass& model, int objectType);

/** An instrument scripted by an EmulatorObjectStore: it answers every request
    at once. Replies wait in `pending` until the test hands them on, unless
    `deliver` is set, which then gets each reply as it is made. */
class ScriptedInstrument : public TransferRequestSender
{
public:
    void sendStoredSysEx (const uint8_t* bytes, int count) override;

    /** The requests as they went out, read back. */
    std::vector<EmulatorObjectStore::Request> requests;

    /** Object requests only, their ids in order. */
    std::vector<int> requestedIds() const;

    /** Chunk requests only, as (offset, length). */
    std::vector<std::pair<int, int>> chunkRequests() const;

    EmulatorObjectStore store;
    std::deque<std::vector<uint8_t>> pending;
    std::function<void (const std::vector<uint8_t>&)> deliver;

    /** When set, replies are rewritten with this before they are passed on. */
    std::function<void (std::vector<uint8_t>&)> rewrite;
};

/** n bytes from a seeded generator. */
std::vector<uint8_t> objectBytes (int seed, int size);

/** The 20 bytes of a name padded with blanks. */
std::array<uint8_t, 20> nameBytesOf (const juce::String& name);

/** A record payload: the 20 name bytes, then the object's bytes. */
juce::MemoryBlock storedPayload (const juce::String& name, const std::vector<uint8_t>& bytes);
