#pragma once

#include "ScreenshotChecks.h"
#include "ScreenshotStates.h"

#include <optional>

/** Opens a fresh processor's first editor in a real desktop window at the
    given size, as a host would, brings it into the state and captures it. */
namespace ScreenshotSession
{
/** Empty when the editor did not show the state at the capture; the reason
    is in `error` then. With `pauseMs` the message thread stops that long
    after the state is entered, as a loaded machine may stop it, which no
    state may notice. */
std::optional<ScreenshotChecks::Frame> capture (const ScreenshotStates::State& state, int width, int height,
                                                int pauseMs, juce::String& error);
} // namespace ScreenshotSession
