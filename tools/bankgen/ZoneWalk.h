#pragma once

// Reading a setup's zone back the way the editor reads it: the generator
// walks every zone it writes to prove that a reader finds the same length,
// program and form.

#include "BankGen.h"

#include <cstddef>

namespace bankgen
{
struct ZoneWalk
{
    std::size_t length = 0;
    std::size_t fixedPart = 0; // F
    std::size_t tail = 0; // T
    int listACount = 0;
    int listBCount = 0;
    int program = 0;
    int tailCount = 0;
    bool alternativeForm = false;
    bool onlyKinds0And1 = true;
};

/** The walk of the zone that starts at zoneStart in the block. */
ZoneWalk walkZone (const Bytes& block, std::size_t zoneStart);
} // namespace bankgen
