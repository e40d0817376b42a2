/*
 * Keeps the latency mode and the seven user delays, and maps a sample rate to an index into fixed
 * tables. initialise seeds any missing latency items in the settings and then loads the values
 * once at start-up. The setters may change the values later. sendLatency combines the mode with a
 * rate index to give the delay in milliseconds.
 */
#include "engine/LatencySettings.h"

namespace
{
constexpr int latencyMarker = 333;

const int sampleRates[LatencySettings::numSampleRates] = { 44100, 48000, 88200, 96000, 176400, 192000 };

// Milliseconds by sample-rate index, for SMALL, MEDIUM and LARGE.
const int latencyTable[3][LatencySettings::numSampleRates] = {
    { 66, 62, 34, 32, 22, 20 },
    { 67, 64, 34, 31, 23, 20 },
    { 138, 128, 70, 64, 45, 40 },
};

// The settings items of the seven user delays, in the order of userDelays.
const int userDelayItems[LatencySettings::numUserDelays] = {
    SettingsFile::firstUserDelayItem,
    SettingsFile::firstUserDelayItem + 1,
    SettingsFile::firstUserDelayItem + 2,
    SettingsFile::firstUserDelayItem + 3,
    SettingsFile::firstUserDelayItem + 4,
    SettingsFile::firstUserDelayItem + 5,
    SettingsFile::userModeDelayItem,
};
} // namespace

LatencySettings::LatencySettings() = default;

void LatencySettings::initialise (SettingsFile& settings, bool hostIsLogic)
{
    // Any value other than the marker, including a missing item, causes every latency item to be
    // written again.
    if (settings.numberAt (SettingsFile::latencyMarkerItem) != latencyMarker)
    {
        settings.set (SettingsFile::latencyMarkerItem, juce::String (latencyMarker));
        // Writes the six per-rate delay items only; USER mode's delay lives at userModeDelayItem
        // and is written separately below.
        for (int i = 0; i < numSampleRates; ++i)
            settings.set (SettingsFile::firstUserDelayItem + i, "0");
        settings.set (SettingsFile::logicLatencyModeItem, juce::String ((int) mediumMode));
        settings.set (SettingsFile::userModeDelayItem, "0");
    }

    latencyMode = hostIsLogic ? settings.numberAt (SettingsFile::logicLatencyModeItem) : 0;

    for (int i = 0; i < numUserDelays; ++i)
        userDelays[(size_t) i] = settings.numberAt (userDelayItems[i]);
}

std::array<int, LatencySettings::numUserDelays> LatencySettings::getUserDelays() const noexcept
{
    std::array<int, numUserDelays> copy {};

    for (size_t i = 0; i < copy.size(); ++i)
        copy[i] = userDelays[i].load();

    return copy;
}

void LatencySettings::setUserDelay (int index, int milliseconds) noexcept
{
    if (juce::isPositiveAndBelow (index, numUserDelays))
        userDelays[(size_t) index] = milliseconds;
}

int LatencySettings::userDelayItem (int index) noexcept
{
    return juce::isPositiveAndBelow (index, numUserDelays) ? userDelayItems[index] : -1;
}

int LatencySettings::sendLatency (int sampleRateIndex) const noexcept
{
    const bool knownRate = juce::isPositiveAndBelow (sampleRateIndex, numSampleRates);
    const int mode = latencyMode.load();

    // Mode 0, which every non-Logic host gets, falls here and uses the per-rate user delays; an
    // unknown index gives 0.
    if (mode < 100)
        return knownRate ? userDelays[(size_t) sampleRateIndex].load() : 0;

    if (mode == userMode)
        return userDelays[numUserDelays - 1].load();

    if (mode >= smallMode && mode <= largeMode)
        return knownRate ? latencyTable[mode - smallMode][sampleRateIndex] : 0;

    return 0;
}

int LatencySettings::sampleRateIndexOf (double sampleRate) noexcept
{
    // A NaN fails both comparisons. Rejecting it and out-of-range rates here keeps the int cast
    // below from overflowing.
    if (! (sampleRate > 0.0 && sampleRate < 1.0e7))
        return 0;

    const auto whole = (int) sampleRate;

    // Starts at 1 because index 0 is the fallback anyway. For example, 48000.7 truncates to 48000
    // and gives index 1.
    for (int i = 1; i < numSampleRates; ++i)
        if (whole == sampleRates[i])
            return i;

    return 0;
}
