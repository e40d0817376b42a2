/*
 * Tests the effect-chain bank: the table of four-character effect codes by id, how codes map to
 * the 17 chain categories, parseChain's walk over a chain record, and the category lists built
 * from all chains. The synthetic tests build small banks from RecordPayloads chain specs. There,
 * markerPosition sets where findBlockMarker finds the marker, and each effect is an id and a count
 * that sets its length. The getters return the last walk held in the bank object, while
 * parseChainResult returns a walk's arrays by value. The factory tests repeat these checks against
 * the real chain bank.
 */
#include "model/ObjFXChainClass.h"
#include "model/EffectCodeTable.h"
#include "tests/support/BankBuilder.h"
#include "tests/support/FactoryModel.h"
#include "tests/support/RecordPayloads.h"

#include <gtest/gtest.h>

#include <set>

using RecordPayloads::ChainSpec;
using RecordPayloads::makeChain;

namespace
{
// The marker defaults to byte 30, and the two parameter names give every built chain a name block.
ChainSpec chainOf (std::vector<ChainSpec::Effect> effects, int markerPosition = 30)
{
    ChainSpec spec;
    spec.effects = std::move (effects);
    spec.markerPosition = markerPosition;
    spec.parameterNames = { "Mix", "Time" };
    return spec;
}

/** A chain bank of the given records; record numbers not given are empty
    records, up to last + 1. */
void buildBank (RecordBank& bank, const std::map<int, juce::MemoryBlock>& chains, int last)
{
    // Empty records fill numbers 1 to last + 1 first, and the given payloads then replace their
    // own numbers.
    std::map<int, juce::MemoryBlock> records;

    for (int k = 1; k <= last + 1; ++k)
        records[k] = {};

    for (const auto& [k, payload] : chains)
        records[k] = payload;

    bank.build (ObjectType::FxChain, BankBuilder::makeBank (ObjectType::FxChain, records), 8192);
}

// Returns the first id whose 4-byte entry in the raw table equals code, or -1. This lets tests
// pick ids by code instead of by number.
int idWithCode (const char* code)
{
    for (int id = 0; id < EffectCodeTable::numEntries; ++id)
        if (std::memcmp (EffectCodeTable::getBytes() + 4 * id, code, 4) == 0)
            return id;

    return -1;
}
} // namespace

TEST (EffectCodeTable, HoldsTheCodesOfIdsOneToSixHundred)
{
    std::set<juce::String> distinct;
    int coded = 0;

    for (int id = 0; id < EffectCodeTable::numEntries; ++id)
    {
        const auto code = EffectCodeTable::codeFor (id);
        ASSERT_EQ (code.length(), 4);

        // Four spaces mark an id without a code. Every coded id must lie in 1 to 600.
        if (code != "    ")
        {
            ++coded;
            distinct.insert (code);
            EXPECT_GE (id, 1);
            EXPECT_LE (id, 600);
        }
    }

    // 211 coded ids share 55 codes, so codes repeat: ids 1 and 15 both read Rvrb.
    EXPECT_EQ (coded, 211);
    EXPECT_EQ (distinct.size(), 55u);

    struct Case
    {
        int id;
        const char* code;
    };

    // Ids outside the table, such as -1, 601 and 1500, give four spaces.
    const Case cases[] = { { 0, "    " }, { 1, "Rvrb" }, { 3, "GRvb" }, { 15, "Rvrb" }, { 16, "    " }, { 150, "Dly " }, { 252, "    " }, { 275, "Pan " }, { 290, "ZXJ " }, { 350, "EQ  " }, { 354, "EQ  " }, { 580, "ZXJa" }, { 600, "Reso" }, { 601, "    " }, { 1500, "    " }, { 1501, "    " }, { -1, "    " } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (EffectCodeTable::codeFor (c.id), c.code) << c.id;
    }
}

TEST (FxChainCategory, NamesAndCodes)
{
    const char* names[] = { "Reverb", "Chorus", "Flanger", "Phaser", "Tremolo", "Panner",
                            "Organ", "Delay", "Echo", "Distortion", "Compressor", "Enhancer",
                            "Filter", "Drums", "Pitcher", "Guitar", "EQ" };

    for (int c = 0; c < 17; ++c)
    {
        EXPECT_EQ (FxChainCategory::getName (c), names[c]);
    }

    // Indices outside 0 to 16 give an empty name.
    EXPECT_EQ (FxChainCategory::getName (17), "");
    EXPECT_EQ (FxChainCategory::getName (-1), "");

    // categoriesOfCode returns a mask with one bit per category, so one code can set two bits:
    // CDRv gives reverb and chorus.
    EXPECT_EQ (FxChainCategory::categoriesOfCode ("Rvrb"), 1u << FxChainCategory::reverb);
    EXPECT_EQ (FxChainCategory::categoriesOfCode ("CDRv"), (1u << FxChainCategory::reverb) | (1u << FxChainCategory::chorus));
    EXPECT_EQ (FxChainCategory::categoriesOfCode ("PchC"), (1u << FxChainCategory::chorus) | (1u << FxChainCategory::pitcher));
    EXPECT_EQ (FxChainCategory::categoriesOfCode ("EQ  "), 1u << FxChainCategory::eq);
    // All four characters must match: "EQ " with three characters maps to no category.
    EXPECT_EQ (FxChainCategory::categoriesOfCode ("EQ "), 0u);
    EXPECT_EQ (FxChainCategory::categoriesOfCode ("Vocl"), 0u);
    EXPECT_EQ (FxChainCategory::categoriesOfCode ("    "), 0u);
}

TEST (ObjFXChainClass, ParseChainWalksTheEffects)
{
    // The marker sits at 34 instead of 30, so the first effect starts at 34 + 350 = 384.
    const auto three = makeChain (chainOf ({ { 4, 13 }, { 299, 0 }, { 1200, 40 } }, 34));
    const auto marker59 = makeChain (chainOf ({ { 4, 13 } }, 59));
    // Markers at 59 and 60 sit on either side of the searched range's end: 59 is found and 60 is
    // not.
    const auto marker60 = makeChain (chainOf ({ { 4, 13 } }, 60));

    // A count byte of 0 or 0x80 (negative as a signed byte) gives no effects, though the walk
    // still reports an end 350 bytes past the marker.
    auto zeroCount = chainOf ({ { 4, 13 } });
    zeroCount.countByte = 0;
    auto negativeCount = chainOf ({ { 4, 13 } });
    negativeCount.countByte = 0x80;

    ObjFXChainClass chains;
    // Record 6 is a bare 20-byte payload, and buildBank leaves records 7 and 8 empty.
    buildBank (chains.bank,
               { { 1, three.bytes },
                 { 2, marker59.bytes },
                 { 3, marker60.bytes },
                 { 4, makeChain (zeroCount).bytes },
                 { 5, makeChain (negativeCount).bytes },
                 { 6, BankBuilder::makePayload ("Twenty", 20) } },
               8);

    chains.parseChain (1);
    EXPECT_EQ (chains.findBlockMarker (1), 34);
    ASSERT_EQ (chains.getEffectCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (chains.getEffectOffset (i), three.effectOffsets[(size_t) i]);
        EXPECT_EQ (chains.getEffectLength (i), three.effectLengths[(size_t) i]);
    }
    EXPECT_EQ (chains.getEffectOffset (0), 34 + 350);
    EXPECT_EQ (chains.getEffectId (0), 4);
    EXPECT_EQ (chains.getEffectId (1), 299);
    EXPECT_EQ (chains.getEffectId (2), 1200);
    EXPECT_EQ (chains.getEndOffset(), three.endOffset);

    chains.parseChain (2);
    EXPECT_EQ (chains.getEffectCount(), 1);
    EXPECT_EQ (chains.getEndOffset(), marker59.endOffset);

    struct Case
    {
        int chain;
        int endOffset;
    };

    // No marker in 20..59, counts of 0 and below, too short, empty, absent.
    const Case none[] = { { 3, 0 }, { 4, 30 + 350 }, { 5, 30 + 350 }, { 6, 0 }, { 7, 0 }, { 0, 0 }, { 9000, 0 } };
    // Chain 3 has no marker in range and ends at 0. Chains 4 and 5 end at 30 + 350. Chains 0 and
    // 9000 are not in the bank.
    for (const auto& c : none)
    {
        chains.parseChain (c.chain);
        EXPECT_EQ (chains.getEffectCount(), 0) << c.chain;
        EXPECT_EQ (chains.getEndOffset(), c.endOffset) << c.chain;
    }
}

TEST (ObjFXChainClass, EffectArraysKeepTheValuesOfALongerEarlierChain)
{
    // Counts 1 to 5 give effect lengths of 10 to 18 bytes, which is 8 plus 2 per count.
    const auto five = makeChain (chainOf ({ { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 }, { 5, 5 } }));
    const auto one = makeChain (chainOf ({ { 9, 9 } }));

    ObjFXChainClass chains;
    buildBank (chains.bank, { { 1, five.bytes }, { 2, one.bytes } }, 2);

    chains.parseChain (1);
    chains.parseChain (2);
    // A shorter walk overwrites only the entries it finds. Entries 1 to 4 still hold chain 1's ids
    // and offsets, so readers must stop at getEffectCount.
    EXPECT_EQ (chains.getEffectCount(), 1);
    EXPECT_EQ (chains.getEffectId (0), 9);
    for (int i = 1; i < 5; ++i)
    {
        EXPECT_EQ (chains.getEffectId (i), i + 1);
        EXPECT_EQ (chains.getEffectOffset (i), five.effectOffsets[(size_t) i]);
    }

    // parseChainResult returns arrays of exactly effectCount entries, free of earlier walks.
    const auto result = chains.parseChainResult (1);
    EXPECT_EQ (result.effectCount, 5);
    EXPECT_EQ (result.endOffset, five.endOffset);
    EXPECT_EQ (result.ids, juce::Array<int> ({ 1, 2, 3, 4, 5 }));
    EXPECT_EQ (result.lengths, juce::Array<int> ({ 10, 12, 14, 16, 18 }));

    // Forty effects: the arrays grow beyond their first 32 entries.
    std::vector<ChainSpec::Effect> many;
    for (int i = 0; i < 40; ++i)
        many.push_back ({ 100 + i, 1 });
    // Rebuilding replaces the bank's records, so record 1 becomes the forty-effect chain.
    buildBank (chains.bank, { { 1, makeChain (chainOf (many)).bytes } }, 1);
    chains.parseChain (1);
    EXPECT_EQ (chains.getEffectCount(), 40);
    EXPECT_EQ (chains.getEffectId (39), 139);
}

TEST (ObjFXChainClass, CategoryListsFollowTheEffectCodes)
{
    const auto reverb = idWithCode ("Rvrb");
    const auto zxjA = idWithCode ("ZXJa");
    const auto zxjB = idWithCode ("ZXJb");
    const auto cdrv = idWithCode ("CDRv");
    const auto vocal = idWithCode ("Vocl");
    const auto eq = idWithCode ("EQ  ");

    // A chain of 16 EQ effects reaches no category list. A chain of 15 adds itself to the EQ list
    // once per effect.
    std::vector<ChainSpec::Effect> sixteen (16, { eq, 1 });
    std::vector<ChainSpec::Effect> fifteen (15, { eq, 1 });

    ObjFXChainClass chains;
    // Chain 3 combines a two-category code, an uncategorised code, and ids 1600 and 900. Chain 6
    // has its marker at 62, outside the searched range. Records 8119 and 8120 hold the same chain,
    // but only 8119 reaches the reverb list.
    buildBank (chains.bank,
               { { 1, makeChain (chainOf ({ { reverb, 10 } })).bytes },
                 { 2, makeChain (chainOf ({ { zxjA, 3 }, { zxjB, 3 } })).bytes },
                 { 3, makeChain (chainOf ({ { cdrv, 3 }, { vocal, 3 }, { 1600, 1 }, { 900, 2 } })).bytes },
                 { 4, makeChain (chainOf (sixteen)).bytes },
                 { 5, makeChain (chainOf (fifteen)).bytes },
                 { 6, makeChain (chainOf ({ { reverb, 10 } }, 62)).bytes },
                 { 8119, makeChain (chainOf ({ { reverb, 1 } })).bytes },
                 { 8120, makeChain (chainOf ({ { reverb, 1 } })).bytes } },
               8121);

    // Before buildCategoryLists runs, the lists and the copy of the effect codes are empty.
    EXPECT_FALSE (chains.areCategoriesBuilt());
    EXPECT_TRUE (chains.getCategoryList (0).isEmpty());
    EXPECT_TRUE (chains.getEffectCodes().isEmpty());

    chains.buildCategoryLists();
    EXPECT_TRUE (chains.areCategoriesBuilt());
    // The build keeps a 6004-byte copy of the code table.
    EXPECT_EQ (chains.getEffectCodes(), juce::MemoryBlock (EffectCodeTable::getBytes(), 6004));

    using L = juce::Array<int>;
    // Chain 3 enters reverb and chorus through its CDRv effect, while the Vocl effect adds no
    // category.
    EXPECT_EQ (chains.getCategoryList (FxChainCategory::reverb), L ({ 1, 3, 8119 }));
    // Chain 2 has two effects in the organ category, so it appears there twice: one entry per
    // matching effect.
    EXPECT_EQ (chains.getCategoryList (FxChainCategory::organ), L ({ 2, 2 }));
    EXPECT_EQ (chains.getCategoryList (FxChainCategory::chorus), L ({ 3 }));
    EXPECT_EQ (chains.getCategoryList (FxChainCategory::eq), L ({ 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5 }));

    for (int c = 0; c < 17; ++c)
    {
        const bool filled = c == FxChainCategory::reverb || c == FxChainCategory::organ
                            || c == FxChainCategory::chorus || c == FxChainCategory::eq;
        EXPECT_EQ (chains.getCategoryList (c).isEmpty(), ! filled) << c;
    }

    // Category indices outside 0 to 16 give empty lists.
    EXPECT_TRUE (chains.getCategoryList (17).isEmpty());
    EXPECT_TRUE (chains.getCategoryList (-1).isEmpty());

    // Built once: a chain received later changes no list.
    const auto organ = makeChain (chainOf ({ { zxjA, 3 } }));
    // Record 7 was empty. replaceRecord takes the payload without its first 20 bytes, plus those
    // 20 bytes separately.
    EXPECT_TRUE (chains.bank.replaceRecord (7, juce::MemoryBlock (static_cast<const char*> (organ.bytes.getData()) + 20, organ.bytes.getSize() - 20), organ.bytes.getData(), 20));
    // A second build changes nothing once the lists are built.
    chains.buildCategoryLists();
    EXPECT_EQ (chains.getCategoryList (FxChainCategory::organ), L ({ 2, 2 }));
}

//==============================================================================
namespace
{
class FactoryChains : public FactoryModelSuite
{
protected:
    static ObjFXChainClass& chains() { return *model().fxChainBank; }
};
} // namespace

TEST_F (FactoryChains, ChainOneHasOneReverb)
{
    EXPECT_EQ (chains().bank.getRecordLength (1), 434);
    EXPECT_EQ (chains().findBlockMarker (1), 30);

    const auto chain = chains().parseChainResult (1);
    EXPECT_EQ (chain.effectCount, 1);
    // The single effect starts 350 bytes past the marker, at 30 + 350 = 380, and ends at 380 + 34
    // = 414.
    EXPECT_EQ (chain.offsets, juce::Array<int> ({ 380 }));
    EXPECT_EQ (chain.ids, juce::Array<int> ({ 4 }));
    EXPECT_EQ (chain.lengths, juce::Array<int> ({ 34 }));
    EXPECT_EQ (chain.endOffset, 414);

    // Its parameter-name block holds one entry.
    EXPECT_EQ (chains().bank.getRecordByte (1, 414 + 3), 1);
}

TEST_F (FactoryChains, NineEffectChainsReadAsChainsWithoutEffects)
{
    // Both records read as chains with no marker, no effects and an end offset of 0.
    for (int n : { 1276, 1277 })
    {
        chains().parseChain (n);
        EXPECT_EQ (chains().getEffectCount(), 0) << n;
        EXPECT_EQ (chains().getEndOffset(), 0) << n;
        EXPECT_EQ (chains().findBlockMarker (n), -1) << n;
    }
}

TEST_F (FactoryChains, CategoryListsHaveTheFactoryCounts)
{
    chains().buildCategoryLists();

    // Expected list sizes in category order. Echo (8) and Drums (13) are empty in the factory
    // bank.
    const int counts[] = { 236, 430, 45, 547, 297, 47, 421, 670, 0, 201, 863, 49, 600, 0, 82, 140, 1294 };
    for (int c = 0; c < 17; ++c)
    {
        EXPECT_EQ (chains().getCategoryList (c).size(), counts[c]) << FxChainCategory::getName (c);
    }

    const auto reverb = chains().getCategoryList (FxChainCategory::reverb);
    EXPECT_TRUE (reverb.contains (1));
    for (int c = 1; c < 17; ++c)
    {
        EXPECT_FALSE (chains().getCategoryList (c).contains (1)) << c;
    }

    const auto organ = chains().getCategoryList (FxChainCategory::organ);
    // Chain 44 sits in the organ list exactly twice, one entry right after the other.
    const auto first44 = organ.indexOf (44);
    ASSERT_GE (first44, 0);
    EXPECT_EQ (organ[first44 + 1], 44);
    EXPECT_NE (organ[first44 + 2], 44);

    for (int n : { 1276, 1277 })
        for (int c = 0; c < 17; ++c)
        {
            EXPECT_FALSE (chains().getCategoryList (c).contains (n)) << n;
        }
}
