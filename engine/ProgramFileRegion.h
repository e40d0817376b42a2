#pragma once

#include <cstddef>
#include <cstdint>

/** Where bytes of the program's constant data (read-only data of the binary
    the system loaded, such as the factory banks) lie in that binary's file,
    so that they can be copied from the file by the system itself: this
    process never reads them, which spares it the page faults of a first
    read and the resident memory of the pages read.

    Found only where the system says which file and offset every piece of
    this process's memory comes from (Linux), for bytes that lie whole in one
    read-only mapping of a file, and only while the path of that file still
    names the very file that was loaded (the same device and inode): a
    plug-in replaced on disk while a host runs it is not read from. One
    copied over in place keeps its inode and is read from, new bytes and
    all: the caller checks what arrives against what the program knew at
    its start (see BankFiles). */
class ProgramFileRegion
{
public:
    /** The region of these bytes, open for reading; invalid where it cannot
        be found. */
    static ProgramFileRegion of (const void* data, size_t numBytes);

    ProgramFileRegion() = default;
    ProgramFileRegion (ProgramFileRegion&& other) noexcept;
    ProgramFileRegion& operator= (ProgramFileRegion&& other) noexcept;
    ~ProgramFileRegion();

    bool isValid() const noexcept { return file >= 0; }

    /** Appends the bytes to the open file (a descriptor), copied inside the
        system. False when not all of them could be. */
    bool copyTo (int destination) const;

private:
    int file = -1;
    std::int64_t offset = 0;
    size_t size = 0;
};
