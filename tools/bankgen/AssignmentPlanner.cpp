/*
 * Plans a program's controller assignments for the bank generator, drawing every random choice
 * from the shared Rng, so any change in the number or order of rng calls changes the generated
 * bank. randomAssignments first puts an organ's drawbars and switches on their fixed controllers.
 * It then gathers candidates from the program's definitions and its three chains, thins them to
 * the wanted count and pads them with filler assignments of sources 5 to 7. Each candidate then
 * gets a controller: a switch controller when shownName reads as on/off, otherwise a knob,
 * occasionally reusing a controller already held.
 */
#include "AssignmentPlanner.h"
#include "ParameterRoles.h"
#include "RecordReading.h"
#include "params/ControllerKindTable.h"

#include <algorithm>
#include <stdexcept>

namespace bankgen
{
namespace
{
// Controller numbers a program hands its parameters to, most likely first;
// each parameter takes the first free one of its kind (a knob or a switch).
const int controllerPool[] = { 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                               23, 24, 25, 26, 27, 28, 29, 30, 31, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91,
                               102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118,
                               119, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52,
                               53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 1, 2, 4, 5, 7, 8,
                               9, 10, 11 };
} // namespace

std::string AssignmentPlanner::shownName (const ProgramPlan& p, int idByte) const
{
    // The id byte is read as signed before matching, so bytes 128 to 255 become -128 to -1; for
    // example 200 becomes -56.
    const auto id = (int) (std::int8_t) idByte;

    for (const auto& d : p.definitions)
        if (d.id == id)
            return nameFromBytes (d.text, 0, (int) d.text.size());

    for (const auto chain : { p.insertChain, p.aux1Chain, p.aux2Chain })
        for (const auto& [chainId, name] : chains.shownNames[(std::size_t) chain])
            if (chainId == id)
                return name;

    return {};
}

int AssignmentPlanner::idOf (const ProgramPlan& p, const std::string& name)
{
    for (const auto& d : p.definitions)
        if (nameFromBytes (d.text, 0, (int) d.text.size()) == name)
            return d.id;

    return -1;
}

int AssignmentPlanner::switchValue()
{
    // One draw, giving either 0 or 127.
    return rng.range (0, 1) * 127;
}

std::vector<int> AssignmentPlanner::knobControllers (bool organ)
{
    std::vector<int> knobs;

    for (const auto c : controllerPool)
        if (ControllerKindTable::kindOf (c) == ControllerKindTable::Kind::knob && ! (organ && isDrawbarController (c)))
            knobs.push_back (c);

    // Rotates to a random start among the first 41 positions while keeping pool order after it.
    // The filtered knob list must therefore hold at least 41 entries.
    std::rotate (knobs.begin(), knobs.begin() + rng.range (0, 40), knobs.end());
    return knobs;
}

std::vector<int> AssignmentPlanner::toggleControllers (bool organ)
{
    std::vector<int> toggles;

    for (const auto c : ControllerKindTable::toggleControllers)
        if (! organ || std::find (std::begin (switchControllers), std::end (switchControllers), c) == std::end (switchControllers))
            toggles.push_back (c);

    // Rotates to a random start anywhere in the list.
    std::rotate (toggles.begin(), toggles.begin() + rng.range (0, (int) toggles.size() - 1), toggles.end());
    return toggles;
}

std::vector<Assignment> AssignmentPlanner::randomAssignments (const ProgramPlan& p, int wanted)
{
    std::vector<Assignment> organ;

    // Organ parameters are found by name. idOf gives -1 for a missing one, which the range check
    // below turns into an exception.
    if (p.organMarker)
    {
        for (int k = 0; k < organRoles; ++k)
            organ.push_back ({ 1, idOf (p, drawbarNames[k]), rng.range (0, 127), drawbarControllers[k] });

        for (int k = 0; k < organRoles; ++k)
            organ.push_back ({ 1, idOf (p, switchNames[k]), switchValue(), switchControllers[k] });

        for (const auto& a : organ)
            if (a.id < 0 || a.id > 127)
                throw std::runtime_error ("programs: an organ program lacks a drawbar or a switch");
    }

    // Another assignment of an organ parameter's id would show its name
    // a second time.
    const auto organId = [&organ] (int idByte)
    {
        return std::any_of (organ.begin(), organ.end(), [idByte] (const Assignment& a)
                            { return a.id == idByte; });
    };

    std::vector<Assignment> candidates;

    auto value = [this]()
    { return rng.range (0, 127); };

    // Drawn field by field (see Rng). An inserted one is drawn before its
    // place, the order the factory banks have always been made in.
    auto skipped = [this, &value]()
    {
        Assignment a;
        // Sources 5 to 7 fall outside 1 to 4, so fillers never count as taken below and never go
        // on a toggle.
        a.source = rng.range (5, 7);
        a.id = rng.range (0, 15);
        a.value = value();
        return a;
    };

    // Each definition with id up to 127 is kept with chance 8 in 10 (a draw from 0..9 below 8).
    // The draw happens before the organ test, so organ ids still use up a draw.
    for (const auto& d : p.definitions)
        if (d.id <= 127 && rng.range (0, 9) < 8 && ! organId (d.id))
            candidates.push_back ({ 1, d.id, value(), 0 });

    // Source codes 4, 2 and 3 mark the insert, AUX 1 and AUX 2 chains.
    const std::pair<int, int> chainSources[] = { { 4, p.insertChain }, { 2, p.aux1Chain }, { 3, p.aux2Chain } };

    for (const auto& [source, chain] : chainSources)
    {
        const auto& ids = chains.paramIds[(std::size_t) chain];
        // The insert chain offers up to 8 of its leading parameters and each AUX chain up to 2.
        // Both draws are made even for an empty chain, which keeps the random sequence fixed.
        const auto take = std::min ((int) ids.size(), source == 4 ? rng.range (0, 8) : rng.range (0, 2));

        for (int i = 0; i < take; ++i)
            if (! organId (ids[(std::size_t) i] & 0xFF))
                candidates.push_back ({ source, ids[(std::size_t) i] & 0xFF, value(), 0 });
    }

    if ((int) candidates.size() > wanted)
    {
        // Keep program parameters first, as the instrument lists them.
        std::vector<Assignment> kept;

        // Selection sampling: each candidate is kept with chance (still needed) / (still left),
        // which keeps exactly wanted of them in their original order. For example, with 10
        // candidates and 4 wanted, the first is kept when its draw from 0..9 is below 4.
        for (std::size_t i = 0; i < candidates.size() && (int) kept.size() < wanted; ++i)
            if (rng.range (0, (int) (candidates.size() - i) - 1) < wanted - (int) kept.size())
                kept.push_back (candidates[i]);

        candidates = kept;
    }

    // Pedals, aftertouch and the like: assignments the controller rows
    // skip. They also fill up a program with few parameters.
    if (rng.range (0, 9) == 0)
        for (int i = rng.range (1, 3); i > 0; --i)
        {
            const auto a = skipped();
            candidates.insert (candidates.begin() + rng.range (0, (int) candidates.size()), a);
        }

    // Pads with fillers until there are wanted candidates and, counting the organ's entries, at
    // least minAssignments.
    while ((int) candidates.size() < wanted || (int) (organ.size() + candidates.size()) < minAssignments)
        candidates.push_back (skipped());

    // Trims from the end so the total with the organ's entries stays within maxAssignments.
    if ((int) (organ.size() + candidates.size()) > maxAssignments)
        candidates.resize (maxAssignments - organ.size());

    const auto knobs = knobControllers (p.organMarker);
    const auto toggles = toggleControllers (p.organMarker);
    // Knobs wrap round by modulo and can repeat, whereas toggles run out.
    std::size_t nextKnob = 0, nextToggle = 0;
    // Controllers already held by an assignment that the rows take.
    std::vector<int> held;

    for (const auto& a : organ)
        held.push_back (a.controller);

    auto assignments = organ;

    for (auto a : candidates)
    {
        // Only program and chain parameters (sources 1 to 4) have a shown name to judge and count
        // as holding their controller.
        const auto taken = a.source >= 1 && a.source <= 4;
        const auto onOff = taken && isOnOffName (shownName (p, a.id));

        // Once anything is held, about 6 draws in 100 put the assignment on a held controller.
        // While nothing is held the draw is skipped, which can only happen for a non-organ program
        // before its first taken assignment.
        if (! held.empty() && rng.range (0, 99) < 6)
        {
            // A second assignment of a controller, which the first keeps.
            a.controller = held[(std::size_t) rng.range (0, (int) held.size() - 1)];
        }
        else if (onOff)
        {
            // An on/off parameter with no toggle left is dropped, so the result can be shorter
            // than the candidate list.
            if (nextToggle == toggles.size())
                continue; // no switch left for it

            a.controller = toggles[nextToggle++];
            // A switch parameter's value is redrawn as 0 or 127.
            a.value = switchValue();
        }
        else
        {
            a.controller = knobs[nextKnob++ % knobs.size()];
        }

        // A reused controller is pushed again, which makes it likelier to be picked for sharing
        // later.
        if (taken)
            held.push_back (a.controller);

        assignments.push_back (a);
    }

    return assignments;
}
} // namespace bankgen
