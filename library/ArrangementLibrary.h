#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** The library file: a count field, then each entry that has bytes as a
    length field and the bytes. Empty entries are counted but not stored, so
    they come back as empty entries at the end.

    A count or a length field can ask for up to 2^31 - 1 entries or bytes.
    Anything past the caps below is rejected as a whole. They lie far above
    what a user gathers (an entry made here has 629 bytes) and the writer's
    side refuses to grow a library past them, so every file written here
    reads back. */
struct ArrangementLibrary
{
    using Entries = std::vector<juce::MemoryBlock>;

    /** A file, and the written form of what a file is read into (so
        zero-filled lengths count too). */
    static constexpr int64_t maxBytes = 64 * 1024 * 1024;
    static constexpr int64_t maxEntries = 65536;
    static constexpr int64_t maxEntryBytes = 16 * 1024 * 1024;

    /** Shorter images are rejected. A library of empty entries only would
        write just its count field (10 bytes): its image gets two zero bytes
        more, which read back as the same empty entries. */
    static constexpr int64_t minImageSize = 12;

    /** The entries of an image, or nothing when the image is rejected: under
        12 bytes, a count of 0 or less, or past a cap. A length field that
        lies beyond the image gives an empty entry; an entry running past
        the end keeps its length, zero-filled. */
    static std::optional<Entries> read (const void* data, size_t numBytes);

    /** The image of the entries; empty when there are none (a library
        without entries has no file form). At least minImageSize bytes. */
    static juce::MemoryBlock write (const Entries& entries);

    /** The size of write (entries). */
    static int64_t writtenSize (const Entries& entries) noexcept;

    /** Whether one more entry of this size keeps the library inside every
        cap. */
    static bool canAdd (const Entries& entries, size_t entryBytes) noexcept;
};
