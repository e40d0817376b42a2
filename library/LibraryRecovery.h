#pragma once

#include "library/ArrangementLibrary.h"

#include <juce_core/juce_core.h>

#include <optional>

/** The recovery file's bytes: a list kept from a library view that could not
    save it, and the entries the library file held when the list was set
    aside (its base), so that taking it later applies the list's own
    additions, renames and deletions to whatever the file holds by then
    (LibraryMerge::onto).

    The file begins as a library file of the list, so it loads as one (and an
    older version takes it as before). The base follows it, behind a tag that
    a library reader never reaches: empty entries of the list keep their
    zero length field in place, so the list's fields end exactly where the
    tag begins. A file without the tag, or with a base that does not read,
    has no base. */
struct LibraryRecovery
{
    using Entries = ArrangementLibrary::Entries;

    Entries list;
    std::optional<Entries> base;

    /** The list with its base, or the list alone when the two would not
        fit into the largest library file. Empty for an empty list. */
    static juce::MemoryBlock write (const Entries& list, const std::optional<Entries>& base);

    /** Nothing when the bytes hold no library. */
    static std::optional<LibraryRecovery> read (const void* data, size_t numBytes);
};
