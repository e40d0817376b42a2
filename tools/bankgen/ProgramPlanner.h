#pragma once

#include "BankGen.h"
#include "ProgramPlan.h"

#include <vector>

namespace bankgen
{
/** Every factory program, by record number (index 0 unused, absent records
    not present), planned on the chains already generated and sized so that
    the bank comes out at the factory bank's size. */
std::vector<ProgramPlan> planPrograms (const BankPayloads& chainBank);
} // namespace bankgen
