#pragma once

/** The instrument's object types, by the code the instrument uses for them on
    the wire and in its object-information replies. */
enum class ObjectType : int
{
    IntonationTable = 103,
    Song = 112,
    Keymap = 133,
    Program = 138,
    Algorithm = 149,
    FxPreset = 151,
    Setup = 155,
    FxChain = 156,
    Sample = 158,
    ShiftPattern = 163,
    VelocityPattern = 164,
    ArpPattern = 168
};

constexpr int toInt (ObjectType type) noexcept
{
    return static_cast<int> (type);
}
