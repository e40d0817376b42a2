#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Common part of a program edit object. It holds nothing; it exists so that
    every edit object has one. */
class SubObjProgramCommClass : public juce::Component,
                               public juce::ChangeBroadcaster
{
public:
    SubObjProgramCommClass();
    ~SubObjProgramCommClass() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubObjProgramCommClass)
};
