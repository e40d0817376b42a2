#pragma once

#include "pages/ObjectSelectorPage.h"

/** The selector page of velocity patterns. */
class PatVlSelClass : public ObjectSelectorPage
{
public:
    static constexpr Member description { "VELOCITY PATTERNS", 164, 121, -3500, 164 };

    explicit PatVlSelClass (MidiCntrState& owner)
        : ObjectSelectorPage (owner, description)
    {
    }
};
