#include "params/ProgramEditTables.h"

namespace
{
juce::String findName (int id, const juce::Array<int>& ids, const juce::StringArray& names, int count, bool& found)
{
    const auto limit = juce::jmin (count, ids.size());

    for (int k = 0; k < limit; ++k)
    {
        if (ids.getUnchecked (k) == id)
        {
            found = true;
            return names[k]; // empty when k lies beyond the names
        }
    }

    return {};
}
} // namespace

juce::String ProgramEditTables::nameOf (int position) const
{
    if (assignmentCount <= 0)
        return {};

    const auto id = assignmentIds[position]; // 0 outside the list

    bool found = false;
    for (auto* list : { &programIds, &insertIds, &aux1Ids, &aux2Ids })
    {
        const auto& names = list == &programIds  ? programNames
                            : list == &insertIds ? insertNames
                            : list == &aux1Ids   ? aux1Names
                                                 : aux2Names;
        const auto count = list == &programIds  ? programCount
                           : list == &insertIds ? insertCount
                           : list == &aux1Ids   ? aux1Count
                                                : aux2Count;
        auto name = findName (id, *list, names, count, found);
        if (found)
            return name;
    }

    return {};
}
