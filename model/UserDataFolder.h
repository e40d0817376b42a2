#pragma once

#include <juce_core/juce_core.h>

/** Where the plug-in keeps its own files: the folder "Vantic Tamro" inside the
    user's application-data folder. */
struct UserDataFolder
{
    /** The user's application-data folder. On Linux JUCE's special location
        ignores XDG_CONFIG_HOME, which the freedesktop convention (and every
        well-behaved Linux program) honours; we honour it when it names an
        absolute path. */
    static juce::File applicationData();

    /** applicationData()/"Vantic Tamro". Neither is created here. */
    static juce::File tamro();
};
