#pragma once

// Reading program and effect-chain payloads the way the plug-in reads them.
// The generator uses these to describe what it wrote (the manifests) and to
// check the finished banks, so they follow the readers byte for byte, and
// never read outside the payload (a byte past the end reads as 0).

#include "BankGen.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bankgen
{
int byteAt (const Bytes& b, long long pos);
int u16At (const Bytes& b, long long pos);

/** Effect chains: the block marker position in 20..59, or 0 when none. */
int findBlockMarker (const Bytes& chain);

/** The walk of a chain's effects, as the chain bank's walk gives it. */
struct ChainWalk
{
    int marker = 0;
    int effectCount = 0;
    std::vector<int> ids;
    std::vector<int> offsets;
    std::vector<int> lengths;
    int endOffset = 0;
};

ChainWalk walkChain (const Bytes& chain);

/** Size of a definition block (program effect block or chain parameter-name
    block) that starts at pos. */
int definitionBlockSize (const Bytes& b, long long pos);

/** The text of a stored name: a leading byte below 15 moves the window one on;
    bytes 1..127 are kept, others dropped. */
std::string nameFromBytes (const Bytes& b, long long pos, int count);

/** A program's effect-block position. */
long long effectBlockOffset (const Bytes& program);

/** A chain's parameter definitions (id, name) as the rebuild takes them into
    a slot that held none: none when the chain has no block, or its block is
    too short to be read. */
std::vector<std::pair<int, std::string>> chainDefinitions (const Bytes& chain);

/** What loading a program onto a channel that never held one gives, with the
    program's own three chains (empty byte blocks for chain 0). */
struct ControllerRebuild
{
    // Controller lists by list: 0 program, 1 insert, 2 aux 1, 3 aux 2.
    std::vector<int> lists[4];
    std::map<int, std::string> names;
    std::map<int, int> values;
};

ControllerRebuild rebuildOnFreshChannel (const Bytes& program, const Bytes& insertChain, const Bytes& aux1Chain, const Bytes& aux2Chain);
} // namespace bankgen
