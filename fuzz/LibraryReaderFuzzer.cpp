// The arrangement library file as the librarian reads it, the readings of
// its entries that the list shows, and the same bytes read as a recovery
// file (a library, then the tagged base it was kept against).

#include "fuzz/FuzzTarget.h"
#include "fuzz/PlainReading.h"
#include "library/ArrangementLibrary.h"
#include "library/LibraryEntry.h"
#include "library/LibraryRecovery.h"
#include "tests/support/ArrangementBytes.h"

#include <cstring>

namespace
{
using ArrangementBytes::Bytes;

/** A number field written by hand: seven bits a byte, the top three in the
    fifth. */
void libraryFuzzAppendField (Bytes& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back ((uint8_t) ((value >> (7 * i)) & 0x7f));

    bytes.push_back ((uint8_t) ((value >> 28) & 0x07));
    bytes.insert (bytes.end(), 5, 0);
}

/** An image with this count field and these entries (the empty ones left
    out, as a writer does). */
Bytes libraryFuzzImage (uint32_t count, const std::vector<Bytes>& entries)
{
    Bytes bytes;
    libraryFuzzAppendField (bytes, count);

    for (const auto& entry : entries)
    {
        if (entry.empty())
            continue;

        libraryFuzzAppendField (bytes, (uint32_t) entry.size());
        bytes.insert (bytes.end(), entry.begin(), entry.end());
    }

    return bytes;
}

std::vector<Bytes> libraryReaderSeeds()
{
    using namespace ArrangementBytes;

    const auto entry = libraryEntry ("Strings and Pad", pattern (329, 1));
    auto kept = libraryFuzzImage (1, { entry });
    const std::string tag ("TamroKeptAgainst");
    kept.insert (kept.end(), tag.begin(), tag.end());
    const auto base = libraryFuzzImage (2, { libraryEntry ("Strings", pattern (329, 1)), entry });
    kept.insert (kept.end(), base.begin(), base.end());
    auto truncated = libraryFuzzImage (2, { entry, libraryEntry ("Cut", pattern (329, 2)) });
    truncated.resize (truncated.size() - 100);

    return {
        defaultLibrary(),
        libraryFuzzImage (1, { entry }),
        libraryFuzzImage (5, { entry, entry, entry }),
        truncated,
        libraryFuzzImage (1, { Bytes (1, 0x41) }),
        libraryFuzzImage (3, {}),
        libraryFuzzImage (1, { libraryEntry (std::string (300, 'n'), pattern (40, 3)) }),
        libraryFuzzImage (1, { libraryEntry ("Caf\xc3\xa9 \xe9  ", pattern (329, 4)) }),
        libraryFuzzImage (1, { pattern (299, 5) }),
        kept,
    };
}

/** The name the list shows: of the first 256 bytes of an entry of at least
    300, those from 14 to 127, without the spaces at the end. */
std::u32string libraryFuzzPlainName (const juce::MemoryBlock& entry)
{
    if (entry.getSize() < 300)
        return {};

    auto name = PlainReading::characters (static_cast<const uint8_t*> (entry.getData()), 256, [] (uint8_t b)
                                          { return b >= 14 && b <= 127; });

    while (! name.empty() && name.back() == U' ')
        name.pop_back();

    return name;
}

bool libraryFuzzSameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return a.getSize() == b.getSize() && (a.isEmpty() || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
}
} // namespace

TAMRO_FUZZ_TARGET (library_reader, libraryReaderSeeds)
{
    const auto entries = ArrangementLibrary::read (data, size);
    const auto kept = LibraryRecovery::read (data, size);
    FUZZ_CHECK (kept.has_value() == entries.has_value());

    if (! entries)
        return;

    // A recovery's list is the library its bytes hold; kept again, it comes
    // back as it was (or, too large to keep its empty entries in place,
    // written as any library file), with its base or without one, never
    // with another.
    FUZZ_CHECK (kept->list == *entries);
    const auto keptAgain = LibraryRecovery::write (kept->list, kept->base);
    const auto keptBack = LibraryRecovery::read (keptAgain.getData(), keptAgain.getSize());
    FUZZ_CHECK (keptBack.has_value());
    FUZZ_CHECK (keptBack->list == kept->list || keptAgain == ArrangementLibrary::write (kept->list));
    FUZZ_CHECK (! keptBack->base.has_value() || keptBack->base == kept->base);

    FUZZ_CHECK (! entries->empty() && (int64_t) entries->size() <= ArrangementLibrary::maxEntries);

    for (const auto& entry : *entries)
    {
        FUZZ_CHECK ((int64_t) entry.getSize() <= ArrangementLibrary::maxEntryBytes);

        const auto name = LibraryEntry::entryName (entry);
        const auto payload = LibraryEntry::entryPayload (entry);
        FUZZ_CHECK (PlainReading::sameText (name, libraryFuzzPlainName (entry)));
        FUZZ_CHECK (payload.getSize() == (entry.getSize() > LibraryEntry::headerSize ? entry.getSize() - LibraryEntry::headerSize : 0));

        // RENAME with the name shown keeps the name and every byte after
        // the name field (the header and the start of the payload are
        // enough to show it, and cheaper than a whole entry of megabytes).
        juce::MemoryBlock renamed (entry.getData(), juce::jmin (entry.getSize(), LibraryEntry::headerSize + 16));
        LibraryEntry::rename (renamed, name);
        FUZZ_CHECK (LibraryEntry::entryName (renamed) == name);
        FUZZ_CHECK (renamed.getSize() < LibraryEntry::headerSize
                    || std::memcmp (renamed.begin() + LibraryEntry::nameBytes, entry.begin() + LibraryEntry::nameBytes, renamed.getSize() - LibraryEntry::nameBytes) == 0);
    }

    // Whatever was taken can be saved, and the saved file reads back as the
    // same list: the writer never makes a file the reader rejects.
    const auto image = ArrangementLibrary::write (*entries);
    FUZZ_CHECK ((int64_t) image.getSize() == ArrangementLibrary::writtenSize (*entries));
    FUZZ_CHECK ((int64_t) image.getSize() <= ArrangementLibrary::maxBytes);

    const auto again = ArrangementLibrary::read (image.getData(), image.getSize());
    FUZZ_CHECK (again.has_value() && again->size() == entries->size());
    FUZZ_CHECK (libraryFuzzSameBytes (ArrangementLibrary::write (*again), image));

    // The entries with bytes keep their order; the empty ones gather at the
    // end.
    size_t next = 0;

    for (const auto& entry : *entries)
        if (! entry.isEmpty())
            FUZZ_CHECK (libraryFuzzSameBytes ((*again)[next++], entry));

    for (; next < again->size(); ++next)
        FUZZ_CHECK ((*again)[next].isEmpty());
}
