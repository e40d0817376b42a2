#pragma once

// A planned effect chain laid out as the bytes of its record.

#include "BankGen.h"
#include "ChainPlan.h"

namespace bankgen
{
/** The payload of the chain: its name, effect list, settings, effects and
    parameter names, chainSize (c) bytes in all. The settings and the
    effects' values take some bytes from rng. */
Bytes writeChain (const ChainPlan& c, Rng& rng);
} // namespace bankgen
