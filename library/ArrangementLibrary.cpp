/*
 * Reads and writes the library image: a count field, then a length field and the bytes for each
 * non-empty entry, every field in the LibraryCount form. read checks sizes and counts against the
 * caps before allocating anything and builds its list aside. write lays out the same form at the
 * size writtenSize gives. canAdd sums sizes the same way read checks them, so a library grown only
 * through it stays within what read accepts.
 */
#include "library/ArrangementLibrary.h"

#include "library/LibraryCount.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int64_t fieldSize = (int64_t) LibraryCount::size;

int64_t storedSize (size_t entryBytes) noexcept
{
    // An empty entry takes no room at all, not even a length field; a 629-byte entry takes 10 +
    // 629 = 639 bytes.
    return entryBytes > 0 ? fieldSize + (int64_t) entryBytes : 0;
}

// The count field plus every stored entry; a list holding only empty entries gives 10.
int64_t fieldsAndBytes (const ArrangementLibrary::Entries& entries) noexcept
{
    auto total = fieldSize;

    for (const auto& entry : entries)
        total += storedSize (entry.getSize());

    return total;
}
} // namespace

std::optional<ArrangementLibrary::Entries> ArrangementLibrary::read (const void* data, size_t numBytes)
{
    const auto size = (int64_t) numBytes;

    if (size < minImageSize || size > maxBytes)
        return std::nullopt;

    const auto* bytes = static_cast<const uint8_t*> (data);
    const int64_t count = LibraryCount::read (bytes);

    if (count <= 0 || count > maxEntries)
        return std::nullopt;

    // Every length is checked before anything is allocated for it, and the
    // list is built aside, so a rejected image leaves the caller's entries
    // as they were.
    Entries entries;
    entries.reserve ((size_t) count);
    int64_t pos = fieldSize;
    int64_t written = fieldSize;

    for (int64_t i = 0; i < count; ++i)
    {
        // A length field that would run past the end of the image reads as 0, so that entry and
        // every later one come back empty.
        const int64_t length = pos + fieldSize <= size ? LibraryCount::read (bytes + pos) : 0;

        if (length > maxEntryBytes)
            return std::nullopt;

        // A zero or negative length gives an empty entry; it adds nothing to written, as it adds
        // nothing to writtenSize.
        if (length <= 0)
        {
            entries.emplace_back();
            pos += fieldSize;
            continue;
        }

        // written follows the size write would give the entries accepted so far, so an image that
        // is accepted can be written back within maxBytes.
        written += fieldSize + length;

        if (written > maxBytes)
            return std::nullopt;

        juce::MemoryBlock entry ((size_t) length, true);
        // The bytes the image really holds for this entry; the rest of the zero-filled block stays
        // zero. With size 100, pos 50 and length 100: clamp (100 - 60, 0, 100) = 40 bytes are
        // copied.
        const auto available = std::clamp<int64_t> (size - (pos + fieldSize), 0, length);

        if (available > 0)
            std::memcpy (entry.getData(), bytes + pos + fieldSize, (size_t) available);

        entries.push_back (std::move (entry));
        pos += fieldSize + length;
    }

    return entries;
}

int64_t ArrangementLibrary::writtenSize (const Entries& entries) noexcept
{
    // Three 629-byte entries give 10 + 3 × 639 = 1927; a list of only empty entries gives 10,
    // raised to 12.
    return entries.empty() ? 0 : std::max (fieldsAndBytes (entries), minImageSize);
}

bool ArrangementLibrary::canAdd (const Entries& entries, size_t entryBytes) noexcept
{
    if ((int64_t) entries.size() + 1 > maxEntries || (int64_t) entryBytes > maxEntryBytes)
        return false;

    // The same sums read applies, so an entry allowed here never makes the file unreadable.
    return fieldsAndBytes (entries) + storedSize (entryBytes) <= maxBytes;
}

juce::MemoryBlock ArrangementLibrary::write (const Entries& entries)
{
    const auto total = writtenSize (entries);

    if (total == 0)
        return {};

    // Zero-filled, so any padding up to minImageSize stays zero.
    juce::MemoryBlock image ((size_t) total, true);
    auto* out = static_cast<uint8_t*> (image.getData());

    // The count includes empty entries, which the loop skips, so read gives them back as empty
    // entries after the stored ones.
    LibraryCount::write (out, (int32_t) entries.size());
    out += fieldSize;

    for (const auto& entry : entries)
    {
        if (entry.isEmpty())
            continue;

        LibraryCount::write (out, (int32_t) entry.getSize());
        std::memcpy (out + fieldSize, entry.getData(), entry.getSize());
        out += storedSize (entry.getSize());
    }

    return image;
}
