/*
 * Checks the built-in arrangement records, and the factory bank built from them, against bytes
 * produced by ArrangementBytes. Each record is 300 bytes and a bank holds 64 of them, 19200 bytes
 * in all. PlugBank's factory fill exposes the record names as host program names and replaces any
 * bank loaded before.
 */
#include "engine/FactoryArrangement.h"
#include "engine/ArrangementBank.h"
#include "engine/PlugBank.h"
#include "tests/support/ArrangementBytes.h"

#include <gtest/gtest.h>

using namespace ArrangementBytes;

namespace
{
// Returns the record at index within a bank, bytes index*300 up to (index+1)*300; record 2, for
// example, spans bytes 600 to 899.
Bytes recordOf (const Bytes& bank, int index)
{
    return Bytes (bank.begin() + index * 300, bank.begin() + (index + 1) * 300);
}
} // namespace

TEST (FactoryArrangement, EachBuiltInRecordHasTheStoredBytes)
{
    const std::vector<std::pair<Bytes, Bytes>> cases {
        { bytesOf (FactoryArrangement::examples()[0].record()), record (edm(), true) },
        { bytesOf (FactoryArrangement::examples()[1].record()), record (hipHop(), true) },
        { bytesOf (FactoryArrangement::examples()[2].record()), record (rock(), true) },
        { bytesOf (FactoryArrangement::blank().record()), record (blank(), true) },
    };

    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ (cases[i].first, cases[i].second) << "arrangement " << i;
}

TEST (FactoryArrangement, BlankRecordMeansWhatItSays)
{
    // Read back from the bytes: multi 0, playing mode 0, AUX 2 override
    // 32512 with modulation 64, every channel on program 1.
    const auto bytes = bytesOf (FactoryArrangement::blank().record());

    // The name field is the first 24 bytes, all dashes.
    EXPECT_EQ (std::string (bytes.begin(), bytes.begin() + 24), std::string (24, '-'));
    // Bytes 24 to 55 hold sixteen two-byte big-endian program numbers, one per channel; the pair
    // 0x00, 0x01 reads as 1.
    for (size_t c = 0; c < 16; ++c)
        EXPECT_EQ (bytes[24 + 2 * c] * 256 + bytes[25 + 2 * c], 1);

    // These are the eleven bytes at 56 to 66, just after the channel programs.
    const Bytes globals (bytes.begin() + 56, bytes.begin() + 67);
    EXPECT_EQ (globals, (Bytes { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7F, 0x00, 0x00, 0x40 }));
}

TEST (FactoryArrangement, FillIsThreeExamplesThenSixtyOneBlanks)
{
    const auto bank = bytesOf (ArrangementBank::factoryFill());
    // 64 records of 300 bytes each.
    ASSERT_EQ (bank.size(), 19200u);

    EXPECT_EQ (recordOf (bank, 0), record (edm(), true));
    EXPECT_EQ (recordOf (bank, 1), record (hipHop(), true));
    EXPECT_EQ (recordOf (bank, 2), record (rock(), true));

    const auto blankRecord = record (blank(), true);
    for (int i = 3; i < 64; ++i)
        EXPECT_EQ (recordOf (bank, i), blankRecord) << "record " << i;
}

TEST (FactoryArrangement, FilledBankNamesTheHostPrograms)
{
    PlugBank plugBank;
    plugBank.applyFactoryFill();

    EXPECT_TRUE (plugBank.holdsWholeBank());
    // Names are padded with spaces to 24 characters: three letters plus 21 spaces.
    EXPECT_EQ (plugBank.getName (0), "EDM" + juce::String::repeatedString (" ", 21));
    EXPECT_EQ (plugBank.getName (1), "Hip Hop" + juce::String::repeatedString (" ", 17));
    EXPECT_EQ (plugBank.getName (2), "Rock" + juce::String::repeatedString (" ", 20));

    for (int i = 3; i < 64; ++i)
        EXPECT_EQ (plugBank.getName (i), juce::String::repeatedString ("-", 24)) << "record " << i;
}

TEST (FactoryArrangement, FillReplacesWhateverTheBankHeld)
{
    PlugBank plugBank;
    const auto foreign = bankChunk (pattern (19200, 5));
    // Loads a whole foreign bank first, so the fill must overwrite all 19200 bytes.
    ASSERT_TRUE (plugBank.restoreBankChunk (foreign.data(), (int) foreign.size()));

    plugBank.applyFactoryFill();

    EXPECT_EQ (bytesOf (plugBank.getBank()), bytesOf (ArrangementBank::factoryFill()));
}
