#pragma once

#include "params/ParameterTable.h"

// Parameter rows that many tests set or watch, as the host numbers them.
constexpr int programRow (int channel) { return channel * 16 + MixerRow::program; }
constexpr int bankRow (int channel) { return channel * 16 + MixerRow::programBank; }
constexpr int numberRow (int channel) { return channel * 16 + MixerRow::programNumber; }
constexpr int levelRow (int channel) { return channel * 16 + MixerRow::level; }
constexpr int multiRow = 2304;
constexpr int modeRow = 2305;
constexpr int multiBankRow = 2312;
constexpr int multiNumberRow = 2313;

/** One parameter table for the process, built before it is handed out. */
inline ParameterTable& builtTable()
{
    static ParameterTable table;
    table.build();
    return table;
}
