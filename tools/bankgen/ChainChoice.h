#pragma once

// The effect chains as the program planners see them: which suit a program's
// insert and AUX slots, and the parameters each defines.

#include "BankGen.h"

#include <string>
#include <utility>
#include <vector>

namespace bankgen
{
/** What the programs need to know of the chains. */
struct ChainChoice
{
    std::vector<int> any; // every chain with a payload
    std::vector<int> reverbs, delays, organs, named;
    std::vector<std::vector<int>> paramIds; // by chain number: the ids its name block defines
    // By chain number: the names a controller row takes from it, by id.
    std::vector<std::vector<std::pair<int, std::string>>> shownNames;
};

ChainChoice describeChains (const BankPayloads& chains);
} // namespace bankgen
