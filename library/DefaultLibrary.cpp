/*
 * Builds the fallback library image once from the factory arrangements. Each becomes an entry
 * named after its arrangement, whose payload is a fixed header string followed by the
 * arrangement's record.
 */
#include "library/DefaultLibrary.h"

#include "engine/ArrangementRecord.h"
#include "engine/FactoryArrangement.h"
#include "library/ArrangementLibrary.h"
#include "library/LibraryEntry.h"

#include <cstring>

namespace
{
constexpr char defaultLibraryHeader[] = "VeyraPluginSettingsVersion100";

juce::MemoryBlock buildDefaultLibrary()
{
    ArrangementLibrary::Entries entries;

    for (const auto& arrangement : FactoryArrangement::examples())
    {
        auto record = arrangement.record();
        // The record's own name bytes are overwritten with '-'; the entry header carries the name
        // instead.
        std::memset (record.getData(), '-', (size_t) ArrangementRecord::nameLength);

        // Subtracting one leaves out the string's terminating zero.
        juce::MemoryBlock payload (defaultLibraryHeader, sizeof (defaultLibraryHeader) - 1);
        payload.append (record.getData(), record.getSize());
        entries.push_back (LibraryEntry::create (arrangement.name, payload));
    }

    return ArrangementLibrary::write (entries);
}
} // namespace

const juce::MemoryBlock& DefaultLibrary::image()
{
    static const juce::MemoryBlock built = buildDefaultLibrary();
    // Three 629-byte entries give 10 + 3 × (10 + 629) = 1927 bytes.
    jassert (built.getSize() == size);
    return built;
}
