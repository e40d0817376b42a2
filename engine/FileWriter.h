#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** Writes the engine's files whole and safely.

    The new content goes into a temporary file beside the target, which is then
    renamed over the old one. The old file is therefore never deleted first: if
    the process dies or the disk fills up half-way, the previous content is
    still there at the next start. (Only where the system refuses a rename
    that replaces does JUCE's fallback delete the old file and copy the new
    one in.) A missing folder is created. Failures are reported only through
    the result; nothing is shown or logged. */
struct FileWriter
{
    /** Replaces the target by exactly these bytes (zero bytes give an empty
        file). Fails, leaving the target untouched, when a folder, a socket
        or a disk has its name (or a link there leads to one; the result
        says which), the file is read-only (see isReadOnly), its folder
        cannot be created, or any byte cannot be written; the result then
        says why, in words a user can be shown. A target that already holds
        exactly these bytes is left as it is. */
    static juce::Result write (const juce::File& target, const void* data, size_t numBytes);

    static juce::Result write (const juce::File& target, const juce::MemoryBlock& data);

    /** write(), for constant data of the program (read-only data of the
        binary the system loaded: the factory banks). Where the system can,
        the bytes are copied from the binary's file by the system itself
        (see ProgramFileRegion), without passing through this process's
        memory; elsewhere, and for any other bytes, they are written as
        write() does. What ends up in the target is the same. */
    static juce::Result writeProgramData (const juce::File& target, const void* data, size_t numBytes);

    /** A write begun: the new bytes lie in a temporary file beside the target
        and are on their way to the disk, and finish() waits until they are
        there before it puts the file in the target's place. Writes begun one
        after the other reach the disk side by side, each finish() waiting
        only for what is left of its file. Dropped unfinished, a write leaves
        the target as it was. */
    class Begun;

    /** Where a begun write may put its file when it finishes. */
    enum class Placement
    {
        /** Over whatever file is there then. */
        replacing,

        /** Only where nothing has the target's name then (a file, or
            anything else: a folder, a socket, a link, even one that leads
            nowhere): a write made because its target was missing never
            replaces a file that appeared meanwhile. Where the file system
            cannot rename without replacing (NFS, some FUSE file systems), a
            look and a plain rename just after it stand in, which leaves the
            moment between the two open. */
        whereNone
    };

    /** The first half of write() and writeProgramData(): the checks and the
        writing of the bytes. A write that fails here or needs no file is
        finished already; finish() then gives its result. A write that the
        placement keeps from its target (already here, or when it finishes)
        drops its file and fails, and Begun::foundPlaceTaken() tells that
        case apart: something has the target's name, a file that another
        writer put there or anything else (a folder, a socket), and the
        caller may go on to another name. */
    static Begun begin (const juce::File& target, const void* data, size_t numBytes,
                        Placement placement = Placement::replacing);

    /** Whether a written file holds what was meant, asked before it goes to
        the disk and takes its place. */
    using Check = std::function<bool (const juce::File& written)>;

    /** begin(), for constant data of the program. The bytes copied from the
        binary's file are those the file holds now, which need not be those
        the program was loaded with: a binary copied over in place keeps its
        file. A check, when given, is asked of the written file; a file that
        fails it is dropped, and the target stays as it was. (A check reads
        the copy, so this process does read those bytes then.) */
    static Begun beginProgramData (const juce::File& target, const void* data, size_t numBytes,
                                   Placement placement = Placement::replacing, const Check& check = {});

    /** write(), for callers that need no reason. */
    static bool writeWhole (const juce::File& target, const void* data, size_t numBytes);

    static bool writeWhole (const juce::File& target, const juce::MemoryBlock& data);

    /** Renames the file to the new name unless something (a file, a
        folder, a link, even one that leads nowhere) has that name already:
        false, with errno EEXIST, when something has; false, with the
        system's errno, when the rename fails otherwise. Whatever has the
        name stays as it was. Where the file system cannot rename without
        replacing (NFS, some FUSE file systems), a look and a plain rename
        just after it stand in, which leaves the moment between the two
        open. */
    static bool renameUnlessTaken (const juce::File& from, const juce::File& to);

    /** True when the file holds exactly these bytes. */
    static bool holdsExactly (const juce::File& file, const void* data, size_t numBytes);

    /** True when the file exists and its permission bits deny this process's
        user the right to write it. The bits are read, not tried: a user with
        the power to write anything (root) still leaves a file alone that
        its owner marked read-only, and the rename a write ends with would
        replace such a file whatever its bits say. */
    static bool isReadOnly (const juce::File& file);

private:
    static Begun begin (const juce::File& target, const void* data, size_t numBytes, bool isProgramData, Placement placement,
                        const Check& check);
};

class FileWriter::Begun
{
public:
    /** A write that had nothing to write: finished, and fine. */
    static Begun nothingToDo() { return Begun (juce::Result::ok()); }

    Begun (Begun&&) noexcept;
    Begun& operator= (Begun&&) noexcept;
    ~Begun();

    /** Waits until the bytes are on the disk, then puts them in the
        target's place as the placement allows. What write() would have
        returned; a second call returns the same again. */
    juce::Result finish();

    /** Whether the write failed only because the placement kept it from
        whatever had the target's name: nothing of it was placed, and that
        stays as it was left. */
    bool foundPlaceTaken() const noexcept { return placeTaken; }

    /** Runs in finish() once the bytes are on the disk, just before the
        rename that puts the file in the target's place (a rename that does
        not replace looks at the target itself): a seam for tests only,
        which put another writer's file there at that moment. Empty in the
        plug-in. */
    std::function<void()> justBeforePlacing;

private:
    friend struct FileWriter;

    explicit Begun (juce::Result finishedWith);
    static Begun keptFromATakenPlace();
    Begun (std::unique_ptr<juce::TemporaryFile> written, size_t numBytes, Placement placement);

    juce::Result result = juce::Result::ok();
    std::unique_ptr<juce::TemporaryFile> temporary;
    size_t size = 0;
    Placement placement = Placement::replacing;
    bool placeTaken = false;
};
