// The factory effect-chain bank.
//
// Chains are planned first (effects by category, parameter names: ChainPlanner),
// then the plan is corrected so that the category sort gives the factory list
// sizes and the payloads add up to the factory bank size (ChainSizing), and
// only then written out (ChainWriting).
//
// chains.tsv, one row per chain with a payload, tab-separated, header first:
//   number          chain number
//   name            the 20 name bytes as stored (blank-filled)
//   size            payload bytes
//   markerOffset    block marker position found by the search in 20..59, 0 if none
//   effectCount     effects the walk finds (0 without a marker)
//   effectIds       their ids, comma-separated, in chain order
//   endOffset       first byte after the last effect (0 without a marker)
//   nameEntries     entries of the parameter-name block the walk reaches (0 without a marker)
//   categories      category indices 0..16 the category sort appends the chain to,
//                   comma-separated, once per naming effect (chains above 8119: none)
//   storedMarkerOffset, storedEffectCount
//                   where the 0x14 of the block marker really is and how many
//                   effects were written (differs from the above only for
//                   chains whose marker lies beyond the search)

#include "BankGen.h"
#include "ChainPlan.h"
#include "ChainPlanner.h"
#include "ChainWriting.h"
#include "EffectCodes.h"
#include "RecordReading.h"

#include <sstream>

namespace bankgen
{
namespace
{
std::string chainManifest (const BankPayloads& bank)
{
    std::ostringstream out;
    out << "number\tname\tsize\tmarkerOffset\teffectCount\teffectIds\tendOffset\tnameEntries\tcategories"
           "\tstoredMarkerOffset\tstoredEffectCount\n";

    for (std::size_t n = 1; n < bank.records.size(); ++n)
    {
        const auto& b = bank.records[n];

        if (b.empty())
            continue;

        const auto walk = walkChain (b);
        std::vector<int> categories;

        if ((int) n <= sortedChainLimit && walk.effectCount >= 1 && walk.effectCount <= 15)
            for (auto id : walk.ids)
                for (int c = 0; c < numChainCategories; ++c)
                    if (id <= 1500 && (effectCategoryMask (id) & (1u << c)) != 0)
                        categories.push_back (c);

        int storedMarker = 0;

        for (std::size_t p = 22; p < b.size() && storedMarker == 0; ++p)
            if (b[p] == 0x14 && b[p - 1] == 0 && b[p - 2] == 0)
                storedMarker = (int) p;

        out << n << '\t' << std::string (b.begin(), b.begin() + 20) << '\t' << b.size() << '\t' << walk.marker << '\t'
            << walk.effectCount << '\t' << joined (walk.ids) << '\t' << walk.endOffset << '\t'
            << (walk.marker != 0 ? u16At (b, walk.endOffset + 2) : 0) << '\t' << joined (categories) << '\t' << storedMarker
            << '\t' << byteAt (b, storedMarker + 349) << '\n';
    }

    return out.str();
}
} // namespace

BankPayloads generateFxChains (const std::filesystem::path& manifestDir)
{
    const auto plans = planChains();
    BankPayloads bank;
    bank.records.resize (bankRecords + 1);
    Rng rng (0xC4A1B0DEull);

    for (int n = 1; n <= bankRecords; ++n)
        if (plans[(std::size_t) n].present)
            bank.records[(std::size_t) n] = writeChain (plans[(std::size_t) n], rng);

    writeFileIfChanged (manifestDir / "chains.tsv", chainManifest (bank));
    return bank;
}
} // namespace bankgen
