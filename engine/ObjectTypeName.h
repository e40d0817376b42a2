#pragma once

#include <juce_core/juce_core.h>

/** The name of an object type in the receive dialog's title: "Programs" (138),
    "Multi" (155) or "FX Chains" (156); empty for every other type, since
    only these three are received into banks. */
juce::String objectTypeName (int objectType);
