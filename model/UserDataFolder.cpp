/*
 * Resolves the per-user folder for the plug-in's files, preferring XDG_CONFIG_HOME on Linux and
 * BSD.
 */
#include "model/UserDataFolder.h"

juce::File UserDataFolder::applicationData()
{
#if JUCE_LINUX || JUCE_BSD
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    // An empty or relative value falls back to JUCE's special location.
    if (juce::File::isAbsolutePath (xdg))
        return juce::File (xdg);
#endif
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

juce::File UserDataFolder::tamro()
{
    return applicationData().getChildFile ("Vantic Tamro");
}
