/*
 * Exercises PlugBank, a bank of 64 records of 300 bytes each (19200 in all). Bytes 0 to 23 hold a
 * name, bytes 24 to 66 the sixteen program rows and eight global rows, and bytes 67 onward are
 * carried through untouched. setName and getName convert between strings and the name bytes, and
 * setRecord and getRecord copy whole slots. applyRecord writes a record's values into a
 * ParameterTable within each row's range and keeps the record as the current one; buildRecord does
 * the reverse, taking carried bytes from the current record or from the bank. The last test runs
 * host-thread chunk restores and saves against message-thread stores and reads.
 */
#include "engine/PlugBank.h"
#include "params/ParameterTable.h"
#include "tests/support/ArrangementBytes.h"
#include "tests/support/ParameterRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <map>
#include <thread>

using namespace ArrangementBytes;

namespace
{
struct PlugBankTest : ::testing::Test
{
    PlugBankTest()
    {
        // The table is built before anything reads rows from it, and the bank gets its factory
        // records, so slots such as 1 and 2 hold known arrangements and others the blank one.
        table.build();
        bank.applyFactoryFill();
    }

    Bytes recordBytes (int index) const { return bytesOf (bank.getRecord (index)); }

    /** Every row set to a value of its own, within its range where the range
        allows, so a write shows whichever row it went to. */
    void fillTableWithMarkers()
    {
        // Each row gets min + row % (range width); playing mode, row 2305 with range 1..2, gets 1
        // + 2305 % 2 = 2.
        for (int row = 0; row < ParameterTable::numRows; ++row)
            table.setValue (row, table.minValue (row) + (row % (table.maxValue (row) - table.minValue (row) + 1)));
    }

    ParameterTable table;
    PlugBank bank;
};
} // namespace

//==============================================================================
TEST_F (PlugBankTest, SetNameWritesOnlyTheNameBytes)
{
    struct Case
    {
        juce::String name;
        Bytes expected;
    };

    // Names are stored as exactly 24 bytes, cut short or padded with spaces.
    auto padded = [] (std::string s)
    {
        s.resize (24, ' ');
        return Bytes (s.begin(), s.end());
    };

    // Characters from 0x14 to 0x9f are kept as single bytes and every other character becomes a
    // space, as the 0x13, 0xa0 and e acute cases show; a name longer than 24 is cut.
    const std::vector<Case> cases {
        { "", padded ("") },
        { "Live Set", padded ("Live Set") },
        { "A name of twenty-eight chars", padded ("A name of twenty-eight c") },
        { juce::CharPointer_UTF8 ("Caf\xc3\xa9 Noir"), padded ("Caf  Noir") }, // e acute is above 159
        { juce::String::charToString (0x14) + "x", padded ("\x14x") },
        { juce::String::charToString (0x13) + juce::String::charToString (0xa0) + "~", padded ("  ~") },
        { juce::String::charToString (0x9f), padded ("\x9f") },
    };

    for (const auto& c : cases)
    {
        const auto before = recordBytes (5);
        bank.setName (5, c.name);
        const auto after = recordBytes (5);

        EXPECT_EQ (Bytes (after.begin(), after.begin() + 24), c.expected) << c.name;
        // Everything after the name, values and carried bytes alike, must come out as it went in.
        EXPECT_EQ (Bytes (after.begin() + 24, after.end()), Bytes (before.begin() + 24, before.end())) << c.name;
    }

    // Neighbouring records are untouched.
    EXPECT_EQ (recordBytes (4), record (blank(), true));
    EXPECT_EQ (recordBytes (6), record (blank(), true));
}

TEST_F (PlugBankTest, GetNameTakesEachByteAsOneCharacter)
{
    auto withName = [this] (const Bytes& nameBytes)
    {
        auto rec = record (blank(), true);
        std::copy (nameBytes.begin(), nameBytes.end(), rec.begin());
        bank.setRecord (9, blockOf (rec));
        return bank.getName (9);
    };

    // Zero bytes are dropped rather than ending the name, so a name of only zeros is empty, while
    // spaces are kept, trailing ones included.
    EXPECT_EQ (withName (Bytes (24, 0)), juce::String());
    EXPECT_EQ (withName (Bytes (24, ' ')), juce::String::repeatedString (" ", 24));

    Bytes mixed (24, 0);
    mixed[0] = 'A';
    mixed[3] = 0xe9; // Latin-1 e acute, as a foreign file might hold
    mixed[10] = 0xff;
    mixed[23] = ' ';
    // Bytes are taken as character codes directly, not decoded as UTF-8, so 0xe9 and 0xff each
    // give one character.
    const juce::String expected = juce::String ("A") + juce::String::charToString (0xe9) + juce::String::charToString (0xff) + " ";
    EXPECT_EQ (withName (mixed), expected);
}

TEST_F (PlugBankTest, IndexesOutsideTheBankAreIgnored)
{
    const auto before = bytesOf (bank.getBank());

    // Negative, one past the last slot, far past it and the smallest int are all rejected by both
    // readers and writers.
    for (int index : { -1, 64, 1000, std::numeric_limits<int>::min() })
    {
        EXPECT_EQ (bank.getName (index), juce::String()) << index;
        EXPECT_EQ (bank.getRecord (index).getSize(), 0u) << index;
        bank.setName (index, "Nope");
        bank.setRecord (index, blockOf (pattern (300, 1)));
    }

    // A record too short to be one is not written either.
    bank.setRecord (3, blockOf (pattern (299, 1)));

    // The whole bank is compared, so any stray write from the loop or from the short record would
    // show.
    EXPECT_EQ (bytesOf (bank.getBank()), before);

    // A bank that was never filled holds nothing: reads give empty results rather than blank
    // records.
    PlugBank empty;
    EXPECT_FALSE (empty.holdsWholeBank());
    EXPECT_EQ (empty.getName (0), juce::String());
    EXPECT_EQ (empty.getBank().getSize(), 0u);
}

TEST_F (PlugBankTest, SetRecordReplacesOneSlot)
{
    const auto rec = pattern (300, 7);
    auto longer = rec;
    // Bytes past 300 are dropped: only the first 300 land in slot 63, and the bank keeps its size
    // of 64 x 300 = 19200.
    longer.resize (400, 0xee);

    bank.setRecord (63, blockOf (longer));

    EXPECT_EQ (recordBytes (63), rec);
    EXPECT_EQ (recordBytes (62), record (blank(), true));
    EXPECT_EQ (bank.getBank().getSize(), 19200u);
}

//==============================================================================
TEST_F (PlugBankTest, BuildRecordWritesTheValuesAtTheirPlaces)
{
    Arrangement expected;
    expected.name = "My Song";
    for (int c = 0; c < 16; ++c)
    {
        expected.programs[(size_t) c] = 100 * c + 7 + (c == 15 ? 8000 : 0);
        table.setValue (programRow (c), expected.programs[(size_t) c]);
    }

    const std::vector<std::pair<int, int*>> globals {
        { 2304, &expected.multi },
        { 2305, &expected.playingMode },
        { 2306, &expected.aux1Override },
        { 2307, &expected.aux1OverrideOn },
        { 2308, &expected.aux1OverrideMod },
        { 2309, &expected.aux2Override },
        { 2310, &expected.aux2OverrideOn },
        { 2311, &expected.aux2OverrideMod },
    };
    // Values for the eight globals in row order 2304 to 2311; 1000 is 0x03E8 and 200 is 0xC8,
    // which the byte checks below look for.
    const int values[] = { 4097, 2, 1000, 1, 200, 2048, 1, 255 };
    for (size_t i = 0; i < globals.size(); ++i)
    {
        *globals[i].second = values[i];
        table.setValue (globals[i].first, values[i]);
    }

    // Rows outside the record change nothing.
    table.setValue (programRow (0) + 3, 12);
    table.setValue (2312, 9);
    table.setValue (2313, 99);

    // Sixteen bytes of earlier content show that buildRecord replaces the block rather than
    // appending to it.
    juce::MemoryBlock out ("previous content", 16);
    bank.buildRecord (out, table, "My Song", 1);

    // Carried bytes come from bank record 1, the current record being empty.
    EXPECT_EQ (bytesOf (out), record (expected, true));
    EXPECT_EQ (bytesOf (bank.getCurrentRecord()), bytesOf (out));
    // Two-byte values are stored high byte first: aux1Override 1000 lands at 59 and 60 as 0x03 and
    // 0xE8, and the one-byte modulation 200 lands at 62.
    EXPECT_EQ (out[59], (char) 0x03);
    EXPECT_EQ (out[60], (char) 0xE8);
    EXPECT_EQ ((uint8_t) out[62], 0xC8);

    // The bank is not written.
    EXPECT_EQ (recordBytes (1), record (hipHop(), true));
}

TEST_F (PlugBankTest, BuildRecordUnderAnEmptyNameWritesSpaces)
{
    juce::MemoryBlock out;
    bank.buildRecord (out, table, {}, 0);

    const auto bytes = bytesOf (out);
    // An empty name still fills 24 bytes, all spaces, inside a full 300-byte record.
    ASSERT_EQ (bytes.size(), 300u);
    EXPECT_EQ (Bytes (bytes.begin(), bytes.begin() + 24), Bytes (24, ' '));
}

TEST_F (PlugBankTest, BuildRecordKeepsTheCarriedBytesOfTheLastAppliedRecord)
{
    // A 300-byte applied record becomes the current one, and buildRecord carries its bytes from 67
    // on, whatever index it is given.
    auto applied = pattern (300, 3);
    bank.applyRecord (blockOf (applied), table);

    juce::MemoryBlock out;
    bank.buildRecord (out, table, "X", 0);

    const auto bytes = bytesOf (out);
    EXPECT_EQ (Bytes (bytes.begin() + 67, bytes.end()), Bytes (applied.begin() + 67, applied.end()));
}

TEST_F (PlugBankTest, BuildRecordAfterAShortRecordStartsAgainFromTheBank)
{
    // A 299-byte record is applied and kept as current, but it is too short to carry from, so
    // buildRecord falls back to bank record 2.
    auto shortRecord = pattern (299, 3);
    bank.applyRecord (blockOf (shortRecord), table);
    EXPECT_EQ (bank.getCurrentRecord().getSize(), 299u);

    juce::MemoryBlock out;
    bank.buildRecord (out, table, "X", 2);

    const auto bytes = bytesOf (out);
    const auto rockBytes = record (rock(), true);
    ASSERT_EQ (bytes.size(), 300u);
    EXPECT_EQ (Bytes (bytes.begin() + 67, bytes.end()), Bytes (rockBytes.begin() + 67, rockBytes.end()));
}

TEST_F (PlugBankTest, BuildRecordOfAnIndexTheBankLacksStartsFromZeros)
{
    PlugBank empty;
    juce::MemoryBlock out;
    // Index 70 lies past the bank, and this bank is empty anyway, so the 233 carried bytes are
    // zeros.
    empty.buildRecord (out, table, "X", 70);

    const auto bytes = bytesOf (out);
    ASSERT_EQ (bytes.size(), 300u);
    EXPECT_EQ (Bytes (bytes.begin() + 67, bytes.end()), Bytes (233, 0));
}

//==============================================================================
TEST_F (PlugBankTest, ApplyRecordSetsExactlyTheRecordsRows)
{
    // Markers go in first, so a row written by mistake would differ from its marker value.
    fillTableWithMarkers();
    std::vector<int> before (ParameterTable::numRows);
    for (int row = 0; row < ParameterTable::numRows; ++row)
        before[(size_t) row] = table.value (row);

    Arrangement a;
    a.name = "Applied";
    for (int c = 0; c < 16; ++c)
        a.programs[(size_t) c] = 8191 - 13 * c;
    a.multi = 300;
    a.playingMode = 2;
    a.aux1Override = 1000;
    a.aux1OverrideOn = 1;
    a.aux1OverrideMod = 200;
    a.aux2Override = 2048;
    a.aux2OverrideOn = 0;
    a.aux2OverrideMod = 255;

    const auto rec = record (a, false);
    bank.applyRecord (blockOf (rec), table);

    std::map<int, int> expected;
    for (int c = 0; c < 16; ++c)
        expected[programRow (c)] = a.programs[(size_t) c];
    expected[2304] = 300;
    expected[2305] = 2;
    expected[2306] = 1000;
    expected[2307] = 1;
    expected[2308] = 200; // one-byte rows read back unsigned: 0..255 round trip
    expected[2309] = 2048;
    expected[2310] = 0;
    expected[2311] = 255;

    for (int row = 0; row < ParameterTable::numRows; ++row)
    {
        const auto it = expected.find (row);
        // Only the 16 program rows and rows 2304 to 2311 may change; every other row must keep its
        // marker.
        EXPECT_EQ (table.value (row), it != expected.end() ? it->second : before[(size_t) row]) << "row " << row;
    }

    EXPECT_EQ (bytesOf (bank.getCurrentRecord()), rec);
}

TEST_F (PlugBankTest, ApplyRecordClampsValuesToTheRowsRanges)
{
    struct Case
    {
        int offset;
        int width;
        int stored;
        int row;
        int expected;
    };

    // Each case stores a raw value at its offset, two-byte ones high byte first, and checks the
    // clamped result: programs and multi 1..8191, playing mode 1..2, aux1 override at least 1,
    // aux2 override at most 2048, the on flags at most 1.
    const std::vector<Case> cases {
        { 24, 2, 0, programRow (0), 1 },
        { 54, 2, 0xffff, programRow (15), 8191 },
        { 56, 2, 0, 2304, 1 },
        { 56, 2, 9000, 2304, 8191 },
        { 58, 1, 0, 2305, 1 },
        { 58, 1, 0xff, 2305, 2 },
        { 59, 2, 0, 2306, 1 },
        { 63, 2, 32512, 2309, 2048 },
        { 61, 1, 5, 2307, 1 },
        { 65, 1, 0x80, 2310, 1 },
        { 62, 1, 0xff, 2308, 255 },
        { 66, 1, 0x40, 2311, 64 },
    };

    for (const auto& c : cases)
    {
        auto rec = record (edm(), true);
        if (c.width == 2)
        {
            rec[(size_t) c.offset] = (uint8_t) (c.stored >> 8);
            rec[(size_t) c.offset + 1] = (uint8_t) (c.stored & 0xff);
        }
        else
        {
            rec[(size_t) c.offset] = (uint8_t) c.stored;
        }

        bank.applyRecord (blockOf (rec), table);
        EXPECT_EQ (table.value (c.row), c.expected) << "offset " << c.offset << " stored " << c.stored;
    }
}

TEST_F (PlugBankTest, ApplyingTheBlankRecordGivesValuesInRange)
{
    // Record 3 holds the blank arrangement, whose zeros clamp up to each row's minimum and whose
    // stored 32512 for aux2 clamps down to 2048.
    bank.applyRecord (bank.getRecord (3), table);

    for (int c = 0; c < 16; ++c)
        EXPECT_EQ (table.value (programRow (c)), 1);

    EXPECT_EQ (table.value (2304), 1); // multi 0
    EXPECT_EQ (table.value (2305), 1); // playing mode 0
    EXPECT_EQ (table.value (2306), 1);
    EXPECT_EQ (table.value (2309), 2048); // 32512
    EXPECT_EQ (table.value (2311), 64);
}

TEST_F (PlugBankTest, ApplyThenBuildGivesTheRecordBack)
{
    Arrangement a;
    a.name = "Round Trip";
    for (int c = 0; c < 16; ++c)
        a.programs[(size_t) c] = 1 + 511 * c;
    a.multi = 8191;
    a.playingMode = 2;
    a.aux1Override = 1;
    a.aux1OverrideOn = 1;
    a.aux1OverrideMod = 128;
    a.aux2Override = 777;
    a.aux2OverrideOn = 0;
    a.aux2OverrideMod = 3;

    // Bytes 67 onward get a pattern of their own, so the comparison also shows they are carried
    // from the applied record.
    auto rec = record (a, false);
    const auto carried = pattern (233, 11);
    std::copy (carried.begin(), carried.end(), rec.begin() + 67);

    bank.setRecord (20, blockOf (rec));
    // Applying makes record 20 current, so buildRecord carries its tail and, given the same name,
    // must reproduce all 300 bytes.
    bank.applyRecord (bank.getRecord (20), table);

    juce::MemoryBlock out;
    bank.buildRecord (out, table, bank.getName (20), 20);
    EXPECT_EQ (bytesOf (out), rec);
}

TEST_F (PlugBankTest, RecordsTooShortForTheirRowsAreIgnored)
{
    fillTableWithMarkers();
    // Applying record 0 first sets a known current record and table to compare against.
    bank.applyRecord (bank.getRecord (0), table);
    const auto current = bytesOf (bank.getCurrentRecord());
    const auto value = table.value (2311);

    // Zero, one and 66 bytes all fall short of the 67 needed to reach the last row, the aux2
    // modulation at offset 66, so neither the table nor the current record changes.
    for (size_t size : { 0u, 1u, 66u })
    {
        auto rec = pattern (size, 2);
        bank.applyRecord (blockOf (rec), table);

        EXPECT_EQ (bytesOf (bank.getCurrentRecord()), current) << size;
        EXPECT_EQ (table.value (2311), value) << size;
    }

    // 67 bytes hold every row: applied, and kept as the current record.
    auto rec = record (rock(), false);
    rec.resize (67);
    bank.applyRecord (blockOf (rec), table);
    EXPECT_EQ (table.value (programRow (0)), 14);
    EXPECT_EQ (bytesOf (bank.getCurrentRecord()), rec);
}

TEST_F (PlugBankTest, AnUnbuiltTableIsLeftAlone)
{
    // An unbuilt table has no rows: applying writes nothing into it, and value still reads 0.
    ParameterTable unbuilt;
    bank.applyRecord (bank.getRecord (0), unbuilt);
    EXPECT_EQ (unbuilt.size(), 0);
    EXPECT_EQ (unbuilt.value (programRow (0)), 0);

    juce::MemoryBlock out;
    // Every row reads 0 from the unbuilt table, so the 43 value bytes from 24 to 66 are all zero.
    bank.buildRecord (out, unbuilt, "Zero", 0);
    const auto bytes = bytesOf (out);
    EXPECT_EQ (Bytes (bytes.begin() + 24, bytes.begin() + 67), Bytes (43, 0));
}

//==============================================================================
// The host restores and saves state on its own thread while the message
// thread stores, reads and applies arrangements: two writers and two readers.
// Each write fills whole records with one byte (a restored bank 0xAA or 0xBB,
// a stored record 0xC0 or above), so a copy that mixes two writes shows as a
// record of two bytes or a bank of both restores.
TEST_F (PlugBankTest, HostAndMessageThreadsSeeWholeBanks)
{
    constexpr size_t recordSize = 300;

    // The records of a copy, from its byte `from` on.
    const auto isWhole = [] (const Bytes& bytes, size_t from = 0)
    {
        // Byte value of the restored records seen so far, or -1 before the first one.
        int restored = -1;

        for (auto start = from; start < bytes.size(); start += recordSize)
        {
            // A record is whole when all its bytes equal its first; the last one may be cut short
            // by the end of the copy.
            const auto first = bytes[start];

            for (size_t b = start; b < std::min (start + recordSize, bytes.size()); ++b)
                if (bytes[b] != first)
                    return false;

            // Stored records use 0xC0 and up and may differ from each other, but records below
            // 0xC0 came from a restore and must all match, or two restores were mixed.
            if (first < 0xC0)
            {
                if (restored >= 0 && restored != first)
                    return false;

                restored = first;
            }
        }

        return true;
    };

    const auto chunkA = bankChunk (Bytes (19200, 0xAA));
    const auto chunkB = bankChunk (Bytes (19200, 0xBB));
    // The bank starts as a whole 0xAA bank, so the first reads see restored records.
    bank.restoreBankChunk (chunkA.data(), (int) chunkA.size());

    std::atomic<bool> messageThreadRunning { false };
    std::atomic<bool> stop { false };
    std::atomic<int> tornOnHost { 0 };

    std::thread host ([&]
                      {
                          // The host waits until the message thread has stored once, so the two
                          // threads really overlap.
                          while (! messageThreadRunning)
                              std::this_thread::yield();

                          for (int i = 0; i < 10000; ++i)
                          {
                              // Even passes restore B and odd passes restore A, so consecutive
                              // restores always differ and a torn copy would mix them.
                              const auto& chunk = (i & 1) ? chunkA : chunkB;
                              bank.restoreBankChunk (chunk.data(), (int) chunk.size());

                              juce::MemoryBlock state;
                              bank.appendBankChunk (state);

                              // The saved state is checked from byte 27, where the test takes the
                              // records of the appended chunk to begin.
                              if (! isWhole (bytesOf (state), 27))
                                  ++tornOnHost;
                          }
                          stop = true; });

    int tornOnMessageThread = 0;
    int stores = 0;

    // The message thread keeps going until the host is done, and it stores at least once so the
    // host can start.
    for (; ! stop || stores == 0; ++stores)
    {
        const auto index = stores % 64;
        // Slot i % 64 is filled with 0xC0 + i % 64, so each store writes a byte value no restore
        // uses.
        bank.setRecord (index, blockOf (Bytes (recordSize, (uint8_t) (0xC0 + stores % 64))));
        messageThreadRunning = true;

        // Besides the whole bank, the record opposite the one just stored is read, which a host
        // restore may be replacing at that moment.
        if (! isWhole (bytesOf (bank.getBank())) || ! isWhole (bytesOf (bank.getRecord ((index + 32) % 64))))
            ++tornOnMessageThread;

        bank.applyRecord (bank.getRecord (index), table);
    }

    host.join();
    EXPECT_EQ (tornOnHost.load(), 0);
    EXPECT_EQ (tornOnMessageThread, 0);
    // More than one store means the message thread did more than the single store that lets the
    // host start.
    EXPECT_GT (stores, 1);
}
