#pragma once

#include "model/RecordBank.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ObjMultiClass;

/** The setup ("Multi") bank: every setup record of the instrument, numbered
    from 1, in one RecordBank. */
class ObjSetupBankClass : public juce::Component,
                          public juce::ChangeBroadcaster
{
public:
    ObjSetupBankClass();
    ~ObjSetupBankClass() override;

    /** The object model's lock, handed to the bank. */
    void setLock (const juce::CriticalSection* modelLock) noexcept;

    /** Copies setup setupNumber into the multi edit buffer (record, common
        block, zones). A setup that cannot be read leaves the multi data
        empty, the common block 462 zero bytes and the zone objects as they
        were. Holds the model lock for its whole run. */
    void loadSetup (int setupNumber, ObjMultiClass& multi);

    /** The setup records; reads and replacements lock by themselves. */
    RecordBank bank;

private:
    const juce::CriticalSection* lock = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ObjSetupBankClass)
};
