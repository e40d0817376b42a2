#pragma once

#include <mutex>

namespace Steinberg
{
class FUnknown;
}

/** Tells a VST3 host that program names changed, so that its program list
    shows the new ones.

    JUCE 7.0.5's VST3 wrapper never tells the host by itself. It hands the
    host's component handler to the processor (VST3ClientExtensions::
    setIComponentHandler) when the controller is connected to the
    component, if the host gave its handler before that; the handler
    answers for the host's IUnitHandler. A host that gives its handler later,
    or another format, leaves none: nothing is told then. */
class Vst3ProgramList
{
public:
    Vst3ProgramList() = default;
    ~Vst3ProgramList();

    /** The host's component handler, or nullptr. Held (with a reference of
        its own) until replaced or until this goes. Any thread. */
    void setComponentHandler (Steinberg::FUnknown* handler);

    /** Tells the host that the name of one program, or of every program
        (-1), changed. Message thread. */
    void namesChanged (int numPluginParameters, int programIndex);

    /** The id JUCE 7.0.5's wrapper gives the plug-in's program list when it
        numbers the parameters by index (JUCE_FORCE_USE_LEGACY_PARAM_IDS):
        the plug-in's own parameters from 0, then the Bypass parameter it
        adds, then the Program parameter, whose id names the list. */
    static int listIdFor (int numPluginParameters) noexcept { return numPluginParameters + 1; }

private:
    std::mutex lock;
    Steinberg::FUnknown* handler = nullptr;

    Vst3ProgramList (const Vst3ProgramList&) = delete;
    Vst3ProgramList& operator= (const Vst3ProgramList&) = delete;
};
