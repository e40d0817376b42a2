#pragma once

#include "pages/ObjectSelectorPage.h"

/** The selector page of songs. */
class SngSelClass : public ObjectSelectorPage
{
public:
    static constexpr Member description { "SONGS", 112, 124, -3700, 112 };

    explicit SngSelClass (MidiCntrState& owner)
        : ObjectSelectorPage (owner, description)
    {
    }
};
