#pragma once

#include <unistd.h>

#include <cerrno>
#include <string>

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
