#include "ParameterRoles.h"

#include <algorithm>
#include <iterator>

namespace bankgen
{
namespace
{
// The organ's switches, and the other parameters of programs and effect
// chains that only switch something on or off.
const char* const otherOnOffNames[] = { "Sustain Pedal", "Soft Pedal", "Sync", "Palm Mute",
                                        "Rotor Speed", "Trem Sync", "Auto Pan", "Bypass" };

bool beginsWith (const std::string& text, const char* start)
{
    return text.rfind (start, 0) == 0;
}
} // namespace

bool isDrawbarController (int controller)
{
    return std::find (std::begin (drawbarControllers), std::end (drawbarControllers), controller) != std::end (drawbarControllers);
}

bool isDrawbarName (const std::string& name)
{
    return std::find (std::begin (drawbarNames), std::end (drawbarNames), name) != std::end (drawbarNames);
}

bool isOnOffName (const std::string& shownName)
{
    const auto matches = [&shownName] (const char* name)
    { return beginsWith (shownName, name); };

    return std::any_of (std::begin (switchNames), std::end (switchNames), matches)
           || std::any_of (std::begin (otherOnOffNames), std::end (otherOnOffNames), matches);
}
} // namespace bankgen
