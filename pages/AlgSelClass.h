#pragma once

#include "pages/ObjectSelectorPage.h"

/** The selector page of algorithms (none are stored). */
class AlgSelClass : public ObjectSelectorPage
{
public:
    static constexpr Member description { "ALGORITHMS", 787, 116, -3100, 0 };

    explicit AlgSelClass (MidiCntrState& owner)
        : ObjectSelectorPage (owner, description)
    {
    }
};
