#pragma once

// A factory setup as planned, before it is written, and the layout of the
// setup record that the planner, the writer and the zone walk share.

#include "BankGen.h"

#include <array>
#include <string>

namespace bankgen
{
// A setup record: its common block, then its zones.
constexpr std::size_t commonSize = 462;
constexpr int zonesPerSetup = 5;

// The setup bank's payloads, all together.
constexpr long long totalPayloadBytes = 17892830;
static_assert (20 + 8191LL * 48 + totalPayloadBytes == 18286018, "bank size arithmetic");

// A zone's entries and parts, short and long.
constexpr int listALong = 53, listAShort = 3;
constexpr int listBLong = 157, listBShort = 4;
constexpr int fixedPartSize = 50;
constexpr int blockHeaderSize = 6;
constexpr int tailFixedSize = 55;

struct ZonePlan
{
    int length = 0;
    bool alternativeForm = false;
    int listACount = 28;
    int listBCount = 30;
    int program = 0;
    int lowKey = 0;
    int highKey = 127;
    int status = 1;
    int firstTailNumber = 7;
    bool fixedLength = false;
};

struct SetupPlan
{
    int number = 0;
    std::string name;
    int size = 0;
    int trailing = 0;
    std::array<ZonePlan, zonesPerSetup> zones;
};
} // namespace bankgen
