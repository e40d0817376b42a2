/*
 * Tests how the plugin bank turns into host state and back. A bank chunk is a 27-byte
 * name-and-version header followed by 64 records of 300 bytes, 19,227 bytes in all. An arrangement
 * chunk is a 29-byte header followed by one 300-byte record, 329 bytes in all. The fixture builds
 * a parameter table and fills the bank from the factory data, and the ArrangementBytes helpers
 * build headers, records and patterned content. The tests show that restoring compares only the
 * name part of the header, replaces just a prefix when the content is short, and ignores anything
 * past 64 records. Foreign, truncated, null or non-positive input is rejected and leaves the bank
 * unchanged.
 */
#include "engine/ArrangementChunk.h"
#include "engine/ArrangementBankChunk.h"
#include "engine/PlugBank.h"
#include "params/ParameterTable.h"
#include "tests/support/ArrangementBytes.h"

#include <gtest/gtest.h>

#include <climits>

using namespace ArrangementBytes;

namespace
{
struct ArrangementChunkTest : ::testing::Test
{
    ArrangementChunkTest()
    {
        table.build();
        // Tests that compare the bank with its earlier bytes compare with this factory fill.
        bank.applyFactoryFill();
    }

    Bytes bankState() const
    {
        juce::MemoryBlock state;
        // The header and the bank are appended after whatever the block already holds, as the next
        // test shows.
        bank.appendBankChunk (state);
        return bytesOf (state);
    }

    ParameterTable table;
    PlugBank bank;
};

// a is taken by value, so the copy is extended and returned and the caller's header is left as it
// was.
Bytes concatenated (Bytes a, const Bytes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}
} // namespace

//==============================================================================
TEST_F (ArrangementChunkTest, BankStateIsTheHeaderThenTheSixtyFourRecords)
{
    const auto content = pattern (19200, 1);
    // 19227 covers the 27-byte header plus the 19,200 bytes of content.
    ASSERT_TRUE (bank.restoreBankChunk (bankChunk (content).data(), 19227));

    Bytes expected { 'T', 'a', 'm', 'r', 'o', '_', 'P', 'l', 'u', 'g', 'i', 'n', '_', 'B', 'a', 'n', 'k',
                     'V', 'e', 'r', 's', 'i', 'o', 'n', '1', '0', '0' };
    expected.insert (expected.end(), content.begin(), content.end());

    EXPECT_EQ (bankState(), expected);
    // 19227 is 27 plus 64 times 300.
    EXPECT_EQ (ArrangementBankChunk::size, 19227u);
}

TEST_F (ArrangementChunkTest, BankStateIsAppendedToWhatTheBlockHolds)
{
    // Two bytes already sit in the block, to show that appending keeps them.
    juce::MemoryBlock state ("xy", 2);
    bank.appendBankChunk (state);

    const auto bytes = bytesOf (state);
    ASSERT_EQ (bytes.size(), 2u + 19227u);
    EXPECT_EQ (Bytes (bytes.begin() + 2, bytes.end()), bankChunk (bytesOf (bank.getBank())));
}

TEST_F (ArrangementChunkTest, CurrentProgramStateIsTheHeaderThenTheBuiltRecord)
{
    // Right after construction: the current values under record 0's name,
    // with record 0's carried bytes.
    for (int c = 0; c < 16; ++c)
        table.setValue (c * 16 + 11, 1);

    juce::MemoryBlock state;
    // Index 0 picks the bank record whose name and carried bytes go into the built record; its
    // values come from the table.
    bank.appendArrangementChunk (state, table, 0);

    Arrangement expected;
    // "EDM" is record 0's name in the factory fill.
    expected.name = "EDM";
    expected.programs.fill (1);
    expected.multi = 1;
    expected.playingMode = 1;
    expected.aux1Override = 1;
    expected.aux2Override = 1;

    Bytes header { 'T', 'a', 'm', 'r', 'o', 'P', 'l', 'u', 'g', 'i', 'n', 'S', 'e', 't', 't', 'i', 'n', 'g', 's',
                   'V', 'e', 'r', 's', 'i', 'o', 'n', '1', '0', '0' };

    EXPECT_EQ (bytesOf (state), concatenated (header, record (expected, true)));
    EXPECT_EQ (ArrangementChunk::size, 329u);
    // Building the chunk also keeps the built record as the bank's current record.
    EXPECT_EQ (bytesOf (bank.getCurrentRecord()), record (expected, true));
}

//==============================================================================
TEST_F (ArrangementChunkTest, WholeBankStateReplacesEveryRecord)
{
    for (const std::string version : { "Version100", "Version999" })
    {
        // The version's last character seeds the pattern, so each pass writes different content;
        // Version999 is accepted like Version100.
        const auto content = pattern (19200, version.back());
        const auto chunk = bankChunk (content, version);

        EXPECT_TRUE (bank.restoreBankChunk (chunk.data(), (int) chunk.size())) << version;
        EXPECT_EQ (bytesOf (bank.getBank()), content) << version;
    }
}

TEST_F (ArrangementChunkTest, ShortBankStateReplacesOnlyWhatItHolds)
{
    const auto before = bytesOf (bank.getBank());
    const auto content = pattern (450, 9);
    const auto chunk = bankChunk (content);

    EXPECT_TRUE (bank.restoreBankChunk (chunk.data(), (int) chunk.size()));

    auto expected = before;
    // Only the first 450 bytes, one and a half records, change; the rest of the factory fill
    // stays.
    std::copy (content.begin(), content.end(), expected.begin());
    EXPECT_EQ (bytesOf (bank.getBank()), expected);
}

TEST_F (ArrangementChunkTest, ForeignOrTruncatedBankStateIsIgnored)
{
    const auto before = bytesOf (bank.getBank());
    const auto good = bankChunk (pattern (19200, 4));
    // exactCopy gives buffers exactly 20 and 26 bytes long, so any read past them falls outside
    // the allocation.
    const auto header20 = exactCopy (Bytes (good.begin(), good.begin() + 20));
    const auto header26 = exactCopy (Bytes (good.begin(), good.begin() + 26));

    auto otherName = good;
    // Index 16 is the last byte of the bank name, and index 0 made lower-case shows the comparison
    // is case-sensitive.
    otherName[16] = 'x';
    auto otherCase = good;
    otherCase[0] = 't';
    const auto arrangement = arrangementChunk (pattern (300, 1));

    struct Case
    {
        const char* what;
        const void* data;
        int size;
    };

    // The cases cover headers shorter than 27 bytes, a name mismatch, null data with a plausible
    // size, and sizes of -1 and 0.
    const std::vector<Case> cases {
        { "20 bytes of a good header", header20.get(), 20 },
        { "26 bytes", header26.get(), 26 },
        { "another name part", otherName.data(), (int) otherName.size() },
        { "another case", otherCase.data(), (int) otherCase.size() },
        { "the arrangement header", arrangement.data(), (int) arrangement.size() },
        { "no data", nullptr, 19227 },
        { "a negative size", good.data(), -1 },
        { "zero bytes", good.data(), 0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_FALSE (bank.restoreBankChunk (c.data, c.size)) << c.what;
        EXPECT_EQ (bytesOf (bank.getBank()), before) << c.what;
    }

    // The header alone is a bank state of nothing: accepted, changes nothing.
    EXPECT_TRUE (bank.restoreBankChunk (good.data(), 27));
    EXPECT_EQ (bytesOf (bank.getBank()), before);
}

TEST_F (ArrangementChunkTest, OversizedBankStateKeepsOnlySixtyFourRecords)
{
    // Whatever size a host claims, nothing past the 64th record is read or
    // kept: the buffer below ends at 19,227 bytes (the sanitiser build
    // catches any read beyond it), and the bank does not grow.
    const auto content = pattern (19200, 6);
    const auto chunk = exactCopy (bankChunk (content));

    // The claims are one byte over, 64 more records' worth, and INT_MAX; each restores exactly the
    // 19,200 bytes.
    for (int claimed : { 19228, 19227 + 300 * 64, INT_MAX })
    {
        // A default-constructed bank has no factory fill, so it holds only what the restore
        // writes.
        PlugBank fresh;
        EXPECT_TRUE (fresh.restoreBankChunk (chunk.get(), claimed)) << claimed;
        EXPECT_EQ (bytesOf (fresh.getBank()), content) << claimed;
    }
}

TEST_F (ArrangementChunkTest, ShortStateOnAnEmptyBankLeavesItShort)
{
    PlugBank fresh;
    const auto chunk = bankChunk (pattern (450, 2));

    EXPECT_TRUE (fresh.restoreBankChunk (chunk.data(), (int) chunk.size()));
    // On an empty bank, 450 bytes leave it 450 long: record 0 whole and record 1 only half there,
    // so record 1's name reads empty.
    EXPECT_EQ (fresh.getBank().getSize(), 450u);
    EXPECT_FALSE (fresh.holdsWholeBank());
    EXPECT_EQ (fresh.getName (1), juce::String()); // record 1 is not whole

    // Saving such a bank still gives a whole chunk, zero where nothing was.
    juce::MemoryBlock state;
    fresh.appendBankChunk (state);
    auto expected = pattern (450, 2);
    // Zero-padding to 19,200 gives what appendBankChunk writes for a short bank.
    expected.resize (19200, 0);
    EXPECT_EQ (bytesOf (state), bankChunk (expected));
}

//==============================================================================
TEST_F (ArrangementChunkTest, BankStateRoundTripsUnchanged)
{
    // bank -> state -> bank
    const auto content = pattern (19200, 12);
    // The result is not checked here; the first test already shows this content is accepted.
    bank.restoreBankChunk (bankChunk (content).data(), 19227);

    const auto state = bankState();
    PlugBank other;
    ASSERT_TRUE (other.restoreBankChunk (state.data(), (int) state.size()));
    EXPECT_EQ (bytesOf (other.getBank()), content);

    // state -> bank -> state
    const auto given = bankChunk (pattern (19200, 13));
    PlugBank third;
    ASSERT_TRUE (third.restoreBankChunk (given.data(), (int) given.size()));
    juce::MemoryBlock back;
    third.appendBankChunk (back);
    // State in, state out: header and content come back unchanged.
    EXPECT_EQ (bytesOf (back), given);
}

//==============================================================================
TEST_F (ArrangementChunkTest, CurrentProgramStateIsAppliedWhenWhole)
{
    Arrangement a;
    a.name = "From The Host";
    // Programs 4000 to 4015 are meant to land in rows 11, 27, and so on up to 251.
    for (int c = 0; c < 16; ++c)
        a.programs[(size_t) c] = 4000 + c;
    a.multi = 77;
    a.playingMode = 2;
    a.aux1Override = 5;
    a.aux2Override = 6;
    const auto rec = record (a, true);
    const auto bankBefore = bytesOf (bank.getBank());

    const auto chunk = arrangementChunk (rec);
    ASSERT_EQ (chunk.size(), 329u);

    const auto shortChunk = exactCopy (Bytes (chunk.begin(), chunk.end() - 1));
    // One byte short of 329 is rejected, and row 11 keeps 0.
    EXPECT_FALSE (bank.applyArrangementChunk (shortChunk.get(), 328, table));
    EXPECT_EQ (table.value (11), 0);

    EXPECT_TRUE (bank.applyArrangementChunk (chunk.data(), 329, table));
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ (table.value (c * 16 + 11), 4000 + c);
    // multi lands in row 2304 and playingMode in row 2305.
    EXPECT_EQ (table.value (2304), 77);
    EXPECT_EQ (table.value (2305), 2);
    EXPECT_EQ (bytesOf (bank.getCurrentRecord()), rec);
    // Applying changes the table and the current record but none of the 64 bank records.
    EXPECT_EQ (bytesOf (bank.getBank()), bankBefore);
}

TEST_F (ArrangementChunkTest, ForeignCurrentProgramStateIsIgnored)
{
    const auto rec = record (rock(), true);
    auto veyra = arrangementChunk (rec);
    // "Veyra" overwrites the first 5 name bytes. Offset 19 is where the version follows the
    // 19-byte name.
    std::copy_n ("Veyra", 5, veyra.begin());
    auto versionOnly = arrangementChunk (rec);
    std::copy_n ("Version999", 10, versionOnly.begin() + 19);

    EXPECT_FALSE (bank.applyArrangementChunk (veyra.data(), 329, table));
    EXPECT_FALSE (bank.applyArrangementChunk (nullptr, 329, table));
    EXPECT_FALSE (bank.applyArrangementChunk (veyra.data(), -329, table));
    const auto bankBytes = bankChunk (pattern (19200, 1));
    // A whole bank chunk is rejected here too.
    EXPECT_FALSE (bank.applyArrangementChunk (bankBytes.data(), (int) bankBytes.size(), table));
    // After these rejections the current record is still empty.
    EXPECT_EQ (bank.getCurrentRecord().getSize(), 0u);
    EXPECT_EQ (table.value (11), 0);

    // Only the name part is compared.
    EXPECT_TRUE (bank.applyArrangementChunk (versionOnly.data(), 329, table));
    // Row 11 then holds 14, channel 0's program in the rock() record.
    EXPECT_EQ (table.value (11), 14);
}

TEST_F (ArrangementChunkTest, OversizedCurrentProgramStateReadsOnlyItsRecord)
{
    const auto rec = record (hipHop(), true);
    const auto chunk = exactCopy (arrangementChunk (rec));

    // With INT_MAX claimed, only the 329 bytes are read; the exact-size buffer puts anything
    // further outside the allocation.
    EXPECT_TRUE (bank.applyArrangementChunk (chunk.get(), INT_MAX, table));
    EXPECT_EQ (bytesOf (bank.getCurrentRecord()), rec);
    // 54 is channel 0's program in the hipHop() record.
    EXPECT_EQ (table.value (11), 54);
}

TEST_F (ArrangementChunkTest, CurrentProgramStateRoundTripsUnchanged)
{
    // set then get: a record whose values lie in their rows' ranges, stored
    // under the current arrangement's name, comes back byte for byte.
    Arrangement a;
    a.name = "Keep Me";
    for (int c = 0; c < 16; ++c)
        a.programs[(size_t) c] = 8191 - c;
    a.multi = 12;
    a.playingMode = 1;
    a.aux1Override = 2048;
    a.aux1OverrideOn = 1;
    a.aux1OverrideMod = 250;
    a.aux2Override = 99;
    a.aux2OverrideOn = 1;
    a.aux2OverrideMod = 1;
    auto rec = record (a, false);
    const auto carried = pattern (233, 21);
    // Offset 67 plus 233 bytes reaches the record's 300th byte, so the pattern replaces everything
    // from 67 to the end.
    std::copy (carried.begin(), carried.end(), rec.begin() + 67);

    // Record 7 gets the chunk's name, so building with index 7 writes "Keep Me" back.
    bank.setName (7, "Keep Me");
    const auto chunk = arrangementChunk (rec);
    ASSERT_TRUE (bank.applyArrangementChunk (chunk.data(), (int) chunk.size(), table));

    juce::MemoryBlock state;
    bank.appendArrangementChunk (state, table, 7);
    // Values went through the table and still come back byte for byte with the carried bytes from
    // the applied chunk.
    EXPECT_EQ (bytesOf (state), chunk);
}
