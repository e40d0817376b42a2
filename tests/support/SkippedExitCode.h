#pragma once

#include <gtest/gtest.h>

/** The exit code of a test program whose tests have run. ctest tells a
    skipped test by this code alone (tests/CMakeLists.txt): a process whose
    every test skipped, with nothing failed, ends with
    TAMRO_SKIPPED_EXIT_CODE; whatever fails after that, such as a leak the
    sanitizer finds as the process ends, still ends it with a failure. Run by
    hand, a program that passed some tests and skipped others ends with 0. */
inline int exitCodeOfTestRun (int runResult)
{
    const auto& unitTest = *::testing::UnitTest::GetInstance();
    const auto ran = unitTest.test_to_run_count();
    const auto everyTestSkipped = ran > 0 && unitTest.skipped_test_count() == ran;
    return runResult == 0 && everyTestSkipped ? TAMRO_SKIPPED_EXIT_CODE : runResult;
}
