#pragma once

// A factory program as planned, before it is written: what the planners fill
// in and the writer lays out, and the factory sizes both hold it to.

#include "BankGen.h"

#include <string>
#include <vector>

namespace bankgen
{
// The program bank's facts: its records, payload bytes and their limits.
constexpr int bankRecords = 8192;
constexpr long long programPayloadTotal = 5806078 - 20 - 48LL * bankRecords;
constexpr int minProgramSize = 1577;
constexpr int maxProgramSize = 11950;
constexpr int minTail = 740;
constexpr int maxTail = 4388;
constexpr int minAssignments = 5;
constexpr int maxAssignments = 45;

enum Category
{
    piano = 1,
    ePiano,
    clav,
    organ,
    stringsPad,
    brassWind,
    synth,
    guitarBass,
    drumPerc,
    misc,
    fm
};

struct Definition
{
    int id = 0;
    int value = 0;
    Bytes text;
};

struct Assignment
{
    int source = 0;
    int id = 0;
    int value = 0;
    int controller = 0;
};

struct ProgramPlan
{
    bool present = false;
    std::string name;
    int category = 0;
    int subtype = 0;
    int layers = 1;
    bool organMarker = false;
    int switchBits = 0;
    int level = 0;
    int pan = 0; // centre
    int insertSwitches = 0;
    int insertChain = 0;
    int aux1Send = 0;
    int aux2Send = 0;
    int aux1Chain = 0;
    int aux2Chain = 0;
    std::vector<Definition> definitions;
    std::vector<Assignment> assignments;
    int tail = minTail;
    bool fixedSize = false;
    int sampleBase = 0;
};

/** Where a program's effect block begins, after its layers. */
inline int effectBlockAt (int layers)
{
    return layers == 32 ? 10425 : 250 + 318 * layers;
}

inline int definitionsSize (const ProgramPlan& p)
{
    auto size = 4;

    for (const auto& d : p.definitions)
        size += 8 + (int) d.text.size();

    return size;
}

inline int programSize (const ProgramPlan& p)
{
    return effectBlockAt (p.layers) + definitionsSize (p) + 4 + 4 * (int) p.assignments.size() + p.tail;
}

/** A stored parameter name: its text and a closing 0. */
inline Bytes nameText (const std::string& s)
{
    Bytes b (s.begin(), s.end());
    b.push_back (0);
    return b;
}
} // namespace bankgen
