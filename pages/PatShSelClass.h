/*
 * Sets up the shared selector page for shift patterns: store type 163, parked at x -3900, with no
 * category filters.
 */
#pragma once

#include "pages/ObjectSelectorPage.h"

/** The selector page of shift patterns. */
class PatShSelClass : public ObjectSelectorPage
{
public:
    static constexpr Member description { "SHIFT PATTERNS", 163, 120, -3900, 163 };

    explicit PatShSelClass (MidiCntrState& owner)
        : ObjectSelectorPage (owner, description)
    {
    }
};
