#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

/** A folder of its own in the system's temporary folder, made at once and
    deleted with everything in it when the object goes. The name is made and
    taken in one step, so test processes running side by side never share a
    folder. */
class TemporaryFolder
{
public:
    explicit TemporaryFolder (const juce::String& prefix = "tamro-test-")
        : folder (makeFolder (prefix))
    {
    }

    ~TemporaryFolder() { folder.deleteRecursively(); }

    const juce::File& getFolder() const noexcept { return folder; }

private:
    static juce::File makeFolder (const juce::String& prefix)
    {
        const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory);
        base.createDirectory();
        auto pattern = base.getChildFile (prefix + "XXXXXX").getFullPathName().toStdString();

        if (mkdtemp (pattern.data()) == nullptr)
            std::abort(); // nowhere to work

        return juce::File (pattern);
    }

    const juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
};
