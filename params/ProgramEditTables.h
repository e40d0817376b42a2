#pragma once

#include <juce_core/juce_core.h>

/** What the last controller rebuild of one channel parsed: the controller
    definitions (ids and names) of the channel's program and of its Insert,
    AUX 1 and AUX 2 effect chains, and the program's controller assignments.
    Owned by the channel's program edit object; filled by
    MidiCntrState::buildChannelControllers.

    Lists never shrink: a parse writes entry j in place or appends it, and only
    the first <count> entries of a list are meaningful. */
struct ProgramEditTables
{
    juce::Array<int> aux1Ids;
    juce::StringArray aux1Names;
    juce::Array<int> aux2Ids;
    juce::StringArray aux2Names;
    juce::Array<int> insertIds;
    juce::StringArray insertNames;
    juce::Array<int> programIds;
    juce::StringArray programNames;

    int aux1Count = 0;
    int aux2Count = 0;
    int insertCount = 0;
    int programCount = 0;

    int assignmentCount = 0;
    juce::Array<int> assignmentIds;
    juce::Array<int> assignmentControllers;
    juce::Array<int> assignmentSources;
    juce::Array<int> assignmentValues;

    /** The name of the assignment at position j: the first definition with its
        id in the program's list, then Insert, AUX 1 and AUX 2; empty when none. */
    juce::String nameOf (int position) const;
};
