#pragma once

#include "model/RecordBank.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The program bank: every program record of the instrument, numbered from 1,
    in one RecordBank. */
class ObjProgramBankClass : public juce::Component,
                            public juce::ChangeBroadcaster
{
public:
    ObjProgramBankClass();
    ~ObjProgramBankClass() override;

    /** The object model's lock, handed to the bank. */
    void setLock (const juce::CriticalSection* modelLock) noexcept;

    /** Program N's 20-byte name, padding kept, NUL and non-ASCII bytes left
        out; empty for a program that is absent, not readable or shorter than
        2 bytes. */
    juce::String getProgramName (int programNumber) const;

    /** The byte count of program N from its first byte to the end of its
        effect block (the offset of its assignment block); 254 for an absent
        program. */
    int getProgramSize (int programNumber) const;

    /** The program records; reads and replacements lock by themselves. */
    RecordBank bank;

private:
    bool isUsable (int programNumber) const;

    const juce::CriticalSection* lock = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ObjProgramBankClass)
};
