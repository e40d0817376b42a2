#pragma once

#include "model/RecordBank.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <string>

class ZJQClass;

/** The bank files, and the rules that decide what they are and who writes
    them.

    What. "O_ProgramData.dat", "O_SetupData.dat" and "O_FX_Chain_Data.dat"
    in the engine's folder each hold one bank exactly as its RecordBank holds
    it (a bank runs from the bank open marker to the bank close marker),
    nothing before or after. Every instance of the plug-in, in every process
    of the user, reads and writes the same three files.

    Read: once per instance, at its engine's start (ZJQClass::loadBanks). A
    regular file that is not empty is taken as it is, bank or not; a missing
    or empty one, anything else in its place (a folder), or one that cannot
    be read whole gives the factory bank. A file of a factory bank's size
    whose bytes give the 64-bit digest of each of that bank's pieces
    (holdsFactoryBank) reads as that factory bank, the program's own
    constant bytes in place: no comparison byte for byte is made, so a file
    of other bytes with the same digests would read so too. Instances of
    one process share what was read of a version of a file for as long as
    an unchanged bank of one of them still uses it: one that starts
    meanwhile, or at the same moment, takes it rather than reading the file
    again (unless the file changed while it was read). Once none uses it,
    the next start reads the file again, unless it read as a factory bank:
    a factory bank's index is kept for the process's life.

    Written: only at an engine's shut-down (MidiCntrState's destructor, as
    writeAtShutDown decides), and only
      - a bank the instance changed (it received an object), over whatever
        file is there but a read-only one or a folder: the last change saved
        wins;
      - an unchanged bank whose file is missing when the shut-down looks,
        unless another instance of this process that has not looked yet
        shares the same image of the bank (the one read from the same
        version of the file, or the factory bank), unchanged, for the same
        file: the last of them to look writes it, if it is still missing
        then. Such a write does not replace a file that appeared after the
        look: it takes the place only where there is still no file, by a
        rename that does not replace. Where the file system refuses that
        rename (NFS, some FUSE file systems), a look and a plain rename just
        after it stand in, and a file placed between the two is replaced.
    An unchanged bank leaves an empty file as it is, which reads as the
    factory bank anyway: no call of the system replaces a file only while
    it is still empty, and a look followed by a rename could replace a bank
    that another process placed in between.
    Every write goes to a temporary file beside the target, is synced, and
    then takes the target's place by a rename, so the file is the old one or
    the whole new one. (Where that rename fails, a changed bank is copied in
    by JUCE's fallback instead, once the old file is deleted: a crash or a
    full disk can then leave the file missing or cut short.) A factory
    bank's bytes go into the temporary file straight from the plug-in's
    binary file, copied by the system where it tells where they lie there
    (ProgramFileRegion), and from the program's memory elsewhere; the copy
    must then hold the factory bank by the sizes and digests kept as the
    plug-in's library was loaded (holdsFactoryBank), or nothing is placed
    and the file stays missing for a later start: a binary copied over in
    place while it runs keeps its file, and its new bytes are no factory
    bank of this instance.

    The mark. A file found, by reading it whole, to hold a factory bank (by
    its size and digests, as above) gets the extended attribute
    "user.vantic.tamro.bank" (BankFileMark): the bank's type and piece
    digests with the file's size and modification time to the nanosecond.
    It is set only once that time's second lies two or more behind the
    clock's, and only where the file system keeps such attributes and times
    below the second (on Linux). A later start that finds the mark with that
    size and time takes the factory bank without reading the file. A write
    changes the time, and a file put in its place carries no mark, unless a
    tool sets the time back or copies a marked file with its attributes and
    times.

    "The same file" means three things here, each for its own purpose:
      - the same version within one process (what its instances share): the
        same path, device, inode, size, and modification and change times;
        a rewrite, which renames a new file into place, is a new inode;
      - the same version across starts and processes (the mark): the same
        inode, with the size and modification time it was marked with;
      - the same file to write (who writes a missing file): the same path.

    Between two processes nothing is locked: each reads at its start and
    writes at its shut-down as above, and a reader sees the old file or the
    whole new one (but for JUCE's fallback above). A bank one of them
    changed replaces what the other wrote; a bank written because its file
    was missing does not replace one the other placed (but where the file
    system cannot rename without replacing), so of two that find a file
    missing the first to place it wins. */
struct BankFiles
{
    using Image = std::shared_ptr<const RecordBank::Image>;

    /** "O_ProgramData.dat", "O_SetupData.dat", "O_FX_Chain_Data.dat" for 138,
        155, 156; nullptr for any other type. */
    static const char* fileName (int objectType) noexcept;

    /** The record count a type's bank is indexed with; 0 for a type without
        a bank file. */
    static int recordCountOf (int objectType) noexcept;

    /** What start-up reads for a type (one with a bank file): the file's
        bank, or the factory bank. */
    static Image read (const juce::File& file, int objectType);

    /** Whether read() takes time for the file: there is one, no instance
        of this process holds what was read of this version of it now, and
        it is not marked. */
    static bool needsReading (const juce::File& file, int objectType);

    /** Whether the file holds the factory bank of a type (one with a bank
        file), as far as its size and the 64-bit digest of each piece tell:
        they are those kept as the plug-in's library was loaded. */
    static bool holdsFactoryBank (const juce::File& file, int objectType);

    /** The models of the process whose owners write their bank files when
        they go (the engines' models). */
    static void addWriter (const ZJQClass& model);
    static void removeWriter (const ZJQClass& model);

    /** How a shut-down writes a bank file, by the rules above. */
    enum class Write
    {
        /** Not at all: the file is left as it is, or to another instance. */
        none,
        /** Over whatever file is there (but a read-only one or a folder). */
        replacing,
        /** Only where there is still no file (see above for file systems
            that cannot rename without replacing). */
        whereNone
    };

    /** How the shut-down of a writer model (see addWriter) writes its bank
        file of a type, changedHere telling whether the instance changed the
        bank since it loaded it. A missing file is left to another writer of
        the process that has not made this call for the type yet and shares
        this model's image of the bank, unchanged, for the same file, so
        that the last of them writes it once (a host that re-creates an
        instance keeps the new one and drops the old); from this call on the
        model no longer counts as writing that file for the others. */
    static Write writeAtShutDown (const ZJQClass& model, int objectType, bool changedHere);
};
