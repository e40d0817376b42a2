#pragma once

#include "ChainPlan.h"

#include <vector>

namespace bankgen
{
/** Every factory chain, by record number (index 0 unused, absent records
    not present), with the category sort giving the factory list sizes and
    sized so that the bank comes out at the factory bank's size. */
std::vector<ChainPlan> planChains();
} // namespace bankgen
