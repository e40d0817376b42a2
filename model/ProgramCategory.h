#pragma once

#include <juce_core/juce_core.h>

/** Display text of a program's category byte (read as a signed 8-bit value):
    the category names for 0 to 11, the decimal value for anything else. */
juce::String programCategoryName (int value);
