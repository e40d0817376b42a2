#pragma once

#include "library/ArrangementLibrary.h"

#include <optional>

/** Brings together two lists that grew from the same library file: one
    library view's list and what another instance wrote to the file
    meanwhile. Entries carry no identity of their own, so they are known by
    their bytes: an entry this view kept is one whose bytes it still holds; a
    rename changes only the name bytes (0..255), so an entry whose other
    bytes match a dropped one is that one renamed; the rest are additions and
    deletions. */
struct LibraryMerge
{
    using Entries = ArrangementLibrary::Entries;

    /** theirs with this view's changes (from base to ours) applied:
        - a deleted entry leaves theirs when they still hold it unchanged;
        - a renamed entry takes its new name in its place there; when they
          already hold it under that name (the same rename made there) it
          stays as they have it; when they changed or dropped it otherwise,
          it joins the end, so neither side's version is lost;
        - added entries join the end in ours' order.
        Entries both kept stay where theirs has them; an entry they dropped
        that this view only kept stays dropped. */
    static Entries merge (const Entries& base, const Entries& ours, const Entries& theirs);

    /** What a list changed from base makes of what the file holds now
        (nothing: the file is missing or rejected, and holds nothing to
        keep): the list itself when the file holds nothing or still base,
        else merge (base, list, file). A list whose base is not known (kept
        by an older version, or kept without it because list and base
        together would pass the size cap of a library file) joins what the
        file holds (withMissingFrom): nothing is lost, but what the list
        deleted comes back, and an entry it renamed is there twice, under
        its old name and its new. */
    static Entries onto (const std::optional<Entries>& base, const Entries& list, const std::optional<Entries>& file);

    /** first, followed by each entry of second that first does not hold (as
        many times as second holds it more often). */
    static Entries withMissingFrom (Entries first, const Entries& second);
};
