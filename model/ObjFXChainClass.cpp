/*
 * Keeps the effect-chain records in a RecordBank and reads them under the shared model lock. A
 * walk finds the 00 00 14 block marker, reads the effect count after it and steps from effect to
 * effect, leaving count, offsets, ids, lengths and end offset in member arrays that
 * parseChainResult copies out. buildCategoryLists walks every chain, maps each effect id through
 * the code table to category bits and files the chain number into the matching lists, once.
 */
#include "model/ObjFXChainClass.h"

#include "model/EffectCodeTable.h"
#include "model/ModelLock.h"

#include <vector>

namespace
{
constexpr int blockMarkerByte = 0x14;
// Both offsets count from the marker's 0x14 byte: the count sits 349 bytes after it and the first
// effect follows directly.
constexpr int effectCountOffset = 349; // from the block marker
constexpr int firstEffectOffset = 350; // from the block marker
constexpr int initialEffectSlots = 32;
constexpr int minimumChainLength = 21;
constexpr int largestSortedEffectCount = 15;

// Overwrites an existing slot or, past the end, appends; callers fill indices in order, so an
// append always lands at the requested index.
template <typename Array>
void setOrAdd (Array& array, int index, int value)
{
    if (index < array.size())
        array.set (index, value);
    else
        array.add (value);
}
} // namespace

ObjFXChainClass::ObjFXChainClass() = default;

ObjFXChainClass::~ObjFXChainClass()
{
    bank.clear();
}

void ObjFXChainClass::setLock (const juce::CriticalSection* modelLock) noexcept
{
    lock = modelLock;
    bank.setLock (modelLock);
}

int ObjFXChainClass::findBlockMarker (int chainNumber) const
{
    const ScopedModelLock sl (lock);

    if (bank.getRecordLength (chainNumber) < minimumChainLength)
        return -1;

    // The first position scanning up from 20 whose byte and the two before it read 00 00 14 wins.
    for (int p = firstMarkerPosition; p <= lastMarkerPosition; ++p)
        if (bank.getRecordByte (chainNumber, p) == blockMarkerByte && bank.getRecordByte (chainNumber, p - 1) == 0
            && bank.getRecordByte (chainNumber, p - 2) == 0)
            return p;

    return -1;
}

void ObjFXChainClass::parseChain (int chainNumber)
{
    const ScopedModelLock sl (lock);
    parseChainUnlocked (chainNumber);
}

ObjFXChainClass::ParsedChain ObjFXChainClass::parseChainResult (int chainNumber)
{
    const ScopedModelLock sl (lock);
    parseChainUnlocked (chainNumber);

    ParsedChain result;
    result.effectCount = effectCount;
    result.endOffset = endOffset;

    for (int i = 0; i < effectCount; ++i)
    {
        result.offsets.add (effectOffsets[i]);
        result.ids.add (effectIds[i]);
        result.lengths.add (effectLengths[i]);
    }

    return result;
}

void ObjFXChainClass::parseChainUnlocked (int chainNumber)
{
    // Sized to 32 zero entries on first use; chains with more effects extend the arrays through
    // setOrAdd.
    if (effectOffsets.isEmpty())
    {
        effectOffsets.insertMultiple (0, 0, initialEffectSlots);
        effectIds.insertMultiple (0, 0, initialEffectSlots);
        effectLengths.insertMultiple (0, 0, initialEffectSlots);
    }

    // findBlockMarker takes the model lock again; the lock is recursive, so this nests inside the
    // caller's hold.
    const auto marker = findBlockMarker (chainNumber);

    if (marker < 0)
    {
        effectCount = 0;
        endOffset = 0;
        return;
    }

    const auto byteAt = [this, chainNumber] (int position)
    { return bank.getRecordByte (chainNumber, position); };
    const auto wordAt = [&byteAt] (int position)
    { return (byteAt (position) << 8) | byteAt (position + 1); };

    // A count byte of 0x80 or more is a negative count: no effects.
    const auto count = (int) (juce::int8) (juce::uint8) byteAt (marker + effectCountOffset);
    auto position = marker + firstEffectOffset;

    effectCount = juce::jmax (0, count);

    for (int i = 0; i < effectCount; ++i)
    {
        // Each effect is an 8-byte header whose big-endian word at bytes 6 and 7 counts 2-byte
        // units after it; a word of 5 gives 18 bytes, so the next effect starts 18 bytes on.
        const auto length = 8 + 2 * wordAt (position + 6);
        setOrAdd (effectOffsets, i, position);
        setOrAdd (effectIds, i, wordAt (position));
        setOrAdd (effectLengths, i, length);
        position += length;
    }

    endOffset = position;
}

void ObjFXChainClass::buildCategoryLists()
{
    const ScopedModelLock sl (lock);

    if (categoriesBuilt)
        return;

    // The flag is set before sorting, but the lock is held throughout, so no other caller sees it
    // set while the lists are half filled.
    categoriesBuilt = true;
    effectCodes.replaceAll (EffectCodeTable::getBytes(), (size_t) EffectCodeTable::numBytes);

    for (auto& list : categoryLists)
        list.clearQuick();

    // The categories of every effect id, looked up once in the bank's copy of
    // the code table.
    std::vector<juce::uint32> categoriesOfId ((size_t) EffectCodeTable::numEntries);
    const auto* codes = static_cast<const char*> (effectCodes.getData());

    // Each id's code starts id times codeLength bytes into the table, so categories are looked up
    // once per id instead of once per effect.
    for (int id = 0; id < EffectCodeTable::numEntries; ++id)
        categoriesOfId[(size_t) id] = FxChainCategory::categoriesOfCode (codes + id * EffectCodeTable::codeLength);

    for (int chain = 1; chain <= lastCategorisedChain; ++chain)
    {
        if (bank.getRecordLength (chain) < minimumChainLength)
            continue;

        // Overwrites the walk results that a parseChain caller may still be reading, which is why
        // those reads need the model lock held.
        parseChainUnlocked (chain);

        if (effectCount < 1 || effectCount > largestSortedEffectCount)
            continue;

        for (int i = 0; i < effectCount; ++i)
        {
            const auto id = effectIds[i];

            if (id < 0 || id >= EffectCodeTable::numEntries)
                continue;

            const auto categories = categoriesOfId[(size_t) id];

            for (int category = 0; category < FxChainCategory::numCategories; ++category)
                if ((categories & (1u << category)) != 0)
                    categoryLists[category].add (chain);
        }
    }
}

bool ObjFXChainClass::areCategoriesBuilt() const
{
    const ScopedModelLock sl (lock);
    return categoriesBuilt;
}

juce::Array<int> ObjFXChainClass::getCategoryList (int category) const
{
    const ScopedModelLock sl (lock);

    if (category < 0 || category >= FxChainCategory::numCategories)
        return {};

    return categoryLists[category];
}

juce::MemoryBlock ObjFXChainClass::getEffectCodes() const
{
    const ScopedModelLock sl (lock);
    return effectCodes;
}
