/*
 * Checks library entries laid out as a 300-byte header whose first 256 bytes hold the name,
 * followed by the payload. create writes the name and zeroes the rest of the header; entryName
 * reads the name back, dropping trailing spaces and characters outside 14..127 but keeping leading
 * spaces; entryPayload returns everything after byte 300. An entry shorter than 300 bytes has no
 * name and an empty payload.
 */
#include "library/LibraryEntry.h"
#include "support/ArrangementBytes.h"

#include <gtest/gtest.h>

namespace
{
using ArrangementBytes::Bytes;

juce::String libraryEntryRepeated (const char* text, int times)
{
    return juce::String::repeatedString (text, times);
}
} // namespace

TEST (LibraryEntry, CreatedEntriesHoldTheNameBytesThenThePayload)
{
    const auto payload = ArrangementBytes::pattern (329, 3);
    const auto entry = ArrangementBytes::bytesOf (LibraryEntry::create ("Pad 1", ArrangementBytes::blockOf (payload)));
    EXPECT_EQ (entry, ArrangementBytes::libraryEntry ("Pad 1", payload));

    // A long name keeps its first 256 characters; bytes 256..299 stay zero.
    const auto longEntry = ArrangementBytes::bytesOf (LibraryEntry::create (libraryEntryRepeated ("n", 300), {}));
    EXPECT_EQ (longEntry, ArrangementBytes::libraryEntry (std::string (256, 'n'), {}));
}

TEST (LibraryEntry, NamesAsShown)
{
    struct Case
    {
        juce::String typed;
        juce::String shown;
    };
    const Case cases[] {
        { "EDM", "EDM" },
        { libraryEntryRepeated ("x", 300), libraryEntryRepeated ("x", 256) },
        // Stored as its low 8 bits (233), which are outside 14..127.
        { juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 Bar")), "Caf Bar" },
        { "Pad 1   ", "Pad 1" },
        { "  Lead", "  Lead" },
        { "Tab\there", "Tabhere" },
        // 0x141 keeps 0x41 ('A') as its low 8 bits.
        { juce::String::charToString ((juce::juce_wchar) 0x141), "A" },
        { "", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (LibraryEntry::entryName (LibraryEntry::create (c.typed, {})), c.shown) << c.typed;
}

TEST (LibraryEntry, EntriesReadFromAFileOfAnyLength)
{
    struct Case
    {
        size_t size;
        bool named;
        size_t payloadSize;
    };
    const Case cases[] {
        { 0, false, 0 },
        { 12, false, 0 },
        { 299, false, 0 },
        { 300, true, 0 },
        { 301, true, 1 },
        { 629, true, 329 },
    };

    for (const auto& c : cases)
    {
        auto bytes = ArrangementBytes::pattern (c.size, 4);
        // Only the name area becomes 'q', so any payload past byte 300 keeps its pattern bytes to
        // compare against.
        std::fill (bytes.begin(), bytes.begin() + (long) std::min<size_t> (c.size, 256), (uint8_t) 'q');
        const auto entry = ArrangementBytes::blockOf (bytes);

        EXPECT_EQ (LibraryEntry::entryName (entry), c.named ? libraryEntryRepeated ("q", 256) : juce::String()) << c.size;

        const auto payload = LibraryEntry::entryPayload (entry);
        ASSERT_EQ (payload.getSize(), c.payloadSize) << c.size;
        if (c.payloadSize > 0)
        {
            EXPECT_EQ (ArrangementBytes::bytesOf (payload), Bytes (bytes.begin() + 300, bytes.end()));
        }
    }
}
