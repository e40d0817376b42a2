/*
 * Checks the byte image of an arrangement library: a count field, then a length field and the
 * bytes of each non-empty entry, every field in the ten-byte LibraryCount encoding. Helpers build
 * images from written entries or by hand from count and length fields alone, and read them back
 * through an exact-size copy. The tests pin down the field encoding, round trips, the byte layout,
 * how short images are filled out with empty or zero-filled entries, which images read refuses,
 * and that the caps on entry count, entry size and total size can each be reached but not passed.
 */
#include "library/ArrangementLibrary.h"
#include "library/DefaultLibrary.h"
#include "library/LibraryCount.h"
#include "support/ArrangementBytes.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using ArrangementBytes::Bytes;
using Entries = ArrangementLibrary::Entries;

Bytes arrangementLibraryImage (const Entries& entries)
{
    return ArrangementBytes::bytesOf (ArrangementLibrary::write (entries));
}

std::optional<Entries> arrangementLibraryRead (const Bytes& image)
{
    // An exact-size copy, so the sanitizer build catches a read past the end.
    const auto copy = ArrangementBytes::exactCopy (image);
    return ArrangementLibrary::read (copy.get(), image.size());
}

// One count or length field holding value cut to 32 bits, so a test can put -1 or a value past a
// cap where the library would read it.
Bytes arrangementLibraryField (int64_t value)
{
    Bytes field (LibraryCount::size, 0);
    LibraryCount::write (field.data(), (int32_t) value);
    return field;
}

// An entry of size bytes from ArrangementBytes::pattern (size, seed), the same bytes the layout
// test expects to follow its length field.
juce::MemoryBlock arrangementLibraryEntryOf (size_t size, int seed)
{
    return ArrangementBytes::blockOf (ArrangementBytes::pattern (size, seed));
}

void arrangementLibraryAppend (Bytes& image, const Bytes& more)
{
    image.insert (image.end(), more.begin(), more.end());
}

/** A count field, then entries of these lengths (zero bytes), the last one
    given by its length field alone, so that it runs past the end. */
Bytes arrangementLibraryOfLengths (int64_t count, std::initializer_list<int64_t> lengths)
{
    auto image = arrangementLibraryField (count);
    size_t i = 0;

    for (auto length : lengths)
    {
        arrangementLibraryAppend (image, arrangementLibraryField (length));
        // Only the entries before the last get their zero bytes; the last stops after its length
        // field. Example: lengths {1, 5} give the count, length 1, one zero byte, then length 5
        // and nothing more.
        if (++i < lengths.size())
            image.resize (image.size() + (size_t) length, 0);
    }

    // Read refuses any image under twelve bytes (the 11-byte case), so padding keeps each
    // rejection case about its count or lengths rather than its size.
    if (image.size() < 12)
        image.resize (12, 0);

    return image;
}
} // namespace

// Fields hold seven bits per byte, lowest group first, with every unused byte zero: 629 = 117 +
// 4*128 gives 0x75, 0x04, and 20000 = 32 + 28*128 + 1*16384 gives 0x20, 0x1C, 0x01.
TEST (ArrangementLibraryCount, FieldsAsStored)
{
    struct Case
    {
        int64_t value;
        std::array<uint8_t, 10> field;
    };
    const Case cases[] {
        { 0, {} },
        { 629, { 0x75, 0x04 } },
        { 20000, { 0x20, 0x1C, 0x01 } },
        { 2147483647, { 0x7F, 0x7F, 0x7F, 0x7F, 0x07 } },
    };

    for (const auto& c : cases)
    {
        std::array<uint8_t, 10> written;
        // Filling with 0xAA first shows that write sets all ten bytes, not only the ones the value
        // needs.
        written.fill (0xAA);
        LibraryCount::write (written.data(), (int32_t) c.value);
        EXPECT_EQ (written, c.field) << c.value;
        EXPECT_EQ (LibraryCount::read (c.field.data()), c.value) << c.value;
    }
}

TEST (ArrangementLibraryCount, FieldsWrittenElsewhereReadAsSignedSums)
{
    // Bytes count as signed 8-bit numbers, the sum wraps to 32 bits and
    // bytes 5..9 never count.
    struct Case
    {
        std::array<uint8_t, 10> field;
        int32_t value;
    };
    // Byte i is weighted by 128 to the power i: 0x08 in byte 4 gives 8 * 2^28 = 2^31, which wraps
    // to INT32_MIN, and 0x7F there gives 127 * 2^28, which keeps only 0xF0000000.
    const Case cases[] {
        { { 0xFF }, -1 },
        { { 0x80 }, -128 },
        { { 0x00, 0x80 }, -128 * 128 },
        { { 0x00, 0x00, 0x00, 0x00, 0x08 }, INT32_MIN },
        { { 0x00, 0x00, 0x00, 0x00, 0x7F }, (int32_t) 0xF0000000 },
        { { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }, -1 - 128 - 16384 - 2097152 - 268435456 },
        { { 0x01, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }, 1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (LibraryCount::read (c.field.data()), c.value) << (int) c.field[0] << " " << (int) c.field[4];
}

// Reading a written image and writing it again must give the same bytes, and the entries read must
// be the non-empty ones in order followed by as many empty ones as were dropped.
TEST (ArrangementLibrary, WrittenLibrariesReadBackAndWriteTheSameImage)
{
    const Entries libraries[] {
        { arrangementLibraryEntryOf (629, 1) },
        { arrangementLibraryEntryOf (629, 1), arrangementLibraryEntryOf (20000, 2), arrangementLibraryEntryOf (12, 3), arrangementLibraryEntryOf (300, 4) },
        // Empty entries are counted but not stored: they come back at the end.
        { {}, arrangementLibraryEntryOf (629, 5), {}, arrangementLibraryEntryOf (1, 6) },
        // Empty entries only: two zero bytes make the image long enough
        // to be read back.
        { {} },
        { {}, {}, {} },
    };

    for (const auto& library : libraries)
    {
        const auto image = arrangementLibraryImage (library);
        const auto read = arrangementLibraryRead (image);
        ASSERT_TRUE (read.has_value());
        EXPECT_EQ (arrangementLibraryImage (*read), image);

        // Example: {empty, A, empty, B} is expected back as {A, B, empty, empty}, since only the
        // count keeps the empty entries.
        Entries expected;
        for (const auto& entry : library)
            if (! entry.isEmpty())
                expected.push_back (entry);
        expected.resize (library.size());
        EXPECT_EQ (*read, expected);
    }
}

// The count of 3 covers all three entries, but the empty one adds no length field and no bytes, so
// the image is 10 + 10 + 20000 + 10 + 3 bytes.
TEST (ArrangementLibrary, LayoutOfAnImage)
{
    const Entries library { arrangementLibraryEntryOf (20000, 7), {}, arrangementLibraryEntryOf (3, 8) };

    Bytes expected { 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    arrangementLibraryAppend (expected, { 0x20, 0x1C, 0x01, 0, 0, 0, 0, 0, 0, 0 });
    arrangementLibraryAppend (expected, ArrangementBytes::pattern (20000, 7));
    arrangementLibraryAppend (expected, { 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    arrangementLibraryAppend (expected, ArrangementBytes::pattern (3, 8));

    EXPECT_EQ (arrangementLibraryImage (library), expected);
    // An empty list writes nothing at all, not even a count of zero.
    EXPECT_TRUE (ArrangementLibrary::write ({}).isEmpty());
}

TEST (ArrangementLibrary, ShortImagesKeepEveryCountedEntry)
{
    // Count 5, then three whole entries: two empty ones follow.
    auto fiveOfThree = arrangementLibraryField (5);
    for (int i = 0; i < 3; ++i)
    {
        arrangementLibraryAppend (fiveOfThree, arrangementLibraryField (4));
        arrangementLibraryAppend (fiveOfThree, ArrangementBytes::pattern (4, i));
    }

    // Each whole entry costs a 10-byte length field plus 4 data bytes; read fills in the two
    // counted entries the image lacks as empty ones instead of refusing it.
    auto fives = arrangementLibraryRead (fiveOfThree);
    ASSERT_TRUE (fives.has_value());
    ASSERT_EQ (fives->size(), 5u);
    EXPECT_EQ ((*fives)[2], arrangementLibraryEntryOf (4, 2));
    EXPECT_TRUE ((*fives)[3].isEmpty());
    EXPECT_TRUE ((*fives)[4].isEmpty());

    // The last entry is cut short: it keeps its length, zero-filled.
    auto truncated = arrangementLibraryField (2);
    arrangementLibraryAppend (truncated, arrangementLibraryField (4));
    arrangementLibraryAppend (truncated, ArrangementBytes::pattern (4, 9));
    arrangementLibraryAppend (truncated, arrangementLibraryField (629));
    arrangementLibraryAppend (truncated, { 'a', 'b', 'c' });

    // The second entry claims 629 bytes but only 3 follow, so it reads as 'a', 'b', 'c' and then
    // 626 zero bytes.
    auto cut = arrangementLibraryRead (truncated);
    ASSERT_TRUE (cut.has_value());
    ASSERT_EQ (cut->size(), 2u);
    auto expected = Bytes (629, 0);
    expected[0] = 'a';
    expected[1] = 'b';
    expected[2] = 'c';
    EXPECT_EQ (ArrangementBytes::bytesOf ((*cut)[1]), expected);

    // A length field cut short counts as no field: an empty entry.
    auto cutField = arrangementLibraryField (2);
    arrangementLibraryAppend (cutField, arrangementLibraryField (1));
    arrangementLibraryAppend (cutField, { 0x42 });
    // Four bytes are fewer than the ten a length field takes.
    arrangementLibraryAppend (cutField, { 0x05, 0, 0, 0 });

    auto fields = arrangementLibraryRead (cutField);
    ASSERT_TRUE (fields.has_value());
    ASSERT_EQ (fields->size(), 2u);
    EXPECT_EQ (ArrangementBytes::bytesOf ((*fields)[0]), Bytes { 0x42 });
    EXPECT_TRUE ((*fields)[1].isEmpty());
}

// Each image is otherwise readable, so read returning nothing comes from the named cause alone.
TEST (ArrangementLibrary, RejectedImages)
{
    const auto maxEntry = ArrangementLibrary::maxEntryBytes;

    struct Case
    {
        const char* what;
        Bytes image;
    };
    const Case cases[] {
        { "11 bytes", Bytes { 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "count 0", arrangementLibraryOfLengths (0, { 5 }) },
        { "negative count", arrangementLibraryOfLengths (-1, {}) },
        { "top bits set in the count", Bytes { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0 } },
        { "too many entries", arrangementLibraryOfLengths (ArrangementLibrary::maxEntries + 1, {}) },
        { "too long an entry", arrangementLibraryOfLengths (1, { maxEntry + 1 }) },
        { "a later entry too long", arrangementLibraryOfLengths (2, { 1, maxEntry + 1 }) },
        { "too large once zero-filled", arrangementLibraryOfLengths (4, { maxEntry, maxEntry, maxEntry, maxEntry }) },
        { "too large an image", []
          {
              // A count of 1 and a length of 5, then zeros up to one byte past maxBytes, so only
              // the image's size breaks a cap.
              auto image = arrangementLibraryField (1);
              arrangementLibraryAppend (image, arrangementLibraryField (5));
              image.resize ((size_t) ArrangementLibrary::maxBytes + 1, 0);
              return image;
          }() },
    };

    for (const auto& c : cases)
        EXPECT_FALSE (arrangementLibraryRead (c.image).has_value()) << c.what;
}

TEST (ArrangementLibrary, ImagesAtTheCapsAreRead)
{
    const auto maxEntry = ArrangementLibrary::maxEntryBytes;

    // Twelve bytes hold only the count, so every one of the maxEntries entries comes back empty.
    auto most = arrangementLibraryField (ArrangementLibrary::maxEntries);
    most.resize (12, 0);
    const auto mostEntries = arrangementLibraryRead (most);
    ASSERT_TRUE (mostEntries.has_value());
    EXPECT_EQ ((int64_t) mostEntries->size(), ArrangementLibrary::maxEntries);

    // Three entries of the largest size and one that fills the written form
    // to the byte.
    const auto rest = ArrangementLibrary::maxBytes - 10 - 3 * (10 + maxEntry) - 10;
    // rest subtracts the count field, three length fields with their full entries, and the last
    // entry's own length field, so the zero-filled last entry ends the written form exactly at
    // maxBytes.
    const auto largest = arrangementLibraryOfLengths (4, { maxEntry, maxEntry, maxEntry, rest });
    const auto largestEntries = arrangementLibraryRead (largest);
    ASSERT_TRUE (largestEntries.has_value());
    EXPECT_EQ (ArrangementLibrary::writtenSize (*largestEntries), ArrangementLibrary::maxBytes);
    EXPECT_EQ ((int64_t) (*largestEntries)[0].getSize(), maxEntry);
}

// canAdd refuses an entry longer than maxEntryBytes, one past maxEntries, and one whose length
// field and bytes would push writtenSize past maxBytes.
TEST (ArrangementLibrary, AddingStopsAtEveryCap)
{
    EXPECT_TRUE (ArrangementLibrary::canAdd ({}, (size_t) ArrangementLibrary::maxEntryBytes));
    EXPECT_FALSE (ArrangementLibrary::canAdd ({}, (size_t) ArrangementLibrary::maxEntryBytes + 1));

    const Entries full ((size_t) ArrangementLibrary::maxEntries);
    EXPECT_FALSE (ArrangementLibrary::canAdd (full, 629));
    EXPECT_TRUE (ArrangementLibrary::canAdd (Entries ((size_t) ArrangementLibrary::maxEntries - 1), 629));

    const auto big = ArrangementLibrary::maxEntryBytes;
    Entries nearlyFull (3, juce::MemoryBlock ((size_t) big, true));
    // The 10 is the new entry's own length field; room is the largest entry that still fits.
    const auto room = ArrangementLibrary::maxBytes - ArrangementLibrary::writtenSize (nearlyFull) - 10;
    EXPECT_TRUE (ArrangementLibrary::canAdd (nearlyFull, (size_t) room));
    EXPECT_FALSE (ArrangementLibrary::canAdd (nearlyFull, (size_t) room + 1));
}

// The built-in default library must match the expected 1927-byte layout byte for byte.
TEST (ArrangementLibraryDefault, MatchesTheStoredLayout)
{
    const auto expected = ArrangementBytes::defaultLibrary();
    ASSERT_EQ (expected.size(), 1927u);
    EXPECT_EQ (ArrangementBytes::bytesOf (DefaultLibrary::image()), expected);
}
