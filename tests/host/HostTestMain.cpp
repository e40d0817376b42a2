#include "support/HostXErrors.h"
#include "support/LeftoverChildren.h"
#include "support/SkipWordPrinter.h"
#include "support/SkippedExitCode.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#if TAMRO_HOST_BENCH
int runHostBenchMode (int argc, char** argv);
#endif

int main (int argc, char** argv)
{
    tolerateXErrorsAsAHostDoes();

#if TAMRO_HOST_BENCH
    // The host benchmark (bench/host) lives in this program, which already
    // holds JUCE compiled with hosting on.
    if (const auto result = runHostBenchMode (argc, argv); result >= 0)
        return result;
#endif

    ::testing::InitGoogleTest (&argc, argv);
    printSkipsWithOwnWord();
    juce::ScopedJuceInitialiser_GUI juce;
    const auto result = RUN_ALL_TESTS();
    endLeftoverChildren();
    return exitCodeOfTestRun (result);
}
