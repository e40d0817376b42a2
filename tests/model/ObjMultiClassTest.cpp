/*
 * Tests how a setup record is split into the multi buffer's 462-byte common block and its zone
 * objects, and how each zone is walked and read. walkZone computes a zone's layout from its
 * counts: list A, list B, a fixed part, four sized blocks and a tail. The subObjZone and
 * ObjMultiClass getters then read fields at those positions. loadSetup copies a record into the
 * multi data, takes its first 462 bytes as the common block, and hands up to 16 zones to zone
 * objects. Short, cut, hostile and random bytes check that walks stay inside their block and read
 * 0 past its end, and a tail fix-up that reorders entries on every walk is pinned down.
 */
#include "model/ObjMultiClass.h"
#include "model/ObjSetupBankClass.h"
#include "model/ZoneWalk.h"
#include "tests/support/BankBuilder.h"
#include "tests/support/FactoryModel.h"
#include "tests/support/RecordPayloads.h"

#include <gtest/gtest.h>

using RecordPayloads::BuiltZone;
using RecordPayloads::makeSetup;
using RecordPayloads::makeZone;
using RecordPayloads::ZoneSpec;

namespace
{
// Signed byte at p, or 0 when p lies outside the block, matching the getters' rule that a read
// past the end gives 0.
int s8At (const juce::MemoryBlock& b, juce::int64 p)
{
    return p >= 0 && p < (juce::int64) b.getSize() ? (int) (juce::int8) b[(int) p] : 0;
}

// Signed 16-bit value at p, read through RecordPayloads::readU16, so 0xFFFF becomes -1.
int s16At (const juce::MemoryBlock& b, juce::int64 p)
{
    return (int) (juce::int16) (juce::uint16) RecordPayloads::readU16 (b, (int) p);
}

// Copies count tail entries of 4 bytes each, starting at byte tailEntries, so tests can compare
// their order.
std::vector<juce::uint8> tailEntryBytes (const juce::MemoryBlock& block, int tailEntries, int count)
{
    std::vector<juce::uint8> bytes;

    for (int i = 0; i < 4 * count; ++i)
        bytes.push_back ((juce::uint8) block[tailEntries + i]);

    return bytes;
}

/** A setup bank and the multi edit buffer, as the model holds them. */
struct MultiFixture
{
    // Holds the bank and its loader.
    ObjSetupBankClass setups;
    // The buffer that loadSetup fills.
    ObjMultiClass multi;

    /** Builds the bank from the payloads (records 1, 2, ... and an empty
        record after them) and loads setup number into the buffer. */
    void load (const std::vector<juce::MemoryBlock>& payloads, int number = 1)
    {
        build (payloads);
        setups.loadSetup (number, multi);
    }

    void build (const std::vector<juce::MemoryBlock>& payloads)
    {
        std::map<int, juce::MemoryBlock> records;

        for (size_t i = 0; i < payloads.size(); ++i)
            records[(int) i + 1] = payloads[i];

        // The empty record's number is payloads.size() + 1. The unreadable-setup tests load it.
        records[(int) payloads.size() + 1] = {};
        setups.bank.build (ObjectType::Setup, BankBuilder::makeBank (ObjectType::Setup, records), 8191);
    }
};

// Zone shapes that cover the walk's branches: default, alternative form with and without an empty
// last sized block, long lists with one short entry, no lists, negative list counts, and unusual
// item kinds with no tail entries.
std::vector<ZoneSpec> zoneVariety()
{
    std::vector<ZoneSpec> specs;

    specs.push_back ({});

    ZoneSpec alternative;
    alternative.alternativeForm = true;
    // One value for each of the four sized blocks.
    alternative.sizedBlockContent = { 3, 0, 7, 4 };
    specs.push_back (alternative);

    ZoneSpec alternativeEmptyLast;
    alternativeEmptyLast.alternativeForm = true;
    alternativeEmptyLast.sizedBlockContent = { 0, 200, 0, 0 };
    specs.push_back (alternativeEmptyLast);

    ZoneSpec longLists;
    longLists.listAShort = std::vector<bool> (28, false);
    longLists.listBShort = std::vector<bool> (46, false);
    longLists.listAShort[5] = true;
    longLists.sizedBlockContent = { 300, 0, 1000, 2 };
    specs.push_back (longLists);

    ZoneSpec noLists;
    noLists.listAShort.clear();
    noLists.listBShort.clear();
    specs.push_back (noLists);

    ZoneSpec negativeCounts;
    negativeCounts.listAShort.clear();
    negativeCounts.listBShort.clear();
    negativeCounts.listACountOverride = -5;
    // INT_MIN as a count must not wrap into a huge walk.
    negativeCounts.listBCountOverride = std::numeric_limits<int>::min();
    specs.push_back (negativeCounts);

    ZoneSpec oddKinds;
    // Kinds of 7, -1 and 1000 sit among kinds 0 to 4.
    oddKinds.itemKinds = { 7, -1, 1000, 4, 3, 2, 1, 0 };
    oddKinds.tailEntries.clear();
    specs.push_back (oddKinds);

    return specs;
}
} // namespace

TEST (ZoneWalk, FindsEveryPartOfTheZone)
{
    for (const auto& spec : zoneVariety())
    {
        const auto zone = makeZone (spec);
        const ByteReader reader (zone.bytes);
        // The walk takes the size of list B's long entries as an argument.
        const auto layout = walkZone (reader, 0, ZoneLayout::listBLongEntry);

        EXPECT_EQ (layout.listBStart, zone.listBStart);
        EXPECT_EQ (layout.fixedPart, zone.fixedPart);
        EXPECT_EQ (layout.tail, zone.tail);
        EXPECT_EQ (layout.programPosition(), zone.programPosition);
        EXPECT_EQ (layout.length, zone.length);
        // The walk's length must cover exactly the bytes the zone was built from.
        EXPECT_EQ (layout.length, (juce::int64) zone.bytes.getSize());

        // The same zone inside a larger block, behind other bytes.
        juce::MemoryBlock shifted (777, true);
        shifted.append (zone.bytes.getData(), zone.bytes.getSize());
        // Positions are relative to the zone's start, so starting 777 bytes into a larger block
        // gives the same tail and length.
        const auto inside = walkZone (ByteReader (shifted), 777, ZoneLayout::listBLongEntry);
        EXPECT_EQ (inside.length, layout.length);
        EXPECT_EQ (inside.tail, layout.tail);

        subObjZone object;
        object.setData (zone.bytes);
        EXPECT_TRUE (object.isLongLayout());
        EXPECT_EQ (object.getListBStart(), zone.listBStart);
        // The object's fixed-part position is the walk's position plus 4.
        EXPECT_EQ (object.getFixedPartPosition(), zone.fixedPart + 4);
        EXPECT_EQ (object.getProgramPosition(), zone.programPosition);
        EXPECT_EQ (object.getProgramNumber(), spec.program);
        EXPECT_EQ (object.getStatus(), spec.status);
        EXPECT_EQ (object.getLowKey(), spec.lowKey);
        EXPECT_EQ (object.getHighKey(), spec.highKey);
    }
}

TEST (ObjSetupBankClass, LoadSetupCopiesRecordCommonBlockAndZones)
{
    // Three zones with distinct programs, key ranges and status. Zone 1 uses the alternative form,
    // and zone 2's program of -2 checks signed reads.
    std::vector<ZoneSpec> specs (3);
    specs[0].program = 1;
    specs[0].lowKey = 57;
    specs[0].highKey = 127;
    specs[1].program = 860;
    specs[1].highKey = 56;
    specs[1].alternativeForm = true;
    specs[1].sizedBlockContent = { 9, 0, 1, 0 };
    specs[2].program = -2;
    specs[2].status = 1;

    std::vector<juce::MemoryBlock> zoneBytes;
    for (const auto& spec : specs)
        zoneBytes.push_back (makeZone (spec).bytes);

    const auto setup = makeSetup ("Split Setup", zoneBytes);

    MultiFixture f;
    const auto untouched = makeZone ({}).bytes;
    // Zone 5 gets data before the load, to show that zones past the setup's count keep what they
    // hold.
    f.multi.getZone (5)->setData (untouched);
    f.load ({ setup });

    EXPECT_EQ (f.multi.getMultiData(), setup);
    // The common block is the record's first 462 bytes, in the long layout.
    EXPECT_EQ (f.multi.getCommon().getBytes(), juce::MemoryBlock (setup.getData(), 462));
    EXPECT_TRUE (f.multi.getCommon().isLongLayout());
    EXPECT_EQ (f.multi.getZoneCount(), 3);
    // getNumZoneEntries counts the walk's zone positions, 16 here and 18 for an eighteen-zone
    // setup. getZoneCount is the count the record declares.
    EXPECT_EQ (f.multi.getNumZoneEntries(), 16);

    // Each zone starts where the previous one ended, beginning at 462.
    int offset = 462;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (f.multi.getZoneOffset (i), offset) << i;
        EXPECT_EQ (f.multi.getZoneLength (i), (int) zoneBytes[(size_t) i].getSize()) << i;
        offset += (int) zoneBytes[(size_t) i].getSize();

        const auto* zone = f.multi.getZone (i);
        EXPECT_EQ (zone->getData(), zoneBytes[(size_t) i]) << i;
        EXPECT_EQ (zone->getProgramNumber(), specs[(size_t) i].program) << i;
        EXPECT_EQ (zone->getLowKey(), specs[(size_t) i].lowKey) << i;
        EXPECT_EQ (zone->getHighKey(), specs[(size_t) i].highKey) << i;
        EXPECT_EQ (zone->getStatus(), specs[(size_t) i].status) << i;
    }

    // Zones 3 to 15 get offset 0.
    for (int i = 3; i < 16; ++i)
    {
        EXPECT_EQ (f.multi.getZoneOffset (i), 0) << i;
    }

    EXPECT_EQ (f.multi.getZone (5)->getData(), untouched);
    EXPECT_EQ (f.multi.getZone (3)->getDataSize(), 0u);
    // Indices outside 0 to 15 return nullptr.
    EXPECT_EQ (f.multi.getZone (16), nullptr);
    EXPECT_EQ (f.multi.getZone (-1), nullptr);
}

TEST (ObjSetupBankClass, AnUnreadableSetupEmptiesTheMultiDataOnly)
{
    MultiFixture f;
    const auto setup = makeSetup ("Kept", { makeZone ({}).bytes, makeZone ({}).bytes });
    f.load ({ setup });
    // Zone 0's data from a readable load, kept to show that later failed loads leave it alone.
    const auto zone0 = f.multi.getZone (0)->getData();

    // Record 2 is the empty closing record, 3 and 0 do not exist.
    for (int number : { 2, 3, 0, -1, 8191 })
    {
        // The empty closing record 2, the missing 3 and 8191, and the invalid 0 and -1 all empty
        // the multi data and the zone count.
        f.setups.loadSetup (number, f.multi);
        EXPECT_EQ (f.multi.getMultiDataSize(), 0u) << number;
        EXPECT_EQ (f.multi.getZone (0)->getData(), zone0) << number;

        // The common block stays whole (zeros), so writes into it land.
        EXPECT_EQ (f.multi.getCommon().getBytes(), juce::MemoryBlock (462, true)) << number;
        EXPECT_EQ (f.multi.getZoneCount(), 0) << number;
    }

    juce::MemoryBlock secondPart (394);
    secondPart.fillWith (0x5A);
    // writeBytes returns how many bytes it wrote, clipped to the 462-byte block. 68 + 394 = 462
    // fits exactly, a write from 450 fits only 12 bytes, and writes at 462 or -1 write none. The
    // block never grows.
    EXPECT_EQ (f.multi.getCommon().writeBytes (68, secondPart.getData(), 394), 394);
    EXPECT_EQ (f.multi.getCommon().getByte (461), 0x5A);
    EXPECT_EQ (f.multi.getCommon().writeBytes (450, secondPart.getData(), 394), 12);
    EXPECT_EQ (f.multi.getCommon().getSize(), 462u);
    EXPECT_EQ (f.multi.getCommon().writeBytes (462, secondPart.getData(), 1), 0);
    EXPECT_EQ (f.multi.getCommon().writeBytes (-1, secondPart.getData(), 1), 0);
}

TEST (ObjSetupBankClass, AShortSetupKeepsWhatItHasAndPadsTheCommonBlock)
{
    MultiFixture f;
    const auto full = makeSetup ("Full", { makeZone ({}).bytes, makeZone ({}).bytes, makeZone ({}).bytes });
    // A 100-byte record, shorter than the 462-byte common block.
    auto shortSetup = BankBuilder::makePayload ("Short", 100, 0x31);
    f.build ({ full, shortSetup });

    f.setups.loadSetup (2, f.multi);
    const auto common = f.multi.getCommon().getBytes();
    ASSERT_EQ (common.getSize(), 462u);
    EXPECT_EQ (juce::MemoryBlock (common.getData(), 100), shortSetup);
    // Bytes 100 to 461 of the common block are zero padding. The multi data keeps only the 100
    // bytes the record has.
    EXPECT_EQ (juce::MemoryBlock (common.begin() + 100, 362), juce::MemoryBlock (362, true));
    EXPECT_EQ (f.multi.getMultiData(), shortSetup);
}

// A record too short for the zones it claims gets no positions of the setup
// loaded before it: its zones take empty blocks.
TEST (ObjSetupBankClass, AShortSetupGetsNoStaleZonePositions)
{
    MultiFixture f;
    std::vector<juce::MemoryBlock> zones;
    for (int i = 0; i < 5; ++i)
    {
        ZoneSpec spec;
        spec.program = 100 + i;
        zones.push_back (makeZone (spec).bytes);
    }

    const auto full = makeSetup ("Full", zones);
    // 700 bytes hold the whole common block, whose zone count at byte 67 still says 5, but only
    // part of zone 0.
    juce::MemoryBlock claimsFive (full.getData(), 700); // common block and a piece of zone 0
    f.build ({ full, claimsFive });

    f.setups.loadSetup (1, f.multi);
    ASSERT_EQ (f.multi.getZone (4)->getProgramNumber(), 104);
    const auto zone6 = f.multi.getZone (6)->getData();

    f.setups.loadSetup (2, f.multi);
    // The declared count of 5 stands even though no zone fits.
    EXPECT_EQ (f.multi.getZoneCount(), 5);
    EXPECT_EQ (f.multi.getNumZoneEntries(), 16);

    // Every claimed zone gets offset 0, length 0 and empty data instead of setup 1's positions, so
    // its reads give 0.
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (f.multi.getZoneOffset (i), 0) << i;
        EXPECT_EQ (f.multi.getZoneLength (i), 0) << i;
        EXPECT_EQ (f.multi.getZone (i)->getDataSize(), 0u) << i;
        EXPECT_EQ (f.multi.getZone (i)->getProgramNumber(), 0) << i;
        EXPECT_EQ (f.multi.getZone (i)->getStatus(), 0) << i;
    }

    // Zone 6 lies beyond the claimed count and keeps setup 1's data.
    EXPECT_EQ (f.multi.getZone (6)->getData(), zone6);
}

TEST (ObjSetupBankClass, ZonesBeyondTheSixteenthAreNotKept)
{
    std::vector<juce::MemoryBlock> zones;
    for (int i = 0; i < 18; ++i)
    {
        ZoneSpec spec;
        spec.program = 1000 + i;
        // All eighteen zones share one shape, so they have the same size and zone 17 starts at 462
        // + 17 × that size.
        spec.listBShort = { true };
        zones.push_back (makeZone (spec).bytes);
    }

    MultiFixture f;
    f.load ({ makeSetup ("Eighteen", zones) });

    // Only zones 0 to 15 are copied into zone objects.
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (f.multi.getZone (i)->getProgramNumber(), 1000 + i) << i;
    }

    // The walk itself finds every zone.
    EXPECT_EQ (f.multi.getNumZoneEntries(), 18);
    EXPECT_EQ (f.multi.getZoneOffset (17), 462 + 17 * (int) zones[0].getSize());
    EXPECT_EQ (f.multi.getZoneLength (17), (int) zones[0].getSize());
}

TEST (ObjMultiClass, ShortMultiDataIsNotWalked)
{
    ObjMultiClass multi;
    // There are no zone entries before any walk. locateZones on empty data still sets up 16.
    EXPECT_EQ (multi.getNumZoneEntries(), 0);
    multi.locateZones();
    EXPECT_EQ (multi.getNumZoneEntries(), 16);

    // 999 zero bytes with the zone count at byte 67 set to 3. The data is not walked, so the three
    // zones stay empty.
    juce::MemoryBlock small (999, true);
    small[67] = 3;
    multi.loadRecord (small);
    EXPECT_EQ (multi.getZoneCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (multi.getZone (i)->getDataSize(), 0u) << i;
    }
}

TEST (subObjMltCommon, ParametersFollowTheTable)
{
    juce::MemoryBlock block (462, true);
    // Writes one unsigned byte into the long-layout block.
    const auto set = [&block] (int position, int value)
    { block[position] = (char) (juce::uint8) value; };

    // For 3000 + k, the value is byte 70 + k plus byte 86 + k, unless the first byte is 0, which
    // gives 0. So 200 + 100 = 300 for 3001, 255 + 255 = 510 for 3015, and 0 with 9 gives 0 for
    // 3000.
    set (70, 0), set (86, 9); // 3000: first byte 0
    set (71, 200), set (87, 100); // 3001
    set (85, 255), set (101, 255); // 3015
    // 3105 reads byte 209 unsigned, so 0xF0 gives 240.
    set (209, 0xF0); // 3105
    // 3162 is a big-endian signed word at 294, so 0xFFFE gives -2. 3164 reads 0x0100 = 256 from
    // 296. The odd ids between them read 0.
    set (294, 0xFF), set (295, 0xFE); // 3162
    set (296, 0x01), set (297, 0x00); // 3164
    // 3167, 3171, 3173, 3174 and 3175 read single bytes at 301, 307, 309, 312 and 313, so the
    // table's positions are not evenly spaced.
    set (301, 11), set (307, 12), set (309, 13), set (312, 14), set (313, 15);
    // 3215 reads byte 261 unsigned as 129. 3300 and 3415 are signed words, so 0xFFFF gives -1 and
    // 0x8000 gives -32768.
    set (261, 0x81); // 3215
    set (102, 0xFF), set (103, 0xFF); // 3300
    set (164, 0x80), set (165, 0x00); // 3415
    // Byte 67 holds the zone count in the long layout.
    set (67, 5);

    subObjMltCommon common;
    common.setBytes (block, true);

    struct Case
    {
        int id;
        int value;
    };

    // Ids past each group's end, such as 3016, 3116, 3176, 3216, 3316 and 3416, and ids below 3000
    // read 0.
    const Case longCases[] = { { 3000, 0 }, { 3001, 300 }, { 3015, 510 }, { 3105, 240 }, { 3162, -2 }, { 3164, 256 }, { 3167, 11 }, { 3171, 12 }, { 3173, 13 }, { 3174, 14 }, { 3175, 15 }, { 3215, 0x81 }, { 3300, -1 }, { 3415, -32768 }, { 3016, 0 }, { 3116, 0 }, { 3163, 0 }, { 3165, 0 }, { 3176, 0 }, { 3216, 0 }, { 3316, 0 }, { 3416, 0 }, { 2999, 0 }, { -1, 0 } };

    for (const auto& c : longCases)
    {
        EXPECT_EQ (common.getParameter (c.id), c.value) << c.id;
    }

    EXPECT_EQ (common.getZoneCount(), 5);

    // The short layout reads other positions.
    juce::MemoryBlock shortBlock (319, true);
    // In the 319-byte short layout, 3001 adds bytes 53 and 69 (3 + 4 = 7). 3162 reads 0x7F01 from
    // 212, 3300 reads 0xFFF0 = -16 from 84, and byte 49 holds the zone count.
    shortBlock[53] = 3, shortBlock[69] = 4; // 3001
    shortBlock[212] = 0x7F, shortBlock[213] = 0x01; // 3162
    shortBlock[225] = 99; // 3175
    shortBlock[84] = 0xFF, shortBlock[85] = 0xF0; // 3300
    shortBlock[49] = 2;

    common.setBytes (shortBlock, false);
    EXPECT_FALSE (common.isLongLayout());
    EXPECT_EQ (common.getParameter (3001), 7);
    EXPECT_EQ (common.getParameter (3162), 0x7F01);
    EXPECT_EQ (common.getParameter (3175), 99);
    EXPECT_EQ (common.getParameter (3300), -16);
    EXPECT_EQ (common.getZoneCount(), 2);

    // A block too short for a value reads 0.
    common.setBytes (juce::MemoryBlock (block.getData(), 295), true);
    EXPECT_EQ (common.getParameter (3162), 0);
    EXPECT_EQ (common.getParameter (3001), 300);
}

TEST (subObjZone, ListGettersReadTheFieldsOfTheChosenEntry)
{
    ZoneSpec spec;
    spec.listAShort = { false, true, false };
    spec.listBShort = { true, false, false };
    const auto zone = makeZone (spec);
    const auto& b = zone.bytes;

    subObjZone object;
    object.setData (b);
    ASSERT_EQ (object.getListACount(), 3);
    ASSERT_EQ (object.getListBCount(), 3);

    // List A: entries at 44 (long), 97 (short), 100 (long).
    const int a[] = { 44, 97, 100 };
    // List A ids are 10 × entry + field. Long entries take 53 bytes and short ones 3, giving 44 +
    // 53 = 97 and 97 + 3 = 100. Fields 1, 8 and 9 read 0.
    for (int e = 0; e < 3; ++e)
    {
        EXPECT_EQ (object.getListAParameter (10 * e + 0), s16At (b, a[e] + 3)) << e;
        EXPECT_EQ (object.getListAParameter (10 * e + 1), 0) << e;
        EXPECT_EQ (object.getListAParameter (10 * e + 2), s16At (b, a[e] + 13)) << e;
        EXPECT_EQ (object.getListAParameter (10 * e + 3), s16At (b, a[e] + 15)) << e;
        EXPECT_EQ (object.getListAParameter (10 * e + 4), s8At (b, a[e] + 20)) << e;
        EXPECT_EQ (object.getListAParameter (10 * e + 5), s8At (b, a[e] + 22)) << e;
        EXPECT_EQ (object.getListAParameter (10 * e + 6), s8At (b, a[e] + 17)) << e;
        EXPECT_EQ (object.getListAParameter (10 * e + 7), s8At (b, a[e] + 2)) << e;
        EXPECT_EQ (object.getListAParameter (10 * e + 8), 0) << e;
        EXPECT_EQ (object.getListAParameter (10 * e + 9), 0) << e;
    }

    // Entry 1's field 7 is byte 97 + 2 = 99, which reads -1 as a signed byte.
    EXPECT_EQ (object.getListAParameter (17), -1); // the short entry's marker
    EXPECT_EQ (object.getListAParameter (30), 0); // beyond the list
    // Negative ids read 0 and never map to an entry.
    EXPECT_EQ (object.getListAParameter (-10), 0);
    EXPECT_EQ (object.getListAParameter (-1), 0);

    // List B: a short entry of 4 bytes, then two long ones of 157.
    const int s = zone.listBStart;
    // A short list B entry is 4 bytes and a long one 157, so the entries start at s, s + 4 and s +
    // 161.
    const int entries[] = { s, s + 4, s + 161 };
    struct Field
    {
        int field;
        int position;
        bool word;
    };
    // Each list B field's offset into its entry, and whether it is a signed word. Fields 8 and 19
    // both read offset 53.
    const Field fields[] = { { 0, 4, true }, { 2, 24, true }, { 3, 26, true }, { 4, 32, false }, { 5, 34, false }, { 6, 2, false }, { 7, 3, false }, { 8, 53, false }, { 9, 54, false }, { 10, 45, false }, { 11, 46, false }, { 14, 49, false }, { 17, 52, false }, { 18, 44, false }, { 19, 53, false } };

    // List B ids are 100 × entry + field. Fields 1 and 20 to 99 read 0.
    for (int e = 0; e < 3; ++e)
    {
        for (const auto& f : fields)
        {
            const auto expected = f.word ? s16At (b, entries[e] + f.position) : s8At (b, entries[e] + f.position);
            EXPECT_EQ (object.getListBParameter (100 * e + f.field), expected) << e << " field " << f.field;
        }

        EXPECT_EQ (object.getListBParameter (100 * e + 1), 0);
        EXPECT_EQ (object.getListBParameter (100 * e + 20), 0);
        EXPECT_EQ (object.getListBParameter (100 * e + 99), 0);
    }

    // Field 7 of the short first entry reads byte s + 3 as -1.
    EXPECT_EQ (object.getListBParameter (7), -1);
    EXPECT_EQ (object.getListBParameter (300), 0);
    EXPECT_EQ (object.getListBParameter (-100), 0);
    EXPECT_EQ (object.getListBParameter (-7), 0);
}

TEST (subObjZone, EmptyListsAndAnEmptyStoreReadZero)
{
    ZoneSpec spec;
    spec.listAShort.clear();
    spec.listBShort.clear();
    // A negative count over empty lists must give no entries.
    spec.listACountOverride = -3;
    spec.program = 77;

    subObjZone object;
    object.setData (makeZone (spec).bytes);
    EXPECT_EQ (object.getListAParameter (0), 0);
    EXPECT_EQ (object.getListBParameter (0), 0);
    EXPECT_EQ (object.getProgramNumber(), 77);

    // An empty store keeps the positions; every read of the empty zone is 0.
    const auto position = object.getProgramPosition();
    object.setData ({});
    EXPECT_EQ (object.getProgramPosition(), position);
    EXPECT_EQ (object.getDataSize(), 0u);
    EXPECT_EQ (object.getProgramNumber(), 0);
    EXPECT_EQ (object.getStatus(), 0);
    EXPECT_EQ (object.getByte (0), 0);
}

TEST (TailFixUp, MovesAFirstEntryMarkedOneBehindTheNextTwo)
{
    ZoneSpec spec;
    // The first entry's second byte is 1, so the fix-up moves it behind the next two: A B C D
    // becomes B C A D.
    spec.tailEntries = { { 0, 1, 10, 255 }, { 0, 7, 20, 255 }, { 0, 8, 30, 255 }, { 0xFF, 0xFF, 40, 255 } };
    const auto zone = makeZone (spec);
    // The tail entries start 53 bytes past the walk's tail position.
    const auto tailEntries = zone.tail + 53;

    MultiFixture f;
    f.load ({ makeSetup ("Rotated", { zone.bytes, makeZone ({}).bytes }) });

    const std::vector<juce::uint8> rotated = { 0, 7, 20, 255, 0, 8, 30, 255, 0, 1, 10, 255, 0xFF, 0xFF, 40, 255 };
    EXPECT_EQ (tailEntryBytes (f.multi.getZone (0)->getData(), tailEntries, 4), rotated);
    // The multi data's copy at 462 + the zone-relative position is reordered the same way as the
    // zone object's.
    EXPECT_EQ (tailEntryBytes (f.multi.getMultiData(), 462 + tailEntries, 4), rotated);

    // Further walks test the new first entry, whose second byte is 7.
    f.multi.locateZones();
    // B is now first and its second byte is 7, so the rule no longer fires and repeated walks keep
    // the order.
    f.multi.locateZones();
    EXPECT_EQ (tailEntryBytes (f.multi.getMultiData(), 462 + tailEntries, 4), rotated);

    // The other zone and everything around the entries are untouched.
    EXPECT_EQ (f.multi.getZone (1)->getData(), makeZone ({}).bytes);
    // Only the 16 entry bytes differ from the zone as built.
    auto expected = zone.bytes;
    expected.copyFrom (rotated.data(), tailEntries, rotated.size());
    EXPECT_EQ (f.multi.getZone (0)->getData(), expected);
}

TEST (TailFixUp, RotatesOnEveryWalkWhileTheFirstEntryIsMarkedOne)
{
    ZoneSpec spec;
    // All three entries are marked 1, so every walk rotates them once more.
    spec.tailEntries = { { 0, 1, 1, 255 }, { 0, 1, 2, 255 }, { 0, 1, 3, 255 } };
    const auto zone = makeZone (spec);
    const auto tailEntries = zone.tail + 53;

    MultiFixture f;
    f.load ({ makeSetup ("One zone", { zone.bytes }) });

    // One walk of the multi data, then one more of the zone object's copy.
    EXPECT_EQ (tailEntryBytes (f.multi.getMultiData(), 462 + tailEntries, 3),
               (std::vector<juce::uint8> { 0, 1, 2, 255, 0, 1, 3, 255, 0, 1, 1, 255 }));
    // The zone object's copy is one rotation ahead: 1 2 3 became 2 3 1 in the multi data and 3 1 2
    // in the copy.
    EXPECT_EQ (tailEntryBytes (f.multi.getZone (0)->getData(), tailEntries, 3),
               (std::vector<juce::uint8> { 0, 1, 3, 255, 0, 1, 1, 255, 0, 1, 2, 255 }));

    // One more walk of the multi data brings it level with the copy.
    f.multi.locateZones();
    EXPECT_EQ (tailEntryBytes (f.multi.getMultiData(), 462 + tailEntries, 3),
               (std::vector<juce::uint8> { 0, 1, 3, 255, 0, 1, 1, 255, 0, 1, 2, 255 }));
}

TEST (TailFixUp, LeavesFewerThanThreeEntriesAndEntriesPastTheEndAlone)
{
    struct Case
    {
        std::vector<RecordPayloads::Bytes4> entries;
        int cutBytes; // removed from the end of the zone bytes
    };

    // The fix-up needs three or more entries, a first entry whose second byte is 1, and all twelve
    // bytes of the first three entries. Each case breaks one of these conditions.
    const Case cases[] = {
        { { { 0, 1, 10, 255 }, { 0, 7, 20, 255 } }, 0 }, // two entries
        { { { 0, 1, 10, 255 } }, 0 }, // one entry
        { { { 0, 2, 10, 255 }, { 0, 7, 20, 255 }, { 0, 8, 30, 255 } }, 0 }, // not marked
        { { { 0, 1, 10, 255 }, { 0, 7, 20, 255 }, { 0, 8, 30, 255 } }, 3 }, // twelve bytes not all there
    };

    for (const auto& c : cases)
    {
        ZoneSpec spec;
        spec.tailEntries = c.entries;
        const auto zone = makeZone (spec);
        // Without the two closing bytes, cutBytes more are missing from the entries.
        const juce::MemoryBlock bytes (zone.bytes.getData(), zone.bytes.getSize() - (size_t) (c.cutBytes > 0 ? 2 + c.cutBytes : 0));

        subObjZone object;
        object.setData (bytes);
        // When any condition fails, setData keeps the bytes as given.
        EXPECT_EQ (object.getData(), bytes) << c.entries.size() << " " << c.cutBytes;
    }
}

// Counts and sizes that would send a walk far past its block: the walk stops
// stepping at the end, every read there is 0, and nothing is read outside.
TEST (ZoneWalk, HostileCountsEndPastTheBlockAndReadZero)
{
    struct Case
    {
        const char* what;
        std::function<void (ZoneSpec&)> change;
        bool hugeSizedBlocks;
    };

    // Each case claims far more than the bytes hold: list counts of 0x7FFFFFFF or negative counts,
    // a tail count of 0xFFFF, or, set below, sized blocks of 0xFFFF bytes each.
    const Case cases[] = {
        { "list A count 0x7FFFFFFF", [] (ZoneSpec& s)
          { s.listACountOverride = 0x7FFFFFFF; },
          false },
        { "list B count 0x7FFFFFFF", [] (ZoneSpec& s)
          { s.listBCountOverride = 0x7FFFFFFF; },
          false },
        { "list counts negative",
          [] (ZoneSpec& s)
          {
              s.listACountOverride = std::numeric_limits<int>::min();
              s.listBCountOverride = -1;
          },
          false },
        { "sized blocks of 0xFFFF", [] (ZoneSpec& s)
          { s.sizedBlockContent = { 0, 0, 0, 0 }; },
          true },
        { "tail count 0xFFFF", [] (ZoneSpec& s)
          { s.tailCountOverride = 0xFFFF; },
          false },
    };

    for (const auto& c : cases)
    {
        ZoneSpec spec;
        c.change (spec);
        auto zone = makeZone (spec);

        if (c.hugeSizedBlocks)
            for (int i = 0; i < 4; ++i)
            {
                // Every sized block claims 0xFFFF content bytes.
                const auto h = zone.fixedPart + 50 + 6 * i;
                // Each sized block's header is 6 bytes, starting 50 past the fixed part. Bytes 4
                // and 5 set its length to 0xFFFF, and byte 2 is set to 1.
                zone.bytes[h + 2] = 1;
                zone.bytes[h + 4] = (char) 0xFF;
                zone.bytes[h + 5] = (char) 0xFF;
            }

        const auto setup = makeSetup (c.what, { zone.bytes, makeZone ({}).bytes, makeZone ({}).bytes });

        MultiFixture f;
        f.load ({ setup });

        // Zone 0 takes what there is of the multi data, the zones behind it
        // start past the end and are empty.
        EXPECT_EQ (f.multi.getZoneOffset (0), 462) << c.what;
        EXPECT_GT (f.multi.getZoneLength (0), 0) << c.what;
        // Zone 0 is capped at what follows the 462-byte common block.
        EXPECT_LE (f.multi.getZone (0)->getDataSize(), setup.getSize() - 462) << c.what;

        for (int i = 1; i < 3; ++i)
        {
            // Later zones are checked only when their offset falls outside the setup, and those
            // must be empty.
            if (f.multi.getZoneOffset (i) >= (int) setup.getSize() || f.multi.getZoneOffset (i) < 0)
            {
                EXPECT_EQ (f.multi.getZone (i)->getDataSize(), 0u) << c.what << " zone " << i;
                EXPECT_EQ (f.multi.getZone (i)->getProgramNumber(), 0) << c.what << " zone " << i;
            }
        }

        const auto* zone0 = f.multi.getZone (0);
        // Zone 0's program is read only if its position lies inside the data. Otherwise it must
        // read 0.
        if (zone0->getProgramPosition() >= (int) zone0->getDataSize())
        {
            EXPECT_EQ (zone0->getProgramNumber(), 0) << c.what;
        }

        // The largest and far-out ids read 0, with no stepping through entries to reach them.
        EXPECT_EQ (zone0->getListAParameter (2147483647), 0) << c.what;
        EXPECT_EQ (zone0->getListBParameter (2147483647), 0) << c.what;
        EXPECT_EQ (zone0->getListAParameter (10 * 20000), 0) << c.what;
        EXPECT_EQ (zone0->getListBParameter (100 * 20000 + 4), 0) << c.what;
    }
}

// Every prefix of a zone, cut anywhere (in a list, in the typed items' kind
// bytes, in the sized blocks or the tail), is walked and read inside its bytes.
TEST (ZoneWalk, EveryPrefixOfAZoneIsReadInsideItsBytes)
{
    for (const auto& spec : zoneVariety())
    {
        const auto zone = makeZone (spec);

        // Every size from 0 up to the whole zone, both ends included.
        for (size_t size = 0; size <= zone.bytes.getSize(); ++size)
        {
            const juce::MemoryBlock prefix (zone.bytes.getData(), size);
            subObjZone object;
            object.setData (prefix);

            // When the 2-byte program field is cut off, the program number reads 0.
            if (object.getProgramPosition() + 2 > (int) size)
            {
                EXPECT_EQ (object.getProgramNumber(), 0) << size;
            }

            // The status reads from 3 bytes on, and shorter prefixes give 0.
            EXPECT_EQ (object.getStatus(), size > 2 ? spec.status : 0) << size;
            object.getListAParameter (20);
            object.getListBParameter (119);
            // The reads above must not change the stored size.
            EXPECT_EQ (object.getDataSize(), size);
        }
    }
}

TEST (ZoneWalk, CountsOfTwoGigaEntriesGiveExactPositionsWithoutSteppingThem)
{
    // 48 zero bytes with a big-endian list A count of 0x7FFFFFFF at bytes 40 to 43. The walk
    // computes positions from the count and does not step through the entries.
    juce::MemoryBlock header (48, true);
    header[40] = 0x7F, header[41] = (char) 0xFF, header[42] = (char) 0xFF, header[43] = (char) 0xFF;

    const auto layout = walkZone (ByteReader (header), 0, ZoneLayout::listBLongEntry);
    // Every list A entry is counted at 53 bytes: 44 + 53 × 0x7FFFFFFF.
    const juce::int64 afterListA = 44 + 53LL * 0x7FFFFFFF;
    EXPECT_EQ (layout.listACount, 0x7FFFFFFF);
    // List B starts 8 bytes later and reads a count of 0. The fixed part comes 80 bytes after
    // that, the tail 50 + 4 × 6 past the fixed part, and the end 55 past the tail.
    EXPECT_EQ (layout.listBStart, afterListA + 8);
    EXPECT_EQ (layout.listBCount, 0);
    EXPECT_EQ (layout.fixedPart, afterListA + 8 + 8 * 10);
    EXPECT_EQ (layout.tail, layout.fixedPart + 50 + 4 * 6);
    EXPECT_EQ (layout.length, layout.tail + 55);

    // A zone that starts past the end of its block.
    const auto beyond = walkZone (ByteReader (header), 1000000, ZoneLayout::listBLongEntry);
    // A start past the block reads every count as 0, leaving the bare sizes: 44 + 8 + 80 + 50 + 24
    // + 55 = 261.
    EXPECT_EQ (beyond.length, 44 + 8 + 80 + 50 + 24 + 55);
}

TEST (ObjSetupBankClass, RandomSetupsLoadSafely)
{
    // The fixed seed makes the 60 random setups the same on every run.
    juce::Random random (20240607);
    MultiFixture f;

    for (int round = 0; round < 60; ++round)
    {
        auto setup = BankBuilder::randomBytes (random, 1000 + random.nextInt (6000));
        // Byte 67, the zone count, gets a random value from 0 to 255, so some loads claim more
        // than 16 zones.
        setup[67] = (char) random.nextInt (256);
        f.load ({ setup });

        // The multi data is always the record as given, however unreadable its zones are.
        EXPECT_EQ (f.multi.getMultiData(), setup);
        for (int i = 0; i < 16; ++i)
        {
            const auto* zone = f.multi.getZone (i);
            zone->getProgramNumber();
            zone->getListAParameter (random.nextInt (1000));
            zone->getListBParameter (random.nextInt (10000));
        }
    }
}

//==============================================================================
namespace
{
class FactorySetups : public FactoryModelSuite
{
protected:
    // Loads a factory setup into the shared model's multi buffer.
    static void load (int setup) { model().setupBank->loadSetup (setup, *model().multi); }
};

} // namespace

TEST_F (FactorySetups, SetupOneMatchesItsExampleTable)
{
    load (1);
    auto& multi = *model().multi;

    // Record names are padded with spaces to 20 characters.
    EXPECT_EQ (model().setupBank->bank.getRecordName (1), "Piano/AC Bass       ");
    EXPECT_EQ (multi.getZoneCount(), 5);

    // Each offset is the previous offset plus its length: 462 + 3001 = 3463.
    const int offsets[] = { 462, 3463, 5495, 8512, 11525 };
    const int lengths[] = { 3001, 2032, 3017, 3013, 3021 };
    const int programs[] = { 1, 860, 0, 0, 1 };
    const int lows[] = { 57, 0, 0, 0, 57 };
    const int highs[] = { 127, 56, 127, 127, 127 };
    const int statuses[] = { 2, 2, 1, 1, 1 };

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (multi.getZoneOffset (i), offsets[i]) << i;
        EXPECT_EQ (multi.getZoneLength (i), lengths[i]) << i;

        const auto* zone = multi.getZone (i);
        EXPECT_EQ ((int) zone->getDataSize(), lengths[i]) << i;
        EXPECT_EQ (zone->getProgramNumber(), programs[i]) << i;
        EXPECT_EQ (zone->getLowKey(), lows[i]) << i;
        EXPECT_EQ (zone->getHighKey(), highs[i]) << i;
        EXPECT_EQ (zone->getStatus(), statuses[i]) << i;
    }

    // 4042 bytes follow the last zone, which ends at 11525 + 3021.
    EXPECT_EQ ((int) multi.getMultiDataSize() - (11525 + 3021), 4042);

    const auto& common = multi.getCommon();
    EXPECT_EQ (common.getParameter (3000), 2);
    EXPECT_EQ (common.getParameter (3004), 0);
    EXPECT_EQ (common.getParameter (3300), -1);
    EXPECT_EQ (common.getParameter (3163), 0);

    const auto* zone0 = multi.getZone (0);
    // List A entry 0 field 0 reads 130 and entry 1 field 0 reads 131. List B entry 4 field 0 reads
    // 29.
    EXPECT_EQ (zone0->getListAParameter (0), 130);
    EXPECT_EQ (zone0->getListAParameter (10), 131);
    EXPECT_EQ (zone0->getListAParameter (2), 100);
    EXPECT_EQ (zone0->getListAParameter (5), -1);
    EXPECT_EQ (zone0->getListAParameter (1), 0);
    EXPECT_EQ (zone0->getListAParameter (8), 0);
    EXPECT_EQ (zone0->getListBParameter (7), -1);
    EXPECT_EQ (zone0->getListBParameter (400), 29);
    EXPECT_EQ (zone0->getListBParameter (402), 127);
    EXPECT_EQ (zone0->getListBParameter (4000), 0);
    EXPECT_EQ (zone0->getListBParameter (420), 0);
}

TEST_F (FactorySetups, SetupFiftyThreeUsesTheAlternativeForm)
{
    load (53);
    const auto* zone1 = model().multi->getZone (1);
    EXPECT_EQ (model().multi->getZoneLength (1), 3543);
    EXPECT_EQ (zone1->getDataSize(), 3543u);
    EXPECT_EQ (zone1->getProgramNumber(), 41);

    const auto bytes = zone1->getData();
    // Byte 41 past the fixed-part position holds 1 in the alternative form.
    EXPECT_EQ ((int) (juce::uint8) bytes[zone1->getFixedPartPosition() - 4 + 45], 1);
}

TEST_F (FactorySetups, SetupThreeNinetyOneCrossesTheSeamAndReadsWhole)
{
    const auto& bank = model().setupBank->bank;
    EXPECT_EQ (bank.getRecordLength (391), 21542);

    // Its first 7412 bytes lie in the first piece of the factory bank.
    EXPECT_EQ (9000000 - bank.getRecordStart (391), 7412);

    // The multi data receives all 21542 bytes of the record as one block.
    load (391);
    EXPECT_EQ (model().multi->getMultiDataSize(), 21542u);
    EXPECT_EQ (model().multi->getZoneCount(), 5);

    int end = 462;
    for (int i = 0; i < 5; ++i)
        end += model().multi->getZoneLength (i);
    // The five zones end inside the record.
    EXPECT_LE (end, 21542);
}

TEST_F (FactorySetups, SetupFiveTwentyThreeHasAShortFirstZone)
{
    load (523);
    // Zone 0 is only 990 bytes, yet it still holds its program number.
    EXPECT_EQ (model().multi->getZoneLength (0), 990);
    EXPECT_EQ (model().multi->getZone (0)->getProgramNumber(), 861);
}

TEST_F (FactorySetups, UnreadableSetupsLeaveTheZonesAlone)
{
    load (1);
    const auto zone0 = model().multi->getZone (0)->getData();

    // 8191, 8192 and 0 are unreadable, so the zones keep setup 1's data.
    for (int number : { 8191, 8192, 0 })
    {
        load (number);
        EXPECT_EQ (model().multi->getMultiDataSize(), 0u) << number;
        EXPECT_EQ (model().multi->getZone (0)->getData(), zone0) << number;
    }
}
