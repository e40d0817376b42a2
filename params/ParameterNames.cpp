/*
 * Turns a parameter row into its display name. parameterDisplayName branches on the row's group
 * and reads the row's name entry from the ParameterTable under that table's lock. It parses mixer
 * and global name codes from that decimal text and hands them to the two lookup functions.
 */
#include "params/ParameterNames.h"

#include "params/ParameterTable.h"
#include "params/ParameterTextTable.h"

#include <array>

namespace
{
struct MixerName
{
    int32_t code;
    const char* text;
};

// 214 has no text of its own; 200, 203 and 206 belong to no row but keep their names.
constexpr std::array<MixerName, 17> mixerNames { {
    { 200, "Insert" },
    { 201, "Insert Out" },
    { 202, "FX Alloc" },
    { 203, "AUX 1 FXC" },
    { 204, "Aux 1 Level" },
    { 205, "AUX 1 Out" },
    { 206, "AUX 2 FXC" },
    { 207, "Aux 2 Level" },
    { 208, "AUX 2 Out" },
    { 209, "Pan" },
    { 210, "Level" },
    { 211, "Program" },
    { 212, "Solo" },
    { 213, "Mute" },
    { 215, "Program Bank" },
    { 216, "RFU" },
    { 217, "Program No." },
} };
} // namespace

juce::String mixerParameterName (int32_t code)
{
    for (const auto& entry : mixerNames)
        if (entry.code == code)
            return entry.text;

    return "Index " + juce::String (code);
}

juce::String globalParameterName (int32_t code)
{
    // The codes 400 to 410 map one to one onto the eleven table entries from 95 on, so code 402
    // reads entry 97.
    constexpr int firstCode = 400, lastCode = 410, firstEntry = 95;

    if (code < firstCode || code > lastCode)
        return {};

    return ParameterTextTable[firstEntry + (code - firstCode)];
}

juce::String parameterDisplayName (const ParameterTable& table, int row)
{
    if (! table.contains (row))
        return "N -00";

    switch (table.group (row))
    {
        case ParameterGroup::mixer:
            // ParameterTable::build writes a mixer row's name entry as the decimal text of its
            // layout's nameCode.
            return mixerParameterName (table.nameCode (row).getIntValue());

        case ParameterGroup::controller:
        {
            auto name = table.nameCode (row);
            // A controller row's paramIndex is its controller number, so an unnamed controller 7
            // shows as MIDI 7.
            return name.isNotEmpty() ? name : "MIDI " + juce::String (table.paramIndex (row));
        }

        case ParameterGroup::global:
            return globalParameterName (table.nameCode (row).getIntValue());

        default:
            return "N -00";
    }
}
