/*
 * Checks that LibraryRecovery::write gives an image that ArrangementLibrary::read takes as an
 * ordinary library holding exactly the list, while LibraryRecovery::read gets back both the list
 * and its optional base. Empty entries, an empty base and no base at all must each come back as
 * written. Bytes that are no library are refused.
 */
#include "library/LibraryRecovery.h"

#include "library/LibraryEntry.h"
#include "support/ArrangementBytes.h"

#include <gtest/gtest.h>

namespace
{
using Entries = LibraryRecovery::Entries;

juce::MemoryBlock libraryRecoveryEntry (const char* name, int seed)
{
    // Each entry pairs a name with a 329-byte payload built from the seed.
    return LibraryEntry::create (name, ArrangementBytes::blockOf (ArrangementBytes::pattern (329, seed)));
}
} // namespace

TEST (LibraryRecovery, TheKeptListLoadsAsALibraryAndItsBaseComesBackBehindIt)
{
    const Entries two { libraryRecoveryEntry ("A", 1), libraryRecoveryEntry ("B", 2) };
    const Entries withAnEmptyEntry { libraryRecoveryEntry ("A", 1), {}, libraryRecoveryEntry ("B", 2) };
    const Entries endingEmpty { libraryRecoveryEntry ("A", 1), {} };

    struct Case
    {
        const char* what;
        Entries list;
        std::optional<Entries> base;
    };
    // "an empty base" and "no base" are distinct cases: an empty Entries must come back as a
    // present but empty base, and std::nullopt as no base at all.
    const Case cases[] {
        { "a base", two, Entries { libraryRecoveryEntry ("C", 3) } },
        { "an empty entry inside the list", withAnEmptyEntry, two },
        { "an empty entry last", endingEmpty, two },
        { "an empty base", two, Entries() },
        { "no base", two, std::nullopt },
        { "no base, an empty entry inside the list", withAnEmptyEntry, std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto image = LibraryRecovery::write (c.list, c.base);
        // The plain library reader must see the list alone, with no sign of the base.
        EXPECT_EQ (ArrangementLibrary::read (image.getData(), image.getSize()), c.list) << "read as a library file";

        const auto kept = LibraryRecovery::read (image.getData(), image.getSize());
        ASSERT_TRUE (kept.has_value());
        EXPECT_EQ (kept->list, c.list);
        EXPECT_EQ (kept->base, c.base);
    }

    const juce::MemoryBlock notALibrary ("not a library at all", 20);
    // Twenty bytes of text give no value at all, rather than an empty list.
    EXPECT_FALSE (LibraryRecovery::read (notALibrary.getData(), notALibrary.getSize()).has_value());
}
