/*
 * Reads each generated chain record back to sort the chains into the lists the program planner
 * draws from. Chains are sorted by the effect categories their ids carry and by the parameter
 * names they define.
 */
#include "ChainChoice.h"
#include "EffectCodes.h"
#include "RecordReading.h"

namespace bankgen
{
ChainChoice describeChains (const BankPayloads& chains)
{
    ChainChoice c;
    c.paramIds.resize (chains.records.size());
    c.shownNames.resize (chains.records.size());

    for (std::size_t n = 1; n < chains.records.size(); ++n)
    {
        const auto& b = chains.records[n];

        if (b.empty())
            continue;

        const auto walk = walkChain (b);
        unsigned mask = 0;

        for (auto id : walk.ids)
            mask |= effectCategoryMask (id);

        if (walk.marker != 0)
        {
            // The name block follows the effects. It holds a count at endOffset + 2, then entries
            // from endOffset + 4, each 8 bytes plus the name length read at h + 6, with its id at
            // h + 2.
            const auto count = u16At (b, walk.endOffset + 2);
            long long h = walk.endOffset + 4;

            for (int j = 0; j < count; ++j)
            {
                c.paramIds[n].push_back (u16At (b, h + 2));
                h += 8 + u16At (b, h + 6);
            }
        }

        c.shownNames[n] = chainDefinitions (b);
        c.any.push_back ((int) n);

        if ((mask & (1u << 0)) != 0)
            c.reverbs.push_back ((int) n);

        if ((mask & ((1u << 7) | (1u << 1))) != 0)
            c.delays.push_back ((int) n);

        if ((mask & (1u << 6)) != 0)
            c.organs.push_back ((int) n);

        if (c.paramIds[n].size() >= 3)
            c.named.push_back ((int) n);
    }

    return c;
}
} // namespace bankgen
