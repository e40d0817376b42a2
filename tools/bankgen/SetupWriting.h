#pragma once

// A planned setup laid out as the bytes of its record: the common block, the
// five zones, each built to its planned length, and the further data.

#include "BankGen.h"
#include "SetupPlan.h"

namespace bankgen
{
/** The payload of the setup, plan.size bytes, its content drawn from rng. */
Bytes writeSetup (const SetupPlan& plan, Rng& rng);
} // namespace bankgen
