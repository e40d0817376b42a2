/*
 * Answers effect-code questions from the tables in EffectCodeData: id runs give each id its
 * four-character code, and each category lists the codes that name it. A category mask comes from
 * matching one code against every category's list.
 */
#include "EffectCodes.h"

#include "model/EffectCodeData.h"

#include <set>

namespace bankgen
{
const char* chainCategoryName (int category)
{
    return EffectCodeData::categories[category].name;
}

std::string effectCode (int id)
{
    // The first run containing the id wins.
    for (const auto& r : EffectCodeData::runs)
        if (id >= r.first && id <= r.last)
            return r.code;

    return "    ";
}

unsigned codeCategoryMask (const std::string& code)
{
    unsigned mask = 0;

    // A code listed under several categories sets several bits; null slots are skipped.
    for (int c = 0; c < numChainCategories; ++c)
        for (const auto* categoryCode : EffectCodeData::categories[c].codes)
            if (categoryCode != nullptr && code == categoryCode)
                mask |= 1u << c;

    return mask;
}

unsigned effectCategoryMask (int id)
{
    return codeCategoryMask (effectCode (id));
}

std::vector<int> singleCategoryIds (int category)
{
    std::vector<int> ids;

    // Ids run from 1 to 1500; id 0 is never checked.
    for (int id = 1; id < numEffectCodes; ++id)
        if (effectCategoryMask (id) == (1u << category))
            ids.push_back (id);

    return ids;
}

std::vector<int> neutralIds (int maxId)
{
    std::vector<int> ids;

    for (int id = 1; id <= maxId; ++id)
        if (effectCategoryMask (id) == 0)
            ids.push_back (id);

    return ids;
}

int codedEntryCount()
{
    int n = 0;

    for (const auto& r : EffectCodeData::runs)
        n += r.last - r.first + 1;

    return n;
}

int distinctCodeCount()
{
    std::set<std::string> codes;

    for (const auto& r : EffectCodeData::runs)
        codes.insert (r.code);

    return (int) codes.size();
}
} // namespace bankgen
