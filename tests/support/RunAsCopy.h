#pragma once

#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>

/** Runs a copy of this test program under another file name, for the tests
    its filter picks, with one environment variable set, and checks that the
    copy ran and passed that many tests. JUCE resolves the executable's
    symbolic links, so the program is copied rather than linked. */
inline void runCopyOfThisProgram (const juce::String& fileName,
                                  const char* variable,
                                  const juce::String& value,
                                  const juce::String& filter,
                                  int expectedTests)
{
    SCOPED_TRACE (fileName);
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    const TemporaryFolder folder;
    const auto copy = folder.getFolder().getChildFile (fileName);
    ASSERT_TRUE (self.copyFileTo (copy));
    ASSERT_TRUE (copy.setExecutePermission (true));

    setenv (variable, value.toRawUTF8(), 1);
    juce::ChildProcess child;
    const bool started = child.start (juce::StringArray { copy.getFullPathName(), "--gtest_filter=" + filter });
    unsetenv (variable);

    if (started)
    {
        const auto output = child.readAllProcessOutput();
        EXPECT_TRUE (child.waitForProcessToFinish (120000));
        EXPECT_EQ (child.getExitCode(), 0u) << output;
        EXPECT_TRUE (output.contains ("[  PASSED  ] " + juce::String (expectedTests) + (expectedTests == 1 ? " test." : " tests."))) << output;
    }
    else
    {
        ADD_FAILURE() << "the copy did not start";
    }
}
