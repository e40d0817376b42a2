#pragma once

#include "TemporaryFolder.h"

#include <juce_core/juce_core.h>

#if JUCE_LINUX
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#endif

/** Whether the file system of the temporary folders keeps what a bank
    file's mark needs: extended attributes, and modification times below the
    second. Tried on a file of its own with the system's calls, not through
    the code under test, so that a test skips on the machine's account
    before it does any work, and a mark our code fails to set is a failure. */
inline bool temporaryFilesKeepMarks()
{
#if JUCE_LINUX
    const TemporaryFolder folder;
    const auto file = folder.getFolder().getChildFile ("probe");

    if (! file.replaceWithText ("probe"))
        return false;

    const auto path = file.getFullPathName().toStdString();
    const timespec fineTime { 1700000000, 123456789 };
    const timespec times[2] = { fineTime, fineTime };
    struct stat info
    {
    };

    return ::utimensat (AT_FDCWD, path.c_str(), times, 0) == 0
           && ::stat (path.c_str(), &info) == 0 && info.st_mtim.tv_nsec != 0
           && ::setxattr (path.c_str(), "user.tamro.probe", "1", 1, 0) == 0;
#else
    return false;
#endif
}
