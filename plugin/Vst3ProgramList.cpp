/*
 * Holds the host's component handler under a mutex, with a reference of its own, and when program
 * names change asks it for the host's unit handler to report the change. Handler references are
 * added before and released after the locked swap.
 */
#include "plugin/Vst3ProgramList.h"

#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/vst/ivstunits.h>

Vst3ProgramList::~Vst3ProgramList()
{
    setComponentHandler (nullptr);
}

void Vst3ProgramList::setComponentHandler (Steinberg::FUnknown* newHandler)
{
    // The reference is added before the lock is taken, and the old handler is released only after
    // it is dropped, so no host code runs while the mutex is held.
    if (newHandler != nullptr)
        newHandler->addRef();

    Steinberg::FUnknown* old = nullptr;

    {
        const std::lock_guard<std::mutex> held (lock);
        old = handler;
        handler = newHandler;
    }

    if (old != nullptr)
        old->release();
}

void Vst3ProgramList::namesChanged (int numPluginParameters, int programIndex)
{
    Steinberg::FUnknown* current = nullptr;

    {
        const std::lock_guard<std::mutex> held (lock);
        current = handler;

        // This extra reference keeps the handler alive after the lock is dropped, even if another
        // thread replaces it in the meantime.
        if (current != nullptr)
            current->addRef();
    }

    if (current == nullptr)
        return;

    // Asked by the interface's id alone: its FUID object is defined only in
    // the VST3 wrapper, which the other formats do not link.
    Steinberg::Vst::IUnitHandler* units = nullptr;

    if (current->queryInterface (Steinberg::Vst::IUnitHandler_iid, reinterpret_cast<void**> (&units)) == Steinberg::kResultOk
        && units != nullptr)
    {
        // A negative index becomes kAllProgramInvalid, which tells the host that every name in the
        // list changed.
        units->notifyProgramListChange (listIdFor (numPluginParameters),
                                        programIndex >= 0 ? programIndex : Steinberg::Vst::kAllProgramInvalid);
        units->release();
    }

    current->release();
}
