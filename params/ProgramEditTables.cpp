#include "params/ProgramEditTables.h"

namespace
{
struct DefinitionList
{
    const juce::Array<int>& ids;
    const juce::StringArray& names;
    int count;
};
} // namespace

juce::String ProgramEditTables::nameOf (int position) const
{
    if (assignmentCount <= 0)
        return {};

    const auto id = assignmentIds[position]; // 0 outside the list

    // Searched in this order whatever the assignment's source, so an id that
    // the program and a chain both define takes the program's name.
    const DefinitionList lists[] = {
        { programIds, programNames, programCount },
        { insertIds, insertNames, insertCount },
        { aux1Ids, aux1Names, aux1Count },
        { aux2Ids, aux2Names, aux2Count },
    };

    for (const auto& list : lists)
    {
        const auto limit = juce::jmin (list.count, list.ids.size());

        for (int k = 0; k < limit; ++k)
            if (list.ids.getUnchecked (k) == id)
                return list.names[k]; // empty when k lies beyond the names
    }

    return {};
}
