#include "engine/InstrumentIdentityTable.h"

namespace
{
struct StageOneRow
{
    int memberLow;
    const char* name;
};

// By the member code's second byte, when the family's second byte is 0x40.
constexpr StageOneRow stageOne[] = {
    { 0x0A, "TESSARIN DAVIN" },
    { 0x0B, "TESSARIN JESPER" },
    { 0x0F, "TESSARIN CALDER" },
    { 0x10, "TESSARIN KORIN" },
    { 0x13, "TESSARIN FARROW" },
    { 0x40, "TESSARIN ZJQ" },
};

constexpr int stageOneFamilyLow = 0x40;

struct StageTwoRow
{
    int family;
    int member; // -1: any other member of the family
    const char* name;
};

// By the family's first byte and the member's first byte; a family that is
// not listed leaves the name as it was.
constexpr StageTwoRow stageTwo[] = {
    { 0x41, 3, "TAMRO" },
    { 0x41, 1, "TESSARIN GALEN" },
    { 0x41, -1, InstrumentIdentityTable::unknownDevice },
    { 0x42, 1, "TESSARIN HOLT" },
    { 0x42, -1, InstrumentIdentityTable::unknownDevice },
    { 0x44, 3, "TESSARIN LISLE" },
    { 0x44, -1, InstrumentIdentityTable::unknownDevice },
    { 0x46, 3, "TESSARIN TAMRO" },
    { 0x46, 2, "TESSARIN VEYRA" },
    { 0x46, 1, "TESSARIN EMBERLY" },
    { 0x46, -1, InstrumentIdentityTable::unknownDevice },
};

constexpr int familyHigh = 6, familyLow = 7, memberHigh = 8, memberLow = 9;
} // namespace

bool InstrumentIdentityTable::isIdentityReply (const uint8_t* message, int size) noexcept
{
    return message != nullptr && size >= 5 && message[1] == 0x7E && message[3] == 0x06 && message[4] == 0x02;
}

juce::String InstrumentIdentityTable::nameFor (const uint8_t* message, int size, const juce::String& previousName)
{
    if (message == nullptr || size < 7)
        return previousName;

    const auto byteAt = [message, size] (int position)
    { return position < size ? (int) message[position] : 0; };

    auto name = previousName;

    if (size >= 8 && byteAt (familyLow) == stageOneFamilyLow)
    {
        name = unknownDevice;

        for (const auto& row : stageOne)
            if (row.memberLow == byteAt (memberLow))
                name = row.name;
    }

    for (const auto& row : stageTwo)
    {
        if (row.family == byteAt (familyHigh) && (row.member == byteAt (memberHigh) || row.member < 0))
        {
            name = row.name;
            break;
        }
    }

    return name;
}
