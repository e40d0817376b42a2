#pragma once

// What the program page makes of a factory program's parameters: which
// controllers its organ layout binds to drawbars and switches, and which
// parameters are switches rather than knobs. The generator places every
// assignment by these, and the self-check holds the finished bank to them.

#include <string>

namespace bankgen
{
/** The organ layout's drawbars, in footage order (16' to 1'), and their
    parameters' names. */
inline constexpr int drawbarControllers[] = { 12, 13, 22, 23, 24, 25, 26, 27, 28 };
inline constexpr const char* drawbarNames[] = { "Drawbar 16'", "Drawbar 5 1/3'", "Drawbar 8'", "Drawbar 4'", "Drawbar 2 2/3'",
                                                "Drawbar 2'", "Drawbar 1 3/5'", "Drawbar 1 1/3'", "Drawbar 1'" };

/** The organ layout's switches, in switch order (brake, chorus/vibrato,
    percussion, key click), and the organ parameters made for them. */
inline constexpr int switchControllers[] = { 80, 81, 82, 83, 85, 86, 87, 89, 90 };
inline constexpr const char* switchNames[] = { "Brake", "Vib/Chorus On", "VC Chorus", "VC Deep", "Perc On",
                                               "Perc Soft", "Perc Fast", "Perc Third", "Key Click" };

inline constexpr int organRoles = 9;

bool isDrawbarController (int controller);
bool isDrawbarName (const std::string& name);

/** True for a parameter that is either on or off, by the name its controller
    row shows. A name edited on the instrument may keep left-over characters
    after its end, so a name counts when it begins with a switch's name. */
bool isOnOffName (const std::string& shownName);
} // namespace bankgen
