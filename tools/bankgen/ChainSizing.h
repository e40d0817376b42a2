#pragma once

#include "ChainPlan.h"

#include <vector>

namespace bankgen
{
/** Sizes the chains, by the padding of their last names and the words of
    their effects, so that the largest is the factory's largest, every other
    one lies within the factory sizes and the payloads add up to the chain
    bank's size. */
void fitChainSizes (std::vector<ChainPlan>& chains);
} // namespace bankgen
