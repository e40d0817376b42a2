#pragma once

#include "engine/SettingsFile.h"

#include <array>
#include <atomic>

/** The delay the processor adds to what it sends to the instrument.

    Under Logic a latency mode applies: USER takes one fixed delay, SMALL,
    MEDIUM and LARGE take the delay of the current sample rate from fixed
    tables. Under every other host the user delay of the current sample rate
    applies. Both come from the settings at start-up; the latency panel may
    change them later on the message thread while the audio thread reads
    them, so each is a single atomic word (a block may see a new mode with an
    old delay once, never a torn value). */
class LatencySettings
{
public:
    /** The `LatencyMode` values; a mode below 100 means the per-rate user delays. */
    enum LatencyMode
    {
        userMode = 400,
        smallMode = 401,
        mediumMode = 402,
        largeMode = 403
    };

    static constexpr int numSampleRates = 6;
    static constexpr int numUserDelays = numSampleRates + 1; // the last one is USER mode's

    LatencySettings();

    /** Start-up: gives the settings their latency items when they lack them
        (marker "333", user delays "0", Logic's mode MEDIUM), then takes the
        mode (only under Logic; 0 otherwise) and the seven user delays. */
    void initialise (SettingsFile& settings, bool hostIsLogic);

    /** The send delay in milliseconds at a sample-rate index (0..5). */
    int sendLatency (int sampleRateIndex) const noexcept;

    /** 1 for 48000, 2 for 88200, 3 for 96000, 4 for 176400, 5 for 192000 Hz,
        0 for 44100 and every other rate; the rate counts as its whole number. */
    static int sampleRateIndexOf (double sampleRate) noexcept;

    int getLatencyMode() const noexcept { return latencyMode.load(); }
    std::array<int, numUserDelays> getUserDelays() const noexcept;

    /** Message thread; taken by the audio thread from its next block on. */
    void setLatencyMode (int mode) noexcept { latencyMode = mode; }

    /** Sets one of the seven user delays (index 6 is USER mode's); another
        index is ignored. */
    void setUserDelay (int index, int milliseconds) noexcept;

    /** The settings item that keeps the user delay at index 0..6 (11 to 16
        by sample-rate index, 18 for USER mode's); -1 for another index. */
    static int userDelayItem (int index) noexcept;

private:
    std::atomic<int> latencyMode { 0 };
    std::array<std::atomic<int>, numUserDelays> userDelays {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LatencySettings)
};
