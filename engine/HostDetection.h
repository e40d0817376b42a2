#pragma once

#include <juce_core/juce_core.h>

/** Recognises the host application by the path of its executable.

    The only host that changes anything is Logic, whose latency comes from the
    settings' latency mode; the other names are recognised so that a path
    naming two hosts (a Logic file name inside an Ableton Live folder) is
    decided the same way everywhere. */
class HostDetection
{
public:
    enum class Host
    {
        none,
        live6,
        live7,
        live8,
        live,
        adobePremiere,
        logic,
        proTools,
        cubase4,
        cubase5,
        cubase6,
        cubase7,
        cubase,
        wavelab7,
        wavelab,
        waveBurner,
        digitalPerformer,
        reaper,
        studioOne
    };

    /** The host that an executable path names: the first rule of the table
        that matches decides; none when no rule matches. */
    static Host recognise (const juce::File& executable);

    /** The host of this process, decided once: the first call recognises the
        executable it is given and every later call, from any thread and any
        plug-in instance, returns that same result. */
    static Host hostOfProcess (const juce::File& executable);

    /** hostOfProcess for the executable the operating system reports. */
    static Host hostOfProcess();

    static bool isLogic (Host host) noexcept { return host == Host::logic; }
};
