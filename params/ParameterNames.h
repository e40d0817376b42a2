#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

class ParameterTable;

/** The name of a mixer row's name code (200 to 217); any other code gives
    "Index " and the code. */
juce::String mixerParameterName (int32_t code);

/** The name of a global row's name code (400 to 410); empty for any other. */
juce::String globalParameterName (int32_t code);

/** The display name of a row: a mixer or global row by its name code, a
    controller row by the name its program gave it or else "MIDI " and its
    controller number; "N -00" for a row outside the table or without a group. */
juce::String parameterDisplayName (const ParameterTable& table, int row);
