/*
 * On Linux, finds the file and offset that a read-only piece of this process's memory was mapped
 * from, and keeps a read-only descriptor to that file so copyTo() can have the kernel copy the
 * bytes with sendfile. of() reads /proc/self/maps through findMapping() and readMapping(). It then
 * reopens the mapped path and checks that it is still the same regular file and is long enough. On
 * other platforms, of() always gives an invalid region and copyTo() always fails.
 */
#include "engine/ProgramFileRegion.h"

#include <utility>

#if defined(__linux__)
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

// The descriptor is taken and -1 is left behind, so only this object closes it.
ProgramFileRegion::ProgramFileRegion (ProgramFileRegion&& other) noexcept
    : file (std::exchange (other.file, -1))
    , offset (other.offset)
    , size (other.size)
{
}

ProgramFileRegion& ProgramFileRegion::operator= (ProgramFileRegion&& other) noexcept
{
    // Swapping hands this object's old descriptor to `other`, whose destructor then closes it.
    std::swap (file, other.file);
    offset = other.offset;
    size = other.size;
    return *this;
}

#if defined(__linux__)
namespace
{
/** One line of /proc/self/maps: a piece of memory and what it maps. */
struct Mapping
{
    std::uintptr_t start = 0, end = 0;
    char permissions[5] {};
    std::uint64_t fileOffset = 0;
    unsigned int deviceMajor = 0, deviceMinor = 0;
    std::uint64_t inode = 0;
    char path[4096] {};
};

bool readMapping (const char* line, Mapping& m)
{
    int pathStart = 0;

    // All seven conversions must match. %n is not counted; it records where the path begins, after
    // the inode and the blanks that follow it.
    if (std::sscanf (line, "%" SCNxPTR "-%" SCNxPTR " %4s %" SCNx64 " %x:%x %" SCNu64 " %n",
                     &m.start, &m.end, m.permissions, &m.fileOffset, &m.deviceMajor, &m.deviceMinor, &m.inode, &pathStart)
        != 7)
        return false;

    std::strncpy (m.path, line + pathStart, sizeof (m.path) - 1);
    // fgets keeps the line end, so it is cut off here. An anonymous mapping leaves an empty path.
    m.path[std::strcspn (m.path, "\n")] = 0;
    return true;
}

/** The mapping that holds the address, if this process has one. */
bool findMapping (std::uintptr_t address, Mapping& found)
{
    auto* maps = std::fopen ("/proc/self/maps", "re");

    if (maps == nullptr)
        return false;

    char line[4096 + 256];
    bool seen = false;

    // The loop stops at the first line whose range holds the address.
    while (! seen && std::fgets (line, sizeof (line), maps) != nullptr)
        seen = readMapping (line, found) && found.start <= address && address < found.end;

    std::fclose (maps);
    return seen;
}
} // namespace

ProgramFileRegion ProgramFileRegion::of (const void* data, size_t numBytes)
{
    ProgramFileRegion region;
    const auto address = (std::uintptr_t) data;
    Mapping m;

    // Read-only: no page of it can differ from the file's.
    if (data == nullptr || numBytes == 0 || ! findMapping (address, m) || m.end - address < numBytes
        || m.permissions[0] != 'r' || m.permissions[1] != '-' || m.inode == 0 || m.path[0] != '/')
        return region;

    const auto fd = ::open (m.path, O_RDONLY | O_CLOEXEC);

    if (fd < 0)
        return region;

    struct stat info;
    // For a mapping that starts at address 0x1000 with file offset 0x2000, the address 0x1010 lies
    // at file offset 0x2010.
    const auto offset = (std::int64_t) (m.fileOffset + (address - m.start));

    // If the path now names another file, or the file is now shorter than the bytes, no region is
    // given.
    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode) || (std::uint64_t) info.st_ino != m.inode
        || major (info.st_dev) != m.deviceMajor || minor (info.st_dev) != m.deviceMinor
        || info.st_size < offset + (std::int64_t) numBytes)
    {
        ::close (fd);
        return region;
    }

    region.file = fd;
    region.offset = offset;
    region.size = numBytes;
    return region;
}

ProgramFileRegion::~ProgramFileRegion()
{
    if (file >= 0)
        ::close (file);
}

bool ProgramFileRegion::copyTo (int destination) const
{
    if (file < 0)
        return false;

    // A local position leaves the descriptor's own offset unchanged, so every call copies from the
    // same start.
    auto position = (off_t) offset;

    for (auto left = size; left > 0;)
    {
        const auto sent = ::sendfile (destination, file, &position, left);

        // A call interrupted by a signal is retried.
        if (sent < 0 && errno == EINTR)
            continue;

        // If zero bytes are sent, the file ends before the region does.
        if (sent <= 0)
            return false;

        left -= (size_t) sent;
    }

    return true;
}
#else
ProgramFileRegion ProgramFileRegion::of (const void*, size_t)
{
    return {};
}

ProgramFileRegion::~ProgramFileRegion() = default;

bool ProgramFileRegion::copyTo (int) const
{
    return false;
}
#endif
