/*
 * Sets up the shared selector page for intonation tables: store type 103, parked at x -3400, with
 * no category filters.
 */
#pragma once

#include "pages/ObjectSelectorPage.h"

/** The selector page of intonation tables. */
class PatInSelClass : public ObjectSelectorPage
{
public:
    static constexpr Member description { "INTONATION TABLES", 103, 119, -3400, 103 };

    explicit PatInSelClass (MidiCntrState& owner)
        : ObjectSelectorPage (owner, description)
    {
    }
};
