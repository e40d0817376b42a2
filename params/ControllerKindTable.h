#pragma once

#include <array>

// How the program page draws the control of an assigned controller, by
// controller number: a toggle for the pedal and organ switch controllers, a
// knob for every other. Plain constant data, so that the factory bank
// generator (which links no JUCE) and the tests of the factory programs read
// the very table the page draws by.
namespace ControllerKindTable
{
enum class Kind : unsigned char
{
    knob,
    toggle
};

inline constexpr int toggleControllers[] = { 29, 64, 66, 80, 81, 82, 83, 85, 86, 87, 89, 90 };

inline constexpr int numControllers = 128;

/** Kind by controller number. */
inline constexpr auto kinds = []
{
    std::array<Kind, numControllers> table {}; // all knobs
    for (const int controller : toggleControllers)
        table[(std::size_t) controller] = Kind::toggle;
    return table;
}();

/** A controller outside 0..127 has no control, and reads as a knob. */
constexpr Kind kindOf (int controller) noexcept
{
    return controller >= 0 && controller < numControllers ? kinds[(std::size_t) controller] : Kind::knob;
}
} // namespace ControllerKindTable
