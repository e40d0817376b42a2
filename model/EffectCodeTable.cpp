/*
 * Expands the run list of effect codes into a flat 6004-byte table, built once on first use. An
 * id's four characters are then read at offset four times the id.
 */
#include "model/EffectCodeTable.h"
#include "model/EffectCodeData.h"

#include <array>
#include <cstring>

namespace
{
using TableBytes = std::array<char, EffectCodeTable::numBytes>;

TableBytes makeTable()
{
    TableBytes table;
    // Blanks go in first, so any id that no run covers reads as four spaces.
    table.fill (' ');

    for (const auto& run : EffectCodeData::runs)
        for (int id = run.first; id <= run.last; ++id)
            std::memcpy (table.data() + id * EffectCodeTable::codeLength, run.code, EffectCodeTable::codeLength);

    return table;
}
} // namespace

const char* EffectCodeTable::getBytes() noexcept
{
    static const TableBytes table = makeTable();
    return table.data();
}

juce::String EffectCodeTable::codeFor (int effectId)
{
    if (effectId < 0 || effectId >= numEntries)
        return juce::String::repeatedString (" ", codeLength);

    return juce::String (getBytes() + effectId * codeLength, (size_t) codeLength);
}
