#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>

// ctest takes a test for skipped by its process's exit code alone: a test
// that skips and then fails where GoogleTest no longer looks, as a leak the
// sanitizer finds when the process ends, is a failure.

// Run on its own (by ctest) it passes; the test below has ctest run it with
// TAMRO_SKIP_PROBE saying what to do.
TEST (SkippedTestProbe, DoesWhatItIsAsked)
{
    const juce::String asked (std::getenv ("TAMRO_SKIP_PROBE"));

    // The process then fails at its end, as LeakSanitizer's check at exit
    // ends a process that leaked.
    if (asked.contains ("fail at exit"))
        std::atexit ([]
                     { std::_Exit (1); });

    if (asked.contains ("skip"))
        GTEST_SKIP() << "as asked";
}

TEST (SkippedTests, CtestTakesOnlyAProcessThatSkippedCleanlyForASkip)
{
    struct Case
    {
        const char* asked;
        bool ctestPasses;
        const char* verdict;
    };

    const Case cases[] = {
        { "skip", true, "***Skipped" },
        { "skip, then fail at exit", false, "***Failed" },
    };

    const auto testsFolder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();

    for (const auto& c : cases)
    {
        setenv ("TAMRO_SKIP_PROBE", c.asked, 1);
        juce::ChildProcess ctest;
        const auto started = ctest.start (juce::StringArray { TAMRO_CTEST_COMMAND, "--test-dir", testsFolder.getFullPathName(), "--tests-regex", "^SkippedTestProbe\\.DoesWhatItIsAsked$", "--no-tests=error" });
        unsetenv ("TAMRO_SKIP_PROBE");
        ASSERT_TRUE (started) << c.asked;

        const auto output = ctest.readAllProcessOutput();
        ctest.waitForProcessToFinish (-1);
        EXPECT_EQ (ctest.getExitCode() == 0, c.ctestPasses) << c.asked << "\n"
                                                            << output;
        EXPECT_TRUE (output.contains (c.verdict)) << c.asked << "\n"
                                                  << output;
    }
}
