#include "library/LibraryMerge.h"

#include "library/LibraryEntry.h"

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace
{
using Entries = LibraryMerge::Entries;

/** Finds the entries of a list by a part of their bytes, each one once: a
    library may hold the same bytes more than once, and each copy stands for
    one entry of the other list. Claims are shared by every index over the
    same list. Hashed, so lists of thousands match in one pass. */
class EntryIndex
{
public:
    /** Keys: the bytes from `from` on, of entries of at least minSize bytes. */
    EntryIndex (const Entries& entries, std::vector<bool>& claimedEntries, size_t from, size_t minSize)
        : claimed (claimedEntries)
        , keyFrom (from)
        , keyMinSize (minSize)
    {
        for (size_t i = 0; i < entries.size(); ++i)
            if (const auto key = keyOf (entries[i]))
                byKey[*key].indices.push_back (i);
    }

    /** The first unclaimed entry whose key is this one's, now claimed; -1
        for none. */
    int claim (const juce::MemoryBlock& entry)
    {
        const auto key = keyOf (entry);

        if (! key)
            return -1;

        const auto found = byKey.find (*key);

        if (found == byKey.end())
            return -1;

        auto& slot = found->second;

        while (slot.next < slot.indices.size() && claimed[slot.indices[slot.next]])
            ++slot.next;

        if (slot.next == slot.indices.size())
            return -1;

        const auto index = slot.indices[slot.next++];
        claimed[index] = true;
        return (int) index;
    }

private:
    std::optional<std::string_view> keyOf (const juce::MemoryBlock& entry) const
    {
        if (entry.getSize() < keyMinSize)
            return std::nullopt;

        return std::string_view (static_cast<const char*> (entry.getData()) + keyFrom, entry.getSize() - keyFrom);
    }

    struct Slot
    {
        std::vector<size_t> indices;
        size_t next = 0;
    };

    std::vector<bool>& claimed;
    const size_t keyFrom, keyMinSize;
    std::unordered_map<std::string_view, Slot> byKey;
};

/** Every byte: the entry itself. */
EntryIndex wholeEntries (const Entries& entries, std::vector<bool>& claimed)
{
    return { entries, claimed, 0, 0 };
}

/** What a rename leaves alone: the length and every byte after the name.
    Entries too short to hold a name cannot be renamed. (The length is
    part of the key because the key runs to the end.) */
EntryIndex allButTheName (const Entries& entries, std::vector<bool>& claimed)
{
    return { entries, claimed, (size_t) LibraryEntry::nameBytes, LibraryEntry::headerSize };
}
} // namespace

LibraryMerge::Entries LibraryMerge::merge (const Entries& base, const Entries& ours, const Entries& theirs)
{
    // What this view did: each entry of ours is one of base kept, one of
    // base renamed, or new; what is left of base was deleted.
    std::vector<bool> baseClaimed (base.size(), false);
    auto baseByBytes = wholeEntries (base, baseClaimed);
    auto baseByBody = allButTheName (base, baseClaimed);

    std::vector<bool> ourKept (ours.size(), false);
    for (size_t i = 0; i < ours.size(); ++i)
        ourKept[i] = baseByBytes.claim (ours[i]) >= 0;

    std::vector<int> renamedTo (base.size(), -1);
    std::vector<bool> ourNew (ours.size(), false);
    for (size_t i = 0; i < ours.size(); ++i)
    {
        if (ourKept[i])
            continue;

        if (const auto from = baseByBody.claim (ours[i]); from >= 0)
            renamedTo[(size_t) from] = (int) i;
        else
            ourNew[i] = true;
    }

    // The same done to what the file holds now. Entries of base that this
    // view kept claim their copies there first, so a deletion of one of
    // several equal entries takes one of theirs, not a kept one's.
    std::vector<bool> theirsClaimed (theirs.size(), false);
    auto inTheirs = wholeEntries (theirs, theirsClaimed);

    for (size_t b = 0; b < base.size(); ++b)
        if (baseClaimed[b] && renamedTo[b] < 0)
            inTheirs.claim (base[b]);

    Entries result (theirs);
    std::vector<bool> dropped (theirs.size(), false);
    Entries appended;

    for (size_t b = 0; b < base.size(); ++b)
    {
        const bool renamed = renamedTo[b] >= 0;

        if (baseClaimed[b] && ! renamed)
            continue;

        const auto there = inTheirs.claim (base[b]);

        if (renamed)
        {
            const auto& renamedEntry = ours[(size_t) renamedTo[b]];

            if (there >= 0)
                result[(size_t) there] = renamedEntry;
            // A rename they show already (the same one made there) is done.
            else if (inTheirs.claim (renamedEntry) < 0)
                appended.push_back (renamedEntry);
        }
        else if (there >= 0)
        {
            dropped[(size_t) there] = true;
        }
    }

    for (size_t i = 0; i < ours.size(); ++i)
        if (ourNew[i])
            appended.push_back (ours[i]);

    Entries merged;
    merged.reserve (result.size() + appended.size());

    for (size_t i = 0; i < result.size(); ++i)
        if (! dropped[i])
            merged.push_back (std::move (result[i]));

    for (auto& entry : appended)
        merged.push_back (std::move (entry));

    return merged;
}

LibraryMerge::Entries LibraryMerge::withMissingFrom (Entries first, const Entries& second)
{
    std::vector<bool> claimed (first.size(), false);
    auto held = wholeEntries (first, claimed);
    Entries missing;

    for (const auto& entry : second)
        if (held.claim (entry) < 0)
            missing.push_back (entry);

    for (auto& entry : missing)
        first.push_back (std::move (entry));

    return first;
}

LibraryMerge::Entries LibraryMerge::onto (const std::optional<Entries>& base, const Entries& list, const std::optional<Entries>& file)
{
    if (! file.has_value() || (base.has_value() && *file == *base))
        return list;

    if (! base.has_value())
        return withMissingFrom (list, *file);

    return merge (*base, list, *file);
}
