/*
 * Puts a listener in front of GoogleTest's default result printer and hands every event to it
 * unchanged, except two. For a skipped test's end it writes the test's line itself, and at the end
 * of an iteration it writes the whole summary, both with its own skip mark. printSkipsWithOwnWord
 * takes the default printer out of the listener list, so it no longer prints on its own, and
 * appends the wrapper, which then owns it. The summary reads its counts from the UnitTest. The
 * lists of skipped and failed tests walk the suites through forEachTestThatRan. Colour is decided
 * once, on the first mark printed.
 */
#include "support/SkipWordPrinter.h"

#include <gtest/gtest.h>

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{
// Thirteen characters, the same width as "[  FAILED  ] " and GoogleTest's other marks, so test
// names line up in one column.
constexpr auto skipMark = "[   SKIP   ] ";

std::string countOf (int count, const char* singular, const char* plural)
{
    // Picks the word by the count alone: 1 gives "1 test", 0 gives "0 tests", 5 gives "5 tests".
    return std::to_string (count) + " " + (count == 1 ? singular : plural);
}

std::string testCount (int count) { return countOf (count, "test", "tests"); }

/** What GoogleTest's own printer decides about colour: asked for, or left
    to a terminal that shows it. */
bool printsInColour()
{
    // The flag's text is compared without regard to case, so "Yes" or "TRUE" also turn colour on.
    const auto asked = GTEST_FLAG_GET (color);

    for (const auto* yes : { "yes", "true", "t", "1" })
        if (strcasecmp (asked.c_str(), yes) == 0)
            return true;

    const auto* term = std::getenv ("TERM");
    // Any value other than the yes words and "auto", such as "no", gives plain text. "auto" gives
    // colour only when stdout is a terminal and TERM is set, not empty and not "dumb".
    return strcasecmp (asked.c_str(), "auto") == 0 && isatty (fileno (stdout)) != 0
           && term != nullptr && *term != 0 && std::strcmp (term, "dumb") != 0;
}

enum class MarkColour
{
    red,
    green,
    yellow
};

void printMark (MarkColour colour, const std::string& mark)
{
    // Static, so the flag and the environment are read only at the first mark printed, after
    // InitGoogleTest has read the flags, and never again.
    static const bool inColour = printsInColour();

    if (! inColour)
    {
        std::fputs (mark.c_str(), stdout);
        return;
    }

    // Indexed by the enum's value, so this list must keep the enum's order: a new colour needs an
    // entry at the same position in both.
    const char* codes[] = { "\033[0;31m", "\033[0;32m", "\033[0;33m" };
    // Resets the colour right after the mark, so the test name that follows prints in the
    // terminal's own colour.
    std::printf ("%s%s\033[m", codes[(int) colour], mark.c_str());
}

void printTestName (const testing::TestInfo& test)
{
    std::printf ("%s.%s", test.test_suite_name(), test.name());
}

// With both parameters the line reads ", where TypeParam = X and GetParam() = Y". With neither,
// nothing is printed, not even the comma.
void printParametersOf (const testing::TestInfo& test)
{
    const auto* typeParam = test.type_param();
    const auto* valueParam = test.value_param();

    if (typeParam == nullptr && valueParam == nullptr)
        return;

    std::printf (", where ");

    if (typeParam != nullptr)
        std::printf ("TypeParam = %s%s", typeParam, valueParam != nullptr ? " and " : "");

    if (valueParam != nullptr)
        std::printf ("GetParam() = %s", valueParam);
}

// Visits tests in suite order, and only those whose suite and the test itself should run under the
// filter. Tests that were filtered out carry no result and are never handed to visit.
template <typename Visit>
void forEachTestThatRan (const testing::UnitTest& run, Visit&& visit)
{
    for (int i = 0; i < run.total_test_suite_count(); ++i)
    {
        const auto& suite = *run.GetTestSuite (i);

        if (suite.should_run())
            for (int j = 0; j < suite.total_test_count(); ++j)
                if (const auto& test = *suite.GetTestInfo (j); test.should_run())
                    visit (test);
    }
}

// Owns GoogleTest's printer and forwards to it every event that it does not print itself.
class SkipWordPrinter final : public testing::TestEventListener
{
public:
    SkipWordPrinter (testing::TestEventListener* googleTestsPrinter, bool brief)
        : printer (googleTestsPrinter)
        , briefOnly (brief)
    {
    }

    // These events pass straight through, so everything but skips reads exactly as the wrapped
    // printer writes it.
    void OnTestProgramStart (const testing::UnitTest& run) override { printer->OnTestProgramStart (run); }
    void OnTestIterationStart (const testing::UnitTest& run, int iteration) override { printer->OnTestIterationStart (run, iteration); }
    void OnEnvironmentsSetUpStart (const testing::UnitTest& run) override { printer->OnEnvironmentsSetUpStart (run); }
    void OnEnvironmentsSetUpEnd (const testing::UnitTest& run) override { printer->OnEnvironmentsSetUpEnd (run); }
    void OnTestSuiteStart (const testing::TestSuite& suite) override { printer->OnTestSuiteStart (suite); }
    void OnTestStart (const testing::TestInfo& test) override { printer->OnTestStart (test); }
    void OnTestDisabled (const testing::TestInfo& test) override { printer->OnTestDisabled (test); }
    void OnTestPartResult (const testing::TestPartResult& result) override { printer->OnTestPartResult (result); }
    void OnTestSuiteEnd (const testing::TestSuite& suite) override { printer->OnTestSuiteEnd (suite); }
    void OnEnvironmentsTearDownStart (const testing::UnitTest& run) override { printer->OnEnvironmentsTearDownStart (run); }
    void OnEnvironmentsTearDownEnd (const testing::UnitTest& run) override { printer->OnEnvironmentsTearDownEnd (run); }
    void OnTestProgramEnd (const testing::UnitTest& run) override { printer->OnTestProgramEnd (run); }

#ifndef GTEST_REMOVE_LEGACY_TEST_CASEAPI_
    // GoogleTest's printer prints a suite's heading and closing line here.
    void OnTestCaseStart (const testing::TestCase& suite) override { printer->OnTestCaseStart (suite); }
    void OnTestCaseEnd (const testing::TestCase& suite) override { printer->OnTestCaseEnd (suite); }
#endif

    // A skipped test's end never reaches the wrapped printer, so its "[  SKIPPED ]" line is never
    // written. Passed and failed tests, and every test under the brief printer, go to it as they
    // are.
    void OnTestEnd (const testing::TestInfo& test) override
    {
        // The brief printer says nothing of a skipped test.
        if (! test.result()->Skipped() || briefOnly)
        {
            printer->OnTestEnd (test);
            return;
        }

        printMark (MarkColour::green, skipMark);
        printTestName (test);

        if (GTEST_FLAG_GET (print_time))
            std::printf (" (%lld ms)", (long long) test.result()->elapsed_time());

        std::printf ("\n");
        // Flushed so the line is out before whatever the next test writes.
        std::fflush (stdout);
    }

    // The summary, as GoogleTest's printers write it, with the skip mark.
    void OnTestIterationEnd (const testing::UnitTest& run, int) override
    {
        // Counts only the tests and suites selected to run, so filtered-out ones are left out.
        printMark (MarkColour::green, "[==========] ");
        std::printf ("%s from %s ran.", testCount (run.test_to_run_count()).c_str(),
                     countOf (run.test_suite_to_run_count(), "test suite", "test suites").c_str());

        if (GTEST_FLAG_GET (print_time))
            std::printf (" (%lld ms total)", (long long) run.elapsed_time());

        std::printf ("\n");
        printMark (MarkColour::green, "[  PASSED  ] ");
        std::printf ("%s.\n", testCount (run.successful_test_count()).c_str());

        // The skip line appears only when at least one test skipped.
        if (const auto skipped = run.skipped_test_count(); skipped > 0)
        {
            printMark (MarkColour::green, skipMark);

            if (briefOnly)
            {
                std::printf ("%s.\n", testCount (skipped).c_str());
            }
            else
            {
                std::printf ("%s, listed below:\n", testCount (skipped).c_str());
                // Lists each skipped test by name only, with no parameters, in suite order.
                forEachTestThatRan (run, [] (const testing::TestInfo& test)
                                    {
                                        if (test.result()->Skipped())
                                        {
                                            printMark (MarkColour::green, skipMark);
                                            printTestName (test);
                                            std::printf ("\n");
                                        } });
            }
        }

        // The brief printer is given no failure list, so none is printed for it here.
        if (! run.Passed() && ! briefOnly)
            printFailures (run);

        // The banner is left out when disabled tests were asked to run.
        if (const auto disabled = run.reportable_disabled_test_count(); disabled > 0 && ! GTEST_FLAG_GET (also_run_disabled_tests))
        {
            if (run.Passed())
                std::printf ("\n");

            // Three disabled tests give "  YOU HAVE 3 DISABLED TESTS", followed by a blank line.
            printMark (MarkColour::yellow, "  YOU HAVE " + std::to_string (disabled) + (disabled == 1 ? " DISABLED TEST\n\n" : " DISABLED TESTS\n\n"));
        }

        std::fflush (stdout);
    }

private:
    // Lists the failed tests with their parameters, then their count. Then it lists, with a
    // separate count, each suite that should run whose suite-level result failed, which is a
    // failure in SetUpTestSuite or TearDownTestSuite.
    static void printFailures (const testing::UnitTest& run)
    {
        const auto failed = run.failed_test_count();
        printMark (MarkColour::red, "[  FAILED  ] ");
        std::printf ("%s, listed below:\n", testCount (failed).c_str());
        forEachTestThatRan (run, [] (const testing::TestInfo& test)
                            {
                                if (test.result()->Failed())
                                {
                                    printMark (MarkColour::red, "[  FAILED  ] ");
                                    printTestName (test);
                                    printParametersOf (test);
                                    std::printf ("\n");
                                } });
        // "%2d" pads the count to two columns: 2 failures print " 2 FAILED TESTS".
        std::printf ("\n%2d FAILED %s\n", failed, failed == 1 ? "TEST" : "TESTS");

        int failedSuites = 0;

        for (int i = 0; i < run.total_test_suite_count(); ++i)
        {
            const auto& suite = *run.GetTestSuite (i);

            if (suite.should_run() && suite.ad_hoc_test_result().Failed())
            {
                printMark (MarkColour::red, "[  FAILED  ] ");
                std::printf ("%s: SetUpTestSuite or TearDownTestSuite\n", suite.name());
                ++failedSuites;
            }
        }

        // The suite total is printed only when some suite-level result failed.
        if (failedSuites > 0)
            std::printf ("\n%2d FAILED TEST %s\n", failedSuites, failedSuites == 1 ? "SUITE" : "SUITES");
    }

    // Owning the printer means it is destroyed along with this wrapper when the listener list
    // deletes the wrapper.
    std::unique_ptr<testing::TestEventListener> printer;
    const bool briefOnly;
};
} // namespace

// When there is no default printer to release, nothing is appended and the output is left as it
// was.
void printSkipsWithOwnWord()
{
    auto& listeners = testing::UnitTest::GetInstance()->listeners();
    // Release takes the printer out of the listener list without deleting it, so it stops
    // receiving events directly.
    auto* googleTestsPrinter = listeners.Release (listeners.default_result_printer());

    // Append gives the list ownership of the wrapper; the brief flag is read here, at this call.
    if (googleTestsPrinter != nullptr)
        listeners.Append (new SkipWordPrinter (googleTestsPrinter, GTEST_FLAG_GET (brief)));
}
