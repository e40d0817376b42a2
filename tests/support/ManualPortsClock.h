#pragma once

#include "engine/PortsClock.h"

#include <atomic>

/** A ports clock that stands still until the test moves it. The
    high-resolution counter reads the same time plus an offset the test may
    set, so that a test can tell which of the two a due time came from. */
class ManualPortsClock : public PortsClock
{
public:
    explicit ManualPortsClock (double startMs = 1000.0)
        : now (startMs)
    {
    }

    double millisecondCounter() const override { return now.load(); }
    double highResolutionMs() const override { return now.load() + highResolutionOffset.load(); }

    void set (double ms) { now = ms; }
    void advance (double ms) { now = now.load() + ms; }
    void setHighResolutionOffset (double ms) { highResolutionOffset = ms; }

private:
    std::atomic<double> now;
    std::atomic<double> highResolutionOffset { 0.0 };
};
