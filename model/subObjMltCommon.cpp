/*
 * Holds the multi edit buffer's common block and reads values from it by id. Each value's position
 * comes from one table, chosen by the layout flag that setBytes stores together with the bytes.
 * Every public method holds the model lock given to setLock while it reads or replaces the bytes.
 * Reads go through ByteReader, so a block shorter than a position gives 0 for it. writeBytes
 * changes bytes in place and never changes the size or the layout flag.
 */
#include "model/subObjMltCommon.h"

#include "model/ByteReader.h"
#include "model/ModelLock.h"

namespace
{
enum class ValueKind
{
    unsignedByte,
    signedWord,
    pairSum // 0 when the first byte is 0, else the sum of both bytes (unsigned)
};

/** A run of ids (firstId to firstId + count - 1) read at evenly spaced
    positions of the common block. */
struct CommonParameter
{
    int firstId;
    int count;
    ValueKind kind;
    // Position of the first id's byte in the long layout and in the short layout.
    int longPosition;
    int shortPosition;
    // Distance between the bytes of consecutive ids; 0 for runs holding a single id.
    int stride;
};

// The second byte of a pair lies 16 bytes after the first in both layouts.
constexpr int pairSecondByteDistance = 16;

// Example: id 3305 falls in the 3300 run with k = 5. Its signed word lies at 102 + 2 * 5 = 112 in
// the long layout and at 84 + 10 = 94 in the short one.
constexpr CommonParameter commonParameters[] = {
    { 3000, 16, ValueKind::pairSum, 70, 52, 1 },
    { 3100, 16, ValueKind::unsignedByte, 199, 181, 2 },
    { 3162, 1, ValueKind::signedWord, 294, 212, 0 },
    { 3164, 1, ValueKind::signedWord, 296, 214, 0 },
    { 3167, 1, ValueKind::unsignedByte, 301, 217, 0 },
    { 3171, 1, ValueKind::unsignedByte, 307, 221, 0 },
    { 3173, 1, ValueKind::unsignedByte, 309, 223, 0 },
    { 3174, 1, ValueKind::unsignedByte, 312, 224, 0 },
    { 3175, 1, ValueKind::unsignedByte, 313, 225, 0 },
    { 3200, 16, ValueKind::unsignedByte, 231, 213, 2 },
    { 3300, 16, ValueKind::signedWord, 102, 84, 2 },
    { 3400, 16, ValueKind::signedWord, 134, 116, 2 },
};
} // namespace

subObjMltCommon::subObjMltCommon() = default;

subObjMltCommon::~subObjMltCommon()
{
    bytes.reset();
}

void subObjMltCommon::setLock (const juce::CriticalSection* modelLock) noexcept
{
    lock = modelLock;
}

int subObjMltCommon::getParameter (int id) const
{
    const ScopedModelLock sl (lock);
    const ByteReader block (bytes);

    // The runs do not overlap, so at most one matches. An id outside every run reaches the final
    // return of 0.
    for (const auto& parameter : commonParameters)
    {
        if (id < parameter.firstId || id >= parameter.firstId + parameter.count)
            continue;

        const auto k = id - parameter.firstId;
        const auto position = (longLayout ? parameter.longPosition : parameter.shortPosition) + parameter.stride * k;

        switch (parameter.kind)
        {
            case ValueKind::unsignedByte:
                return block.u8 (position);
            case ValueKind::signedWord:
                return block.s16 (position);
            // Example: a first byte of 5 and a byte of 3 sixteen positions later give 8. A first
            // byte of 0 gives 0 whatever the second byte holds.
            case ValueKind::pairSum:
            {
                const auto first = block.u8 (position);
                return first == 0 ? 0 : first + block.u8 (position + pairSecondByteDistance);
            }
        }
    }

    return 0;
}

int subObjMltCommon::getZoneCount() const
{
    const ScopedModelLock sl (lock);
    return ByteReader (bytes).u8 (longLayout ? zoneCountLong : zoneCountShort);
}

void subObjMltCommon::setBytes (const juce::MemoryBlock& commonBytes, bool isLongLayoutBlock)
{
    const ScopedModelLock sl (lock);
    // The bytes and the flag change under one lock, so a reader never sees new bytes paired with
    // the old layout.
    bytes = commonBytes;
    longLayout = isLongLayoutBlock;
}

int subObjMltCommon::writeBytes (int offset, const void* source, int numBytes)
{
    const ScopedModelLock sl (lock);

    const auto size = (juce::int64) bytes.getSize();

    // An offset at or past the end is rejected, so an empty block accepts no writes.
    if (source == nullptr || numBytes <= 0 || offset < 0 || offset >= size)
        return 0;

    // The write is clipped to the block. For a 462-byte block, offset 460 with 10 bytes writes 2
    // and returns 2.
    const auto count = (int) juce::jmin ((juce::int64) numBytes, size - offset);
    bytes.copyFrom (source, offset, (size_t) count);
    return count;
}

juce::MemoryBlock subObjMltCommon::getBytes() const
{
    const ScopedModelLock sl (lock);
    // Returns a copy, so the caller can keep it after the lock is released.
    return bytes;
}

size_t subObjMltCommon::getSize() const
{
    const ScopedModelLock sl (lock);
    return bytes.getSize();
}

int subObjMltCommon::getByte (int position) const
{
    const ScopedModelLock sl (lock);
    return ByteReader (bytes).u8 (position);
}

bool subObjMltCommon::isLongLayout() const
{
    const ScopedModelLock sl (lock);
    return longLayout;
}
