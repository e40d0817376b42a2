#pragma once

#include "model/RecordBank.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The store for the instrument's arpeggiator patterns (object type 168). Its bank is
    never built, so an object of this type that the instrument sends finds no
    record to replace and is dropped. */
class ObjArpClass : public juce::Component,
                    public juce::ChangeBroadcaster
{
public:
    static constexpr int objectType = 168;

    ObjArpClass();
    ~ObjArpClass() override;

    /** Never built: no data, no record slots. */
    RecordBank bank;

    /** Never written. */
    juce::MemoryBlock block;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ObjArpClass)
};
