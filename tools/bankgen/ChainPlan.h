#pragma once

// An effect chain as planned, before it is written: what the planner fills
// in, the sizing adjusts and the writer lays out, and the factory facts they
// hold it to.

#include "BankGen.h"
#include "EffectCodes.h"

#include <string>
#include <vector>

namespace bankgen
{
// The chain bank's facts: its records, payload bytes and their limits.
constexpr int bankRecords = 8192;
constexpr int lastChain = 4085;
constexpr long long chainPayloadTotal = 2322342 - 20 - 48LL * bankRecords;
constexpr int minChainSize = 408;
constexpr int maxChainSize = 1241;
constexpr int sortedChainLimit = 8119;
constexpr int maxNameLength = 106;

// The largest chain, which the rest of the factory data relies on, is the
// last one.
constexpr int largestChain = lastChain;

struct Effect
{
    int id = 0;
    int words = 0;
};

struct Param
{
    int paramId = 0;
    int controller = 0xFFFF;
    Bytes text; // the stored name bytes, before any padding
    int pad = 0; // zero bytes appended to the name to trim the chain's size
};

struct ChainPlan
{
    bool present = false;
    std::string name;
    std::vector<Effect> effects;
    std::vector<Param> params;
    bool fixedEffects = false; // the category correction leaves its ids alone
    bool fixedParams = false;
    bool fixedSize = false;
    int style = 0;
};

inline int chainSize (const ChainPlan& c)
{
    auto size = 26 + 4 * (int) c.effects.size() + 350 + 4;

    for (const auto& e : c.effects)
        size += 8 + 2 * e.words;

    for (const auto& p : c.params)
        size += 8 + (int) p.text.size() + p.pad;

    return size;
}

/** The first category of an effect, or numChainCategories for a neutral one. */
inline int primaryCategory (int id)
{
    const auto mask = effectCategoryMask (id);

    for (int c = 0; c < numChainCategories; ++c)
        if ((mask & (1u << c)) != 0)
            return c;

    return numChainCategories;
}
} // namespace bankgen
