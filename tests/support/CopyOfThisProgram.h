#pragma once

#include "support/ChildEnvironment.h"

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

/** This test program started again, for the tests its filter picks, with
    its standard input from /dev/null and its standard output and error on
    one pipe, and this process's environment without GoogleTest's variables
    that would have the copy run another shard of its tests or write over
    this process's report, plus the variables given. */
struct CopyOfThisProgram
{
    CopyOfThisProgram (const std::string& filter, const std::vector<std::pair<std::string, std::string>>& variables,
                       const std::vector<std::string>& moreArguments = {})
    {
        int ends[2];

        if (pipe2 (ends, O_CLOEXEC) != 0)
            return;

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2 (&actions, ends[1], 1);
        posix_spawn_file_actions_adddup2 (&actions, ends[1], 2);

        const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();
        const auto filterArgument = "--gtest_filter=" + filter;
        std::vector<const char*> arguments { program.c_str(), filterArgument.c_str() };

        for (const auto& argument : moreArguments)
            arguments.push_back (argument.c_str());

        arguments.push_back (nullptr);
        ChildEnvironment environment ({ "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT" }, variables);

        if (posix_spawn (&pid, program.c_str(), &actions, nullptr, const_cast<char**> (arguments.data()), environment.get()) != 0)
            pid = -1;

        posix_spawn_file_actions_destroy (&actions);
        close (ends[1]);

        if (pid > 0)
            output = ends[0];
        else
            close (ends[0]);
    }

    ~CopyOfThisProgram()
    {
        if (output >= 0)
            close (output);
    }

    bool started() const noexcept { return pid > 0; }

    /** The copy; -1 when it did not start. Its caller waits for it. */
    pid_t pid = -1;

    /** The pipe's end to read the copy's output from, while it is open. */
    int output = -1;

    CopyOfThisProgram (const CopyOfThisProgram&) = delete;
    CopyOfThisProgram& operator= (const CopyOfThisProgram&) = delete;
};

/** Appends what one read of the descriptor gives; false once nothing more
    will come (the other end closed, or the read failed). */
inline bool readSomeInto (int fd, std::string& output)
{
    char buffer[4096];
    const auto got = read (fd, buffer, sizeof (buffer));

    if (got > 0)
        output.append (buffer, (size_t) got);

    return got > 0 || (got < 0 && errno == EINTR);
}
