#pragma once

// A planned program laid out as the bytes of its record.

#include "BankGen.h"
#include "ProgramPlan.h"

namespace bankgen
{
/** The payload of the program: its common settings, layers, effect block,
    assignments and further data, programSize (p) bytes in all. The layers
    and the further data take some bytes from rng. */
Bytes writeProgram (const ProgramPlan& p, Rng& rng);
} // namespace bankgen
