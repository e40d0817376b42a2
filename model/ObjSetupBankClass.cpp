#include "model/ObjSetupBankClass.h"

#include "model/ModelLock.h"
#include "model/ObjMultiClass.h"

ObjSetupBankClass::ObjSetupBankClass() = default;

ObjSetupBankClass::~ObjSetupBankClass()
{
    bank.clear();
}

void ObjSetupBankClass::setLock (const juce::CriticalSection* modelLock) noexcept
{
    lock = modelLock;
    bank.setLock (modelLock);
}

void ObjSetupBankClass::loadSetup (int setupNumber, ObjMultiClass& multi)
{
    // One lock for the read and the whole load: a record replaced on another
    // thread can never be half taken.
    const ScopedModelLock sl (lock);
    multi.loadRecord (bank.getRecord (setupNumber));
}
