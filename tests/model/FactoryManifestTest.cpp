/*
 * Checks every record of the factory program, setup and effect-chain banks, as the factory model
 * reads them, against tab-separated manifests that give each record's expected fields. Each test
 * walks the manifest's rows in turn. It first compares bank-level fields such as name, length and
 * chosen bytes, then what a loader derives from the record: the program edit buffer, the multi
 * buffer with its zones, or a parsed chain. Every record number the manifest leaves out must be
 * empty. The chain test also checks that no category list holds a chain the manifest does not
 * name.
 */
#include "tests/support/FactoryManifest.h"
#include "model/ProgramLayout.h"
#include "tests/support/FactoryModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

// Every substitute factory record, as the model reads it, against the
// generator's record of what it wrote.
namespace
{
// Adds to the factory suite the check that the manifest covers every record that holds data.
class FactoryManifestCheck : public FactoryModelSuite
{
protected:
    /** Record numbers 1 to last that the manifest does not list hold an empty
        payload. */
    static void expectOthersEmpty (const RecordBank& bank, const std::set<int>& listed, int last)
    {
        // The caller passes the last record number for its bank: 8191 for programs and chains,
        // 8190 for setups.
        for (int n = 1; n <= last; ++n)
        {
            if (listed.count (n) == 0)
            {
                // ASSERT returns from this helper at the first unlisted record with data, and the
                // streamed n names that record.
                ASSERT_EQ (bank.getRecordLength (n), 0) << n;
            }
        }
    }
};

// Copies a juce::Array into a std::vector, so parsed ids compare directly with a manifest number
// list in EXPECT_EQ.
std::vector<int> toVector (const juce::Array<int>& a)
{
    return std::vector<int> (a.begin(), a.end());
}
} // namespace

TEST_F (FactoryManifestCheck, EveryProgram)
{
    FactoryManifest programs ("programs.tsv");
    // The row count is pinned, so a manifest with missing rows fails here instead of quietly
    // checking fewer records.
    ASSERT_EQ (programs.getNumRows(), 1524);

    auto& bank = model().programBank->bank;
    auto& edit = *model().programEdits[0];
    // Collects every record number the manifest names, for the empty-record check after the loop.
    std::set<int> listed;
    int fullPrograms = 0, organs = 0;

    for (int row = 0; row < programs.getNumRows(); ++row)
    {
        const auto n = programs.number (row, "number");
        listed.insert (n);
        // Tags every failure in this iteration with the record number.
        SCOPED_TRACE (n);

        EXPECT_EQ (model().programBank->getProgramName (n), programs.text (row, "name"));
        EXPECT_EQ (bank.getRecordName (n), programs.text (row, "name"));
        EXPECT_EQ (bank.getRecordLength (n), programs.number (row, "size"));
        // Byte 30 of the record must equal the category column, and byte 60 below must equal the
        // layer count.
        EXPECT_EQ (bank.getRecordByte (n, 30), programs.number (row, "category"));

        const auto layers = bank.getRecordByte (n, 60);
        EXPECT_EQ (layers, programs.number (row, "layers"));
        // The effect block's offset is derived from the layer count alone, and the byte 3 past
        // that offset must equal the manifest's effect entry count.
        EXPECT_EQ (ProgramLayout::effectBlockOffset (layers), programs.number (row, "effectBlockOffset"));
        EXPECT_EQ (bank.getRecordByte (n, programs.number (row, "effectBlockOffset") + 3),
                   programs.number (row, "effectEntries"));
        // The program size the bank reports must equal the manifest's assignmentOffset column.
        EXPECT_EQ (model().programBank->getProgramSize (n), programs.number (row, "assignmentOffset"));
        // Comparing two bools checks both ways: byte 157 is 'x' exactly when the manifest marks
        // the program as an organ.
        EXPECT_EQ (bank.getRecordByte (n, 157) == 'x', programs.number (row, "organ") == 1);

        // Puts the edit buffer back to program 0 before every load, so each row starts from the
        // same state.
        edit.setCurrentProgramNumber (0);
        ASSERT_TRUE (edit.loadProgram (n, bank));
        // The tail block is 4 bytes plus 4 per assignment. For example, 3 assignments give 16
        // bytes.
        EXPECT_EQ (edit.getTailBlockSize(), 4 + 4 * programs.number (row, "assignmentCount"));
        // Each chain number is a big-endian 16-bit value over two bytes. Bytes 0x01 and 0x2C give
        // 256 + 44 = 300.
        EXPECT_EQ (256 * edit.getProgramByte (109) + edit.getProgramByte (110), programs.number (row, "insertChain"));
        EXPECT_EQ (256 * edit.getProgramByte (121) + edit.getProgramByte (122), programs.number (row, "aux1Chain"));
        EXPECT_EQ (256 * edit.getProgramByte (133) + edit.getProgramByte (134), programs.number (row, "aux2Chain"));
        // Level and pan are signed bytes. The int8 cast turns 0xFF into -1, the form the manifest
        // uses.
        EXPECT_EQ ((int) (juce::int8) edit.getProgramByte (80), programs.number (row, "level"));
        EXPECT_EQ ((int) (juce::int8) edit.getProgramByte (83), programs.number (row, "pan"));

        // A program with 32 layers counts as full. The bank must hold 4 full programs and 76
        // organs.
        fullPrograms += layers == 32 ? 1 : 0;
        organs += programs.number (row, "organ");
    }

    EXPECT_EQ (fullPrograms, 4);
    EXPECT_EQ (organs, 76);
    expectOthersEmpty (bank, listed, 8191);

    // These numbers hold no program, yet getProgramSize reports 254 for them along with an empty
    // name.
    for (int n : { 1520, 2042, 8191 })
    {
        EXPECT_EQ (model().programBank->getProgramName (n), "");
        EXPECT_EQ (model().programBank->getProgramSize (n), 254);
    }
}

TEST_F (FactoryManifestCheck, EverySetup)
{
    FactoryManifest setups ("setups.tsv");
    // The row count is pinned, as for programs.
    ASSERT_EQ (setups.getNumRows(), 825);

    auto& bank = model().setupBank->bank;
    auto& multi = *model().multi;
    std::set<int> listed;
    int alternativeZones = 0;

    for (int row = 0; row < setups.getNumRows(); ++row)
    {
        const auto n = setups.number (row, "number");
        listed.insert (n);
        SCOPED_TRACE (n);

        EXPECT_EQ (bank.getRecordName (n), setups.text (row, "name"));
        EXPECT_EQ (bank.getRecordLength (n), setups.number (row, "size"));

        // Loads record n into the multi buffer, whose size and zone count must then match the
        // manifest.
        model().setupBank->loadSetup (n, multi);
        ASSERT_EQ ((int) multi.getMultiDataSize(), setups.number (row, "size"));
        ASSERT_EQ (multi.getZoneCount(), setups.number (row, "zoneCount"));

        // Each zone column lists one value per zone. Only the offsets list is asserted to match
        // the zone count before the lists are indexed.
        const auto offsets = setups.numbers (row, "zoneOffsets");
        const auto lengths = setups.numbers (row, "zoneLengths");
        const auto programs = setups.numbers (row, "programNumbers");
        const auto lows = setups.numbers (row, "lowKeys");
        const auto highs = setups.numbers (row, "highKeys");
        const auto statuses = setups.numbers (row, "statuses");
        const auto alternative = setups.numbers (row, "altForm");
        ASSERT_EQ ((int) offsets.size(), multi.getZoneCount());

        for (int i = 0; i < multi.getZoneCount(); ++i)
        {
            const auto z = (size_t) i;
            const auto* zone = multi.getZone (i);
            EXPECT_EQ (multi.getZoneOffset (i), offsets[z]) << "zone " << i;
            EXPECT_EQ (multi.getZoneLength (i), lengths[z]) << "zone " << i;
            EXPECT_EQ ((int) zone->getDataSize(), lengths[z]) << "zone " << i;
            EXPECT_EQ (zone->getProgramNumber(), programs[z]) << "zone " << i;
            EXPECT_EQ (zone->getLowKey(), lows[z]) << "zone " << i;
            EXPECT_EQ (zone->getHighKey(), highs[z]) << "zone " << i;
            EXPECT_EQ (zone->getStatus(), statuses[z]) << "zone " << i;
            // A zone is in the alternative form exactly when the byte at its fixed-part position -
            // 4 + 45 holds 1.
            EXPECT_EQ (zone->getByte (zone->getFixedPartPosition() - 4 + 45) == 1, alternative[z] == 1) << "zone " << i;
            alternativeZones += alternative[z];
        }

        // The last zone's offset plus its length is where the zones end, and the rest of the multi
        // data is the trailing byte count. In setup 1, 11525 + 3021 = 14546, followed by 4042
        // bytes.
        const auto lastZone = (size_t) multi.getZoneCount() - 1;
        EXPECT_EQ ((int) multi.getMultiDataSize() - (offsets[lastZone] + lengths[lastZone]),
                   setups.number (row, "trailingBytes"));

        // Common parameters 3000 to 3015 are compared in order with the manifest's 16 values.
        const auto common = setups.numbers (row, "common3000");
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ (multi.getCommon().getParameter (3000 + k), common[(size_t) k]) << k;
    }

    // In total, 405 zones across the factory setups use the alternative form.
    EXPECT_EQ (alternativeZones, 405);
    // Setup records are checked up to 8190, one below the limit used for programs and chains.
    expectOthersEmpty (bank, listed, 8190);
}

TEST_F (FactoryManifestCheck, EveryChain)
{
    FactoryManifest chains ("chains.tsv");
    ASSERT_EQ (chains.getNumRows(), 2797);

    auto& fx = *model().fxChainBank;
    // getCategoryList returns nothing until the lists are built.
    fx.buildCategoryLists();

    // The categories each chain was sorted into, once per naming effect.
    std::map<int, std::vector<int>> categoriesOfChain;
    // A chain can sit in several categories, and in one category more than once. Each chain
    // therefore gets a list, not a set, and both sides are sorted below so order does not matter.
    for (int c = 0; c < FxChainCategory::numCategories; ++c)
        for (auto n : fx.getCategoryList (c))
            categoriesOfChain[n].push_back (c);

    std::set<int> listed;

    for (int row = 0; row < chains.getNumRows(); ++row)
    {
        const auto n = chains.number (row, "number");
        listed.insert (n);
        SCOPED_TRACE (n);

        EXPECT_EQ (fx.bank.getRecordName (n), chains.text (row, "name"));
        EXPECT_EQ (fx.bank.getRecordLength (n), chains.number (row, "size"));

        const auto marker = chains.number (row, "markerOffset");
        // The manifest writes 0 for a chain without a marker, while findBlockMarker returns -1.
        EXPECT_EQ (fx.findBlockMarker (n), marker == 0 ? -1 : marker);

        const auto parsed = fx.parseChainResult (n);
        EXPECT_EQ (parsed.effectCount, chains.number (row, "effectCount"));
        EXPECT_EQ (toVector (parsed.ids), chains.numbers (row, "effectIds"));
        EXPECT_EQ (parsed.endOffset, chains.number (row, "endOffset"));

        // Only chains with a marker have a block after endOffset. That block's byte at +3 must
        // equal the manifest's name entry count.
        if (marker != 0)
        {
            EXPECT_EQ (fx.bank.getRecordByte (n, parsed.endOffset + 3), chains.number (row, "nameEntries"));
        }

        auto expected = chains.numbers (row, "categories");
        auto found = categoriesOfChain[n];
        std::sort (expected.begin(), expected.end());
        std::sort (found.begin(), found.end());
        EXPECT_EQ (found, expected);
    }

    expectOthersEmpty (fx.bank, listed, 8191);

    // Every chain found in any category list must be one the manifest lists.
    for (const auto& [n, categories] : categoriesOfChain)
        EXPECT_EQ (listed.count (n), 1u) << n;
}
