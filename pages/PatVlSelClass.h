#pragma once

#include "pages/ObjectSelectorPage.h"

/** The selector page of velocity patterns, with hidden category filters
    (their boxes, and the first ALL's, are 30 px high). */
class PatVlSelClass : public ObjectSelectorPage
{
public:
    static constexpr Member description { "VELOCITY PATTERNS", 164, 121, -3500, 164, -1, 160, 44, 30 };

    explicit PatVlSelClass (MidiCntrState& owner)
        : ObjectSelectorPage (owner, description)
    {
    }
};
