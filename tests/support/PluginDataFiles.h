#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

/** The plug-in keeps its own files in "Vantic Tamro" in the (temporary)
    configuration folder of this process; a test that calls this starts
    without them, as on a first start. */
inline void removePluginFiles()
{
    const auto home = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    ASSERT_TRUE (juce::File::isAbsolutePath (home));
    juce::File (home).getChildFile ("Vantic Tamro").deleteRecursively();
}
