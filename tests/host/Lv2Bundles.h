#pragma once

#include "host/BuiltPlugins.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** Finds one of our LV2 plug-ins by its URI. JUCE's LV2 format lists every
    plug-in of its LV2 world, the bundles of the system and of the user
    included, so a search of our folders alone may list plug-ins of others.
    Both our bundles' folders are searched whichever plug-in is wanted, so
    the world always holds more than the one plug-in. */
inline void findLv2Plugin (juce::AudioPluginFormat& format, const juce::String& uri, juce::OwnedArray<juce::PluginDescription>& found)
{
    juce::FileSearchPath folders;
    folders.add (BuiltPlugins::lv2().getParentDirectory().getParentDirectory());
    folders.add (BuiltPlugins::variantLv2().getParentDirectory().getParentDirectory());

    format.searchPathsForPlugins (folders, true, false);
    format.findAllTypesForFile (found, uri);
}
