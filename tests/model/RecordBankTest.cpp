/*
 * Tests RecordBank, which indexes a bank's bytes by searching for each record's numbered marker
 * and reads records through that index. It also replaces payloads while moving later record
 * starts, shares bytes between banks built from one image until one of them changes, and takes an
 * owner's lock. The byte helpers it reads with are tested too. BankBuilder makes the banks, and
 * searchIndexRecordByRecord gives a byte-by-byte reference index to compare against. A build with
 * count n yields n + 2 slots: slot 0 always reads as start 0, and slot n + 1 is searched so that
 * record n has an end.
 */
#include "model/RecordBank.h"
#include "model/BankMarkers.h"
#include "model/ByteHelpers.h"
#include "model/ProgramCategory.h"
#include "tests/support/BankBuilder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace BankBuilder;

namespace
{
/** The bytes as a string, so that comparing empty blocks is safe and a
    failure shows the marker texts. */
std::string recordBytesOf (const juce::MemoryBlock& block)
{
    // Builds the string from the block's size, not from a terminator, so zero bytes inside a
    // payload are compared too. An empty block gives an empty string without its data being read.
    return block.isEmpty() ? std::string() : std::string (static_cast<const char*> (block.getData()), block.getSize());
}

// Same conversion for RecordBank::Bytes, so shared and image bytes can be compared with
// MemoryBlocks through the macros below.
std::string recordBytesOf (const RecordBank::Bytes& bytes)
{
    return bytes.getSize() == 0 ? std::string() : std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
}
} // namespace

// Both macros compare through recordBytesOf, so the two byte types compare by content and a
// failure prints the bytes as text.
#define EXPECT_BYTES_EQ(a, b) EXPECT_EQ (recordBytesOf (a), recordBytesOf (b))
#define ASSERT_BYTES_EQ(a, b) ASSERT_EQ (recordBytesOf (a), recordBytesOf (b))

namespace
{
// Extremes for offsets, sizes, counts and shift deltas, used to check that sums with them neither
// wrap nor read outside the bytes.
constexpr int intMax = std::numeric_limits<int>::max();
constexpr int intMin = std::numeric_limits<int>::min();

// The three types whose rows in the format table have skip 24 and gap 48. The category test uses
// them to show that only Program yields a category.
const ObjectType fourMarkerTypes[] = { ObjectType::Program, ObjectType::Setup, ObjectType::FxChain };
// Every type that has bank markers, in the order of the format table. Types outside this list,
// such as FxPreset, build empty banks.
const ObjectType allBankTypes[] = { ObjectType::Program, ObjectType::Setup, ObjectType::FxChain,
                                    ObjectType::IntonationTable, ObjectType::Song, ObjectType::Keymap,
                                    ObjectType::Algorithm, ObjectType::Sample, ObjectType::ShiftPattern,
                                    ObjectType::VelocityPattern, ObjectType::ArpPattern };

juce::MemoryBlock textBlock (const char* text)
{
    // Leaves out the terminating zero, so marker texts join end to end as they do in a bank.
    return { text, std::strlen (text) };
}

/** size bytes, none of them 0: 'A', 'B', ... */
juce::MemoryBlock letters (int size)
{
    juce::MemoryBlock block ((size_t) size, false);

    // Cycling through the alphabet keeps offsets visible in failures: byte 9 is 'J' and byte 30 is
    // 'E'.
    for (int i = 0; i < size; ++i)
        block[i] = (char) ('A' + i % 26);

    return block;
}

const BankMarkers& markersOf (ObjectType type)
{
    // Dereferences find's result unchecked, so only types that have markers may be passed.
    return *BankMarkers::find (toInt (type));
}

int bankOpenLength (ObjectType type)
{
    // A bank-open marker pushes every record start back by markerLength. A Song bank, which has
    // none, has its first payload at 14.
    return markersOf (type).bankOpen != nullptr ? BankMarkers::markerLength : 0;
}

std::vector<int> startsOf (const RecordBank& bank)
{
    // One entry per slot, slot 0 included, so comparing vectors compares whole indexes, with
    // absent records as 0.
    std::vector<int> starts;

    for (int k = 0; k < bank.getNumSlots(); ++k)
        starts.push_back (bank.getRecordStart (k));

    return starts;
}

/** The index as a record-by-record search finds it: record k's marker is
    looked for byte by byte from the previous present record's payload, and
    a record that is not found leaves the search position where it was. */
std::vector<int> searchIndexRecordByRecord (int type, const juce::MemoryBlock& bytes, int n)
{
    // Entries for slots 0 to n. Slot n + 1 is appended when its search runs, giving the n + 2
    // slots RecordBank reports.
    std::vector<int> slots ((size_t) n + 1, 0);
    const auto* markers = BankMarkers::find (type);

    // Without markers nothing is searched, so every start stays 0.
    if (markers == nullptr)
        return slots;

    // Holds the numbered-open marker followed by four digits at bytes 10 to 13. Only the digits
    // change from record to record.
    char markerTemplate[BankMarkers::templateLength];
    std::memcpy (markerTemplate, markers->numberedOpen, BankMarkers::markerLength);

    const auto* data = static_cast<const char*> (bytes.getData());
    const auto searchEnd = (int) bytes.getSize();
    int searchPosition = 0;

    // Record n + 1 is searched too, because record n's length comes from where its successor
    // starts.
    for (int k = 1; k <= n + 1; ++k)
    {
        // Four digit characters, e.g. 5 gives "0005".
        const auto digits = recordNumberText (k);

        for (int d = 0; d < 4; ++d)
            markerTemplate[10 + d] = (char) digits[d];

        // The successor's slot is not part of the n + 1 sized above, so it is added here.
        if (k == n + 1)
            slots.push_back (0);
        else
            slots[(size_t) k] = 0;

        // The whole template must fit before the end, so a marker cut off by the end of the bytes
        // is never found.
        for (int i = searchPosition; i + BankMarkers::templateLength <= searchEnd; ++i)
        {
            // Cheap first-byte check before the rest of the template is compared.
            if (data[i] != markerTemplate[0])
                continue;

            if (std::memcmp (data + i + 1, markerTemplate + 1, BankMarkers::templateLength - 1) == 0)
            {
                // The start is the payload, skip bytes past the marker's first byte. The next
                // search begins there, so a later record whose marker lies earlier in the bytes is
                // missed.
                slots[(size_t) k] = i + markers->skip;
                searchPosition = slots[(size_t) k];
                break;
            }
        }
    }

    return slots;
}

/** Bank bytes made to trip an index up: records out of order, repeated,
    with bad digits, cut short, overlapping other markers, other types'
    markers, and noise. */
juce::MemoryBlock adversarialBytes (juce::Random& random, ObjectType type, int maxNumber)
{
    // Markers of another type that must never be taken for this bank's records.
    const auto otherType = type == ObjectType::Program ? ObjectType::Song : ObjectType::Program;
    // The bare marker text without digits, whose prefixes case 6 places just before a real marker.
    const juce::String text (markersOf (type).numberedOpen, (size_t) BankMarkers::markerLength);
    juce::MemoryBlock out;

    auto appendBlock = [&out] (const juce::MemoryBlock& b)
    { out.append (b.getData(), b.getSize()); };
    // Numbers from 0 to maxNumber + 2, so record 0, which never counts, and numbers beyond the
    // bank's records appear too.
    auto randomNumber = [&]
    { return random.nextInt (maxNumber + 3); };

    // Between 0 and 39 pieces, so an empty byte block is tried as well.
    const int numPieces = random.nextInt (40);

    for (int piece = 0; piece < numPieces; ++piece)
    {
        switch (random.nextInt (9))
        {
            // A lone numbered marker with no payload or closing markers.
            case 0:
                appendBlock (recordMarker (type, randomNumber()));
                break;
            // A whole record with 0 to 11 random payload bytes.
            case 1:
                appendBlock (makeRecord (type, randomNumber(), randomBytes (random, random.nextInt (12))));
                break;
            // Noise of 0 to 29 random bytes.
            case 2:
                appendBlock (randomBytes (random, random.nextInt (30)));
                break;
            case 3:
            {
                auto marker = recordMarker (type, randomNumber());
                const char notDigits[] = { ' ', '/', ':', 'a', '\0', '-' };
                // One digit becomes a non-digit, the zero byte included, so that marker must not
                // match any record.
                marker[10 + random.nextInt (4)] = notDigits[random.nextInt ((int) sizeof (notDigits))];
                appendBlock (marker);
                break;
            }
            case 4:
            {
                const auto marker = recordMarker (type, randomNumber());
                // A marker cut short, possibly to nothing, so whatever comes next follows a
                // partial match.
                out.append (marker.getData(), (size_t) random.nextInt (BankMarkers::templateLength));
                break;
            }
            case 5:
                appendBlock (recordMarker (otherType, randomNumber()));
                break;
            case 6:
                // Up to 9 bytes of marker text directly before a full marker. A search that jumped
                // past the partial match would miss the real one.
                appendBlock (join ({ textBlock (text.substring (0, random.nextInt (10)).toRawUTF8()),
                                     recordMarker (type, randomNumber()) }));
                break;
            // Cases 7 and 8, twice as likely as the others: a run of up to three consecutive
            // records, as a regular bank holds them, starting at 1 to maxNumber + 1.
            default:
            {
                const int first = 1 + random.nextInt (maxNumber + 1);
                const int count = random.nextInt (4);

                for (int k = first; k < first + count; ++k)
                    appendBlock (makeRecord (type, k, letters (random.nextInt (30))));

                break;
            }
        }
    }

    // Sometimes a marker cut off by the end of the bytes.
    if (random.nextBool())
    {
        const auto marker = recordMarker (type, randomNumber());
        // Between 1 and templateLength - 1 bytes, so this trailing marker is never complete.
        out.append (marker.getData(), (size_t) (1 + random.nextInt (BankMarkers::templateLength - 1)));
    }

    return out;
}

void expectIndexMatchesSearch (int type, const juce::MemoryBlock& bytes, int n)
{
    RecordBank bank;
    bank.build (type, bytes, n);
    // Compares the whole index slot by slot with the reference search, and names the type and
    // count on failure.
    EXPECT_EQ (startsOf (bank), searchIndexRecordByRecord (type, bytes, n)) << "type " << type << ", n " << n;
}

} // namespace

//==============================================================================
TEST (RecordBankFormat, RecordsAreFramedByTheirTypesMarkersAndFourDigitNumbers)
{
    // The four-digit number follows the numbered open marker and repeats after the closing one.
    // FxChain and Program records also carry an inner marker pair, while ArpPattern records do
    // not.
    EXPECT_BYTES_EQ (makeRecord (ObjectType::FxChain, 8192, {}),
                     textBlock ("FX***Data>8192FX*-*Data><FX*-*Data<FX***Data8192"));
    EXPECT_BYTES_EQ (makeRecord (ObjectType::Program, 5, textBlock ("xy")),
                     textBlock ("Prog*Dat*>0005Prog_Dat*>xy<Prog_Dat*<Prog*Dat*0005"));
    EXPECT_BYTES_EQ (makeRecord (ObjectType::ArpPattern, 312, textBlock ("z")), textBlock ("Arp *Dat*>0312z<Arp *Dat*0312"));
    // A bank wraps its records in bank markers, which for Setup are "Set**Bank>" and "<Set**Bank".
    EXPECT_BYTES_EQ (makeBank (ObjectType::Setup, { { 1, {} } }),
                     textBlock ("Set**Bank>Set**Dat*>0001Set*-Dat*><Set*-Dat*<Set**Dat*0001<Set**Bank"));

    struct Row
    {
        ObjectType type;
        const char* numberedOpen;
        int skip, gap, categoryOffset, subtypeOffset;
    };

    // Skip and gap follow from the marker sizes. For Program, 14 bytes of numbered marker plus 10
    // of inner marker give skip 24, and the 24 closing bytes plus the next record's 24 give gap
    // 48. Types with a single marker pair give 14 and 28.
    const Row rows[] = {
        { ObjectType::Program, "Prog*Dat*>", 24, 48, 30, 31 },
        { ObjectType::Setup, "Set**Dat*>", 24, 48, 26, 26 },
        { ObjectType::FxChain, "FX***Data>", 24, 48, 26, 26 },
        { ObjectType::IntonationTable, "IntT*Dat*>", 14, 28, 50, 50 },
        { ObjectType::Song, "Song*Dat*>", 14, 28, 50, 50 },
        { ObjectType::Keymap, "KeyM*Dat*>", 14, 28, 50, 50 },
        { ObjectType::Algorithm, "Alg**Data>", 14, 28, 50, 50 },
        { ObjectType::Sample, "Samp*Dat*>", 14, 28, 50, 50 },
        { ObjectType::ShiftPattern, "PatS*Dat*>", 14, 28, 50, 50 },
        { ObjectType::VelocityPattern, "PatV*Dat*>", 14, 28, 50, 50 },
        { ObjectType::ArpPattern, "Arp *Dat*>", 14, 28, 50, 50 },
    };

    for (const auto& row : rows)
    {
        RecordBank bank;
        // With count 1, record 2 is searched as record 1's successor. For Program, record 1 starts
        // at 10 + 24 = 34 and record 2 at 34 + 3 + 48 = 85.
        bank.build (row.type, makeBank (row.type, { { 1, letters (3) }, { 2, {} } }), 1);
        EXPECT_EQ (bank.getObjectType(), toInt (row.type));
        EXPECT_EQ (bank.getCategoryOffset(), row.categoryOffset);
        EXPECT_EQ (bank.getSubtypeOffset(), row.subtypeOffset);
        EXPECT_EQ (bank.getRecordStart (1), bankOpenLength (row.type) + row.skip);
        EXPECT_EQ (bank.getRecordStart (2), bankOpenLength (row.type) + row.skip + 3 + row.gap);
        EXPECT_BYTES_EQ (recordMarker (row.type, 1), join ({ textBlock (row.numberedOpen), textBlock ("0001") }));
    }
}

TEST (RecordBankIndex, FindsEveryRecordOfEveryBankType)
{
    for (const auto type : allBankTypes)
    {
        SCOPED_TRACE (toInt (type));
        const auto& markers = markersOf (type);
        // Record 2 is empty and record 4 lies beyond the count of 3. Each start is the previous
        // start plus the previous payload plus gap.
        const std::map<int, juce::MemoryBlock> records { { 1, letters (30) }, { 2, {} }, { 3, letters (60) }, { 4, letters (5) } };

        RecordBank bank;
        bank.build (type, makeBank (type, records), 3);

        // Count 3 gives slots 0 to 4.
        ASSERT_EQ (bank.getNumSlots(), 5);
        EXPECT_EQ (bank.getRecordStart (0), 0);

        int expectedStart = bankOpenLength (type) + markers.skip;

        for (const auto& [k, payload] : records)
        {
            EXPECT_EQ (bank.getRecordStart (k), expectedStart) << k;
            expectedStart += (int) payload.getSize() + markers.gap;
        }

        EXPECT_EQ (bank.getRecordLength (1), 30);
        EXPECT_EQ (bank.getRecordLength (2), 0);
        EXPECT_EQ (bank.getRecordLength (3), 60);
        EXPECT_LT (bank.getRecordLength (4), 0); // present, but there is no slot 5
        EXPECT_BYTES_EQ (bank.getRecord (1), records.at (1));
        EXPECT_BYTES_EQ (bank.getRecord (3), records.at (3));
        // An unreadable record gives an empty block rather than a failure.
        EXPECT_BYTES_EQ (bank.getRecord (4), juce::MemoryBlock());
        // Slots outside 0 to 4 read as start 0, the same as an absent record.
        EXPECT_EQ (bank.getRecordStart (5), 0);
        EXPECT_EQ (bank.getRecordStart (-1), 0);
    }
}

TEST (RecordBankIndex, ARecordIsReadableOnlyWhenItsSuccessorIsPresent)
{
    // Record 3 is missing, so record 2 has no successor, while record 5 gives record 4 its end.
    const auto bytes = makeBank (ObjectType::Program,
                                 { { 1, letters (30) }, { 2, letters (30) }, { 4, letters (30) }, { 5, letters (30) } });
    RecordBank bank;
    bank.build (ObjectType::Program, bytes, 4);

    ASSERT_EQ (bank.getNumSlots(), 6);
    EXPECT_NE (bank.getRecordStart (2), 0);
    EXPECT_EQ (bank.getRecordStart (3), 0);
    EXPECT_NE (bank.getRecordStart (5), 0);

    EXPECT_EQ (bank.getRecordLength (1), 30);
    EXPECT_EQ (bank.getRecordLength (4), 30);

    // Every operation refuses each of these slots the same way: slot 0, record 2 with its
    // successor missing, missing record 3, record 5 with no slot 6, and slots out of range.
    for (const int k : { 0, 2, 3, 5, 6, 99, -1 })
    {
        SCOPED_TRACE (k);
        EXPECT_LT (bank.getRecordLength (k), 0);
        EXPECT_BYTES_EQ (bank.getRecord (k), juce::MemoryBlock());
        EXPECT_BYTES_EQ (bank.readRecordBytes (k, 0, 4), juce::MemoryBlock());
        EXPECT_EQ (bank.getRecordName (k), juce::String());
        EXPECT_EQ (bank.getRecordByte (k, 0), 0);
        EXPECT_EQ (bank.getProgramCategory (k), juce::String());
        EXPECT_FALSE (bank.replaceRecord (k, letters (40), nullptr, 0));
        EXPECT_FALSE (bank.removeRecordPayload (k));
    }

    // The refused replacements and removals left the bytes untouched.
    EXPECT_BYTES_EQ (bank.getData(), bytes);
}

TEST (RecordBankIndex, MarkersOutOfOrderOrMissingMakeRecordsAbsent)
{
    // Record 2's marker lies before record 1's: a forward search misses it,
    // and the bank's last record then has no end either.
    const auto bytes = join ({ makeRecord (ObjectType::FxChain, 2, letters (10)),
                               makeRecord (ObjectType::FxChain, 1, letters (10)),
                               makeRecord (ObjectType::FxChain, 3, letters (10)) });
    RecordBank bank;
    bank.build (ObjectType::FxChain, bytes, 2);
    // Each FxChain record with 10 payload bytes is 24 + 10 + 24 = 58 bytes, and no bank marker
    // precedes them. Record 1, the second in the bytes, therefore has its payload at 58 + 24 = 82.
    EXPECT_EQ (bank.getRecordStart (1), 58 + 24);
    EXPECT_EQ (bank.getRecordStart (2), 0);
    // Record 2's absence leaves the search at 82, from which record 3 is found at 2 * 58 + 24 =
    // 140.
    EXPECT_EQ (bank.getRecordStart (3), 2 * 58 + 24);
    EXPECT_LT (bank.getRecordLength (1), 0);

    // Bytes with no markers still give n + 2 slots, all with start 0.
    bank.build (ObjectType::FxChain, letters (5000), 100);
    EXPECT_EQ (bank.getNumSlots(), 102);
    EXPECT_EQ (startsOf (bank), std::vector<int> (102, 0));

    // Another type's markers are not this bank's records.
    bank.build (ObjectType::Setup, makeBank (ObjectType::Program, { { 1, {} }, { 2, {} } }), 1);
    EXPECT_EQ (startsOf (bank), std::vector<int> (3, 0));
}

TEST (RecordBankIndex, MatchesARecordByRecordSearchOnDamagedBytes)
{
    // A fixed seed lets a failing trial be run again exactly.
    juce::Random random (20240611);

    for (int trial = 0; trial < 4000; ++trial)
    {
        // Alternates a type with skip 24 and a bank-open marker with one with skip 14 and none.
        const auto type = trial % 2 == 0 ? ObjectType::Program : ObjectType::Song;
        const int maxNumber = 1 + random.nextInt (10);
        const auto bytes = adversarialBytes (random, type, maxNumber);
        // Counts from 0 to maxNumber + 1 cover no records, fewer records than the bytes hold, and
        // more.
        expectIndexMatchesSearch (toInt (type), bytes, random.nextInt (maxNumber + 2));

        // HasFailure stays true after the first failing trial, so the loop stops there instead of
        // reporting every later trial.
        if (testing::Test::HasFailure())
            FAIL() << "trial " << trial;
    }
}

TEST (RecordBankIndex, MatchesARecordByRecordSearchOnRegularBanks)
{
    juce::Random random (7);

    for (int trial = 0; trial < 200; ++trial)
    {
        const auto type = allBankTypes[trial % (int) std::size (allBankTypes)];
        std::map<int, juce::MemoryBlock> records;

        // About one record in five is left out, so gaps between present records are common.
        // Payloads are 0 to 79 letters.
        for (int k = 1; k <= 40; ++k)
            if (random.nextInt (5) != 0)
                records[k] = letters (random.nextInt (80));

        const auto bytes = makeBank (type, records);
        // Counts up to 44 can run past record 40 into numbers the bank does not hold.
        expectIndexMatchesSearch (toInt (type), bytes, random.nextInt (45));
    }
}

TEST (RecordBankIndex, RecordNumbersStayWithinFourDigits)
{
    std::map<int, juce::MemoryBlock> records;

    for (const int k : { 1, 2, 9997, 9998, 9999 })
        records[k] = letters (3);

    const auto bytes = makeBank (ObjectType::Song, records);

    // The highest record count searches record 9999, the last four-digit number.
    expectIndexMatchesSearch (toInt (ObjectType::Song), bytes, 9998);

    RecordBank bank;
    bank.build (ObjectType::Song, bytes, 9998);
    // Slots 0 to 9999.
    EXPECT_EQ (bank.getNumSlots(), 10000);
    EXPECT_EQ (bank.getRecordLength (9998), 3);
    // Record 9998's successor 9999 is present, but record 9999 has no slot 10000 to end it.
    EXPECT_LT (bank.getRecordLength (9999), 0);

    // More is cut back to that: there is no record 10000 to search for.
    for (const int n : { 9999, 10000, 20000, intMax })
    {
        bank.build (ObjectType::Song, bytes, n);
        EXPECT_EQ (bank.getNumSlots(), 10000) << n;
        // Record 9999 is still found as slot n + 1 after the count is cut back to 9998.
        EXPECT_NE (bank.getRecordStart (9999), 0) << n;
    }

    // A record "0000" is never a record; no records still searches record 1.
    bank.build (ObjectType::Song, join ({ makeRecord (ObjectType::Song, 0, {}), makeRecord (ObjectType::Song, 1, {}) }), 0);
    // Record 0's empty Song record takes 14 + 0 + 14 = 28 bytes, so record 1's payload begins at
    // 28 + 14 = 42, and slot 0 stays 0.
    EXPECT_EQ (startsOf (bank), (std::vector<int> { 0, 28 + 14 }));

    bank.build (ObjectType::Song, bytes, -5);
    // A negative count acts like 0: slot 0 and the search for record 1.
    EXPECT_EQ (bank.getNumSlots(), 2);
}

TEST (RecordBankIndex, BuildCopiesTheBytesAndASecondBuildReplacesEverything)
{
    auto bytes = makeBank (ObjectType::Program, { { 1, letters (30) }, { 2, {} } });
    RecordBank bank;
    bank.build (ObjectType::Program, bytes, 1);
    const auto original = bank.getData();

    // Zeroing the caller's block after the build shows the bank reads from its own copy.
    bytes.fillWith (0);
    EXPECT_BYTES_EQ (bank.getData(), original);
    EXPECT_EQ (bank.getRecordLength (1), 30);

    // The second build replaces type, slots and starts together. A Song bank has no bank-open
    // marker, so record 1 begins right after its 14 marker bytes.
    bank.build (ObjectType::Song, makeBank (ObjectType::Song, { { 1, letters (7) }, { 2, {} }, { 3, {} } }), 2);
    EXPECT_EQ (bank.getObjectType(), toInt (ObjectType::Song));
    EXPECT_EQ (bank.getNumSlots(), 4);
    EXPECT_EQ (bank.getRecordLength (1), 7);
    EXPECT_EQ (bank.getRecordStart (1), 14);
}

TEST (RecordBankIndex, TypesWithoutABankStayEmpty)
{
    const auto bytes = makeBank (ObjectType::Program, { { 1, letters (30) }, { 2, {} } });

    for (const int type : { toInt (ObjectType::FxPreset), 0, 7, -1 })
    {
        RecordBank bank;
        // These values are not bank types. The type is still recorded and 5 still gives 6 slots,
        // but no bytes are kept and nothing can be replaced.
        bank.build (type, bytes, 5);
        EXPECT_EQ (bank.getObjectType(), type);
        EXPECT_EQ (bank.getDataSize(), 0u);
        EXPECT_EQ (startsOf (bank), std::vector<int> (6, 0));
        EXPECT_FALSE (bank.replaceRecord (1, letters (30), nullptr, 0));
    }
}

//==============================================================================
TEST (RecordBankRead, EmptyBanksReadAsEmpty)
{
    RecordBank neverBuilt;
    RecordBank cleared;
    cleared.build (ObjectType::Program, makeBank (ObjectType::Program, { { 1, letters (40) }, { 2, {} } }), 1);
    // clear drops bytes and slots alike, leaving a bank that reads like one never built.
    cleared.clear();

    for (auto* bank : { &neverBuilt, &cleared })
    {
        EXPECT_EQ (bank->getNumSlots(), 0);
        EXPECT_EQ (bank->getDataSize(), 0u);
        EXPECT_BYTES_EQ (bank->getData(), juce::MemoryBlock());

        for (const int k : { 0, 1, 2 })
        {
            EXPECT_EQ (bank->getRecordStart (k), 0);
            EXPECT_LT (bank->getRecordLength (k), 0);
            EXPECT_BYTES_EQ (bank->getRecord (k), juce::MemoryBlock());
            EXPECT_BYTES_EQ (bank->readRecordBytes (k, 0, 1), juce::MemoryBlock());
            EXPECT_EQ (bank->getRecordName (k), juce::String());
            EXPECT_EQ (bank->getRecordByte (k, 0), 0);
            EXPECT_EQ (bank->getProgramCategory (k), juce::String());
            EXPECT_FALSE (bank->replaceRecord (k, letters (30), nullptr, 0));
        }

        // Shifting with no slots neither adds slots nor fails.
        bank->shiftOffsets (0, 10);
        EXPECT_EQ (bank->getNumSlots(), 0);

        juce::MemoryOutputStream out;
        // Writing an empty bank succeeds and writes nothing.
        EXPECT_TRUE (bank->writeTo (out));
        EXPECT_EQ (out.getDataSize(), 0u);
    }
}

TEST (RecordBankRead, ShortRecordsReadAsEmptyBelowEachThreshold)
{
    // Payload sizes around the thresholds: 24 bytes for the payload copy and
    // the category, 25 for the name, a span of 50 (payload + marker bytes)
    // for a single byte.
    for (const auto type : { ObjectType::Program, ObjectType::Song })
    {
        // The gap decides when a single byte becomes readable: for Program (48) from 2 payload
        // bytes, for Song (28) from 22.
        const int gap = markersOf (type).gap;

        for (const int length : { 0, 1, 2, 3, 19, 20, 21, 22, 23, 24, 25, 26, 40 })
        {
            SCOPED_TRACE (juce::String (toInt (type)) + " length " + juce::String (length));
            const auto payload = letters (length);
            RecordBank bank;
            bank.build (type, makeBank (type, { { 1, payload }, { 2, {} } }), 1);

            EXPECT_EQ (bank.getRecordLength (1), length);
            EXPECT_BYTES_EQ (bank.getRecord (1), length >= 24 ? payload : juce::MemoryBlock());
            // The name is the first 20 payload bytes. 'A' is kept as text, not skipped as a length
            // byte.
            EXPECT_EQ (bank.getRecordName (1), length >= 25 ? juce::String ("ABCDEFGHIJKLMNOPQRST") : juce::String());
            EXPECT_EQ (bank.getRecordByte (1, 0) != 0, length + gap >= 50);
            // A one-byte range needs only a span of 20, which even an empty record has. With no
            // payload, it reads the first byte after it.
            EXPECT_EQ (bank.readRecordBytes (1, 0, 1).getSize(), 1u);
            // Only Program banks give a category, and only from 24 payload bytes on.
            EXPECT_EQ (bank.getProgramCategory (1).isNotEmpty(), type == ObjectType::Program && length >= 24);
        }
    }
}

TEST (RecordBankRead, AByteRangeNeedsASpanOfTwenty)
{
    // Only an index moved by hand gets a span this short.
    RecordBank bank;
    bank.build (ObjectType::Program, makeBank (ObjectType::Program, { { 1, {} }, { 2, {} }, { 3, {} } }), 2);
    // Record 1 is empty, so its span to record 2 is 48. Moving slot 2 onward down by 29 leaves 19.
    bank.shiftOffsets (2, -29);
    ASSERT_EQ (bank.getRecordStart (2) - bank.getRecordStart (1), 19);
    EXPECT_BYTES_EQ (bank.readRecordBytes (1, 0, 1), juce::MemoryBlock());

    bank.shiftOffsets (2, 1);
    // At a span of 20 the range read succeeds, though a single-byte read still needs 50.
    EXPECT_EQ (bank.readRecordBytes (1, 0, 1).getSize(), 1u);
    EXPECT_EQ (bank.getRecordByte (1, 0), 0); // span 20, below 50
}

TEST (RecordBankRead, NamesKeepTheirPaddingAndDropBytesThatAreNotAscii)
{
    auto payload = makePayload ("Warm Pad  13c", 40, 0x41);
    RecordBank bank;
    bank.build (ObjectType::Program, makeBank (ObjectType::Program, { { 1, payload }, { 2, {} } }), 1);
    // The name comes back at its full 20 bytes, trailing spaces included.
    EXPECT_EQ (bank.getRecordName (1), juce::String ("Warm Pad  13c       "));

    payload[2] = (char) 0x80;
    payload[3] = (char) 0xff;
    payload[4] = 0;
    bank.build (ObjectType::Program, makeBank (ObjectType::Program, { { 1, payload }, { 2, {} } }), 1);
    // 0x80 and 0xff are not ASCII, and the zero byte is dropped rather than ending the name. The
    // name shrinks to 17 characters and is not padded back to 20.
    EXPECT_EQ (bank.getRecordName (1), juce::String ("WaPad  13c       "));
}

TEST (RecordBankRead, ByteReadsAreBoundedByTheBankNotByThePayload)
{
    // Record 1's span is 10 + 48 = 58, enough for single-byte reads. Offsets count from its
    // payload start and may reach anywhere in the bank's bytes.
    const auto bytes = makeBank (ObjectType::Program, { { 1, letters (10) }, { 2, letters (3) } });
    RecordBank bank;
    bank.build (ObjectType::Program, bytes, 1);
    const int start = bank.getRecordStart (1);
    const auto size = (int) bytes.getSize();

    EXPECT_EQ (bank.getRecordByte (1, 0), 'A');
    EXPECT_EQ (bank.getRecordByte (1, 9), 'J');
    EXPECT_EQ (bank.getRecordByte (1, 10), '<'); // the inner close marker follows
    EXPECT_EQ (bank.getRecordByte (1, -1), '>'); // the inner open marker precedes
    EXPECT_EQ (bank.getRecordByte (1, size - start - 1), 'k'); // last byte of "<Prog*Bank"
    // One past the bank's last byte, and below, one before its first, read as 0.
    EXPECT_EQ (bank.getRecordByte (1, size - start), 0);
    EXPECT_EQ (bank.getRecordByte (1, -start), 'P');
    EXPECT_EQ (bank.getRecordByte (1, -start - 1), 0);

    // Offsets this large must not wrap when added to the start.
    for (const int p : { intMax, intMin })
        EXPECT_EQ (bank.getRecordByte (1, p), 0);

    struct Range
    {
        int offset, size;
        juce::MemoryBlock expected;
    };

    // Unlike copyBlockRange, a range running past the end of the bank gives nothing instead of
    // being cut, as does a size of zero or less.
    const Range ranges[] = {
        { 0, 10, letters (10) },
        { 8, 4, textBlock ("IJ<P") },
        { -2, 3, textBlock ("*>A") },
        { size - start - 3, 3, textBlock ("ank") },
        { size - start - 3, 4, {} },
        { 0, 0, {} },
        { 0, -1, {} },
        { -start, 10, textBlock ("Prog*Bank>") },
        { -start - 1, 10, {} },
        { intMax, 1, {} },
        { 1, intMax, {} },
        { intMin, intMax, {} },
    };

    for (const auto& range : ranges)
        EXPECT_BYTES_EQ (bank.readRecordBytes (1, range.offset, range.size), range.expected) << range.offset << ", " << range.size;
}

TEST (RecordBankRead, ProgramCategoryComesFromPayloadByteThirty)
{
    struct Row
    {
        int byte;
        const char* text;
    };

    // Values without a name read as signed bytes, so 128 gives -128 and 255 gives -1.
    const Row rows[] = { { 0, "-----------" }, { 1, "PIANO" }, { 5, "STRINGS/PAD" }, { 11, "FM" }, { 12, "12" }, { 127, "127" }, { 128, "-128" }, { 255, "-1" } };

    for (const auto& row : rows)
    {
        auto payload = makePayload ("Prog", 40);
        payload[30] = (char) row.byte;
        // Setup and FxChain have their category offset at 26, yet a non-zero byte there still
        // gives them no category.
        payload[26] = 9;

        for (const auto type : fourMarkerTypes)
        {
            RecordBank bank;
            bank.build (type, makeBank (type, { { 1, payload }, { 2, {} } }), 1);
            EXPECT_EQ (bank.getProgramCategory (1), type == ObjectType::Program ? juce::String (row.text) : juce::String())
                << row.byte << " in " << toInt (type);
        }
    }
}

TEST (RecordBankRead, ProgramCategoryNames)
{
    const char* const names[] = { "-----------", "PIANO", "E. PIANO", "CLAV", "ORGAN", "STRINGS/PAD",
                                  "BRASS/WIND", "SYNTH", "GUITAR/BASS", "DRUM/PERC", "MISC", "FM" };

    // Values 0 to 11 have names; any other value is shown as its decimal number.
    for (int value = 0; value < 12; ++value)
        EXPECT_EQ (programCategoryName (value), juce::String (names[value]));

    EXPECT_EQ (programCategoryName (12), "12");
    EXPECT_EQ (programCategoryName (-1), "-1");
    EXPECT_EQ (programCategoryName (-128), "-128");
    EXPECT_EQ (programCategoryName (300), "300");
}

TEST (RecordBankRead, WriteToGivesTheBytesUnchanged)
{
    // Record 3 is missing and record 4 lies past the count, yet writeTo gives every byte, indexed
    // or not.
    const auto bytes = makeBank (ObjectType::Setup, { { 1, letters (100) }, { 2, {} }, { 4, letters (3) } });
    RecordBank bank;
    bank.build (ObjectType::Setup, bytes, 3);

    juce::MemoryOutputStream out;
    EXPECT_TRUE (bank.writeTo (out));
    EXPECT_BYTES_EQ (out.getMemoryBlock(), bytes);
    EXPECT_BYTES_EQ (bank.getData(), bytes);
    EXPECT_EQ (bank.getDataSize(), bytes.getSize());
}

//==============================================================================
TEST (RecordBankReplace, MovesEveryLaterStartByTheChangeInSize)
{
    // Record 4 is missing and record 7 is searched but absent, so slots 4 and 7 are 0 and must
    // stay 0.
    const std::map<int, juce::MemoryBlock> records { { 1, letters (30) }, { 2, letters (50) }, { 3, letters (30) }, { 5, letters (30) }, { 6, letters (30) } };
    RecordBank bank;
    bank.build (ObjectType::Program, makeBank (ObjectType::Program, records), 6);
    const auto before = startsOf (bank);

    const auto prefix = makePayload ("New Name", 20);
    const auto object = letters (130);
    // Record 2 grows from 50 to 20 + 130 = 150 bytes, so every present start after slot 2 moves by
    // 100.
    ASSERT_TRUE (bank.replaceRecord (2, object, prefix.getData(), (int) prefix.getSize()));

    const auto after = startsOf (bank);
    ASSERT_EQ (after.size(), before.size());

    for (size_t k = 0; k < after.size(); ++k)
        EXPECT_EQ (after[k], before[k] == 0 || k <= 2 ? before[k] : before[k] + 100) << k;

    EXPECT_EQ (bank.getRecordLength (2), 150);
    EXPECT_BYTES_EQ (bank.getRecord (2), join ({ prefix, object }));
    EXPECT_EQ (bank.getRecordName (2), juce::String ("New Name            "));
    EXPECT_BYTES_EQ (bank.getRecord (1), records.at (1));
    // Record 3 has no successor, so its bytes are read straight from the data at its moved start
    // to show they moved with it.
    EXPECT_BYTES_EQ (copyBlockRange (bank.getData(), bank.getRecordStart (3), 30), records.at (3));

    // Nothing at all leaves an empty record.
    ASSERT_TRUE (bank.replaceRecord (2, {}, nullptr, 0));
    EXPECT_EQ (bank.getRecordLength (2), 0);
    // Going from 150 to 0 moves later starts back by 150, leaving record 3 50 before where it
    // began.
    EXPECT_EQ (bank.getRecordStart (3), before[3] - 50);
    EXPECT_BYTES_EQ (copyBlockRange (bank.getData(), bank.getRecordStart (3), 30), records.at (3));

    auto expected = records;
    expected[2] = {};
    // The result is exactly the bank makeBank builds with record 2 empty.
    EXPECT_BYTES_EQ (bank.getData(), makeBank (ObjectType::Program, expected));
}

TEST (RecordBankReplace, PrefixAndObjectMayEachBeEmptyOrOmitted)
{
    const std::map<int, juce::MemoryBlock> records { { 1, letters (30) }, { 2, letters (30) } };

    struct Case
    {
        juce::MemoryBlock object, prefix;
        int prefixSize;
        bool nullPrefix;
        juce::MemoryBlock expected;
    };

    // A null prefix is ignored whatever its size, a size below the prefix's takes only its first
    // bytes, and a negative size takes none. The prefix always goes before the object.
    const Case cases[] = {
        { letters (5), {}, 0, true, letters (5) },
        { {}, textBlock ("abc"), 3, false, textBlock ("abc") },
        { textBlock ("xy"), textBlock ("abcdef"), 2, false, textBlock ("abxy") },
        { textBlock ("xy"), textBlock ("abc"), -4, false, textBlock ("xy") },
        { textBlock ("xy"), {}, 20, true, textBlock ("xy") },
    };

    for (const auto& c : cases)
    {
        RecordBank bank;
        bank.build (ObjectType::Program, makeBank (ObjectType::Program, records), 1);
        ASSERT_TRUE (bank.replaceRecord (1, c.object, c.nullPrefix ? nullptr : c.prefix.getData(), c.prefixSize));
        EXPECT_BYTES_EQ (bank.getData(), makeBank (ObjectType::Program, { { 1, c.expected }, { 2, records.at (2) } }));
    }
}

TEST (RecordBankReplace, RemovingAPayloadLeavesAnEmptyRecord)
{
    const std::map<int, juce::MemoryBlock> records { { 1, letters (30) }, { 2, letters (70) }, { 3, letters (30) } };
    RecordBank bank;
    // Count 2 gives slots 0 to 3, so record 3 can be found but not ended.
    bank.build (ObjectType::FxChain, makeBank (ObjectType::FxChain, records), 2);
    const int start3 = bank.getRecordStart (3);

    EXPECT_TRUE (bank.removeRecordPayload (2));
    EXPECT_EQ (bank.getRecordLength (2), 0);
    // Removing 70 payload bytes moves record 3 back by 70.
    EXPECT_EQ (bank.getRecordStart (3), start3 - 70);
    EXPECT_BYTES_EQ (bank.getData(), makeBank (ObjectType::FxChain, { { 1, records.at (1) }, { 2, {} }, { 3, records.at (3) } }));

    EXPECT_FALSE (bank.removeRecordPayload (3)); // the last record has no end
}

TEST (RecordBankReplace, OnlyAChangeOfBytesCountsAsAChange)
{
    // The count decides whether the bank file is written back over what
    // another instance may have stored since.
    struct Case
    {
        const char* what;
        int record;
        juce::MemoryBlock payload; // what record k is given
        bool changes;
    };

    const Case cases[] = {
        { "an empty record emptied", 2, {}, false },
        { "a record given its own bytes", 1, letters (30), false },
        { "a record emptied", 1, {}, true },
        { "a record given other bytes of the same length", 1, textBlock ("ABCDEFGHIJKLMNOPQRSTUVWXYz1234"), true },
        { "an empty record filled", 2, letters (40), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const std::map<int, juce::MemoryBlock> records { { 1, letters (30) }, { 2, {} }, { 3, letters (30) } };
        RecordBank bank;
        bank.build (ObjectType::Program, makeBank (ObjectType::Program, records), 2);
        const auto before = bank.getModificationCount();

        // An empty payload goes through removeRecordPayload, and the others through replaceRecord
        // with no prefix.
        const auto done = c.payload.isEmpty() ? bank.removeRecordPayload (c.record)
                                              : bank.replaceRecord (c.record, c.payload, nullptr, 0);

        EXPECT_TRUE (done);
        // The count rises by one only when the stored bytes differ afterwards. Giving back a
        // record's own bytes or emptying an empty record leaves it.
        EXPECT_EQ (bank.getModificationCount(), before + (c.changes ? 1u : 0u));
        EXPECT_BYTES_EQ (bank.getRecord (c.record), c.payload);
    }
}

TEST (RecordBankReplace, APayloadHoldingTheBanksRecordMarkerIsRefused)
{
    // Such a payload would be indexed as a record of its own when the bank
    // is next read from its file.
    struct Case
    {
        ObjectType type;
        juce::MemoryBlock prefix, object;
        bool refused;
    };

    // Prefix and object are checked as one run of bytes. The marker text alone, without digits, is
    // refused, even when split across the two. "Prog*Dat*" without its '>' is not that text.
    const Case cases[] = {
        { ObjectType::Program, textBlock ("Prog*Dat*>0002"), letters (40), true },
        { ObjectType::Program, {}, join ({ letters (40), textBlock ("Prog*Dat*>") }), true },
        { ObjectType::Program, {}, join ({ textBlock ("Prog*Dat*>"), letters (40) }), true },
        { ObjectType::Program, textBlock ("name Prog*Da"), textBlock ("t*>0099 and more"), true },
        { ObjectType::Program, {}, textBlock ("Prog*Dat*>Prog*Dat*>"), true },
        { ObjectType::Song, {}, join ({ letters (40), textBlock ("Song*Dat*>0002"), letters (4) }), true },
        { ObjectType::Setup, textBlock ("Set**Dat*>"), {}, true },
        // Other markers are harmless: nothing searches for them.
        { ObjectType::Program, {}, textBlock ("<Prog*Dat*0002Prog_Dat*><Prog_Dat*Prog*Bank><Prog*Bank"), false },
        { ObjectType::Program, {}, textBlock ("FX***Data>0002Set**Dat*>0002Prog*Dat*"), false },
        { ObjectType::Song, {}, textBlock ("Prog*Dat*>0002"), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::createStringFromData (c.prefix.getData(), (int) c.prefix.getSize())
                      + "|" + juce::String::createStringFromData (c.object.getData(), (int) c.object.getSize()));
        const auto bytes = makeBank (c.type, { { 1, letters (30) }, { 2, letters (30) }, { 3, {} } });
        RecordBank bank;
        bank.build (c.type, bytes, 2);
        const auto before = startsOf (bank);

        const bool replaced = bank.replaceRecord (1, c.object, c.prefix.getData(), (int) c.prefix.getSize());
        EXPECT_EQ (replaced, ! c.refused);

        if (c.refused)
        {
            // A refused replacement changes neither the bytes nor the index.
            EXPECT_BYTES_EQ (bank.getData(), bytes);
            EXPECT_EQ (startsOf (bank), before);
        }

        RecordBank reread;
        // Reading the resulting bytes afresh gives the same index, whether the change was refused
        // or not.
        reread.build (c.type, bank.getData(), 2);
        EXPECT_EQ (startsOf (reread), startsOf (bank));
    }
}

TEST (RecordBankReplace, ABankRebuiltFromItsBytesMatchesTheMaintainedIndex)
{
    juce::Random random (4242);

    for (int trial = 0; trial < 40; ++trial)
    {
        const auto type = allBankTypes[trial % (int) std::size (allBankTypes)];
        std::map<int, juce::MemoryBlock> records;
        const int numRecords = 5 + random.nextInt (30);

        // About one record in six is left out, and payloads are 0 to 199 random bytes.
        for (int k = 1; k <= numRecords; ++k)
            if (random.nextInt (6) != 0)
                records[k] = randomBytes (random, random.nextInt (200));

        // The count is at least 1 and at most two below the number of records, so the last records
        // may lie past slot n + 1.
        const int n = juce::jmax (1, numRecords - random.nextInt (3));
        RecordBank bank;
        bank.build (type, makeBank (type, records), n);

        for (int step = 0; step < 80; ++step)
        {
            // Slots up to n + 2 include slot 0, slots out of range and records without a
            // successor, where both calls must refuse.
            const int k = random.nextInt (n + 3);
            // Readability is taken before the call. Only readable slots accept a change, and only
            // then is the reference map updated.
            const bool readable = bank.getRecordLength (k) >= 0;
            const auto prefix = randomBytes (random, random.nextBool() ? 0 : random.nextInt (25));
            const auto object = randomBytes (random, random.nextInt (4) == 0 ? 0 : random.nextInt (400));

            if (random.nextInt (5) == 0)
            {
                ASSERT_EQ (bank.removeRecordPayload (k), readable);

                if (readable)
                    records[k] = {};
            }
            else
            {
                ASSERT_EQ (bank.replaceRecord (k, object, prefix.getData(), (int) prefix.getSize()), readable);

                if (readable)
                    records[k] = join ({ prefix, object });
            }
        }

        // The bank's bytes kept in step with the reference map through every edit.
        ASSERT_BYTES_EQ (bank.getData(), makeBank (type, records)) << "trial " << trial;

        RecordBank rebuilt;
        rebuilt.build (type, bank.getData(), n);
        // The index maintained through all the shifts equals one built fresh from the final bytes.
        ASSERT_EQ (startsOf (rebuilt), startsOf (bank)) << "trial " << trial;

        for (int k = 1; k < bank.getNumSlots(); ++k)
        {
            const int length = bank.getRecordLength (k);

            if (length >= 0)
            {
                EXPECT_BYTES_EQ (bank.readRecordBytes (k, 0, length), records.at (k)) << "trial " << trial << " record " << k;
            }
        }
    }
}

TEST (RecordBankReplace, ShiftOffsetsMovesOnlyPresentRecordsFromTheFirstSlotOn)
{
    RecordBank bank;
    bank.build (ObjectType::Program,
                makeBank (ObjectType::Program, { { 1, {} }, { 2, {} }, { 4, {} }, { 5, {} } }),
                4);
    const auto before = startsOf (bank);
    ASSERT_EQ (before.size(), 6u);
    ASSERT_EQ (before[3], 0);

    bank.shiftOffsets (2, 7);
    // Present slots from 2 on move by 7, while slot 3 stays 0 and slot 1 stays put.
    EXPECT_EQ (startsOf (bank), (std::vector<int> { 0, before[1], before[2] + 7, 0, before[4] + 7, before[5] + 7 }));

    bank.shiftOffsets (6, 100);
    bank.shiftOffsets (intMax, 100);
    bank.shiftOffsets (-3, -7);
    // A first slot past the last, or intMax, moves nothing. A negative first slot moves every
    // present slot, undoing the earlier +7 for slots 2, 4 and 5.
    EXPECT_EQ (startsOf (bank), (std::vector<int> { 0, before[1] - 7, before[2], 0, before[4], before[5] }));

    // Hostile deltas saturate instead of overflowing, and reads stay inside the bytes.
    bank.shiftOffsets (1, intMax);
    bank.shiftOffsets (1, intMax);
    // Two moves by intMax leave slot 4 at intMax instead of wrapping.
    EXPECT_EQ (bank.getRecordStart (4), intMax);
    bank.shiftOffsets (4, intMin);
    bank.shiftOffsets (4, intMin);

    // With starts far outside the bytes, every read is empty and every replacement refused.
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_BYTES_EQ (bank.getRecord (k), juce::MemoryBlock());
        EXPECT_EQ (bank.getRecordByte (k, 3), 0);
        EXPECT_BYTES_EQ (bank.readRecordBytes (k, 0, 3), juce::MemoryBlock());
        EXPECT_EQ (bank.getRecordName (k), juce::String());
        EXPECT_FALSE (bank.replaceRecord (k, letters (3), nullptr, 0));
    }
}

//==============================================================================
TEST (RecordBankSharing, BanksBuiltFromOneImageShareItsBytesUntilEachFirstChangesThem)
{
    const std::map<int, juce::MemoryBlock> records { { 1, letters (30) }, { 2, letters (50) }, { 3, letters (30) } };
    const auto bytes = makeBank (ObjectType::Program, records);
    // makeImage takes a block of its own and indexes it with count 2; banks built from the image
    // read through that.
    const auto image = RecordBank::makeImage (toInt (ObjectType::Program), juce::MemoryBlock (bytes), 2);

    RecordBank own, a, b;
    own.build (ObjectType::Program, bytes, 2);
    a.build (image);
    b.build (image);

    // The same reads as a bank built from the bytes, from one copy of them.
    EXPECT_EQ (startsOf (a), startsOf (own));
    EXPECT_BYTES_EQ (a.getData(), bytes);
    // Both banks point at the image's bytes, not at copies.
    EXPECT_EQ (a.getSharedData().get(), b.getSharedData().get());
    EXPECT_EQ (a.getSharedData().get(), &image->bytes);

    // A change (a received object, a removed payload) goes into a's own copy.
    const auto object = letters (70);
    // A writer's snapshot taken before the change must keep the old bytes.
    const auto writersSnapshot = a.getSharedData();
    // a's first change copies the shared bytes before writing, so b, the image and the snapshot
    // keep the old record 2.
    ASSERT_TRUE (a.replaceRecord (2, object, nullptr, 0));
    EXPECT_NE (a.getSharedData().get(), b.getSharedData().get());
    EXPECT_BYTES_EQ (a.getRecord (2), object);
    EXPECT_BYTES_EQ (b.getRecord (2), records.at (2));
    EXPECT_BYTES_EQ (*writersSnapshot, bytes);
    EXPECT_BYTES_EQ (image->bytes, bytes);
    // b copies in its turn when it removes a payload.
    ASSERT_TRUE (b.removeRecordPayload (2));
    EXPECT_BYTES_EQ (image->bytes, bytes);
    EXPECT_EQ (b.getRecordLength (2), 0);
    EXPECT_BYTES_EQ (a.getRecord (2), object);
}

// The factory banks come with the index the build made of them: an image
// given that index reads exactly as one that indexed the bytes itself, for
// any record count, though the index stops at the last present record.
TEST (RecordBankSharing, AConstantImageGivenItsIndexReadsAsOneThatIndexedItsBytes)
{
    const std::map<int, juce::MemoryBlock> records { { 1, letters (30) }, { 2, letters (40) }, { 4, letters (30) }, { 5, letters (30) } };
    const auto bytes = makeBank (ObjectType::FxChain, records);
    const auto type = toInt (ObjectType::FxChain);
    // A count of highestRecordNumber - 1 searches every four-digit record, so the first six starts
    // of this index are complete for slots 0 to 5.
    const auto all = RecordBank::makeConstantImage (type, bytes.getData(), bytes.getSize(), BankMarkers::highestRecordNumber - 1);
    ASSERT_NE (all->recordStarts[5], 0);
    // Slots 0 to 5 only, since record 5 is the last present record.
    const std::vector<std::int32_t> known (all->recordStarts.begin(), all->recordStarts.begin() + 6);

    // Counts of 0, below the last present record, at it, and far above it.
    for (const int numRecords : { 0, 2, 4, 5, 60 })
    {
        const auto indexed = RecordBank::makeConstantImage (type, bytes.getData(), bytes.getSize(), numRecords);
        // given receives the precomputed starts and must still match a fresh search with the same
        // count.
        const auto given = RecordBank::makeConstantImage (type, bytes.getData(), bytes.getSize(), numRecords, known.data(), known.size());

        EXPECT_EQ (given->recordStarts, indexed->recordStarts) << numRecords;
        // The image refers to the caller's bytes instead of copying them.
        EXPECT_EQ (given->bytes.getData(), bytes.getData()) << numRecords;
        EXPECT_EQ (given->bytes.getSize(), bytes.getSize()) << numRecords;

        RecordBank a, b;
        a.build (indexed);
        b.build (given);

        for (int k = 0; k <= 6; ++k)
            EXPECT_BYTES_EQ (b.getRecord (k), a.getRecord (k));
    }
}

TEST (RecordBankSharing, AChangeLeavesBytesHandedOutBeforeAsTheyWere)
{
    // A bank changes its own bytes in place, but never those a writer holds.
    const std::map<int, juce::MemoryBlock> records { { 1, letters (30) }, { 2, letters (50) }, { 3, letters (30) } };
    const auto bytes = makeBank (ObjectType::Setup, records);
    RecordBank bank;
    bank.build (ObjectType::Setup, bytes, 2);

    // The snapshot shares the bank's bytes, so the first replacement must copy them rather than
    // write through.
    const auto snapshot = bank.getSharedData();
    ASSERT_TRUE (bank.replaceRecord (1, letters (40), nullptr, 0));
    EXPECT_BYTES_EQ (*snapshot, bytes);

    const auto changed = bank.getData();
    ASSERT_TRUE (bank.replaceRecord (1, letters (40), nullptr, 0));
    // Afterwards getSharedData holds the bank's latest bytes, while the older snapshot is
    // unchanged.
    EXPECT_BYTES_EQ (*bank.getSharedData(), changed);
    EXPECT_BYTES_EQ (*snapshot, bytes);
}

//==============================================================================
TEST (RecordBankLocking, OperationsWaitForTheOwnersLock)
{
    juce::CriticalSection lock;
    RecordBank bank;
    // With a lock set, the bank's reads and writes wait for it.
    bank.setLock (&lock);
    bank.build (ObjectType::Program, makeBank (ObjectType::Program, { { 1, letters (30) }, { 2, {} } }), 1);

    std::atomic<bool> started { false }, done { false };
    int length = -2;

    {
        const juce::ScopedLock held (lock);
        // This thread holds the lock, so the reader's getRecordLength must block.
        std::thread reader ([&]
                            {
            started = true;
            length = bank.getRecordLength (1);
            done = true; });

        // The reader is under way, however late the machine started it; a
        // read that did not wait would be done long before this sleep ends.
        while (! started)
            juce::Thread::sleep (1);
        juce::Thread::sleep (100);
        EXPECT_FALSE (done.load());

        {
            // The lock is released for the join, since joining while holding it would leave the
            // reader blocked forever.
            const juce::ScopedUnlock released (lock);
            reader.join();
        }
    }

    EXPECT_TRUE (done.load());
    // Once it could take the lock, the reader got record 1's 30 bytes.
    EXPECT_EQ (length, 30);

    // The lock is recursive: the owner may call in while holding it.
    const juce::ScopedLock held (lock);
    EXPECT_TRUE (bank.replaceRecord (1, makePayload ("Held", 40), nullptr, 0));
    // The category reads as value 0's name, so byte 30 of this payload is 0.
    EXPECT_EQ (bank.getProgramCategory (1), "-----------");
}

TEST (RecordBankLocking, ReadersOnOtherThreadsSeeWholeReplacements)
{
    juce::CriticalSection lock;
    RecordBank bank;
    bank.setLock (&lock);
    std::map<int, juce::MemoryBlock> records;

    // Each record is filled with its own number after the name, so a payload mixing two records'
    // bytes shows up.
    for (int k = 1; k <= 20; ++k)
        records[k] = makePayload ("Record", 40, (juce::uint8) k);

    // Count 19 leaves records 1 to 19 readable, with record 20 as the last successor.
    bank.build (ObjectType::Program, makeBank (ObjectType::Program, records), 19);

    std::atomic<bool> stop { false };
    std::atomic<int> badReads { 0 };
    std::vector<std::thread> readers;

    for (int r = 0; r < 3; ++r)
    {
        readers.emplace_back ([&, r]
                              {
            juce::Random random (r);

            while (! stop)
            {
                const int k = 1 + random.nextInt (19);
                const auto payload = bank.getRecord (k);

                // Every payload ever stored in record k is filled with k after its name.
                for (size_t i = 20; i < payload.getSize(); ++i)
                    if (payload[(int) i] != (char) k)
                    {
                        ++badReads;
                        break;
                    }

                // A payload long enough for a name must come with one, so an empty name counts as
                // a bad read.
                if (bank.getRecordName (k).isEmpty() && payload.getSize() >= 25)
                    ++badReads;
            } });
    }

    juce::Random random (99);

    for (int step = 0; step < 3000; ++step)
    {
        const int k = 1 + random.nextInt (19);
        // Lengths of 30 to 3029 change sizes, so each replacement moves every later start while
        // readers run.
        EXPECT_TRUE (bank.replaceRecord (k, makePayload ("Record", 30 + random.nextInt (3000), (juce::uint8) k), nullptr, 0));
    }

    stop = true;

    for (auto& reader : readers)
        reader.join();

    EXPECT_EQ (badReads.load(), 0);
}

//==============================================================================
TEST (ByteHelpers, CopyBlockRangeCutsAtTheEndOfTheSource)
{
    const auto source = textBlock ("ABCDEFGH");

    struct Case
    {
        int offset, size;
        const char* expected;
    };

    // A range is cut at the source's end, but a negative offset or size gives nothing. intMax
    // offsets and sizes must not wrap.
    const Case cases[] = {
        { 0, 8, "ABCDEFGH" },
        { 2, 3, "CDE" },
        { 6, 5, "GH" },
        { 7, 1, "H" },
        { 8, 1, "" },
        { 9, 1, "" },
        { 0, 0, "" },
        { 3, -2, "" },
        { -1, 3, "" },
        { -1, intMax, "" },
        { 3, intMax, "DEFGH" },
        { intMax, intMax, "" },
        { intMin, 4, "" },
    };

    for (const auto& c : cases)
        EXPECT_BYTES_EQ (copyBlockRange (source, c.offset, c.size), textBlock (c.expected)) << c.offset << ", " << c.size;

    // An empty source gives an empty block for any range.
    EXPECT_BYTES_EQ (copyBlockRange ({}, 0, 4), juce::MemoryBlock());
}

TEST (ByteHelpers, NameFromBytesSkipsALeadingLengthByteAndStaysInsideTheSource)
{
    struct Case
    {
        juce::MemoryBlock source;
        int position, count;
        const char* expected;
    };

    const auto letterBytes = textBlock ("ABCDEF");
    const auto withLength = join ({ juce::MemoryBlock ("\x03", 1), textBlock ("ABCDE") });
    const auto mixed = textBlock ("\x10"
                                  "A\x80"
                                  "B\xff"
                                  "C");

    // In these cases a first byte of 0x03, 0x0e or 0x8a is skipped as a length byte and the window
    // moves one on, so count characters still follow, while 0x10 is kept. Bytes outside ASCII are
    // dropped wherever they stand.
    const Case cases[] = {
        { withLength, 0, 5, "ABCDE" },
        { letterBytes, 0, 5, "ABCDE" },
        { letterBytes, 1, 3, "BCD" },
        { letterBytes, 0, 0, "" },
        { letterBytes, 0, -3, "" },
        { letterBytes, 4, 5, "EF" }, // the window runs past the end
        { withLength, 0, 50, "ABCDE" },
        { textBlock ("\x8a"
                     "XYZ"),
          0, 2, "XY" }, // 0x8a reads as negative: skipped too
        { textBlock ("\x0e"
                     "XYZ"),
          0, 2, "XY" },
        { mixed, 0, 6, "\x10"
                       "ABC" }, // 0x10 is not skipped at the start, nor dropped
        { letterBytes, 6, 3, "" },
        { letterBytes, 5, 1, "F" },
        { letterBytes, -1, 3, "ABC" }, // outside counts as 0: the window moves on
        { letterBytes, -10, 4, "" },
        { letterBytes, intMax, intMax, "" },
        { letterBytes, intMin, intMax, "" },
        { letterBytes, 2, intMax, "CDEF" },
        { juce::MemoryBlock(), 0, 4, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (nameFromBytes (c.source, c.position, c.count), juce::String (c.expected)) << c.position << ", " << c.count;
}
