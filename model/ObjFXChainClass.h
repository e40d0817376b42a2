#pragma once

#include "model/FxChainCategory.h"
#include "model/RecordBank.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The effect-chain bank: every effect chain of the instrument, numbered from
    1, in one RecordBank, with the walk of one chain's effects and the sorting
    of the chains into effect categories.

    Locking: every public operation holds the model lock for its whole run.
    parseChain leaves its results in this object; to use them, hold
    ZJQClass::getLock() from the call of parseChain until the last read of a
    result (or use parseChainResult, which returns them by value). */
class ObjFXChainClass : public juce::Component,
                        public juce::ChangeBroadcaster
{
public:
    /** The chains that buildCategoryLists sorts: 1 to 8119. */
    static constexpr int lastCategorisedChain = 8119;

    /** The block marker 00 00 14 is searched with its 0x14 at 20 to 59. */
    static constexpr int firstMarkerPosition = 20;
    static constexpr int lastMarkerPosition = 59;

    ObjFXChainClass();
    ~ObjFXChainClass() override;

    /** The object model's lock, handed to the bank. */
    void setLock (const juce::CriticalSection* modelLock) noexcept;

    //==============================================================================
    /** Walks the effects of one chain and keeps the effect count, each effect's
        offset, id and length, and the end offset (where the chain's
        parameter-name block begins). A chain that is absent, shorter than 21
        bytes or without a block marker gives count 0 and end offset 0. */
    void parseChain (int chainNumber);

    /** Results of the last walk (by parseChain or buildCategoryLists). The
        caller holds the model lock across the walk and these reads. The
        arrays never shrink: entries from the effect count on belong to an
        earlier, longer chain. */
    int getEffectCount() const noexcept { return effectCount; }
    int getEndOffset() const noexcept { return endOffset; }
    int getEffectOffset (int index) const noexcept { return effectOffsets[index]; }
    int getEffectId (int index) const noexcept { return effectIds[index]; }
    int getEffectLength (int index) const noexcept { return effectLengths[index]; }

    /** Offset of the block marker's 0x14 in a chain, or -1 when it has none
        (or is absent or shorter than 21 bytes). */
    int findBlockMarker (int chainNumber) const;

    /** One chain's walk, by value. */
    struct ParsedChain
    {
        int effectCount = 0;
        int endOffset = 0;
        juce::Array<int> offsets, ids, lengths; // effectCount entries each
    };

    /** parseChain and a copy of its results, in one locked step. */
    ParsedChain parseChainResult (int chainNumber);

    //==============================================================================
    /** On its first call sorts chains 1 to 8119 into the 17 category lists by
        their effects' codes; every later call returns at once, so chains
        received afterwards stay where they were sorted. A chain stands in a
        list once per effect that names the category. */
    void buildCategoryLists();

    bool areCategoriesBuilt() const;

    /** A copy of one category's chain numbers, ascending (empty before the
        lists are built and for an index outside 0 to 16). */
    juce::Array<int> getCategoryList (int category) const;

    /** The bank's copy of the effect code table (6004 bytes once the lists
        are built, empty before). */
    juce::MemoryBlock getEffectCodes() const;

    /** The chain records; reads and replacements lock by themselves. */
    RecordBank bank;

private:
    void parseChainUnlocked (int chainNumber);

    const juce::CriticalSection* lock = nullptr;

    bool categoriesBuilt = false;
    juce::Array<int> categoryLists[FxChainCategory::numCategories];
    juce::MemoryBlock effectCodes;

    int effectCount = 0;
    juce::Array<int> effectOffsets;
    juce::Array<int> effectIds;
    juce::Array<int> effectLengths;
    int endOffset = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ObjFXChainClass)
};
