/*
 * Forks a child that waits for ever, then checks that endLeftoverChildren leaves no such process
 * behind.
 */
#include "support/LeftoverChildren.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <signal.h>
#include <unistd.h>

TEST (LeftoverChildren, AChildStillRunningWhenTheTestsEndIsEnded)
{
    const auto child = fork();
    ASSERT_GE (child, 0);

    if (child == 0)
        for (;;)
            pause();

    endLeftoverChildren();

    // Ended and reaped: no such process remains.
    errno = 0;
    // kill with signal 0 still succeeds on an unreaped zombie, so ESRCH shows the child was also
    // reaped.
    EXPECT_EQ (kill (child, 0), -1);
    EXPECT_EQ (errno, ESRCH);
}
