/*
 * Checks LibraryMerge's three-way merge: base is the list this view started from, ours its current
 * entries and theirs what the file holds now, and the result starts from theirs with our changes
 * applied. An entry whose payload stays while its name changes counts as renamed. Also checks
 * withMissingFrom, which appends each entry of the second list that the first lacks, as often as
 * it lacks it.
 */
#include "library/LibraryMerge.h"

#include "library/LibraryEntry.h"
#include "support/ArrangementBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Entries = LibraryMerge::Entries;

/** An entry written as "Name:seed": the name, and an arrangement payload
    told apart by its seed. "~seed" is an entry too short to hold a name. */
juce::MemoryBlock libraryMergeEntry (const juce::String& text)
{
    // 120 bytes is below the 300 a name needs, so these entries have no name and differ only by
    // seed.
    if (text.startsWith ("~"))
        return ArrangementBytes::blockOf (ArrangementBytes::pattern (120, text.substring (1).getIntValue()));

    const auto name = text.upToFirstOccurrenceOf (":", false, false);
    const auto seed = text.fromFirstOccurrenceOf (":", false, false).getIntValue();
    // The 329-byte payload depends only on the seed, so two texts with the same seed and different
    // names read as one arrangement renamed.
    return LibraryEntry::create (name, ArrangementBytes::blockOf (ArrangementBytes::pattern (329, seed)));
}

Entries libraryMergeEntries (const std::vector<const char*>& texts)
{
    Entries entries;
    for (const auto* text : texts)
        entries.push_back (libraryMergeEntry (text));
    return entries;
}
} // namespace

TEST (LibraryMerge, AppliesThisViewsChangesToWhatTheFileHoldsNow)
{
    const std::vector<const char*> base { "A:1", "B:2", "C:3" };

    struct Case
    {
        const char* what;
        std::vector<const char*> base, ours, theirs, expected;
    };
    // Our additions follow theirs in our order; where both sides renamed one entry, theirs stays
    // and ours is appended; an entry we deleted goes unless they renamed it; one deleted copy of
    // two equal entries removes only one.
    const Case cases[] = {
        { "no change on either side", base, base, base, base },
        { "ours added", base, { "A:1", "B:2", "C:3", "X:9" }, base, { "A:1", "B:2", "C:3", "X:9" } },
        { "both added", base, { "A:1", "B:2", "C:3", "X:9" }, { "A:1", "B:2", "C:3", "Y:8" }, { "A:1", "B:2", "C:3", "Y:8", "X:9" } },
        { "ours renamed, in its place", base, { "A:1", "Bee:2", "C:3" }, { "A:1", "B:2", "C:3", "Y:8" }, { "A:1", "Bee:2", "C:3", "Y:8" } },
        { "ours deleted", base, { "A:1", "B:2" }, { "A:1", "Their B:2", "C:3" }, { "A:1", "Their B:2" } },
        { "ours deleted what they renamed", base, { "A:1", "C:3" }, { "A:1", "Their B:2", "C:3" }, { "A:1", "Their B:2", "C:3" } },
        { "both renamed", base, { "A:1", "Our B:2", "C:3" }, { "A:1", "Their B:2", "C:3" }, { "A:1", "Their B:2", "C:3", "Our B:2" } },
        { "both renamed the same way", base, { "A:1", "Bee:2", "C:3" }, { "A:1", "Bee:2", "C:3", "Y:8" }, { "A:1", "Bee:2", "C:3", "Y:8" } },
        { "they deleted what ours renamed", base, { "A:1", "Our B:2", "C:3" }, { "A:1", "C:3" }, { "A:1", "C:3", "Our B:2" } },
        { "they deleted what ours kept", base, base, { "A:1", "C:3" }, { "A:1", "C:3" } },
        { "ours loaded another library", base, { "P:4", "A:1", "Q:5" }, { "A:1", "B:2", "C:3", "Y:8" }, { "A:1", "Y:8", "P:4", "Q:5" } },
        { "one of two equal entries deleted", { "A:1", "A:1", "C:3" }, { "A:1", "C:3" }, { "A:1", "A:1", "C:3", "Y:8" }, { "A:1", "C:3", "Y:8" } },
        { "an entry too short for a name is not renamed", { "~5", "C:3" }, { "~6", "C:3" }, { "~5", "C:3", "Y:8" }, { "C:3", "Y:8", "~6" } },
        { "the same arrangement added under a new name", { "A:1" }, { "A:1", "Again:1" }, { "A:1", "Y:8" }, { "A:1", "Y:8", "Again:1" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (LibraryMerge::merge (libraryMergeEntries (c.base), libraryMergeEntries (c.ours), libraryMergeEntries (c.theirs)),
                   libraryMergeEntries (c.expected));
    }
}

// Matching counts copies: { A:1 } against { A:1, A:1 } gains one more A:1, and Renamed:1 counts as
// a different entry from A:1.
TEST (LibraryMerge, AddsWhatTheFirstListLacksAsOftenAsItLacksIt)
{
    struct Case
    {
        std::vector<const char*> first, second, expected;
    };
    const Case cases[] = {
        { { "A:1", "B:2" }, { "B:2", "C:3" }, { "A:1", "B:2", "C:3" } },
        { { "A:1" }, { "A:1", "A:1" }, { "A:1", "A:1" } },
        { {}, { "A:1" }, { "A:1" } },
        { { "A:1" }, {}, { "A:1" } },
        { { "A:1" }, { "Renamed:1" }, { "A:1", "Renamed:1" } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (LibraryMerge::withMissingFrom (libraryMergeEntries (c.first), libraryMergeEntries (c.second)), libraryMergeEntries (c.expected));
}
