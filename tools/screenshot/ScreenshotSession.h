#pragma once

#include "ScreenshotChecks.h"
#include "ScreenshotStates.h"

#include <optional>

/** Opens a fresh processor's first editor in a real desktop window at the
    given size, as a host would, brings it into the state and captures it. */
namespace ScreenshotSession
{
/** Empty when the editor never showed the state (after a few tries); the
    last try's reason is in `error` then. `triesTaken` counts the openings. */
std::optional<ScreenshotChecks::Frame> capture (const ScreenshotStates::State& state, int width, int height,
                                                juce::String& error, int& triesTaken);
} // namespace ScreenshotSession
