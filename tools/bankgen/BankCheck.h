#pragma once

// The generator's own check of the banks it frames: each bank is indexed
// again from its bytes and held against the factory facts that the plug-in
// and its tests rely on. Any mismatch throws std::runtime_error naming every
// fact that failed.

#include "BankGen.h"

namespace bankgen
{
void checkFxChainBank (const Bytes& chainBank);
void checkProgramBank (const Bytes& programBank, const Bytes& chainBank);
void checkSetupBank (const Bytes& setupBank);
} // namespace bankgen
