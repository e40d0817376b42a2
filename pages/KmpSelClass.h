#pragma once

#include "pages/ObjectSelectorPage.h"

/** The selector page of keymaps, with hidden category filters. */
class KmpSelClass : public ObjectSelectorPage
{
public:
    static constexpr Member description { "KEYMAPS", 133, 118, -3300, 133, -1, 160, 44, 20 };

    explicit KmpSelClass (MidiCntrState& owner)
        : ObjectSelectorPage (owner, description)
    {
    }
};
