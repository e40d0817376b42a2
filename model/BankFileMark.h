#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** A mark that a bank file carries once a start of the plug-in has found,
    by reading it whole, that the file holds a given bank (a factory bank):
    an extended attribute of the file that names the bank together with the
    file's size and modification time at that moment. A later start that
    finds the mark with the file's size and modification time unchanged, to
    the nanosecond, knows the file still holds that bank without reading its
    megabytes again. Any write to the file changes its modification time, and
    a file put in its place is another file, without the mark.

    Nothing is marked where the file system keeps no extended attributes, or
    keeps times to the second only: such a file is read whole at every start,
    as an unmarked one is. The mark exists on Linux only. */
struct BankFileMark
{
    /** What tells one version of a file from another for the mark: its size
        and modification time. Invalid when the file cannot be examined, or
        its time has no part below the second. */
    struct Stamp
    {
        juce::int64 size = -1;
        juce::int64 seconds = 0;
        long nanoseconds = 0;

        bool isValid() const noexcept { return size >= 0 && nanoseconds != 0; }
        bool operator== (const Stamp& other) const noexcept;
    };

    static Stamp stampOf (const juce::File& file);

    /** Marks the file as holding the bank, provided it is still the version
        the stamp (taken before the file was read) describes, and that
        version is a few seconds old. The bank's name is any short text that
        tells its bytes from every other's. False when nothing was marked. */
    static bool set (const juce::File& file, const std::string& bankName, const Stamp& verified);

    /** Whether the file carries the mark for the bank and is still the
        version it was marked in. */
    static bool isSet (const juce::File& file, const std::string& bankName);
};
