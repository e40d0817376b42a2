#include "engine/HostDetection.h"
#include "support/RunAsCopy.h"

#include <gtest/gtest.h>

using Host = HostDetection::Host;

TEST (HostDetection, RecognisesHostsByPathAndFileName)
{
    struct Case
    {
        const char* path;
        Host expected;
    };
    const Case cases[] = {
        { "/Applications/Ableton Live 6.0.app/Contents/MacOS/Ableton Live", Host::live6 },
        { "/Applications/Ableton Live 7.0.3/Contents/MacOS/Logic Pro", Host::live7 }, // the path decides before the name
        { "/Applications/ABLETON LIVE 8.2/Contents/MacOS/x", Host::live8 },
        { "/opt/ableton/live", Host::live },
        { "/Applications/Adobe Premiere Pro.app/Contents/MacOS/Adobe Premiere Pro", Host::adobePremiere },
        { "/Applications/Logic Pro X.app/Contents/MacOS/Logic Pro X", Host::logic },
        { "/Applications/Logic Pro.app/Contents/MacOS/logic pro", Host::none }, // case counts for Logic
        { "/Applications/LOGIC/Contents/MacOS/MainStage", Host::none }, // only the file name counts
        { "/Applications/Pro Tools.app/Contents/MacOS/pro tools", Host::proTools },
        { "/Applications/Cubase 4.app/Contents/MacOS/Cubase 4", Host::cubase4 },
        { "/Applications/Cubase 5.app/Contents/MacOS/Cubase 5", Host::cubase5 },
        { "/Applications/Cubase 6.app/Contents/MacOS/Cubase 6", Host::cubase6 },
        { "/Applications/Cubase 7.app/Contents/MacOS/cubase 7", Host::cubase7 },
        { "/Applications/Cubase 12.app/Contents/MacOS/Cubase 12", Host::cubase },
        { "/Applications/WaveLab 7/Contents/MacOS/engine", Host::wavelab7 },
        { "/Applications/WaveLab Pro 11/Contents/MacOS/WaveLab Pro 11", Host::wavelab },
        { "/Applications/WaveBurner.app/Contents/MacOS/waveburner", Host::waveBurner },
        { "/Applications/Digital Performer.app/Contents/MacOS/Digital Performer", Host::digitalPerformer },
        { "/Applications/DP.app/Contents/MacOS/digital performer", Host::none }, // case counts
        { "/usr/local/bin/REAPER", Host::reaper },
        { "/Applications/Studio One 5.app/Contents/MacOS/Studio One", Host::studioOne },
        { "/usr/bin/ardour8", Host::none },
        { "/Applications/Deliverance/Logic", Host::logic }, // "live" in a folder name is not Live
    };

    for (const auto& c : cases)
        EXPECT_EQ (HostDetection::recognise (juce::File (c.path)), c.expected) << c.path;
}

// Run on its own (by ctest) this process is no host at all; run as a copy of
// this program named like a host (below) it must recognise that host, from
// the path the operating system reports, and stick to it.
TEST (HostDetectionProbe, DecidesOnceFromThisProcesssExecutable)
{
    const auto expected = juce::SystemStats::getEnvironmentVariable ("TAMRO_EXPECTED_HOST", juce::String ((int) Host::none)).getIntValue();

    const auto host = HostDetection::hostOfProcess();
    EXPECT_EQ ((int) host, expected);
    EXPECT_EQ (HostDetection::hostOfProcess (juce::File ("/usr/bin/reaper")), host);
    EXPECT_EQ (HostDetection::hostOfProcess (juce::File ("/Applications/Logic Pro X")), host);
}

TEST (HostDetection, ACopyOfThisProgramNamedLikeAHostRecognisesThatHost)
{
    runCopyOfThisProgram ("Logic Pro X", "TAMRO_EXPECTED_HOST", juce::String ((int) Host::logic), "HostDetectionProbe.*", 1);
    runCopyOfThisProgram ("logic pro", "TAMRO_EXPECTED_HOST", juce::String ((int) Host::none), "HostDetectionProbe.*", 1);
}
