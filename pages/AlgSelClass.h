#pragma once

#include "model/ObjAlgClass.h"
#include "pages/ObjectSelectorPage.h"

/** The selector page of algorithms. No algorithm is ever stored, so its grid
    stays empty; unlike its siblings its grid posts with id 0. */
class AlgSelClass : public ObjectSelectorPage
{
public:
    static constexpr Member description { "ALGORITHMS", 787, 116, -3100, ObjAlgClass::objectType, 0 };

    explicit AlgSelClass (MidiCntrState& owner)
        : ObjectSelectorPage (owner, description)
    {
    }
};
