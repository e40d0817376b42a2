#include "library/LibraryRecovery.h"

#include "library/LibraryCount.h"

#include <cstring>

namespace
{
using Entries = LibraryRecovery::Entries;

constexpr char recoveryBaseTag[] = "TamroKeptAgainst";
constexpr size_t recoveryBaseTagSize = sizeof (recoveryBaseTag) - 1;

/** The size of an image that writes every entry's length field, empty ones
    included, where it stands. */
int64_t sizeInPlace (const Entries& entries) noexcept
{
    auto total = (int64_t) LibraryCount::size;

    for (const auto& entry : entries)
        total += (int64_t) LibraryCount::size + (int64_t) entry.getSize();

    return total;
}

void appendInPlace (juce::MemoryOutputStream& out, const Entries& entries)
{
    uint8_t field[LibraryCount::size];
    LibraryCount::write (field, (int32_t) entries.size());
    out.write (field, sizeof (field));

    for (const auto& entry : entries)
    {
        LibraryCount::write (field, (int32_t) entry.getSize());
        out.write (field, sizeof (field));
        out.write (entry.getData(), entry.getSize());
    }
}

/** A base may be empty (the file held nothing to read): a count of 0. */
std::optional<Entries> readBase (const uint8_t* bytes, size_t numBytes)
{
    if (numBytes >= LibraryCount::size && LibraryCount::read (bytes) == 0)
        return Entries();

    return ArrangementLibrary::read (bytes, numBytes);
}
} // namespace

juce::MemoryBlock LibraryRecovery::write (const Entries& list, const std::optional<Entries>& base)
{
    if (list.empty())
        return {};

    const auto listSize = sizeInPlace (list);

    // Only a list of thousands of empty entries at the cap: written as any
    // library file is, its empty entries gather at the end.
    if (listSize > ArrangementLibrary::maxBytes)
        return ArrangementLibrary::write (list);

    juce::MemoryOutputStream out;
    appendInPlace (out, list);

    if (base.has_value() && listSize + (int64_t) recoveryBaseTagSize + sizeInPlace (*base) <= ArrangementLibrary::maxBytes)
    {
        out.write (recoveryBaseTag, recoveryBaseTagSize);
        appendInPlace (out, *base);
    }

    return out.getMemoryBlock();
}

std::optional<LibraryRecovery> LibraryRecovery::read (const void* data, size_t numBytes)
{
    auto list = ArrangementLibrary::read (data, numBytes);

    if (! list)
        return std::nullopt;

    LibraryRecovery kept { std::move (*list), std::nullopt };
    const auto* bytes = static_cast<const uint8_t*> (data);
    const auto tagAt = sizeInPlace (kept.list);
    const auto baseAt = tagAt + (int64_t) recoveryBaseTagSize;

    if (baseAt <= (int64_t) numBytes && std::memcmp (bytes + tagAt, recoveryBaseTag, recoveryBaseTagSize) == 0)
        kept.base = readBase (bytes + baseAt, numBytes - (size_t) baseAt);

    return kept;
}
