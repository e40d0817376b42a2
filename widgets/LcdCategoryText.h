#pragma once

#include <juce_core/juce_core.h>

/** The program display's own category and subtype names. They differ from
    the program list's (model/ProgramCategory) on purpose: the display names
    thirteen categories where the list names eleven, in another order. */
struct LcdCategoryText
{
    /** "-----------" for 0, the names of categories 1 to 13, and the decimal
        number (with its "-") for any other value. */
    static juce::String of (int category);

    /** The subtype's name within its category; empty where the category
        names no such subtype. */
    static juce::String subtypeOf (int category, int subtype);

    /** The category text followed by ": " and the subtype's name when the
        subtype has one: the line under the program display's picture. */
    static juce::String line (int category, int subtype);
};
