#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The instrument's master data: four blocks, each replaced whole by a master
    data message. block4 holds each channel's program number; block3 bytes 23
    and 24 hold a number one addressed edit needs; block1 and block2 are only
    kept.

    Every block starts as 200 zero bytes and is afterwards as long as the last
    message made it, so readers use the bounded readers here: a byte beyond a
    block's end reads as 0. Every public operation holds the model lock and
    returns values or copies. */
class ObjMasterClass : public juce::Component,
                       public juce::ChangeBroadcaster
{
public:
    static constexpr int initialBlockSize = 200;
    static constexpr int numBlocks = 4;

    ObjMasterClass();
    ~ObjMasterClass() override;

    void setLock (const juce::CriticalSection* modelLock) noexcept;

    /** The block (1 to 4) that a master data message of a sub-type replaces:
        0 block3, 1 block2, 2 block1, 3 block4; 0 for any other sub-type. */
    static int blockForSubType (int subType) noexcept;

    /** Replaces the block that the sub-type selects with the bytes (an empty
        block leaves it empty), then sends the change message once the lock is
        released. Returns false, changing nothing, for a sub-type outside 0
        to 3. */
    bool replaceBlock (int subType, const juce::MemoryBlock& unpackedBytes);

    /** A copy of block 1 to 4 (empty for another number). */
    juce::MemoryBlock getBlock (int blockNumber) const;
    size_t getBlockSize (int blockNumber) const;

    /** Byte of block 1 to 4, 0 to 255; 0 beyond its end. */
    int readMasterByte (int blockNumber, int position) const;

    /** Big-endian unsigned 16-bit number at position, 0 unless both bytes lie
        inside the block. */
    int readMasterU16 (int blockNumber, int position) const;

    /** Channel c's program number: block4 bytes 8c + 2 and 8c + 3. */
    int getChannelProgramNumber (int channel) const;

    /** The number at block3 bytes 23 and 24. */
    int getBlock3Word() const;

private:
    juce::MemoryBlock* blockFor (int blockNumber) noexcept;
    const juce::MemoryBlock* blockFor (int blockNumber) const noexcept;

    const juce::CriticalSection* lock = nullptr;

    juce::MemoryBlock block1, block2, block3, block4;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ObjMasterClass)
};
