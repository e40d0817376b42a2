#pragma once

// Which controller each of a program's parameters goes to. Each assignment
// puts its parameter on a controller that the program page draws as the
// parameter needs (a knob, or a switch), and an organ's drawbars and switches
// on the controllers its layout binds to them.

#include "BankGen.h"
#include "ChainChoice.h"
#include "ProgramPlan.h"

#include <string>
#include <vector>

namespace bankgen
{
/** Plans a program's assignments, drawing on the program planner's own
    random sequence so that the bank comes out the same on every run. */
class AssignmentPlanner
{
public:
    AssignmentPlanner (Rng& sharedRng, const ChainChoice& chainChoice)
        : rng (sharedRng)
        , chains (chainChoice)
    {
    }

    /** The name a controller row shows for an assignment of this id byte: the
        controller rebuild looks the id up in the program's definitions, then
        in its insert, AUX 1 and AUX 2 chains'; empty when none defines it. */
    std::string shownName (const ProgramPlan& p, int idByte) const;

    /** The id of the program's definition of that name, -1 when there is none. */
    static int idOf (const ProgramPlan& p, const std::string& name);

    int switchValue();

    /** Controllers the page draws as knobs, in pool order from a random
        start; an organ's drawbars are not among them. */
    std::vector<int> knobControllers (bool organ);

    /** Controllers the page draws as switches, but an organ's own switches. */
    std::vector<int> toggleControllers (bool organ);

    /** An organ's drawbars and switches on the organ page's controllers, then
        about wanted other assignments of the program's and its chains'
        parameters, each on a controller that the page draws as a knob or as
        a switch, as the parameter is. */
    std::vector<Assignment> randomAssignments (const ProgramPlan& p, int wanted);

private:
    Rng& rng;
    const ChainChoice& chains;
};
} // namespace bankgen
