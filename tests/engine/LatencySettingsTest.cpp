/*
 * Tests of LatencySettings, which reads its items from a SettingsFile at start-up and turns a
 * latency mode and seven user delays into a send delay per sample-rate index. Each test fills a
 * fresh settings file with `fill`, then calls `initialise` with the file and a flag that decides
 * whether the stored mode is taken. The tests show item 10 as a marker that keeps or resets the
 * rest, items 11 to 16 and 18 as the user delays, and item 17 as the mode.
 */
#include "engine/LatencySettings.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Resets the file to its defaults and start-up items and then overwrites only the listed indices,
// so an empty list gives the file a first start sees.
void fill (SettingsFile& settings, std::initializer_list<std::pair<int, const char*>> items)
{
    settings.useDefaults();
    settings.appendStartUpItems();
    for (const auto& [index, value] : items)
        settings.set (index, value);
}
} // namespace

TEST (LatencySettings, AFirstStartWritesTheLatencyItems)
{
    // With either flag the same items are written; only the mode read back differs: 402 with the
    // flag, 0 without.
    for (bool logic : { false, true })
    {
        SettingsFile settings;
        fill (settings, {});
        LatencySettings latency;
        latency.initialise (settings, logic);

        EXPECT_EQ (settings.get (10), "333");
        for (int i = 11; i <= 16; ++i)
            EXPECT_EQ (settings.get (i), "0");
        EXPECT_EQ (settings.get (17), "402");
        EXPECT_EQ (settings.get (18), "0");

        EXPECT_EQ (latency.getLatencyMode(), logic ? 402 : 0);
        for (auto delay : latency.getUserDelays())
            EXPECT_EQ (delay, 0);
    }
}

// The marker decides whether items 11 to 18 are kept or reset.
TEST (LatencySettings, KeepsTheItemsOnlyUnderTheMarker)
{
    struct Case
    {
        const char* marker;
        bool kept;
    };
    // The marker counts by its numeric value: "0333" and " 333x" still keep the items, while "33",
    // "334", "0" and "" reset them.
    const Case cases[] = { { "333", true }, { "0333", true }, { " 333x", true }, { "334", false }, { "0", false }, { "", false }, { "33", false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.marker);
        SettingsFile settings;
        fill (settings, { { 10, c.marker }, { 11, "5" }, { 12, "6" }, { 13, "7" }, { 14, "8" }, { 15, "9" }, { 16, "10" }, { 17, "401" }, { 18, "11" } });

        LatencySettings latency;
        latency.initialise (settings, true);

        const std::array<int, 7> keptDelays { 5, 6, 7, 8, 9, 10, 11 };
        const std::array<int, 7> resetDelays {};
        EXPECT_EQ (latency.getUserDelays(), c.kept ? keptDelays : resetDelays);
        // On reset the mode falls back to 402, and item 10 is rewritten to "333" so that the next
        // start keeps the items.
        EXPECT_EQ (latency.getLatencyMode(), c.kept ? 401 : 402);
        EXPECT_EQ (settings.get (10), c.kept ? juce::String (c.marker) : juce::String ("333"));
        EXPECT_EQ (settings.get (17), c.kept ? "401" : "402");
        EXPECT_EQ (settings.get (18), c.kept ? "11" : "0");
    }
}

TEST (LatencySettings, OnlyLogicTakesTheModeOfTheSettings)
{
    // Modes outside the 401 to 403 tables are still taken as they stand when the flag is set;
    // without the flag the mode is 0 whatever the file holds.
    for (const char* mode : { "401", "403", "400", "7", "150" })
    {
        SettingsFile settings;
        fill (settings, { { 10, "333" }, { 17, mode } });

        LatencySettings underLogic;
        underLogic.initialise (settings, true);
        EXPECT_EQ (underLogic.getLatencyMode(), juce::String (mode).getIntValue());

        LatencySettings elsewhere;
        elsewhere.initialise (settings, false);
        EXPECT_EQ (elsewhere.getLatencyMode(), 0);
    }
}

TEST (LatencySettings, SendLatencyByModeAndSampleRate)
{
    SettingsFile settings;
    fill (settings, { { 10, "333" }, { 11, "1" }, { 12, "2" }, { 13, "3" }, { 14, "4" }, { 15, "5" }, { 16, "6" }, { 18, "77" } });

    struct Case
    {
        const char* mode;
        std::array<int, 6> delays; // sample-rate index 0..5
    };
    // Unknown modes such as 0, 99 and -4 fall back to the per-rate delays in items 11 to 16. Mode
    // 400 uses item 18 at every rate, 401 to 403 use fixed tables, and 150 and 404 give 0.
    const Case cases[] = {
        { "0", { 1, 2, 3, 4, 5, 6 } }, // no mode: the user delay of the rate
        { "99", { 1, 2, 3, 4, 5, 6 } },
        { "-4", { 1, 2, 3, 4, 5, 6 } },
        { "400", { 77, 77, 77, 77, 77, 77 } }, // USER: one delay at every rate
        { "401", { 66, 62, 34, 32, 22, 20 } },
        { "402", { 67, 64, 34, 31, 23, 20 } },
        { "403", { 138, 128, 70, 64, 45, 40 } },
        { "150", { 0, 0, 0, 0, 0, 0 } },
        { "404", { 0, 0, 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        settings.set (17, c.mode);
        LatencySettings latency;
        latency.initialise (settings, true);

        for (int index = 0; index < 6; ++index)
            EXPECT_EQ (latency.sendLatency (index), c.delays[(size_t) index]) << "mode " << c.mode << " index " << index;

        // An index outside 0 to 5 gives 0, except in mode 400, which ignores the index and returns
        // item 18's 77.
        const bool userMode = juce::String (c.mode) == "400";
        EXPECT_EQ (latency.sendLatency (-1), userMode ? 77 : 0);
        EXPECT_EQ (latency.sendLatency (6), userMode ? 77 : 0);
    }
}

TEST (LatencySettings, SampleRateIndexOfTheWholeRate)
{
    struct Case
    {
        double rate;
        int index;
    };
    // The rate is cut to its whole part before it is matched, so 47999.9 falls to index 0 and
    // 48000.7 counts as 48000. Unlisted, negative, huge and NaN rates all give index 0.
    const Case cases[] = {
        { 44100.0, 0 },
        { 48000.0, 1 },
        { 47999.9, 0 },
        { 48000.7, 1 },
        { 88200.0, 2 },
        { 96000.0, 3 },
        { 176400.0, 4 },
        { 192000.0, 5 },
        { 22050.0, 0 },
        { 384000.0, 0 },
        { 0.0, 0 },
        { -48000.0, 0 },
        { 1.0e300, 0 },
        { std::numeric_limits<double>::quiet_NaN(), 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (LatencySettings::sampleRateIndexOf (c.rate), c.index) << c.rate;
}

// The latency panel changes mode and delays after start-up; the send delay
// follows at once, and each delay has its own settings item.
TEST (LatencySettings, ChangedModeAndDelaysTakeEffectAtOnce)
{
    SettingsFile settings;
    fill (settings, {});
    LatencySettings latency;
    latency.initialise (settings, true);
    // A first start under the flag sets mode 402, whose table gives 64 at index 1.
    EXPECT_EQ (latency.sendLatency (1), 64); // MEDIUM at 48000 Hz

    // Delay indices run from 0 to 6, so the calls with 7 and -1 change nothing. Index 6 is the
    // single delay that mode 400 uses.
    latency.setUserDelay (6, 250);
    latency.setUserDelay (1, 30);
    latency.setUserDelay (7, 99);
    latency.setUserDelay (-1, 99);
    EXPECT_EQ (latency.getUserDelays(), (std::array<int, 7> { 0, 30, 0, 0, 0, 0, 250 }));

    latency.setLatencyMode (LatencySettings::userMode);
    EXPECT_EQ (latency.sendLatency (1), 250);
    latency.setLatencyMode (0);
    EXPECT_EQ (latency.sendLatency (1), 30);

    // Delay 6 maps to item 18 and skips item 17, which holds the mode. Indices outside 0 to 6 map
    // to -1.
    const int items[] = { 11, 12, 13, 14, 15, 16, 18 };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (LatencySettings::userDelayItem (i), items[i]);
    EXPECT_EQ (LatencySettings::userDelayItem (7), -1);
    EXPECT_EQ (LatencySettings::userDelayItem (-1), -1);
}
