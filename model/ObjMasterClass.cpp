/*
 * Keeps four byte blocks of master data under the model lock. A message's sub-type picks a block
 * through a fixed table and the block is replaced whole; readers name a block by number 1 to 4 and
 * get copies, sizes or single values read with bounds, block4 giving per-channel program numbers
 * and block3 one word.
 */
#include "model/ObjMasterClass.h"

#include "model/ByteReader.h"
#include "model/ModelLock.h"

namespace
{
// Which block (1 to 4) a master data message of sub-type 0 to 3 replaces.
constexpr int blockOfSubType[] = { 3, 2, 1, 4 };

constexpr int channelEntrySize = 8;
constexpr int channelProgramOffset = 2;
constexpr int block3WordPosition = 23;
} // namespace

ObjMasterClass::ObjMasterClass()
    : block1 ((size_t) initialBlockSize, true)
    , block2 ((size_t) initialBlockSize, true)
    , block3 ((size_t) initialBlockSize, true)
    , block4 ((size_t) initialBlockSize, true)
{
}

ObjMasterClass::~ObjMasterClass()
{
    block1.reset();
    block2.reset();
    block3.reset();
    block4.reset();
}

void ObjMasterClass::setLock (const juce::CriticalSection* modelLock) noexcept
{
    lock = modelLock;
}

int ObjMasterClass::blockForSubType (int subType) noexcept
{
    // std::size ties the check to the table, so negative sub-types and those of 4 and up map to 0,
    // which blockFor rejects.
    if (subType < 0 || subType >= (int) std::size (blockOfSubType))
        return 0;

    return blockOfSubType[subType];
}

juce::MemoryBlock* ObjMasterClass::blockFor (int blockNumber) noexcept
{
    switch (blockNumber)
    {
        case 1:
            return &block1;
        case 2:
            return &block2;
        case 3:
            return &block3;
        case 4:
            return &block4;
        default:
            return nullptr;
    }
}

const juce::MemoryBlock* ObjMasterClass::blockFor (int blockNumber) const noexcept
{
    // The const overload reuses the non-const switch and only hands the pointer back as const,
    // changing nothing.
    return const_cast<ObjMasterClass*> (this)->blockFor (blockNumber);
}

bool ObjMasterClass::replaceBlock (int subType, const juce::MemoryBlock& unpackedBytes)
{
    {
        // The inner scope releases the lock before sendChangeMessage, so listeners are notified
        // without it held.
        const ScopedModelLock sl (lock);
        auto* block = blockFor (blockForSubType (subType));

        if (block == nullptr)
            return false;

        *block = unpackedBytes;
    }

    sendChangeMessage();
    return true;
}

juce::MemoryBlock ObjMasterClass::getBlock (int blockNumber) const
{
    const ScopedModelLock sl (lock);
    const auto* block = blockFor (blockNumber);
    return block != nullptr ? *block : juce::MemoryBlock();
}

size_t ObjMasterClass::getBlockSize (int blockNumber) const
{
    const ScopedModelLock sl (lock);
    const auto* block = blockFor (blockNumber);
    return block != nullptr ? block->getSize() : 0;
}

int ObjMasterClass::readMasterByte (int blockNumber, int position) const
{
    const ScopedModelLock sl (lock);
    const auto* block = blockFor (blockNumber);
    // ByteReader bounds the read, so a block that a message shortened reads 0 past its new end.
    return block != nullptr ? ByteReader (*block).u8 (position) : 0;
}

int ObjMasterClass::readMasterU16 (int blockNumber, int position) const
{
    const ScopedModelLock sl (lock);
    const auto* block = blockFor (blockNumber);
    return block != nullptr ? ByteReader (*block).u16 (position) : 0;
}

int ObjMasterClass::getChannelProgramNumber (int channel) const
{
    if (channel < 0 || channel >= 16)
        return 0;

    // Entries are 8 bytes long from offset 0; channel 3 reads bytes 26 and 27.
    return readMasterU16 (4, channelEntrySize * channel + channelProgramOffset);
}

int ObjMasterClass::getBlock3Word() const
{
    return readMasterU16 (3, block3WordPosition);
}
