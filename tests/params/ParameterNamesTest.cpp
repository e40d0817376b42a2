/*
 * Checks how parameterDisplayName names a row of a ParameterTable, and the code-to-name lookups
 * mixerParameterName and globalParameterName. The expected names trace the row layout: mixer rows
 * repeat every 16 rows, rows 256 to 2303 are MIDI controllers whose name ends in (row - 256) %
 * 128, and rows 2304 to 2313 are global. Any other row, or any row of an unbuilt table, reads "N
 * -00".
 */
#include "params/ParameterNames.h"
#include "params/ParameterTable.h"
#include "support/ParameterRows.h"

#include <gtest/gtest.h>

namespace
{
struct NamedRow
{
    int row;
    const char* name;
};
} // namespace

TEST (ParameterNames, DisplayNamesOfMixerGlobalAndControllerRows)
{
    // Row 16 * 3 + 10 = 58 is Level in the fourth channel's block, and 256 + 2 * 128 + 7 = 519 is
    // controller 7 on channel 2, so it reads "MIDI 7".
    const NamedRow expected[] = {
        { 0, "RFU" },
        { 1, "Insert Out" },
        { 2, "FX Alloc" },
        { 3, "RFU" },
        { 4, "Aux 1 Level" },
        { 5, "AUX 1 Out" },
        { 6, "RFU" },
        { 7, "Aux 2 Level" },
        { 8, "AUX 2 Out" },
        { 9, "Pan" },
        { 10, "Level" },
        { 11, "Program" },
        { 12, "Solo" },
        { 13, "Mute" },
        { 14, "Program Bank" },
        { 15, "Program No." },
        { 16 * 3 + 10, "Level" },
        { 255, "Program No." },
        { 256, "MIDI 0" },
        { 256 + 2 * 128 + 7, "MIDI 7" },
        { 2303, "MIDI 127" },
        { 2304, "RFU Multi" },
        { 2305, "Playing Mode" },
        { 2306, "AUX 1 Override" },
        { 2307, "AUX 1 Ovr On/Off" },
        { 2308, "AUX 1 Ovr Mod" },
        { 2309, "AUX 2 Override" },
        { 2310, "AUX 2 Ovr On/Off" },
        { 2311, "AUX 2 Ovr Mod" },
        { 2312, "Multi Bank No" },
        { 2313, "Multi Prog No" },
        { 2314, "N -00" },
        { -1, "N -00" },
        { 1 << 20, "N -00" },
    };

    const auto& table = builtTable();
    for (const auto& e : expected)
        EXPECT_EQ (parameterDisplayName (table, e.row), juce::String (e.name)) << "row " << e.row;
}

// Even mixer and controller rows give the fallback name before build has filled the table.
TEST (ParameterNames, AnUnbuiltTableNamesNothing)
{
    ParameterTable table;
    EXPECT_EQ (parameterDisplayName (table, 0), "N -00");
    EXPECT_EQ (parameterDisplayName (table, 256), "N -00");
}

TEST (ParameterNames, ControllerRowTakesTheNameItWasGivenUntilEmptiedAgain)
{
    ParameterTable table;
    table.build();
    const auto row = 256 + 2 * 128 + 74;

    // Row 586 is controller 74 of channel 2. A name given with setNameCode replaces the default,
    // and an empty one brings the default back.
    table.setNameCode (row, "Filter Cutoff");
    EXPECT_EQ (parameterDisplayName (table, row), "Filter Cutoff");
    EXPECT_EQ (parameterDisplayName (table, row + 128), "MIDI 74"); // the next channel's row keeps its default

    table.setNameCode (row, {});
    EXPECT_EQ (parameterDisplayName (table, row), "MIDI 74");
}

TEST (ParameterNames, MixerNamesByCode)
{
    // Codes 200 to 217 have names, apart from 214. Any other code, including a negative one, reads
    // "Index" followed by the code.
    const std::pair<int, const char*> expected[] = {
        { 200, "Insert" },
        { 203, "AUX 1 FXC" },
        { 206, "AUX 2 FXC" },
        { 214, "Index 214" },
        { 216, "RFU" },
        { 217, "Program No." },
        { 199, "Index 199" },
        { 218, "Index 218" },
        { 0, "Index 0" },
        { -5, "Index -5" },
    };

    for (const auto& [code, name] : expected)
        EXPECT_EQ (mixerParameterName (code), juce::String (name)) << code;
}

TEST (ParameterNames, GlobalNamesByCode)
{
    EXPECT_EQ (globalParameterName (400), "Playing Mode");
    EXPECT_EQ (globalParameterName (401), "Multi"); // carried by no row
    EXPECT_EQ (globalParameterName (410), "RFU Multi");
    // Codes outside 400 to 410 give an empty string.
    EXPECT_EQ (globalParameterName (399), "");
    EXPECT_EQ (globalParameterName (411), "");
    EXPECT_EQ (globalParameterName (-400), "");
}
