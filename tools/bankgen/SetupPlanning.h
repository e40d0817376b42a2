#pragma once

#include "SetupPlan.h"

#include <vector>

namespace bankgen
{
/** Every factory setup in bank order, named and with its sizes, zones and
    zone contents planned so that the bank as a whole has exactly the shape
    the editor and its tests rely on. Draws on rng. */
std::vector<SetupPlan> planSetups (Rng& rng);

/** Splits total into count parts, part i within [lo[i], hi[i]], roughly by
    the given weights. */
std::vector<int> distribute (int total, const std::vector<int>& lo, const std::vector<int>& hi,
                             const std::vector<double>& weights);
} // namespace bankgen
