#pragma once

/** Puts GoogleTest's result printer (the full or the brief one, as the flags
    ask) behind one that prints everything as GoogleTest's does, except that
    a skipped test is marked "[   SKIP   ]", in its line and in the closing
    summary, and never "[  SKIPPED ]".

    ctest tells a skipped test by its exit code alone (SkippedExitCode.h).
    The tests that gtest_discover_tests registers also carry a pattern for
    GoogleTest's own skip mark, which wins over the exit code: a test that
    printed a skip and then failed (a leak found as the process ended) would
    pass as skipped. The pattern cannot be taken off a test once set, and
    differs between CMake's versions; a mark it never sees leaves the exit
    code to decide on every version. Call once InitGoogleTest has read the
    flags. */
void printSkipsWithOwnWord();
