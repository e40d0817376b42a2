#pragma once

#include "pages/ObjectSelectorPage.h"

/** The selector page of songs; its display sits further up and left. */
class SngSelClass : public ObjectSelectorPage
{
public:
    static constexpr Member description { "SONGS", 112, 124, -3700, 112, -1, 116, 30 };

    explicit SngSelClass (MidiCntrState& owner)
        : ObjectSelectorPage (owner, description)
    {
    }
};
